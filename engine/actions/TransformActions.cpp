/*
 * Drives a node's position, scale, rotation and skew over a normalised time t. In each action init
 * stores the parameters, start captures or resets what the run needs, and update turns t into a
 * value written to the node. MoveBy and JumpBy add only the change since their last update, while
 * the others recompute from the captured start and overwrite what the node holds. So start must
 * run before the first update of each run. Clones and reverses are built from the init parameters,
 * never from the captured state.
 */
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

namespace detail {

// Each hop is the parabola 4f(1 - f), which is 0 at both ends and 1 in the middle. With height 50
// and 2 jumps, t = 0.25 gives x = 0.5, f = 0.5 and the full 50. At t = 1 x is a whole number, so f
// is 0 and the node is back on its straight path. Zero jumps give no hop at all.
float jumpHeight(float t, float height, int jumps) {
    float x = t * static_cast<float>(jumps);
    float f = x - std::floor(x);
    return height * 4 * f * (1 - f);
}

float shortestDegrees(float diff) {
    // fmod keeps the sign of diff and leaves a value strictly between -360 and 360, so a single
    // correction by 360 is enough. For example 350 becomes -10, and 540 becomes 180.
    float d = std::fmod(diff, 360.0f);
    if (d > 180) d -= 360;
    // The <= sends -180 to 180, so a half turn always goes the positive way.
    if (d <= -180) d += 360;
    return d;
}

}  // namespace detail

// --- MoveBy / MoveTo ---

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return engine::create<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    // A restarted action must measure from 0 again. With the 1 left by a finished run, the first
    // update at t = 0 would move the node back by the whole delta.
    previous_ = 0;
}

void MoveBy::update(float t) {
    Node* n = target();
    if (!n) return;
    // Adds only the share of delta since the last update. With delta (100, 0), updates at 0.25 and
    // then 0.5 add 25 each, and whatever else moved the node in between is kept. A smaller t than
    // before moves the node back.
    n->setPosition(n->position() + delta_ * (t - previous_));
    previous_ = t;
}

MoveBy* MoveBy::clone() const { return clonedFrom(create(duration(), delta_)); }
MoveBy* MoveBy::reverse() const { return create(duration(), -delta_); }

// The qualified name reaches the free template in Create.h; inside a member, plain create would
// find MoveTo::create instead.
MoveTo* MoveTo::create(float duration, const Vec2& position) { return engine::create<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target ? target->position() : Vec2::Zero;
}

void MoveTo::update(float t) {
    // Writes an absolute position, so changes made to the node by others during the run are
    // overwritten at the next update.
    if (Node* n = target()) n->setPosition(start_ + (end_ - start_) * t);
}

MoveTo* MoveTo::clone() const { return clonedFrom(create(duration(), end_)); }
MoveTo* MoveTo::reverse() const { return noReverse(); }

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return engine::create<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    // Without a node the start scales keep their old values, which is harmless because update
    // writes nothing without a target.
    if (!target) return;
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    Node* n = target();
    if (!n) return;
    n->setScaleX(startX_ + (endX_ - startX_) * t);
    n->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::clone() const { return clonedFrom(create(duration(), endX_, endY_)); }
ScaleTo* ScaleTo::reverse() const { return noReverse(); }

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }
ScaleBy* ScaleBy::create(float duration, float fx, float fy) { return engine::create<ScaleBy>(duration, fx, fy); }

bool ScaleBy::init(float duration, float fx, float fy) {
    factorX_ = fx;
    factorY_ = fy;
    return initWithDuration(duration);
}

void ScaleBy::start(Node* target) {
    IntervalAction::start(target);
    if (!target) return;
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleBy::update(float t) {
    Node* n = target();
    if (!n) return;
    // Interpolates from the start scale to start times factor. A start of 2 with factor 3 gives 2
    // + (6 - 2) * 0.5 = 4 at t = 0.5. The product uses the captured start, not the current scale,
    // so updates don't compound.
    n->setScaleX(startX_ + (startX_ * factorX_ - startX_) * t);
    n->setScaleY(startY_ + (startY_ * factorY_ - startY_) * t);
}

ScaleBy* ScaleBy::clone() const { return clonedFrom(create(duration(), factorX_, factorY_)); }
// The reciprocal undoes the scaling when run from where the forward action ended: 2 scaled by 4 is
// 8, and 8 scaled by 1/4 is 2 again.
ScaleBy* ScaleBy::reverse() const { return create(duration(), 1 / factorX_, 1 / factorY_); }

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees) { return engine::create<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target ? target->rotation() : 0;
    // The difference is fixed here, once per run. From 350 to 10 it is -340, normalised to 20, so
    // the node turns through 360 and ends at 370, the same direction as 10 but not the same
    // number.
    diff_ = detail::shortestDegrees(end_ - start_);
}

