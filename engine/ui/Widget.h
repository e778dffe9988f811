#pragma once
// The base of the UI widgets: enabled and touch state, one touch listener at scene-graph priority,
// touch and click callbacks, hit testing, and the content-size rules shared by the widgets that
// show images. Renderers (sprites, labels, a scroll view's container) are internal children.
//
// A touch begins on a widget only when it is enabled and touch-enabled, it and every ancestor is
// visible, and the point is inside the widget and inside every clipping layout above it. A widget
// inside a scroll view reports its touch to the nearest one; once the touch has moved more than
// kScrollTakeOverDistance from where it began, the view drags instead and the widget gets Canceled.

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Touch;
class TouchOneByOneListener;
}  // namespace engine

namespace engine::ui {

class ScrollView;

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
public:
    using TouchEventType = ui::TouchEventType;
    using TouchCallback = std::function<void(Object* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Object* sender)>;

    // Points a touch may travel inside a scroll view before the view takes it over.
    static constexpr float kScrollTakeOverDistance = 7;

    Widget();
    ~Widget() override;
    static Widget* create();
    bool init() override { return true; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // On: a one-by-one listener bound to this widget. Off: the listener goes.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // True between a touch that began here and its end, while the touch is over the widget.
    bool isHighlighted() const { return highlighted_; }

    // Each replaces the one set before.
    void addTouchEventListener(TouchCallback fn) { touchCallback_ = std::move(fn); }
    void addClickEventListener(ClickCallback fn) { clickCallback_ = std::move(fn); }
    const ClickCallback& clickCallback() const { return clickCallback_; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Rect(0, 0, content size) contains the world point in node space.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True when every clipping layout above the widget contains the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // True: the content size follows the widget's image or text; false: it is the size last given to
    // setContentSize. What each widget shows is stretched to the content size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // The size last given to setContentSize.
    const Size& customSize() const { return customSize_; }

    // In the parent's space, from position, anchor and content size (scale is not applied).
    float leftBoundary() const;
    float rightBoundary() const;
    float bottomBoundary() const;
    float topBoundary() const;

    const char* kindName() const override { return "Widget"; }

protected:
    // The natural size of what the widget shows (an image, a text); the custom size by default.
    virtual Size rendererSize() const { return customSize_; }
    // Whether the content size follows rendererSize().
    virtual bool adaptsToRenderer() const { return ignoreSize_; }
    // Applies the content-size rule, then onSizeChanged().
    void updateContentSize();
    // The content size changed: lay out the renderers.
    virtual void onSizeChanged() {}
    // Highlighted or enabled changed: show the right renderer.
    virtual void onStateChanged() {}
    void setHighlighted(bool on);
    bool hasCustomSize() const { return customSizeGiven_; }
    void emitTouchEvent(TouchEventType type);

    bool ignoreSize_ = false;

private:
    friend class ScrollView;
    bool isShownWithAncestors() const;
    // The nearest scroll view above this widget, or null.
    ScrollView* scrollViewAncestor() const;

    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool highlighted_ = false;
    // The current touch was taken over by a scroll view.
    bool takenOver_ = false;
    Size customSize_;
    bool customSizeGiven_ = false;
    RefPtr<TouchOneByOneListener> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
};

}  // namespace engine::ui
