#pragma once
// Listeners: each is an Object that the dispatcher retains while it is registered.
// Callbacks are public function members; an empty one is not called.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/KeyCode.h"
#include "engine/base/Object.h"

namespace engine {

class Event;
class CustomEvent;
class MouseEvent;
class Node;
class Touch;

class EventListener : public Object {
public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard, Mouse, Custom };
    static constexpr int kKinds = 5;

    Kind kind() const { return kind_; }
    // A disabled listener stays registered and hears nothing.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node a scene-graph listener is bound to; null for fixed priorities.
    Node* node() const { return node_; }
    int fixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;  // not owned: the node removes its listeners when it goes
    int fixedPriority_ = 0;
};

class TouchOneByOneListener : public EventListener {
public:
    static TouchOneByOneListener* create();
    bool init() { return true; }
    TouchOneByOneListener() : EventListener(Kind::TouchOneByOne) {}

    // True claims the touch: its later phases come to this listener.
    std::function<bool(Touch*, Event*)> onBegan;
    std::function<void(Touch*, Event*)> onMoved, onEnded, onCancelled;

    // A swallowing claimer takes its touches away from every later listener.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool claims(int touchId) const;
    void claim(int touchId);
    void unclaim(int touchId);
    bool swallow_ = false;
    std::vector<int> claimed_;  // touch ids
};

class TouchAllAtOnceListener : public EventListener {
public:
    static TouchAllAtOnceListener* create();
    bool init() { return true; }
    TouchAllAtOnceListener() : EventListener(Kind::TouchAllAtOnce) {}

    using Fn = std::function<void(const std::vector<Touch*>&, Event*)>;
    Fn onBegan, onMoved, onEnded, onCancelled;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    bool init() { return true; }
    KeyboardListener() : EventListener(Kind::Keyboard) {}

    std::function<void(KeyCode, Event*)> onPressed, onReleased;
};

class MouseListener : public EventListener {
public:
    static MouseListener* create();
    bool init() { return true; }
    MouseListener() : EventListener(Kind::Mouse) {}

    std::function<void(MouseEvent*)> onDown, onUp, onMove, onScroll;
};

// Hears the custom events of one name.
class CustomListener : public EventListener {
public:
    static CustomListener* create(const std::string& name, std::function<void(CustomEvent*)> fn);
    bool init(const std::string& name, std::function<void(CustomEvent*)> fn);
    CustomListener() : EventListener(Kind::Custom) {}

    const std::string& eventName() const { return name_; }
    std::function<void(CustomEvent*)> onEvent;

private:
    std::string name_;
};

}  // namespace engine
