#pragma once
// Delivers touch, key, mouse and custom events to listeners, synchronously on the engine thread.
//
// Order for every event: fixed priorities below 0 (ascending), then scene-graph listeners front-most
// first, then fixed priorities above 0 (ascending); ties keep the order of addition. Front-most means
// global z descending, then reverse paint order over the running scene (a node its parent does not
// list counts as that parent's last child). A scene-graph listener hears events only while its node is
// on stage, not paused, and reaches the running scene through its parent pointers.
//
// Touches go to one-by-one listeners first (claims, swallowing), then to all-at-once listeners with
// the touches nobody swallowed. Listeners added during a dispatch first hear the next event; listeners
// removed during a dispatch are skipped. Listeners and their nodes are retained during each callback.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Scene-graph priority, bound to the node; removed when the node is destroyed.
    void addListener(EventListener* listener, Node* node);
    // The priority must not be 0. Stays until removed.
    void addListener(EventListener* listener, int fixedPriority);
    // Fixed priority 1.
    CustomListener* addCustomListener(const std::string& name, std::function<void(CustomEvent*)> fn);

    void removeListener(EventListener* listener);
    // With `recursive`, also the listeners of the node's children and internal children, all the way down.
    void removeListenersFor(Node* node, bool recursive = false);
    void removeCustomListeners(const std::string& name);
    void removeAllListeners();

    void dispatch(Event& event);
    void dispatchCustom(const std::string& name, void* userData = nullptr);
    // While disabled, dispatching does nothing.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Drops every listener and re-enables dispatching, for a fresh test.
    void reset();

private:
    using Snapshot = std::vector<RefPtr<EventListener>>;

    void enroll(EventListener* listener, Node* node, int fixedPriority);
    // Takes the listener out of the lists; the caller releases the returned reference when done.
    RefPtr<EventListener> unregister(EventListener* listener);
    void collectBound(Node* node, bool recursive, std::vector<EventListener*>& out) const;
    bool fireable(const EventListener* listener) const;
    void ensureOrder();
    Snapshot snapshot(EventListener::Kind kind);

    void dispatchTouch(TouchEvent& event);
    void dispatchKey(KeyEvent& event);
    void dispatchMouse(MouseEvent& event);
    void dispatchCustomEvent(CustomEvent& event);

    std::vector<RefPtr<EventListener>> listeners_;  // order of addition
    std::unordered_map<const Node*, int> bound_;   // listeners per node
    bool enabled_ = true;

    // The cached delivery order, valid for one tree version, listener set and running scene.
    std::array<std::vector<EventListener*>, EventListener::kKinds> ordered_;
    bool orderValid_ = false;
    uint64_t orderTree_ = 0, orderListeners_ = 0, listenerVersion_ = 0;
    int32_t orderScene_ = 0;
};

}  // namespace engine
