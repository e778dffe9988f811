/*
 * Creates each kind of listener through the shared create helper and records which touch ids a
 * one-by-one listener has claimed, which EventDispatcher reads and changes as a friend.
 */
#include "engine/events/EventListener.h"

#include <algorithm>

#include "engine/base/Create.h"

namespace engine {

TouchOneByOneListener* TouchOneByOneListener::create() { return engine::create<TouchOneByOneListener>(); }

bool TouchOneByOneListener::claims(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

void TouchOneByOneListener::claim(int touchId) {
    // The check keeps an id in the list at most once: claiming 7 twice stores one 7.
    if (!claims(touchId)) claimed_.push_back(touchId);
}

// An id that was not claimed is simply not found, and the list stays as it was.
void TouchOneByOneListener::unclaim(int touchId) { std::erase(claimed_, touchId); }

TouchAllAtOnceListener* TouchAllAtOnceListener::create() { return engine::create<TouchAllAtOnceListener>(); }

KeyboardListener* KeyboardListener::create() { return engine::create<KeyboardListener>(); }

MouseListener* MouseListener::create() { return engine::create<MouseListener>(); }

CustomListener* CustomListener::create(const std::string& name, std::function<void(CustomEvent*)> fn) {
    return engine::create<CustomListener>(name, std::move(fn));
}

bool CustomListener::init(const std::string& name, std::function<void(CustomEvent*)> fn) {
    name_ = name;
    onEvent = std::move(fn);
    return true;
}

}  // namespace engine
