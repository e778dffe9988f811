/*
 * Turns touches, the mouse wheel and timed glides into a scroll position and a zoom, and applies
 * both to the node once a frame. The handlers work on scrollPosition_ and scale_; update lets the
 * drift act on them and then writes them to the node, so the node's own scale can lag behind
 * scale_ until the next frame. Positions are held in range by clampAt and gesture zooms by
 * fitScale. The touch handlers share a count of the fingers down, and the drift waits until that
 * count is back at 0.
 */
#include "widgets/ScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FloatAction.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "framework/Factory.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

// Initialised at program start, which registers the creator under the type name; the value itself
// is not read.
[[maybe_unused]] const bool kSupplied =
    (Factory::supply("scroll_layer", Factory::defaultCreator<ScrollLayer>()), true);

// How far (in points) the content or the pinch distance must travel before a gesture is a drag, and
// before a release no longer counts as a tap.
constexpr float kDragThreshold = 50;
// Drift speed per point of the last move, per second.
constexpr float kInertiaFactor = 15;
// What the drift loses each frame, whatever the frame's length.
constexpr float kInertiaLossPerFrame = 6;
// Zoom per unit of mouse wheel.
constexpr float kWheelStep = 0.2f;
constexpr float kGlideEaseRate = 2;

// Matches by id as well as by pointer, so a touch reported through another object is still
// recognised. An empty slot matches nothing.
bool sameTouch(const engine::Touch* held, const engine::Touch* touch) {
    return held && (held == touch || held->id() == touch->id());
}

}  // namespace

ScrollLayer::ScrollLayer() = default;

ScrollLayer::~ScrollLayer() = default;

bool ScrollLayer::init() {
    if (!LayerExt::init()) return false;
    // update writes these two back to the node every frame, so without this the node would jump to
    // the members' defaults.
    scale_ = scaleX();
    scrollPosition_ = position();
    enableEventTouches();
    auto* mouse = engine::MouseListener::create();
    // Bound to this node, so it goes with it.
    mouse->onScroll = [this](engine::MouseEvent* e) { mouseScroll(e); };
    engine::Director::shared().dispatcher().addListener(mouse, this);
    return true;
}

void ScrollLayer::onEnter() {
    LayerExt::onEnter();
    scheduleUpdate();
    // The limits may have changed since the last time on stage. The zoom is fitted first because
    // the range of positions depends on it.
    scale_ = fitScale(scale_);
    scrollPosition_ = clampAt(scrollPosition_, scale_);
    touchCount_ = 0;
}

void ScrollLayer::onExit() {
    LayerExt::onExit();
    forgetTouches();
}

void ScrollLayer::update(float dt) {
    accelerate(dt);
    setPosition(scrollPosition_);
    setScale(scale_);
}

// Keeps scale_ in step; otherwise the next update would put the old zoom back.
void ScrollLayer::setScale(float scale) {
    scale_ = scale;
    LayerExt::setScale(scale);
}

void ScrollLayer::setScale(float scaleX, float scaleY) {
    scale_ = scaleX;
    LayerExt::setScale(scaleX, scaleY);
}

// scroll_pos is clamped against the sizes known at that moment, so contentsize and visiblesize
// have to be set before it. Other names go on with the raw text, not the parsed one.
bool ScrollLayer::setProperty(const std::string& name, const std::string& raw) {
    const std::string value = xmlLoader::macros::parse(raw);
    if (name == "maxscale") setMaxScale(strToFloat(value));
    else if (name == "minscale") setMinScale(strToFloat(value));
    else if (name == "scroll_pos") setScrollPosition(strToPoint(value));
    else if (name == "contentsize") setContent(strToSize(value));
    else if (name == "visiblesize") setVisibled(strToSize(value));
    else return LayerExt::setProperty(name, raw);
    return true;
}

void ScrollLayer::setContent(const engine::Size& size) {
    if (!(size.width > 0) || !(size.height > 0))
        log_once("scroll layer '%s': content size %gx%g; the zoom is not bound by it along an empty side",
                 name().c_str(), size.width, size.height);
    content_ = size;
}

void ScrollLayer::setVisibled(const engine::Size& size) {
    // Both are needed: the clamping reads visible_, while scrollToPosition takes the middle of the
    // view from the node's content size.
    visible_ = size;
    setContentSize(size);
}

void ScrollLayer::setScrollPosition(const engine::Vec2& position) { scrollPosition_ = fitPosition(position); }

