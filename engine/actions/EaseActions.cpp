/*
 * Bends the normalised time that reaches an easing and passes the result to a wrapped inner
 * action. update(t) runs the subclass's ease(t) and hands the value to the inner update(), so this
 * code never steps the inner action itself. initWithInner() must have succeeded first, because
 * start, update and stop use the inner action without a null check. clone() and reverse() build a
 * new easing around the inner action's own clone or reverse.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>
#include <numbers>

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness, each shifted so that its lowest point falls inside its
// segment. Neighbours meet at the value 1, so the shifts and added heights must change together.
// For t = 0.5 the second applies: t becomes about -0.0455 and the result is 0.765625.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

// Stops at a null inner reverse, so that make() is not called just to log and fail.
template <class T>
T* reversedWith(FiniteAction* inner, T* (*make)(Action*)) {
    return inner ? make(inner) : nullptr;
}

}  // namespace

// --- the wrapper ---

bool EaseAction::initWithInner(Action* inner) {
    // The cast gives null for a null pointer and for an endless action alike; the log line tells
    // the two apart.
    auto* f = dynamic_cast<FiniteAction*>(inner);
    if (!f) {
        log(inner ? "ease: the inner action must be finite" : "ease: null inner action");
        return false;
    }
    inner_ = f;
    return initWithDuration(f->duration());
}

void EaseAction::start(Node* target) {
    IntervalAction::start(target);
    inner_->start(target);
}

void EaseAction::update(float t) {
    // Holds the inner action through its update, which may run code that releases this easing. No
    // member is read after that call.
    RefPtr<FiniteAction> keep = inner_;
    inner_->update(ease(t));
}

void EaseAction::stop() {
    // The inner action is stopped only while it has a target, and before the base class stops this
    // one.
    if (inner_->target()) inner_->stop();
    IntervalAction::stop();
}

// --- rate easings ---

EaseIn* EaseIn::create(Action* inner, float rate) { return engine::create<EaseIn>(inner, rate); }
bool EaseIn::init(Action* inner, float rate) {
    rate_ = rate;
    return initWithInner(inner);
}
// With rate 2, t = 0.5 gives 0.25, a slow beginning; EaseOut with rate 2 turns t = 0.25 into 0.5.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }
EaseIn* EaseIn::clone() const { return clonedFrom(create(inner()->clone(), rate_)); }
EaseIn* EaseIn::reverse() const {
    FiniteAction* r = reversedInner();
    return r ? create(r, 1 / rate_) : nullptr;
}

EaseOut* EaseOut::create(Action* inner, float rate) { return engine::create<EaseOut>(inner, rate); }
bool EaseOut::init(Action* inner, float rate) {
    rate_ = rate;
    return initWithInner(inner);
}
float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }
EaseOut* EaseOut::clone() const { return clonedFrom(create(inner()->clone(), rate_)); }
EaseOut* EaseOut::reverse() const {
    FiniteAction* r = reversedInner();
    return r ? create(r, 1 / rate_) : nullptr;
}

EaseInOut* EaseInOut::create(Action* inner, float rate) { return engine::create<EaseInOut>(inner, rate); }
bool EaseInOut::init(Action* inner, float rate) {
    rate_ = rate;
    return initWithInner(inner);
}
// Both halves give 0.5 at t = 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875;
// this symmetry is why reverse() keeps the rate.
float EaseInOut::ease(float t) const {
    float u = 2 * t;
    if (u < 1) return 0.5f * std::pow(u, rate_);
    return 1 - 0.5f * std::pow(2 - u, rate_);
}
EaseInOut* EaseInOut::clone() const { return clonedFrom(create(inner()->clone(), rate_)); }
EaseInOut* EaseInOut::reverse() const {
    FiniteAction* r = reversedInner();
    return r ? create(r, rate_) : nullptr;
}

// --- fixed curves ---

#define ENGINE_DEFINE_EASE(Name, Reversed)                                                   \
    Name* Name::create(Action* inner) { return engine::create<Name>(inner); }                \
    Name* Name::clone() const { return clonedFrom(create(inner()->clone())); }               \
    EaseAction* Name::reverse() const { return reversedWith<Reversed>(reversedInner(), &Reversed::create); }

// The second name is the curve that reverse() wraps around the inner reverse, so an In and its Out
// must name each other.
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut)
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn)
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut)
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut)
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn)
ENGINE_DEFINE_EASE(EaseBackInOut, EaseBackInOut)
ENGINE_DEFINE_EASE(EaseBounceIn, EaseBounceOut)
ENGINE_DEFINE_EASE(EaseBounceOut, EaseBounceIn)
ENGINE_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut)
#undef ENGINE_DEFINE_EASE

float EaseSineIn::ease(float t) const { return 1 - std::cos(kPi * t / 2); }
float EaseSineOut::ease(float t) const { return std::sin(kPi * t / 2); }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

// Dips below 0 before rising: t = 0.5 gives about -0.088. EaseBackOut mirrors this above 1, about
// 1.088 at the same t, so the inner update() must accept times outside [0, 1].
float EaseBackIn::ease(float t) const { return t * t * t * (kBack + 1) - kBack * t * t; }

float EaseBackOut::ease(float t) const {
    float u = t - 1;
    return u * u * ((kBack + 1) * u + kBack) + 1;
}

float EaseBackInOut::ease(float t) const {
    const float s = kBack * 1.525f;
    float u = 2 * t;
    if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
    u -= 2;
    return 0.5f * (u * u * ((s + 1) * u + s) + 2);
}

float EaseBounceIn::ease(float t) const { return bounceIn(t); }
float EaseBounceOut::ease(float t) const { return bounceOut(t); }
// Each half runs a whole bounce at half height, and they join at 0.5. For t = 0.25 this is 0.5 *
// bounceIn(0.5), about 0.117.
float EaseBounceInOut::ease(float t) const {
    if (t < 0.5f) return 0.5f * bounceIn(2 * t);
    return 0.5f * bounceOut(2 * t - 1) + 0.5f;
}

// --- Bezier ---

EaseBezier* EaseBezier::create(Action* inner, float p0, float p1, float p2, float p3) {
    return engine::create<EaseBezier>(inner, p0, p1, p2, p3);
}

bool EaseBezier::init(Action* inner, float p0, float p1, float p2, float p3) {
    p0_ = p0;
    p1_ = p1;
    p2_ = p2;
    p3_ = p3;
    return initWithInner(inner);
}

// Gives p0 at t = 0 and p3 at t = 1, so the inner action covers its full range only with p0 = 0
// and p3 = 1. Parameters 0, 0, 1, 1 turn t = 0.25 into 0.15625.
float EaseBezier::ease(float t) const {
    float u = 1 - t;
    return u * u * u * p0_ + 3 * t * u * u * p1_ + 3 * t * t * u * p2_ + t * t * t * p3_;
}

EaseBezier* EaseBezier::clone() const { return clonedFrom(create(inner()->clone(), p0_, p1_, p2_, p3_)); }

EaseBezier* EaseBezier::reverse() const {
    FiniteAction* r = reversedInner();
    return r ? create(r, p3_, p2_, p1_, p0_) : nullptr;
}

}  // namespace engine
