#pragma once
// Events handed to listeners. Plain values: game code may build them itself (scripted taps) and pass
// them to EventDispatcher::dispatch.

#include <string>
#include <vector>

#include "engine/base/KeyCode.h"
#include "engine/base/Types.h"
#include "engine/events/Touch.h"

namespace engine {

class Event {
public:
    enum class Type { Touch, Keyboard, Mouse, Custom };

    virtual ~Event();
    Type type() const { return type_; }
    // The listeners after the current one do not hear this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

protected:
    explicit Event(Type type) : type_(type) {}

private:
    Type type_;
    bool stopped_ = false;
};

// The touches are retained for the event's life.
class TouchEvent : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    TouchEvent(Phase phase, std::vector<Touch*> touches);
    ~TouchEvent() override;
    TouchEvent(const TouchEvent&) = delete;
    TouchEvent& operator=(const TouchEvent&) = delete;

    Phase phase() const { return phase_; }
    const std::vector<Touch*>& touches() const { return touches_; }

private:
    Phase phase_;
    std::vector<Touch*> touches_;
};

class KeyEvent : public Event {
public:
    KeyEvent(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode keyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

// The cursor is in design units with the origin at the top-left; scroll amounts pass through as given.
class MouseEvent : public Event {
public:
    enum class MouseType { Down, Up, Move, Scroll };

    explicit MouseEvent(MouseType type) : Event(Type::Mouse), mouseType_(type) {}
    MouseType mouseType() const { return mouseType_; }

    void setButton(MouseButton b) { button_ = b; }
    MouseButton button() const { return button_; }
    void setCursorPosition(float x, float y) { cursorX_ = x; cursorY_ = y; }
    float cursorX() const { return cursorX_; }
    float cursorY() const { return cursorY_; }
    void setScrollData(float x, float y) { scrollX_ = x; scrollY_ = y; }
    float scrollX() const { return scrollX_; }
    float scrollY() const { return scrollY_; }

private:
    MouseType mouseType_;
    MouseButton button_ = MouseButton::Left;
    float cursorX_ = 0, cursorY_ = 0, scrollX_ = 0, scrollY_ = 0;
};

class CustomEvent : public Event {
public:
    explicit CustomEvent(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& name() const { return name_; }
    void* userData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
