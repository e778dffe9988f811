#pragma once
// A window whose content is larger than the view (type name "scroll_layer"). The layer moves and
// scales itself: its position is the scroll offset, its scale the zoom. One finger pans it, and it
// drifts on after the finger lets go, slowing by a fixed step each frame; two fingers pinch it; the
// mouse wheel zooms about the cursor. A tap that did not move the content far runs the function of
// the first registered node under the finger. Code can glide it so that a point of the content comes
// to the middle of the view.
//
// Gestures change the scroll position and scale at once; the node follows in the next frame. The
// position keeps the content over the view (with extra room below for the bottom border); the scale
// stays between the minimum, the smallest that still covers the view, and the maximum.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "framework/LayerExt.h"

namespace engine {
class Event;
class MouseEvent;
}  // namespace engine

namespace game {

class ScrollLayer : public LayerExt {
public:
    TDG_CREATE_FUNC(ScrollLayer)
    // The tag of the glide started by scrollToPosition.
    static constexpr int kScrollActionTag = 291;

    ScrollLayer();
    ~ScrollLayer() override;

    // Takes the node's scale and position as the zoom and scroll position, listens to touches and
    // to the mouse wheel.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Drifts, then moves and scales the node to the scroll position and zoom.
    void update(float dt) override;
    // Both also set the zoom (the x scale for the two-argument form).
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;

    using LayerExt::setProperty;
    // "maxscale", "minscale", "scroll_pos" (clamped), "contentsize", "visiblesize"; other names go to
    // the window.
    bool setProperty(const std::string& name, const std::string& value) override;

    // A dimension of 0 leaves the zoom unbound by the content along it.
    void setContent(const engine::Size& size);
    // The view; also the node's content size.
    void setVisibled(const engine::Size& size);
    void setMaxScale(float scale) { maxScale_ = scale; }
    void setMinScale(float scale) { minScale_ = scale; }
    float getMaxScale() const { return maxScale_; }
    float getMinScale() const { return minScale_; }
    // Extra room at the bottom of the scroll range.
    void setBottomBorder(float border) { bottomBorder_ = border; }
    const engine::Vec2& getScrollPosition() const { return scrollPosition_; }
    // Stored clamped at the node's current scale.
    void setScrollPosition(const engine::Vec2& position);

    // The nearest position, at the node's current scale, at which the content covers the view.
    engine::Vec2 fitPosition(const engine::Vec2& position) const;
    float fitScale(float scale) const;
    // Zooms to the scale (clamped) about the anchor, a point in the parent's space.
    void setScroll(float scale, const engine::Vec2& anchor);

    // Glides so that the point of the content comes to the middle of the view, easing in and out
    // over the duration; at once for a duration not above 0. The drift stops.
    void scrollToPosition(const engine::Vec2& point, float duration);
    // The glide is running.
    bool isScrolledNow() const;

    // The drift of one frame: only while it has speed and no finger is down.
    void accelerate(float dt);
    void stopAccelerate() { inertiaSpeed_ = 0; }
    // The drift takes the direction of the move at 15 times its length per second.
    void accelerateOnTouchMove(const engine::Vec2& delta);

    // A tap on the node (inside its own rectangle) calls the function; nodes are tried in order of
    // addition and the first hit ends the search. The nodes are held.
    void addTouchable(engine::Node* node, std::function<void()> callback);
    void clearTouchableNodes() { touchables_.clear(); }

    // The layer's touch listener; enabling twice keeps the one it has.
    void enableEventTouches();
    bool disableEventTouches();
    bool isEventTouchesEnabled() const { return static_cast<bool>(touchListener_); }

    // The layer feeds its own touches here. Each returns whether the gesture has gone far enough to
    // be a drag.
    virtual bool touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual bool touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual bool touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

    const char* kindName() const override { return "ScrollLayer"; }

private:
    engine::Vec2 clampAt(const engine::Vec2& position, float scale) const;
    void checkTouchableNode(const engine::Vec2& point);
    void mouseScroll(engine::MouseEvent* event);
    void forgetTouches();

    int touchCount_ = 0;
    bool moved_ = false;
    IntrusivePtr<engine::TouchAllAtOnceListener> touchListener_;
    IntrusivePtr<engine::Touch> firstTouch_, secondTouch_;
    engine::Vec2 firstTouchPoint_, secondTouchPoint_;
    float pinchDistance_ = 0;
    float initialPinchDistance_ = 0;
    float bottomBorder_ = 0;
    engine::Size visible_;
    engine::Size content_;
    float maxScale_ = 2;
    float minScale_ = 0;
    engine::Vec2 dragStart_;
    engine::Vec2 scrollPosition_;
    float scale_ = 1;
    engine::Vec2 inertiaDirection_;
    float inertiaSpeed_ = 0;
    std::vector<std::pair<IntrusivePtr<engine::Node>, std::function<void()>>> touchables_;
};

}  // namespace game
