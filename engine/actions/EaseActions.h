#pragma once
// Easings: each wraps a finite inner action of the same duration and hands it an eased time.

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class EaseAction : public IntervalAction {
public:
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    EaseAction* clone() const override = 0;
    EaseAction* reverse() const override = 0;

    FiniteAction* inner() const { return inner_.get(); }
    // The eased time for t in [0, 1].
    virtual float ease(float t) const = 0;

protected:
    EaseAction() = default;
    // False (with a log line) when the inner action is null or endless.
    bool initWithInner(Action* inner);
    // The inner action's reverse, or null.
    FiniteAction* reversedInner() const { return inner_->reverse(); }

private:
    RefPtr<FiniteAction> inner_;
};

// t^rate
class EaseIn : public EaseAction {
public:
    static EaseIn* create(Action* inner, float rate);
    bool init(Action* inner, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
    EaseIn* reverse() const override;  // EaseIn(inner reverse, 1 / rate)
    float rate() const { return rate_; }

private:
    float rate_ = 1;
};

// t^(1/rate)
class EaseOut : public EaseAction {
public:
    static EaseOut* create(Action* inner, float rate);
    bool init(Action* inner, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
    EaseOut* reverse() const override;  // EaseOut(inner reverse, 1 / rate)
    float rate() const { return rate_; }

private:
    float rate_ = 1;
};

// With u = 2t: 0.5 u^rate for u < 1, else 1 - 0.5 (2 - u)^rate.
class EaseInOut : public EaseAction {
public:
    static EaseInOut* create(Action* inner, float rate);
    bool init(Action* inner, float rate);
    float ease(float t) const override;
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;  // EaseInOut(inner reverse, rate)
    float rate() const { return rate_; }

private:
    float rate_ = 1;
};

// The kinds without parameters share one shape. In and Out reverse into each other (over the inner
// reverse); InOut reverses into InOut.
#define ENGINE_DECLARE_EASE(Name)                                  \
    class Name : public EaseAction {                               \
    public:                                                        \
        static Name* create(Action* inner);                        \
        bool init(Action* inner) { return initWithInner(inner); }  \
        float ease(float t) const override;                        \
        Name* clone() const override;                              \
        EaseAction* reverse() const override;                      \
    };

ENGINE_DECLARE_EASE(EaseSineIn)       // 1 - cos(pi t / 2)
ENGINE_DECLARE_EASE(EaseSineOut)      // sin(pi t / 2)
ENGINE_DECLARE_EASE(EaseSineInOut)    // -0.5 (cos(pi t) - 1)
ENGINE_DECLARE_EASE(EaseBackIn)       // t^3 (s + 1) - s t^2, s = 1.70158
ENGINE_DECLARE_EASE(EaseBackOut)      // u = t - 1: u^2 ((s + 1) u + s) + 1
ENGINE_DECLARE_EASE(EaseBackInOut)    // the two halves with s' = 1.525 s
ENGINE_DECLARE_EASE(EaseBounceIn)     // 1 - Out(1 - t)
ENGINE_DECLARE_EASE(EaseBounceOut)    // the four-segment bounce
ENGINE_DECLARE_EASE(EaseBounceInOut)  // In on the first half, Out on the second
#undef ENGINE_DECLARE_EASE

// A cubic Bezier over the time: (1-t)^3 p0 + 3t(1-t)^2 p1 + 3t^2(1-t) p2 + t^3 p3.
class EaseBezier : public EaseAction {
public:
    static EaseBezier* create(Action* inner, float p0, float p1, float p2, float p3);
    bool init(Action* inner, float p0, float p1, float p2, float p3);
    float ease(float t) const override;
    EaseBezier* clone() const override;
    EaseBezier* reverse() const override;  // the parameters reversed: p3, p2, p1, p0

private:
    float p0_ = 0, p1_ = 0, p2_ = 0, p3_ = 1;
};

}  // namespace engine
