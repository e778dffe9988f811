#pragma once
// Actions made of other actions: Sequence, Spawn, Repeat, RepeatForever, and the empty DelayTime.
//
// Composites are driven two ways. A step(dt) (from the runner or a stepping parent) hands each child a
// time slice through the child's own step(), so game actions that override step() behave the same
// inside a composite. An update(t) (from an easing parent) moves the children to that normalised time
// through their update().
//
// A composite holds its children from init to destruction, and whoever steps it holds it through the
// step (the runner holds every action it steps, a parent its children), so a step hands its children
// their slices without taking references of its own, even when a child's step runs game code.

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs its children one after another. In one step it finishes every child whose end time has passed,
// instants included, in order, so that a large dt never skips one. Endless or null children are left
// out with a log line.
class Sequence : public IntervalAction {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    bool init(const std::vector<Action*>& actions);

    void start(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override { return current_ >= actions_.size(); }
    Sequence* clone() const override;
    // The reversed children in reverse order; null when one of them has no reverse.
    Sequence* reverse() const override;

    const std::vector<RefPtr<FiniteAction>>& actions() const { return actions_; }

private:
    void startCurrent();
    void finishCurrent();
    double beginOf(size_t i) const { return i == 0 ? 0.0 : ends_[i - 1]; }

    std::vector<RefPtr<FiniteAction>> actions_;
    std::vector<double> ends_;  // cumulative end times, exact sums of the children's durations
    size_t current_ = 0;
    bool currentStarted_ = false;
    double fed_ = 0;  // the sequence time up to which the current child has been stepped
};

// Runs its children in parallel; each one ends at its own duration.
class Spawn : public IntervalAction {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* create(const std::vector<Action*>& actions);
    bool init(const std::vector<Action*>& actions);

    void start(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

    const std::vector<RefPtr<FiniteAction>>& actions() const { return actions_; }

private:
    std::vector<RefPtr<FiniteAction>> actions_;
    std::vector<bool> finished_;
    std::vector<double> fed_;
};

// Restarts the inner action n times. The remainder of a step carries over, so several iterations may
// finish in one step; an inner action of duration 0 completes all n iterations in one step.
class Repeat : public IntervalAction {
public:
    static Repeat* create(Action* inner, unsigned times);
    bool init(Action* inner, unsigned times);

    void start(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override { return done_ >= times_; }
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteAction* inner() const { return inner_.get(); }
    unsigned times() const { return times_; }

private:
    void finishIteration();

    RefPtr<FiniteAction> inner_;
    unsigned times_ = 0;
    unsigned done_ = 0;
    double fed_ = 0;  // total time handed to the inner action over all iterations
};

// Endless. The inner action must be finite. When an iteration ends, the rest of the step carries
// over modulo the inner duration, so one step finishes at most one iteration; an inner action of
// duration 0 runs once per step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* inner);
    bool init(Action* inner);

    void start(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    float duration() const override { return std::numeric_limits<float>::infinity(); }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    FiniteAction* inner() const { return inner_.get(); }

private:
    RefPtr<FiniteAction> inner_;
    double fed_ = 0;  // time handed to the current iteration
};

// Does nothing for its duration.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
};

}  // namespace engine
