#pragma once
// The action class tree: Action (abstract), FiniteAction with a duration, and its two kinds,
// IntervalAction (timed) and InstantAction (done after one step).
//
// Actions are run by the ActionRunner: start(target) when run, then one step(dt) per frame until
// isDone(), then stop(). An action never retains its target; the runner keeps the target alive for
// the length of each step.

#include <cmath>
#include <limits>

#include "engine/base/Object.h"

namespace engine {

class Node;

class Action : public Object {
public:
    ~Action() override;

    // Captures the start values from the target. Called by the runner at run time.
    virtual void start(Node* target);
    virtual void step(float dt) = 0;
    // Clears the target. The runner calls it only while target() is still set.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Deep: nested actions are cloned and stored functions copied. The clone keeps the tag.
    virtual Action* clone() const = 0;
    // Null (with the log line "action has no reverse") for the kinds that have none.
    virtual Action* reverse() const = 0;
    // Seconds; +infinity for endless actions.
    virtual float duration() const = 0;

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    // Logs "action has no reverse" and returns null.
    static std::nullptr_t noReverse();
    // Copies what every clone shares with its original (the tag).
    template <class T>
    T* clonedFrom(T* copy) const {
        if (copy) copy->setTag(tag_);
        return copy;
    }

private:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a duration >= 0 and a normalised update(t) for t in [0, 1].
class FiniteAction : public Action {
public:
    bool initWithDuration(float duration);

    void start(Node* target) override;
    // elapsed += dt, then update(min(1, elapsed / duration)), or update(1) for a zero duration.
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    float duration() const override { return duration_; }
    FiniteAction* clone() const override = 0;
    FiniteAction* reverse() const override = 0;

    // Seconds since start, accumulated as double so that a 1 s action at 1/60 s ends on frame 60.
    double elapsed() const { return elapsed_; }
    virtual void update(float t) { (void)t; }

protected:
    FiniteAction() = default;
    void setElapsed(double e) { elapsed_ = e; }

private:
    float duration_ = 0;
    double elapsed_ = 0;
};

// The base of every timed action.
class IntervalAction : public FiniteAction {
public:
    IntervalAction* clone() const override = 0;
    IntervalAction* reverse() const override = 0;

protected:
    IntervalAction() = default;
};

// Duration 0: the first step calls update(1) and the action is done after it.
class InstantAction : public FiniteAction {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    InstantAction* clone() const override = 0;
    InstantAction* reverse() const override = 0;

protected:
    InstantAction() = default;

private:
    bool done_ = false;
};

namespace detail {
// The smallest float not below v. Composite actions hand their children time slices as float; rounding
// a closing slice up makes sure the child reaches its end in the step where its parent says it ends.
inline float ceilToFloat(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}
}  // namespace detail

}  // namespace engine
