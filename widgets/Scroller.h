#pragma once
// A layer that holds a large content (the battlefield) and moves and scales itself so that the
// visible part can be dragged with one finger, pinched with two, zoomed with the mouse wheel about
// the cursor, pushed along by the arrow keys and by the mouse hovering near a window edge.
//
// The layer keeps its position such that the content covers the view, or sits centred in it when it
// is smaller. Gestures change the scroll position and scale at once; the node itself follows in the
// next frame. The owner may feed touches itself (touchesBegan ... touchesCancelled) and use their
// result, the "moved" flag, to tell a drag from a tap; the layer's own touch listener calls the same
// functions.

#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "framework/ScrollTarget.h"

namespace engine {
class Event;
class MouseEvent;
}  // namespace engine

namespace game {

// How the free room of the view is measured when clamping the position.
enum MethodSizeCalc : int {
    // Both axes: view size x visible size scale - content size x scale.
    kSizeScaledView = 0,
    // Width as above; height (view height - content height x scale) / visible size scale.
    kSizeScaledHeight = 1,
};

class Scroller : public engine::Layer, public ScrollTarget {
public:
    TDG_CREATE_FUNC(Scroller)
    Scroller() = default;
    ~Scroller() override;

    bool init() override;

    // The view: also the node's content size.
    void setVisibled(const engine::Size& size);
    void setContent(const engine::Size& size) { content_ = size; }
    const engine::Size& getContent() const { return content_; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    void setVisibledSizeScale(float scale) { visibleSizeScale_ = scale; }
    void setMethodSizeScale(MethodSizeCalc method) { method_ = method; }
    void setScrollPosition(const engine::Vec2& position) override { scrollPosition_ = position; }
    engine::Vec2 getScrollPosition() const override { return scrollPosition_; }
    void setScrollScale(float scale) { scrollScale_ = scale; }
    float getScrollScale() const override { return scrollScale_; }
    // Zooming (pinch, wheel) only while enabled; panning always works.
    void enableScroller(bool on) { scrollerEnabled_ = on; }
    void enableMouseHover() { mouseHoverEnabled_ = true; }
    void disableMouseHover() { mouseHoverEnabled_ = false; }

    float getVelocity() const { return velocity_; }
    void setVelocity(float v) { velocity_ = v; }
    float getBorder() const { return border_; }
    void setBorder(float b) { border_ = b; }
    float getScaleLower() const { return scaleLower_; }
    void setScaleLower(float s) { scaleLower_ = s; }
    bool getMouseHoverEnabled() const { return mouseHoverEnabled_; }
    void setMouseHoverEnabled(bool on) { mouseHoverEnabled_ = on; }

    // Zooms to the scale (clamped) about the anchor, a point in the parent's space, and clamps the
    // resulting position.
    void setScroll(float scale, const engine::Vec2& anchor) override;
    // Between the smallest scale at which the content still covers the view and the maximum.
    float fitScale(float scale) const;
    // The nearest position at which the content covers the view (centred when it is smaller).
    engine::Vec2 fitPosition(const engine::Vec2& position) const;

    // Each returns the moved flag: the gesture has gone far enough to be a drag.
    virtual bool touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual bool touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual bool touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void touchesCancelled();

    // The arrow keys pan: left and right move along x, up and down along y.
    void initKeyboardListener();
    // Sets the node's scale (not the scroll scale) to the smallest allowed, computed with the
    // scale lower bound when useLower, else with 1.
    void showMinScroll(bool useLower);

    // Stores the clamped position and moves there.
    void setPosition(const engine::Vec2& position) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    const char* kindName() const override { return "Scroller"; }

private:
    void mouseHover(engine::MouseEvent* event);
    void mouseScroll(engine::MouseEvent* event);
    void forgetTouches();
    float minScale(float lower) const;

    int touchCount_ = 0;
    bool moved_ = false;
    IntrusivePtr<engine::Touch> firstTouch_, secondTouch_;
    engine::Vec2 firstTouchPoint_, secondTouchPoint_;
    float pinchDistance_ = 0;
    float initialPinchDistance_ = 0;
    engine::Size visible_;
    engine::Size content_;
    float maxScale_ = 2;
    float visibleSizeScale_ = 1;
    MethodSizeCalc method_ = kSizeScaledView;
    engine::Vec2 dragStart_;
    engine::Vec2 scrollPosition_;
    float scrollScale_ = 1;
    bool scrollerEnabled_ = false;
    bool mouseButtonHeld_ = false;
    engine::Vec2 hoverVelocity_;
    engine::Vec2 keyVelocity_;
    engine::Size windowSize_;
    float velocity_ = 300;
    float border_ = 20;
    float scaleLower_ = 1;
    bool mouseHoverEnabled_ = false;
};

}  // namespace game
