/*
 * Drives a ScrollTarget's scale and scroll position over the action's time. start finds the
 * scroller and its opening scale, update works from both, and stop lets the scroller go, after
 * which update does nothing.
 */
#include "framework/ActionGameCamera.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "framework/ScrollTarget.h"

namespace game {

bool ActionGameCamera::init(float duration, float targetScale, const engine::Vec2& point) {
    targetScale_ = targetScale;
    point_ = point;
    return initWithDuration(duration);
}

void ActionGameCamera::start(engine::Node* target) {
    engine::IntervalAction::start(target);
    scroller_ = dynamic_cast<ScrollTarget*>(target);
    if (scroller_) startScale_ = scroller_->getScrollScale();
}

void ActionGameCamera::update(float t) {
    engine::Node* node = this->target();
    if (!scroller_ || !node) return;
    const float scale = startScale_ + (targetScale_ - startScale_) * t;
    scroller_->setScroll(scale, point_);

    // Read after setScroll, so the pan works from the position that call left behind.
    const engine::Vec2 current = scroller_->getScrollPosition();
    // With point x 100 and current x 60, t 0.5 gives 120; at t 0 it is the point itself.
    engine::Vec2 p(point_.x + (point_.x - current.x) * t, point_.y + (point_.y - current.y) * t);
    p = p * node->scale();
    const engine::Size& view = node->contentSize();
    scroller_->setScrollPosition(engine::Vec2(view.width / 2 - p.x, view.height / 2 - p.y));
}

void ActionGameCamera::stop() {
    scroller_ = nullptr;
    engine::IntervalAction::stop();
}

ActionGameCamera* ActionGameCamera::clone() const {
    return clonedFrom(engine::create<ActionGameCamera>(duration(), targetScale_, point_));
}

ActionGameCamera* ActionGameCamera::reverse() const {
    // Until start has run on a scroller, startScale_ is its default of 1.
    return engine::create<ActionGameCamera>(duration(), startScale_, point_);
}

}  // namespace game