void RotateTo::update(float t) {
    if (Node* n = target()) n->setRotation(start_ + diff_ * t);
}

RotateTo* RotateTo::clone() const { return clonedFrom(create(duration(), end_)); }
// The return type is the base class because a RotateBy is not a RotateTo.
IntervalAction* RotateTo::reverse() const { return RotateBy::create(duration(), -end_); }

RotateBy* RotateBy::create(float duration, float degrees) { return engine::create<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target ? target->rotation() : 0;
}

void RotateBy::update(float t) {
    // The delta is not normalised, unlike in RotateTo, so 720 makes two full turns.
    if (Node* n = target()) n->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return clonedFrom(create(duration(), delta_)); }
RotateBy* RotateBy::reverse() const { return create(duration(), -delta_); }

// --- SkewTo / SkewBy ---

SkewTo* SkewTo::create(float duration, float sx, float sy) { return engine::create<SkewTo>(duration, sx, sy); }

bool SkewTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}

void SkewTo::start(Node* target) {
    IntervalAction::start(target);
    if (!target) return;
    startX_ = target->skewX();
    startY_ = target->skewY();
    // Each axis gets its own shortest way, so one may grow while the other shrinks.
    diffX_ = detail::shortestDegrees(endX_ - startX_);
    diffY_ = detail::shortestDegrees(endY_ - startY_);
}

void SkewTo::update(float t) {
    Node* n = target();
    if (!n) return;
    n->setSkewX(startX_ + diffX_ * t);
    n->setSkewY(startY_ + diffY_ * t);
}

SkewTo* SkewTo::clone() const { return clonedFrom(create(duration(), endX_, endY_)); }
IntervalAction* SkewTo::reverse() const { return SkewBy::create(duration(), -endX_, -endY_); }

SkewBy* SkewBy::create(float duration, float dx, float dy) { return engine::create<SkewBy>(duration, dx, dy); }

bool SkewBy::init(float duration, float dx, float dy) {
    deltaX_ = dx;
    deltaY_ = dy;
    return initWithDuration(duration);
}

void SkewBy::start(Node* target) {
    IntervalAction::start(target);
    if (!target) return;
    startX_ = target->skewX();
    startY_ = target->skewY();
}

void SkewBy::update(float t) {
    Node* n = target();
    if (!n) return;
    // Measured from the captured skew, so a repeated t writes the same value again.
    n->setSkewX(startX_ + deltaX_ * t);
    n->setSkewY(startY_ + deltaY_ * t);
}

SkewBy* SkewBy::clone() const { return clonedFrom(create(duration(), deltaX_, deltaY_)); }
SkewBy* SkewBy::reverse() const { return create(duration(), -deltaX_, -deltaY_); }

// --- JumpBy / JumpTo ---

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return engine::create<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

void JumpBy::start(Node* target) {
    IntervalAction::start(target);
    previous_ = 0;
}

// Depends only on t and the init parameters, which lets update subtract two of its results to get
// a step.
Vec2 JumpBy::offsetAt(float t) const {
    return delta_ * t + Vec2(0, detail::jumpHeight(t, height_, jumps_));
}

void JumpBy::update(float t) {
    Node* n = target();
    if (!n) return;
    // Adds the difference between two points of the path. With delta (100, 0), height 40 and one
    // jump, the offset is (50, 40) at t = 0.5 and (100, 0) at t = 1, so the second step adds (50,
    // -40).
    n->setPosition(n->position() + offsetAt(t) - offsetAt(previous_));
    previous_ = t;
}

JumpBy* JumpBy::clone() const { return clonedFrom(create(duration(), delta_, height_, jumps_)); }
// Only delta is negated; the height keeps its sign, so the way back hops in the same direction.
JumpBy* JumpBy::reverse() const { return create(duration(), -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return engine::create<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

void JumpTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target ? target->position() : Vec2::Zero;
}

void JumpTo::update(float t) {
    // The hop is added on top of the straight line and is 0 at t = 1, so the jump lands on end_.
    if (Node* n = target())
        n->setPosition(start_ + (end_ - start_) * t + Vec2(0, detail::jumpHeight(t, height_, jumps_)));
}

JumpTo* JumpTo::clone() const { return clonedFrom(create(duration(), end_, height_, jumps_)); }
IntervalAction* JumpTo::reverse() const { return JumpBy::create(duration(), -end_, height_, jumps_); }

}  // namespace engine
