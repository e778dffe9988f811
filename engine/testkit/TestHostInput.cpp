// TestHost: touch, key, mouse, custom-event and application-delegate injection.

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Application.h"
#include "engine/testkit/TestHost.h"

namespace engine::testkit {

namespace {

EventDispatcher& dispatcher() { return Director::shared().dispatcher(); }

// Tests give points with y up, while events carry y from the top, so injected positions pass
// through here.
Vec2 toView(const Vec2& p) { return Director::shared().convertToView(p); }

}  // namespace

// Began makes a new touch and files it under its id; the other phases move the one already filed.
// An id that is not down is logged and gives null, which dispatchTouches() drops.
Touch* TestHost::touchFor(int id, const Vec2& p, TouchEvent::Phase phase) {
    if (phase == TouchEvent::Phase::Began) {
        RefPtr<Touch> t = Touch::create(id, toView(p));
        touches_[id] = t;
        // The raw pointer stays valid after t goes, because touches_ holds a reference.
        return t.get();
    }
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        log("TestHost: touch %d is not down", id);
        return nullptr;
    }
    it->second->update(toView(p));
    return it->second.get();
}

void TestHost::dispatchTouches(std::vector<Touch*> list, TouchEvent::Phase phase) {
    // Unknown ids arrive here as null. The remaining touches are still sent, and if none remain
    // there is no event.
    std::erase(list, nullptr);
    if (list.empty()) return;
    TouchEvent event(phase, list);  // retains the touches while it lives
    // Ended touches leave the map before dispatch, so a listener that puts the same id down again
    // keeps its new entry. The event's own references keep the old touches alive until dispatch
    // returns.
    if (phase == TouchEvent::Phase::Ended || phase == TouchEvent::Phase::Cancelled)
        for (Touch* t : list) touches_.erase(t->id());
    dispatcher().dispatch(event);
}

void TestHost::touchDown(int id, const Vec2& p) { dispatchTouches({touchFor(id, p, TouchEvent::Phase::Began)}, TouchEvent::Phase::Began); }

void TestHost::touchMove(int id, const Vec2& p) { dispatchTouches({touchFor(id, p, TouchEvent::Phase::Moved)}, TouchEvent::Phase::Moved); }

void TestHost::touchUp(int id, const Vec2& p) { dispatchTouches({touchFor(id, p, TouchEvent::Phase::Ended)}, TouchEvent::Phase::Ended); }

void TestHost::touchCancel(int id) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        log("TestHost: touch %d is not down", id);
        return;
    }
    // There is no point to update, so the touch is cancelled at its last position.
    dispatchTouches({it->second.get()}, TouchEvent::Phase::Cancelled);
}

void TestHost::tap(const Vec2& p) {
    touchDown(0, p);
    touchUp(0, p);
}

void TestHost::drag(int id, const Vec2& from, const Vec2& to, int steps) {
    touchDown(id, from);
    // With 4 steps from x = 0 to x = 100 the moves land on 25, 50, 75 and 100, each after a frame
    // of its own. The up follows the last move without a frame between. With 0 steps only the down
    // and the up are sent.
    for (int i = 1; i <= steps; ++i) {
        step();
        touchMove(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    touchUp(id, to);
}

void TestHost::touches(const std::vector<TouchPoint>& points, TouchEvent::Phase phase) {
    std::vector<Touch*> list;
    // All touches are looked up or created first, so that listeners get them together in one
    // event.
    for (const TouchPoint& tp : points) list.push_back(touchFor(tp.id, tp.p, phase));
    dispatchTouches(std::move(list), phase);
}

void TestHost::keyDown(KeyCode key) {
    KeyEvent event(key, true);
    dispatcher().dispatch(event);
}

void TestHost::keyUp(KeyCode key) {
    KeyEvent event(key, false);
    dispatcher().dispatch(event);
}

void TestHost::press(KeyCode key) {
    // Both events go out within the same frame, so code that polls key state once per frame sees
    // no key held.
    keyDown(key);
    keyUp(key);
}

// Every mouse event is built here; the scroll amounts stay 0 except for scroll().
void TestHost::dispatchMouse(MouseEvent::MouseType type, const Vec2& p, MouseButton button, float dx, float dy) {
    MouseEvent event(type);
    Vec2 view = toView(p);
    event.setCursorPosition(view.x, view.y);
    event.setButton(button);
    event.setScrollData(dx, dy);
    dispatcher().dispatch(event);
}

// A move has no button of its own; Left just fills the parameter.
void TestHost::mouseMove(const Vec2& p) { dispatchMouse(MouseEvent::MouseType::Move, p, MouseButton::Left); }
void TestHost::mouseDown(const Vec2& p, MouseButton b) { dispatchMouse(MouseEvent::MouseType::Down, p, b); }
void TestHost::mouseUp(const Vec2& p, MouseButton b) { dispatchMouse(MouseEvent::MouseType::Up, p, b); }
void TestHost::scroll(const Vec2& p, float dx, float dy) {
    dispatchMouse(MouseEvent::MouseType::Scroll, p, MouseButton::Left, dx, dy);
}

void TestHost::dispatchCustom(const std::string& name) { dispatcher().dispatchCustom(name); }

void TestHost::rendererRecreated() { dispatchCustom("event_renderer_recreated"); }

void TestHost::enterBackground() {
    // Tests may run without an application, in which case this and the two calls below do nothing.
    if (Application* app = Application::current()) app->onEnterBackground();
}

void TestHost::enterForeground() {
    if (Application* app = Application::current()) app->onEnterForeground();
}

void TestHost::memoryWarning() {
    if (Application* app = Application::current()) app->onMemoryWarning();
}

}  // namespace engine::testkit
