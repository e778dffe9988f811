#include "widgets/Scroller.h"

#include <algorithm>
#include <cmath>

#include "core/LogOnce.h"
#include "engine/base/KeyCode.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

namespace game {

namespace {

// How far (in points) a finger or the pinch distance must travel before a gesture counts as a drag.
constexpr float kDragThreshold = 50;
// Scale change per unit of mouse wheel.
constexpr float kWheelStep = 0.2f;
// showMinScroll never goes below this.
constexpr float kMinScaleFloor = 0.1f;

float distance(const engine::Vec2& a, const engine::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The hover push along one axis: 1 at the window edge, 0 at the inner side of the border band,
// positive at the low edge and negative at the high one.
float hoverAlong(float v, float size, float border) {
    if (!(border > 0)) return 0;
    if (v < border) return std::abs(1 - v / border);
    if (v > size - border) return -std::abs(1 - (size - v) / border);
    return 0;
}

}  // namespace

Scroller::~Scroller() = default;

bool Scroller::init() {
    if (!engine::Layer::init()) return false;
    scrollScale_ = scale();
    scrollPosition_ = position();
    windowSize_ = engine::Director::shared().visibleSize();

    engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
    auto* touch = engine::TouchAllAtOnceListener::create();
    touch->onBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { touchesBegan(t, e); };
    touch->onMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { touchesMoved(t, e); };
    touch->onEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { touchesEnded(t, e); };
    touch->onCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { touchesCancelled(t, e); };
    dispatcher.addListener(touch, this);

    auto* mouse = engine::MouseListener::create();
    mouse->onMove = [this](engine::MouseEvent* e) { mouseHover(e); };
    mouse->onDown = [this](engine::MouseEvent*) { mouseButtonHeld_ = true; };
    mouse->onUp = [this](engine::MouseEvent*) { mouseButtonHeld_ = false; };
    mouse->onScroll = [this](engine::MouseEvent* e) { mouseScroll(e); };
    dispatcher.addListener(mouse, this);
    return true;
}

void Scroller::setVisibled(const engine::Size& size) {
    visible_ = size;
    setContentSize(size);
}

float Scroller::minScale(float lower) const {
    const float w = content_.width * lower, h = content_.height * lower;
    const float minX = w > 0 ? visible_.width / w : 1.0f;
    const float minY = h > 0 ? visible_.height / h : 1.0f;
    return std::max(minX, minY);
}

float Scroller::fitScale(float scale) const { return std::min(maxScale_, std::max(minScale(scaleLower_), scale)); }

engine::Vec2 Scroller::fitPosition(const engine::Vec2& p) const {
    float s = scaleX();
    for (const engine::Node* n = parent(); n; n = n->parent()) s *= std::abs(n->scaleX());

    float dx = 0, dy = 0;
    switch (method_) {
        case kSizeScaledView:
            dx = visible_.width * visibleSizeScale_ - s * content_.width;
            dy = visible_.height * visibleSizeScale_ - s * content_.height;
            break;
        case kSizeScaledHeight: {
            dx = visible_.width * visibleSizeScale_ - s * content_.width;
            float divisor = visibleSizeScale_;
            if (divisor == 0) {
                log_once("Scroller: visible size scale 0; the height is not divided");
                divisor = 1;
            }
            dy = (visible_.height - s * content_.height) / divisor;
            break;
        }
        default:
            break;
    }
    auto axis = [](float v, float d) { return d >= 0 ? d / 2 : std::min(0.0f, std::max(v, d)); };
    return engine::Vec2(axis(p.x, dx), axis(p.y, dy));
}

void Scroller::setScroll(float scale, const engine::Vec2& anchor) {
    const float s = fitScale(scale);
    const float k = scrollScale_ != 0 ? s / scrollScale_ : 1.0f;
    engine::Vec2 p = (scrollPosition_ - anchor) * k + anchor;
    // Clamped as the node will be at the new scale; the node itself changes at the next frame.
    const float sx = scaleX(), sy = scaleY();
    engine::Node::setScale(s);
    p = fitPosition(p);
    engine::Node::setScale(sx, sy);
    scrollPosition_ = p;
    scrollScale_ = s;
}

void Scroller::showMinScroll(bool useLower) {
    setScale(std::min(maxScale_, std::max(kMinScaleFloor, minScale(useLower ? scaleLower_ : 1.0f))));
}

void Scroller::setPosition(const engine::Vec2& position) {
    scrollPosition_ = fitPosition(position);
    engine::Layer::setPosition(scrollPosition_);
}

void Scroller::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    setScroll(scrollScale_, scrollPosition_);
    touchCount_ = 0;
}

void Scroller::onExit() {
    engine::Layer::onExit();
    forgetTouches();
}

void Scroller::update(float dt) {
    setScale(scrollScale_);
    if (mouseHoverEnabled_ && !mouseButtonHeld_) scrollPosition_ += hoverVelocity_ * (dt * velocity_);
    scrollPosition_ += keyVelocity_ * (dt * velocity_);
    setPosition(scrollPosition_);
}

void Scroller::forgetTouches() {
    firstTouch_ = nullptr;
    secondTouch_ = nullptr;
    touchCount_ = 0;
}

bool Scroller::touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (touchCount_ == 0) {
            if (!firstTouch_) {
                firstTouch_ = touch;
                firstTouchPoint_ = touch->location();
            } else {
                secondTouch_ = touch;
                secondTouchPoint_ = touch->location();
            }
            touchCount_ = 1;
            dragStart_ = scrollPosition_;
            moved_ = false;
        } else if (touchCount_ == 1) {
            if (!firstTouch_) firstTouch_ = touch;
            else secondTouch_ = touch;
            firstTouchPoint_ = firstTouch_->location();
            secondTouchPoint_ = secondTouch_->location();
            pinchDistance_ = initialPinchDistance_ = distance(firstTouchPoint_, secondTouchPoint_);
            touchCount_ = 2;
        }
    }
    return moved_;
}