// With a view 1000 wide and content 1500 wide, x runs from -500 to 0 at zoom 1 and from -2000 to 0
// at zoom 2. Content narrower than the view gives a lower bound above 0, and the outer min then
// pins x to 0.
engine::Vec2 ScrollLayer::clampAt(const engine::Vec2& p, float s) const {
    return engine::Vec2(std::min(0.f, std::max(p.x, visible_.width - s * content_.width)),
                        std::min(0.f, std::max(p.y, bottomBorder_ + visible_.height - s * content_.height)));
}

// Uses the scale the node has now. Code that has just changed scale_ calls clampAt with the new
// value instead.
engine::Vec2 ScrollLayer::fitPosition(const engine::Vec2& position) const { return clampAt(position, scaleX()); }

// The larger ratio wins, so both sides stay covered: a 1000x600 view over 2000x800 content gives
// 0.5 and 0.75, hence at least 0.75. The maximum is applied last and wins over the lower bounds.
float ScrollLayer::fitScale(float scale) const {
    float s = std::max(minScale_, scale);
    // An empty side would divide by zero; it sets no lower bound.
    if (content_.height > 0) s = std::max(s, visible_.height / content_.height);
    if (content_.width > 0) s = std::max(s, visible_.width / content_.width);
    return std::min(maxScale_, s);
}

// Keeps the content point under the anchor in place by scaling its distance to the scroll
// position. With position -100, anchor 300 and zoom going from 1 to 2, the result is 300 + (-400)
// * 2 = -500. The clamp that follows may still shift it near an edge.
void ScrollLayer::setScroll(float scale, const engine::Vec2& anchor) {
    const float s = fitScale(scale);
    float factor = 1;
    if (scale_ != 0) factor = s / scale_;
    else log_once("scroll layer '%s': zoom from scale 0; the position is kept", name().c_str());
    scrollPosition_ = clampAt(anchor + (scrollPosition_ - anchor) * factor, s);
    scale_ = s;
}

void ScrollLayer::scrollToPosition(const engine::Vec2& point, float duration) {
    stopAccelerate();
    const engine::Size& view = contentSize();
    const engine::Vec2 target(view.width / 2 - point.x * scaleX(), view.height / 2 - point.y * scaleY());
    // Comes before the duration check, so that an immediate jump also ends a glide in progress,
    // which would otherwise overwrite the new position.
    stopActionByTag(kScrollActionTag);
    if (!(duration > 0)) {
        scrollPosition_ = fitPosition(target);
        return;
    }
    const engine::Vec2 start = scrollPosition_;
    // The action runs on this node and goes with it.
    auto* glide = engine::FloatAction::create(duration, 0, 1, [this, start, target](float t) {
        // Each step is clamped, so a target beyond the edge makes the glide stop at the border.
        scrollPosition_ = fitPosition(start + (target - start) * t);
    });
    engine::Action* eased = engine::EaseInOut::create(glide, kGlideEaseRate);
    // The tag belongs on the eased action, since that is the one run on the node and looked up by
    // isScrolledNow.
    eased->setTag(kScrollActionTag);
    runAction(eased);
}

bool ScrollLayer::isScrolledNow() const {
    return actionByTag(kScrollActionTag) != nullptr;
}

// A last move of 4 points gives a speed of 60 points per second. At 6 less each frame the drift
// ends after 10 frames.
void ScrollLayer::accelerate(float dt) {
    if (!(inertiaSpeed_ > 0) || touchCount_ != 0) return;
    scrollPosition_ += inertiaDirection_ * (inertiaSpeed_ * dt);
    inertiaSpeed_ = std::max(0.f, inertiaSpeed_ - kInertiaLossPerFrame);
    scale_ = fitScale(scale_);
    scrollPosition_ = clampAt(scrollPosition_, scale_);
}

void ScrollLayer::accelerateOnTouchMove(const engine::Vec2& delta) {
    inertiaSpeed_ = delta.length() * kInertiaFactor;
    inertiaDirection_ = delta.normalized();
}

void ScrollLayer::addTouchable(engine::Node* node, std::function<void()> callback) {
    touchables_.emplace_back(IntrusivePtr<engine::Node>(node), std::move(callback));
}

void ScrollLayer::enableEventTouches() {
    if (touchListener_) return;
    touchListener_ = engine::TouchAllAtOnceListener::create();
    // The listener is bound to this node and goes with it, or is dropped by disableEventTouches.
    touchListener_->onBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { touchesBegan(t, e); };
    touchListener_->onMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { touchesMoved(t, e); };
    touchListener_->onEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { touchesEnded(t, e); };
    touchListener_->onCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        touchesCancelled(t, e);
    };
    engine::Director::shared().dispatcher().addListener(touchListener_.get(), this);
}

