/*
 * Every way of scrolling ends in a setPosition on the inner container. Percentages become
 * positions through minPosition, which is derived afresh from the two current sizes, so nothing
 * needs refreshing after a resize. startAutoScroll records a start, a target and a duration, and
 * update moves the container along them until the time is up, while touches and jumps cancel that
 * run by clearing one flag. Child and layout calls are forwarded to the container. init must have
 * succeeded first, since nearly every method uses the container unchecked.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/events/Touch.h"

namespace engine::ui {

namespace {

float clampPercent(float p) { return std::clamp(p, 0.0f, 100.0f); }

}  // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() { return engine::create<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    // Plain addChild is overridden here to forward to the container, so it would add the container
    // to itself.
    addInternalChild(inner_.get());
    setClippingEnabled(true);
    setClippingType(ClippingType::Scissor);
    setTouchEnabled(true);
    // The container starts as large as the view.
    setInnerContainerSize(contentSize());
    return true;
}

// --- the container's child list ---

void ScrollView::addChild(Node* child) { inner_->addChild(child); }

void ScrollView::addChild(Node* child, int localZ) { inner_->addChild(child, localZ); }

void ScrollView::addChild(Node* child, int localZ, int tag) { inner_->addChild(child, localZ, tag); }

void ScrollView::addChild(Node* child, int localZ, const std::string& name) { inner_->addChild(child, localZ, name); }

const std::vector<Node*>& ScrollView::children() const { return inner_->children(); }

std::vector<Node*>& ScrollView::children() { return inner_->children(); }

size_t ScrollView::childCount() const { return inner_->childCount(); }

Node* ScrollView::childByName(const std::string& name) const { return inner_->childByName(name); }

void ScrollView::removeChild(Node* child, bool cleanup) { inner_->removeChild(child, cleanup); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::setLayoutType(Type type) { inner_->setLayoutType(type); }

Layout::Type ScrollView::layoutType() const { return inner_->layoutType(); }

void ScrollView::doLayout() { inner_->doLayout(); }

// --- geometry ---

void ScrollView::setContentSize(const Size& size) {
    // The base stores the new view size first, because the container's minimum is read from it.
    // Passing the container its own size then enlarges it only where the view has outgrown it;
    // shrinking the view leaves the container as it was.
    Layout::setContentSize(size);
    // Called by the base constructor chain before the container exists.
    if (inner_) setInnerContainerSize(inner_->contentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = contentSize();
    // The size may be a reference to the container's own size, as in setContentSize, so the result
    // is worked out before the container is resized.
    const Size s(std::max(size.width, view.width), std::max(size.height, view.height));
    const Vec2 old = inner_->position();
    // Taken before the resize, while the old height is still there. With a view 100 high, a
    // container 100 high at y 0 has its top at 100; grown to 300 it moves to y -200.
    const float top = old.y + inner_->contentSize().height;
    inner_->setContentSize(s);
    // The clamp already uses the new size. It matters when shrinking: a 300-high container at y 0
    // cut to 200 would go to y 100 and leave a gap, so it stays at 0.
    inner_->setPosition(clamped(Vec2(old.x, top - s.height)));
}

const Size& ScrollView::innerContainerSize() const { return inner_->contentSize(); }

// A position outside the range lasts only until the next drag or resize clamps it.
void ScrollView::setInnerContainerPosition(const Vec2& position) { inner_->setPosition(position); }

const Vec2& ScrollView::innerContainerPosition() const { return inner_->position(); }

Vec2 ScrollView::minPosition() const {
    const Size& view = contentSize();
    const Size& in = inner_->contentSize();
    // Never above 0, which also keeps the lower bound passed to std::clamp at or below the upper
    // one. A view of 100 over a container of 300 gives -200.
    return Vec2(std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height));
}

Vec2 ScrollView::clamped(const Vec2& p) const {
    const Vec2 lo = minPosition();
    return Vec2(std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f));
}

float ScrollView::verticalPositionFor(float percent) const {
    // y grows upwards, so the top shows at the lowest position and the percentage runs backwards:
    // with a minimum of -200, 25 % gives -150.
    return minPosition().y * (1 - clampPercent(percent) / 100);
}

float ScrollView::horizontalPositionFor(float percent) const {
    // With a minimum of -200, 25 % gives -50.
    return minPosition().x * clampPercent(percent) / 100;
}

// --- percentages ---

void ScrollView::jumpToPercentVertical(float percent) {
    // Without this, a running scroll would overwrite the new position on its next update. The
    // direction setting is not consulted by jumps or timed scrolls.
    stopAutoScroll();
    inner_->setPosition(Vec2(inner_->position().x, verticalPositionFor(percent)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    inner_->setPosition(Vec2(horizontalPositionFor(percent), inner_->position().y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    inner_->setPosition(Vec2(horizontalPositionFor(percent.x), verticalPositionFor(percent.y)));
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    // The current x becomes part of the target, so a scroll already running on the other axis ends
    // where it has got to.
    startAutoScroll(Vec2(inner_->position().x, verticalPositionFor(percent)), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    startAutoScroll(Vec2(horizontalPositionFor(percent), inner_->position().y), time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    startAutoScroll(Vec2(horizontalPositionFor(percent.x), verticalPositionFor(percent.y)), time, attenuated);
}

float ScrollView::scrolledPercentVertical() const {
    const float minY = minPosition().y;
    // Inverse of verticalPositionFor, with the division by zero kept out. The result can leave [0,
    // 100] if the position was set unclamped: y 50 with a minimum of -200 gives 125.
    return minY == 0 ? 0 : (1 - inner_->position().y / minY) * 100;
}

float ScrollView::scrolledPercentHorizontal() const {
    const float minX = minPosition().x;
    return minX == 0 ? 0 : inner_->position().x / minX * 100;
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    // Handling these times here keeps the duration positive for the division in update.
    if (time <= 0) {
        stopAutoScroll();
        inner_->setPosition(target);
        return;
    }
    autoStart_ = inner_->position();
    autoTarget_ = target;
    autoElapsed_ = 0;
    autoDuration_ = time;
    autoAttenuated_ = attenuated;
    autoScrolling_ = true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Clean-up on an earlier removal drops the update; each entry brings it back.
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!autoScrolling_) return;
    // Accumulated as double so that a scroll of n frames' length ends on frame n.
    autoElapsed_ += dt;
    if (autoElapsed_ >= autoDuration_) {
        autoScrolling_ = false;
        // The exact target is set, so the last step carries no rounding error or overshoot from a
        // long frame.
        inner_->setPosition(autoTarget_);
        return;
    }
    float t = static_cast<float>(autoElapsed_ / autoDuration_);
    if (autoAttenuated_) {
        const float u = 1 - t;
        // Halfway through the time, u is 0.5 and t becomes 0.875, so most of the way is covered
        // early.
        t = 1 - u * u * u;
    }
    inner_->setPosition(autoStart_ + (autoTarget_ - autoStart_) * t);
}

// --- dragging ---

void ScrollView::dragBy(const Vec2& worldDelta) {
    if (!canScroll()) return;
    // The container's position is in the view's own space. In a view scaled by 2, a world delta of
    // 10 moves it by 5.
    Vec2 d = worldToNodeTransform().applyVector(worldDelta);
    if (direction_ == Direction::Vertical) d.x = 0;
    if (direction_ == Direction::Horizontal) d.y = 0;
    inner_->setPosition(clamped(inner_->position() + d));
}

bool ScrollView::interceptChildTouch(TouchEventType phase, Touch* touch) {
    if (!isEnabled() || !canScroll()) return false;
    switch (phase) {
        case TouchEventType::Began:
            stopAutoScroll();
            // Reset here as well as at the end, because the check above skips the end phase if the
            // view was disabled during the touch.
            childDragging_ = false;
            return false;
        case TouchEventType::Moved:
            if (!childDragging_) {
                // Measured from where the touch began, so many small moves add up. The takeover
                // applies just the latest delta; the distance covered before it is not made up.
                if (touch->location().distance(touch->startLocation()) <= kScrollTakeOverDistance) return false;
                childDragging_ = true;
                dragBy(touch->delta());
                return true;
            }
            dragBy(touch->delta());
            // The takeover is reported once, though this move drags too.
            return false;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            childDragging_ = false;
            return false;
    }
    return false;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A touch the base refuses leaves a running scroll alone.
    if (!Layout::onTouchBegan(touch, event)) return false;
    stopAutoScroll();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    dragBy(touch->delta());
}

}  // namespace engine::ui