bool Scroller::touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (touchCount_ == 2 && firstTouch_ && secondTouch_) {
        const engine::Vec2 a = firstTouch_->location(), b = secondTouch_->location();
        const float d = distance(a, b);
        if (scrollerEnabled_) {
            const float ratio = pinchDistance_ > 0 ? d / pinchDistance_ : 0.0f;
            setScroll(scrollScale_ * ratio, (a + b) * 0.5f);
        }
        pinchDistance_ = d;
        if (std::abs(initialPinchDistance_ - d) > kDragThreshold) moved_ = true;
    } else if (touchCount_ == 1 && !touches.empty()) {
        scrollPosition_ += touches.front()->delta();
        setScroll(scrollScale_, scrollPosition_);
        if (distance(scrollPosition_, dragStart_) > kDragThreshold) moved_ = true;
    }
    return moved_;
}

bool Scroller::touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (touchCount_ == 2) {
            // A finger the gesture never took (a third one) does not end it.
            if (firstTouch_ && firstTouch_->id() == touch->id()) {
                firstTouch_ = nullptr;
                touchCount_ = 1;
            } else if (secondTouch_ && secondTouch_->id() == touch->id()) {
                secondTouch_ = nullptr;
                touchCount_ = 1;
            }
        } else if (touchCount_ == 1) {
            forgetTouches();
        }
    }
    return moved_;
}

void Scroller::touchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) { forgetTouches(); }

void Scroller::touchesCancelled() { forgetTouches(); }

void Scroller::initKeyboardListener() {
    auto* keys = engine::KeyboardListener::create();
    keys->onPressed = [this](engine::KeyCode key, engine::Event*) {
        switch (key) {
            case engine::KeyCode::LeftArrow: keyVelocity_.x = 1; break;
            case engine::KeyCode::RightArrow: keyVelocity_.x = -1; break;
            case engine::KeyCode::UpArrow: keyVelocity_.y = -1; break;
            case engine::KeyCode::DownArrow: keyVelocity_.y = 1; break;
            default: break;
        }
    };
    keys->onReleased = [this](engine::KeyCode key, engine::Event*) {
        switch (key) {
            case engine::KeyCode::LeftArrow:
            case engine::KeyCode::RightArrow: keyVelocity_.x = 0; break;
            // Releasing up or down stops the whole key pan.
            case engine::KeyCode::UpArrow:
            case engine::KeyCode::DownArrow: keyVelocity_ = engine::Vec2::Zero; break;
            default: break;
        }
    };
    engine::Director::shared().dispatcher().addListener(keys, this);
}

void Scroller::mouseHover(engine::MouseEvent* event) {
    // The cursor comes with y from the top; the pan works with y up like everything else here.
    const float x = event->cursorX();
    const float y = windowSize_.height - event->cursorY();
    hoverVelocity_.x = std::min(hoverAlong(x, windowSize_.width, border_), velocity_);
    hoverVelocity_.y = std::min(hoverAlong(y, windowSize_.height, border_), velocity_);
}

void Scroller::mouseScroll(engine::MouseEvent* event) {
    if (!scrollerEnabled_) return;
    const float height = engine::Director::shared().visibleSize().height;
    setScroll(scrollScale_ + kWheelStep * event->scrollY(),
              engine::Vec2(event->cursorX(), height - event->cursorY()));
}

}  // namespace game