bool ScrollLayer::disableEventTouches() {
    if (touchListener_) engine::Director::shared().dispatcher().removeListener(touchListener_.get());
    // Clearing the pointer is what lets enableEventTouches create a new listener later.
    touchListener_ = nullptr;
    return true;
}

void ScrollLayer::forgetTouches() {
    firstTouch_ = nullptr;
    secondTouch_ = nullptr;
    touchCount_ = 0;
}

// When one finger of a pinch has lifted, the other may sit in either slot, so a new finger takes
// the empty one. The drag start is set by the first finger only; a third finger is ignored.
bool ScrollLayer::touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (touchCount_ == 0) {
            (firstTouch_ ? secondTouch_ : firstTouch_) = touch;
            touchCount_ = 1;
            dragStart_ = scrollPosition_;
            moved_ = false;
            // A finger put down on drifting content stops it for good, not only while it is down.
            stopAccelerate();
        } else if (touchCount_ == 1) {
            (firstTouch_ ? secondTouch_ : firstTouch_) = touch;
            firstTouchPoint_ = firstTouch_->location();
            secondTouchPoint_ = secondTouch_->location();
            pinchDistance_ = initialPinchDistance_ = firstTouchPoint_.distance(secondTouchPoint_);
            touchCount_ = 2;
        }
    }
    return moved_;
}

bool ScrollLayer::touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (touchCount_ == 2 && firstTouch_ && secondTouch_) {
        const engine::Vec2 a = firstTouch_->location(), b = secondTouch_->location();
        const float d = a.distance(b);
        // The ratio is taken against the previous move, not the start of the pinch, because scale_
        // already holds the earlier steps: from 200 to 220 points apart multiplies the zoom by
        // 1.1.
        const float ratio = pinchDistance_ > 0 ? d / pinchDistance_ : 0.f;
        setScroll(scale_ * ratio, (a + b) * 0.5f);
        pinchDistance_ = d;
        if (std::abs(initialPinchDistance_ - d) > kDragThreshold) moved_ = true;
    } else if (touchCount_ == 1 && !touches.empty()) {
        const engine::Vec2 delta = touches.front()->delta();
        scrollPosition_ = clampAt(scrollPosition_ + delta, scale_);
        accelerateOnTouchMove(delta);
        if (scrollPosition_.distance(dragStart_) > kDragThreshold) moved_ = true;
    }
    return moved_;
}

bool ScrollLayer::touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (touchCount_ == 2) {
            // A finger the gesture never took (a third one) does not end it.
            if (sameTouch(firstTouch_.get(), touch)) {
                firstTouch_ = nullptr;
                touchCount_ = 1;
            } else if (sameTouch(secondTouch_.get(), touch)) {
                secondTouch_ = nullptr;
                touchCount_ = 1;
            }
        } else if (touchCount_ == 1) {
            // Done before the tap's function runs, so that function finds the gesture finished.
            // The count of 0 also lets the drift start.
            forgetTouches();
            checkTouchableNode(touch->location());
        }
    }
    return moved_;
}

void ScrollLayer::touchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) { forgetTouches(); }

void ScrollLayer::checkTouchableNode(const engine::Vec2& point) {
    // Measures the net distance from the start, so a finger that wandered off and came back still
    // taps.
    if (scrollPosition_.distance(dragStart_) > kDragThreshold) return;
    for (const auto& [node, callback] : touchables_) {
        const engine::Vec2 local = node->convertToNodeSpace(point);
        const engine::Size& size = node->contentSize();
        // The edges are excluded, so a node of zero size is never hit.
        if (!(local.x > 0 && local.y > 0 && local.x < size.width && local.y < size.height)) continue;
        // The function may clear the touchables, and with them itself and the node.
        const IntrusivePtr<engine::Node> keep = node;
        const std::function<void()> fn = callback;
        if (fn) fn();
        // The function may have changed the list, so the loop must not go on.
        return;
    }
}

void ScrollLayer::mouseScroll(engine::MouseEvent* event) {
    // The cursor comes with y from the top.
    const float height = engine::Director::shared().visibleSize().height;
    // One unit of wheel at zoom 1 asks for 1.2; setScroll clamps it.
    setScroll(scaleX() + kWheelStep * event->scrollY(), engine::Vec2(event->cursorX(), height - event->cursorY()));
}

}  // namespace game
