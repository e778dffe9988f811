/*
 * Carries a touch from the dispatcher's listener through hit testing, an enclosing scroll view and
 * the highlight to the touch and click callbacks. onTouchBegan decides whether the widget claims
 * the touch; the move, end and cancel handlers then report to the nearest scroll view first and
 * act on the widget only while takenOver_ is false. Size changes funnel through updateContentSize,
 * which chooses between the renderer's size and the custom one and then lets subclasses lay out
 * their renderers.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

Widget::Widget() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Widget::~Widget() = default;

Widget* Widget::create() { return engine::create<Widget>(); }

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Cleared directly and not through setHighlighted, so that onStateChanged runs once for both
    // changes.
    if (!enabled) highlighted_ = false;
    onStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    EventDispatcher& dispatcher = Director::shared().dispatcher();
    if (!enabled) {
        if (listener_) dispatcher.removeListener(listener_.get());
        listener_.reset();
        return;
    }
    // The callbacks hold a plain pointer: the listener is bound to this node and goes with it.
    listener_ = TouchOneByOneListener::create();
    // The flag may have been set while there was no listener, so each new one takes the stored
    // value.
    listener_->setSwallowTouches(swallowTouches_);
    listener_->onBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher.addListener(listener_.get(), this);
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    onStateChanged();
}

void Widget::emitTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    // A copy: the callback may replace itself.
    TouchCallback fn = touchCallback_;
    fn(this, type);
}

bool Widget::isShownWithAncestors() const {
    // Starts at the widget itself, so its own visible flag counts as well as those above it.
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

ScrollView* Widget::scrollViewAncestor() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* view = dynamic_cast<ScrollView*>(n)) return view;
    return nullptr;
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = parent(); n; n = n->parent()) {
        auto* layout = dynamic_cast<Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& s = contentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || !touchEnabled_ || !isShownWithAncestors()) return false;
    const Vec2 p = touch->location();
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    takenOver_ = false;
    setHighlighted(true);
    // The view is only told here; its answer matters on moves, where it can take the touch over.
    if (ScrollView* view = scrollViewAncestor()) view->interceptChildTouch(TouchEventType::Began, touch);
    emitTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    // Held by reference because the calls below can run code that drops the view from the scene.
    RefPtr<ScrollView> view = scrollViewAncestor();
    if (takenOver_) {
        if (view) view->interceptChildTouch(TouchEventType::Moved, touch);
        return;
    }
    // The widget sees Canceled once, at the takeover. Later moves go to the view alone, through
    // the branch above.
    if (view && view->interceptChildTouch(TouchEventType::Moved, touch)) {
        takenOver_ = true;
        setHighlighted(false);
        emitTouchEvent(TouchEventType::Canceled);
        return;
    }
    setHighlighted(enabled_ && hitTest(touch->location()));
    emitTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    // Told before the takenOver_ check, so a view that is dragging also learns that the touch is
    // over.
    if (RefPtr<ScrollView> view = scrollViewAncestor()) view->interceptChildTouch(TouchEventType::Ended, touch);
    if (takenOver_) {
        takenOver_ = false;
        return;
    }
    // The end point counts as the touch's last move, so a release off the widget never clicks, moved
    // there or not; nor does a widget disabled while it was held.
    const bool over = enabled_ && hitTest(touch->location());
    setHighlighted(false);
    if (!over) {
        emitTouchEvent(TouchEventType::Canceled);
        return;
    }
    emitTouchEvent(TouchEventType::Ended);
    // Read after the Ended event has gone out, so a click callback set or replaced by the touch
    // callback is the one that runs. It is copied because it may replace itself.
    if (clickCallback_) {
        ClickCallback fn = clickCallback_;
        fn(this);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (RefPtr<ScrollView> view = scrollViewAncestor()) view->interceptChildTouch(TouchEventType::Canceled, touch);
    if (takenOver_) {
        takenOver_ = false;
        return;
    }
    setHighlighted(false);
    emitTouchEvent(TouchEventType::Canceled);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    updateContentSize();
}

void Widget::setContentSize(const Size& size) {
    // Remembered even while the size follows the renderer, so that turning that rule off brings
    // this size back.
    customSize_ = size;
    customSizeGiven_ = true;
    updateContentSize();
}

void Widget::updateContentSize() {
    // The qualified call goes to the base class; the widget's own setContentSize would come
    // straight back here without end.
    Node::setContentSize(adaptsToRenderer() ? rendererSize() : customSize_);
    onSizeChanged();
}

// At position x 100 with anchor 0.5 and width 40, the left edge is 80 and the right edge 120.
float Widget::leftBoundary() const { return position().x - anchorPoint().x * contentSize().width; }

float Widget::rightBoundary() const { return position().x + (1 - anchorPoint().x) * contentSize().width; }

float Widget::bottomBoundary() const { return position().y - anchorPoint().y * contentSize().height; }

float Widget::topBoundary() const { return position().y + (1 - anchorPoint().y) * contentSize().height; }

}  // namespace engine::ui
