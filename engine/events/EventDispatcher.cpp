/*
 * Keeps the registered listeners and delivers each event to those of its kind, in order: negative
 * fixed priorities, then node listeners from the topmost painted down, then positive ones.
 * Registration changes bump a version, and dispatch rebuilds the sorted lists only when that
 * version, the node tree or the running scene has changed. Delivery walks a copy of the list and
 * tests every listener again just before its call, so callbacks may add, remove or dispatch.
 * Removal first takes listeners out of all bookkeeping and releases them afterwards, since a
 * release can lead back here.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

size_t kindIndex(EventListener::Kind k) { return static_cast<size_t>(k); }

// Paint positions of nodes in the running scene, as paths of slots from the scene down. At each level
// the children with z < 0 come first (in draw order), then the node itself, then the other children,
// then children that only point at the node (content nodes), which count as its last child. Comparing
// two paths lexicographically compares paint order.
//
// Built again whenever the tree changed, so everything lives in one monotonic pool: the maps and the
// arena of path slots cost no frees.
class PaintPaths {
public:
    // An offset instead of a pointer, because the arena may move its storage as it grows.
    struct Span {
        uint32_t offset = 0, length = 0;
    };

    explicit PaintPaths(Scene* scene, size_t listeners)
        : pool_(4096 + listeners * 256), arena_(&pool_), levels_(&pool_), slots_(&pool_), prefixes_(&pool_) {
        arena_.reserve(listeners * 8);
        levels_.reserve(listeners * 2);
        slots_.reserve(listeners * 4);
        prefixes_.reserve(listeners * 2);
        // The scene's empty prefix is the seed every reachable path grows from; without a scene,
        // no node is reachable.
        if (scene) prefixes_[scene] = Prefix{{}, true};
    }

    // False when the node does not reach the running scene.
    bool pathOf(Node* node, Span& out) {
        // The prefix leads to the node, and its own slot is then added to place it among its
        // children. With two children below z 0 and one above, the children hold slots 0, 1 and 3
        // and the node itself 2.
        Prefix prefix = prefixOf(node);
        if (!prefix.reachable) return false;
        out = append(prefix.span, selfSlot(node));
        return true;
    }

    // Lexicographic over the slots, so true when a paints after b.
    bool paintsAfter(const Span& a, const Span& b) const {
        const int* pa = arena_.data() + a.offset;
        const int* pb = arena_.data() + b.offset;
        // The arguments are swapped on purpose: b less than a means a paints later. A node with
        // path {0} paints before its child with path {1, 0}.
        return std::lexicographical_compare(pb, pb + b.length, pa, pa + a.length);
    }

private:
    struct Prefix {
        Span span;
        bool reachable = false;
    };
    struct Slot {
        const Node* parent;
        int slot;
    };

    // Counts the leading run only, so it relies on drawOrder() putting the negative z values
    // first.
    static int belowCount(const std::vector<Node*>& order) {
        int below = 0;
        while (below < static_cast<int>(order.size()) && order[below]->localZOrder() < 0) ++below;
        return below;
    }

    static int selfSlot(Node* node) { return belowCount(node->drawOrder()); }

    // The first question about a parent numbers all its listed children at once, so siblings asked
    // for later need only lookups. Slot numbers from the node's own place onward shift by one to
    // leave that place free.
    int slotOf(Node* parent, const Node* child) {
        auto level = levels_.find(parent);
        if (level == levels_.end()) {
            const auto& order = parent->drawOrder();
            int below = belowCount(order);
            for (int i = 0; i < static_cast<int>(order.size()); ++i)
                slots_[order[i]] = Slot{parent, i < below ? i : i + 1};
            // The slot for unlisted children is one past the last listed one: three listed
            // children use up to slot 3, so this is 4.
            level = levels_.emplace(parent, static_cast<int>(order.size()) + 1).first;
        }
        auto it = slots_.find(child);
        // A child that only points at the parent comes after all of its listed children.
        return it != slots_.end() && it->second.parent == parent ? it->second.slot : level->second;
    }

    // Copies by index because base lies in the same arena, which may reallocate during the loop.
    // The old path stays intact for other nodes that build on it.
    Span append(const Span& base, int slot) {
        Span out{static_cast<uint32_t>(arena_.size()), base.length + 1};
        for (uint32_t i = 0; i < base.length; ++i) arena_.push_back(arena_[base.offset + i]);
        arena_.push_back(slot);
        return out;
    }

    // Path from the scene to the node, without the node's own slot. Results are cached for the
    // whole chain, so a sibling's walk stops at their parent.
    Prefix prefixOf(Node* node) {
        // Walk up to a node with a known prefix (the scene is one); a chain that ends, or loops, without
        // reaching one is unreachable.
        constexpr size_t kMaxDepth = 100000;
        std::pmr::vector<Node*> chain(&pool_);
        Prefix base;
        bool known = false;
        for (Node* cur = node; cur; cur = cur->parent()) {
            auto it = prefixes_.find(cur);
            if (it != prefixes_.end()) {
                base = it->second;
                known = true;
                break;
            }
            chain.push_back(cur);
            if (chain.size() > kMaxDepth) break;
        }
        if (!known || !base.reachable) {
            // Failures are cached too, so other nodes in the same detached tree stop early.
            for (Node* n : chain) prefixes_[n] = Prefix{};
            return Prefix{};
        }
        Prefix acc = base;
        // The chain was gathered from the node upwards; going backwards gives each ancestor its
        // prefix before its child extends it.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            Node* c = *it;
            acc = Prefix{append(acc.span, slotOf(c->parent(), c)), true};
            prefixes_[c] = acc;
        }
        return acc;
    }

    std::pmr::monotonic_buffer_resource pool_;
    std::pmr::vector<int> arena_;
    std::pmr::unordered_map<const Node*, int> levels_;  // parents whose children have slots: the unlisted slot
    std::pmr::unordered_map<const Node*, Slot> slots_;
    std::pmr::unordered_map<const Node*, Prefix> prefixes_;
};

// Calls a listener's callback with its node retained. The function is held outside the listener for
// the call, so that a callback that replaces itself is not destroyed while it runs; it goes back
// unless it was replaced. Moved, not copied, so a callback's own state carries over between calls.
template <class Fn, class... Args>
auto invoke(const EventListener* l, Fn& member, Args&&... args) {
    // Taken before the call because unregister clears the listener's node, and the callback may
    // remove its own listener.
    RefPtr<Node> keep(l->node());
    Fn fn = std::move(member);
    // Emptied explicitly so that a non-null member after the call can only be a replacement. While
    // the callback runs its member is empty, so a nested dispatch does not enter it again.
    member = nullptr;
    struct Restore {
        Fn& member;
        Fn& fn;
        // Runs in a destructor so that the callback goes back even when it throws, and after its
        // return value has been produced.
        ~Restore() {
            if (!member) member = std::move(fn);
        }
    } restore{member, fn};
    return fn(std::forward<Args>(args)...);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// --- registration ---

void EventDispatcher::enroll(EventListener* l, Node* node, int fixedPriority) {
    // Common end of both addListener overloads, which have already ruled out null and registered
    // listeners. A null node marks a fixed-priority listener.
    l->registered_ = true;
    l->node_ = node;
    l->fixedPriority_ = fixedPriority;
    listeners_.emplace_back(l);
    if (node) {
        // The count lets removal skip nodes without listeners and end its search early. unregister
        // lowers it again but leaves the node's flag set.
        ++bound_[node];
        node->listenersBound_ = true;
    }
    ++listenerVersion_;
}

void EventDispatcher::addListener(EventListener* l, Node* node) {
    ENGINE_ASSERT_THREAD();
    if (!l || !node) {
        log("addListener: null %s", l ? "node" : "listener");
        return;
    }
    if (l->registered_) {
        log("addListener: the listener is already registered");
        return;
    }
    enroll(l, node, 0);
}

void EventDispatcher::addListener(EventListener* l, int fixedPriority) {
    ENGINE_ASSERT_THREAD();
    if (!l) {
        log("addListener: null listener");
        return;
    }
    // Zero is the value node listeners are enrolled with; fixed ones need a sign to fall before or
    // after them.
    if (fixedPriority == 0) {
        log("addListener: a fixed priority must not be 0");
        return;
    }
    if (l->registered_) {
        log("addListener: the listener is already registered");
        return;
    }
    enroll(l, nullptr, fixedPriority);
}

CustomListener* EventDispatcher::addCustomListener(const std::string& name, std::function<void(CustomEvent*)> fn) {
    CustomListener* l = CustomListener::create(name, std::move(fn));
    // Priority 1 puts it after the node listeners and the negative priorities for the same event
    // name.
    addListener(l, 1);
    return l;
}

// Undoes enroll and hands the list's reference to the caller, so a release that destroys the
// listener happens only once the bookkeeping is consistent. Gives an empty reference for a
// listener that is not registered.
RefPtr<EventListener> EventDispatcher::unregister(EventListener* l) {
    RefPtr<EventListener> keep;
    if (!l->registered_) return keep;
    // A dispatch in progress still has the listener in its copy; this flag is what makes fireable
    // skip it.
    l->registered_ = false;
    if (Node* n = l->node_) {
        auto it = bound_.find(n);
        if (it != bound_.end() && --it->second == 0) bound_.erase(it);
        l->node_ = nullptr;
    }
    // Touches claimed now must not count as held if the listener is added again later.
    if (l->kind() == EventListener::Kind::TouchOneByOne) static_cast<TouchOneByOneListener*>(l)->claimed_.clear();
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [l](const RefPtr<EventListener>& p) { return p.get() == l; });
    if (it != listeners_.end()) {
        keep = std::move(*it);
        listeners_.erase(it);
    }
    ++listenerVersion_;
    return keep;
}

void EventDispatcher::removeListener(EventListener* l) {
    ENGINE_ASSERT_THREAD();
    if (!l) return;
    RefPtr<EventListener> gone = unregister(l);
}

// Only gathers and changes nothing, since unregister erases from the list being walked. The
// recursion covers both ordinary and internal children.
void EventDispatcher::collectBound(Node* node, bool recursive, std::vector<EventListener*>& out) const {
    if (auto it = bound_.find(node); it != bound_.end()) {
        // The walk ends at the node's last listener (a node's listeners are mostly among the first
        // when a tree goes in the order it was built).
        int left = it->second;
        for (auto& l : listeners_) {
            if (l->node_ != node) continue;
            out.push_back(l.get());
            if (--left == 0) break;
        }
    }
    if (!recursive) return;
    for (Node* c : node->children()) collectBound(c, true, out);
    for (Node* c : node->internalChildren()) collectBound(c, true, out);
}

void EventDispatcher::removeListenersFor(Node* node, bool recursive) {
    ENGINE_ASSERT_THREAD();
    if (!node) return;
    if (!recursive) {
        auto it = bound_.find(node);
        if (it == bound_.end()) return;
        if (it->second == 1) {
            // The usual case, a node with one listener: nothing to collect first.
            for (auto& l : listeners_) {
                if (l->node_ != node) continue;
                RefPtr<EventListener> gone = unregister(l.get());
                // Has to return at once: unregister has erased an element of the list this loop
                // iterates over.
                return;
            }
            return;
        }
    }
    std::vector<EventListener*> found;
    collectBound(node, recursive, found);
    // Released after every listener is out: a release may destroy a node that comes back here.
    std::vector<RefPtr<EventListener>> gone;
    // The raw pointers in found stay valid throughout, because each reference moves from the list
    // into gone and none is dropped until the function ends.
    for (EventListener* l : found) gone.push_back(unregister(l));
}

void EventDispatcher::removeCustomListeners(const std::string& name) {
    ENGINE_ASSERT_THREAD();
    std::vector<EventListener*> found;
    // Two passes, as elsewhere in removal: collect first, then unregister, which changes
    // listeners_.
    for (auto& l : listeners_)
        if (l->kind() == EventListener::Kind::Custom && static_cast<CustomListener*>(l.get())->eventName() == name)
            found.push_back(l.get());
    std::vector<RefPtr<EventListener>> gone;
    for (EventListener* l : found) gone.push_back(unregister(l));
}

void EventDispatcher::removeAllListeners() {
    ENGINE_ASSERT_THREAD();
    std::vector<EventListener*> found;
    for (auto& l : listeners_) found.push_back(l.get());
    std::vector<RefPtr<EventListener>> gone;
    for (EventListener* l : found) gone.push_back(unregister(l));
}

void EventDispatcher::reset() {
    removeAllListeners();
    enabled_ = true;
    // Clears the lists right away instead of at the next dispatch, so they keep no pointers to
    // removed listeners.
    orderValid_ = false;
    for (auto& list : ordered_) list.clear();
}

// --- order ---

bool EventDispatcher::fireable(const EventListener* l) const {
    // Asked just before each call and not when the order is built, so a listener that an earlier
    // callback removed, disabled or paused is passed over. Listeners without a node skip the stage
    // and pause tests.
    if (!l->registered_ || !l->enabled_) return false;
    const Node* n = l->node_;
    return !n || (n->isOnStage() && !n->isPaused());
}

void EventDispatcher::ensureOrder() {
    Scene* scene = Director::shared().runningScene();
    int32_t sceneId = scene ? scene->objectId() : 0;
    // The order is reused only while all of these match; any one of them can change who comes
    // first. Enabling or pausing is not among them, because fireable tests that at delivery.
    if (orderValid_ && orderTree_ == Node::treeVersion() && orderListeners_ == listenerVersion_ && orderScene_ == sceneId)
        return;
    struct Item {
        EventListener* listener;
        int group;  // 0: fixed < 0, 1: scene graph, 2: fixed > 0
        int priority;
        float globalZ;
        PaintPaths::Span path;
    };
    std::vector<Item> items;
    items.reserve(listeners_.size());
    PaintPaths paths(scene, listeners_.size());
    for (auto& lp : listeners_) {
        EventListener* l = lp.get();
        Item item{l, 0, l->fixedPriority_, 0, {}};
        if (Node* n = l->node_) {
            if (!scene || !paths.pathOf(n, item.path)) continue;  // off the running scene: never fires
            item.group = 1;
            item.globalZ = n->globalZOrder();
        } else {
            item.group = l->fixedPriority_ < 0 ? 0 : 2;
        }
        items.push_back(item);
    }
    // Stable: equal keys keep the order of addition.
    std::stable_sort(items.begin(), items.end(), [&paths](const Item& a, const Item& b) {
        // Fixed priorities run upwards, so -5 hears before -1 and 1 before 3. Node listeners run
        // the other way: higher global z first, then whichever paints later. Two siblings at paths
        // {1, 0} and {2, 0} are heard second and first.
        if (a.group != b.group) return a.group < b.group;
        if (a.group != 1) return a.priority < b.priority;
        if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
        return paths.paintsAfter(a.path, b.path);
    });
    for (auto& list : ordered_) list.clear();
    // Dealing out one sorted list keeps the order within each kind.
    for (const Item& item : items) ordered_[kindIndex(item.listener->kind())].push_back(item.listener);
    orderValid_ = true;
    orderTree_ = Node::treeVersion();
    orderListeners_ = listenerVersion_;
    orderScene_ = sceneId;
}

// A copy, because a callback may dispatch again and ensureOrder would then clear and refill the
// list being walked.
EventDispatcher::Snapshot EventDispatcher::snapshot(EventListener::Kind kind) {
    const auto& list = ordered_[kindIndex(kind)];
    return Snapshot(list.begin(), list.end());
}

// --- dispatch ---

void EventDispatcher::dispatch(Event& event) {
    ENGINE_ASSERT_THREAD();
    if (!enabled_) return;
    // Must come before the handlers, which copy the ordered lists as they find them.
    ensureOrder();
    switch (event.type()) {
        case Event::Type::Touch: dispatchTouch(static_cast<TouchEvent&>(event)); break;
        case Event::Type::Keyboard: dispatchKey(static_cast<KeyEvent&>(event)); break;
        case Event::Type::Mouse: dispatchMouse(static_cast<MouseEvent&>(event)); break;
        case Event::Type::Custom: dispatchCustomEvent(static_cast<CustomEvent&>(event)); break;
    }
}

void EventDispatcher::dispatchCustom(const std::string& name, void* userData) {
    // The event lives on this stack frame, so listeners must not keep its pointer after their
    // callback.
    CustomEvent event(name, userData);
    dispatch(event);
}

void EventDispatcher::dispatchTouch(TouchEvent& event) {
    using Phase = TouchEvent::Phase;
    // Both copies are taken before any callback runs, so a listener added during this event first
    // hears the next one.
    Snapshot oneByOne = snapshot(EventListener::Kind::TouchOneByOne);
    Snapshot allAtOnce = snapshot(EventListener::Kind::TouchAllAtOnce);
    const Phase phase = event.phase();
    const bool ending = phase == Phase::Ended || phase == Phase::Cancelled;
    std::vector<Touch*> remaining;
    remaining.reserve(event.touches().size());
    // Kept across touches: after a stop, the later ones reach no listener, but the outer loop goes
    // on so that ending touches still lose their claims.
    bool stopped = false;

    for (Touch* touch : event.touches()) {
        bool swallowed = false;
        for (size_t i = 0; i < oneByOne.size() && !stopped; ++i) {
            auto* l = static_cast<TouchOneByOneListener*>(oneByOne[i].get());
            if (!fireable(l)) continue;
            bool holds = false;
            if (phase == Phase::Began) {
                if (!l->onBegan) continue;
                bool claimed = invoke(l, l->onBegan, touch, &event);
                // A listener that removed itself in onBegan has had its claims cleared; claiming
                // now would leave one behind, so it neither holds nor swallows the touch.
                if (claimed && l->registered_) {
                    l->claim(touch->id());
                    holds = true;
                }
            } else if (l->claims(touch->id())) {
                // Given up before the callback, so the claim is already gone while onEnded or
                // onCancelled runs.
                if (ending) l->unclaim(touch->id());
                auto& cb = phase == Phase::Moved ? l->onMoved : phase == Phase::Ended ? l->onEnded : l->onCancelled;
                if (cb) invoke(l, cb, touch, &event);
                // Holding depends on the claim and not on the callback: a swallowing listener
                // without onMoved still keeps moves from those after it.
                holds = true;
            }
            stopped = event.isStopped();
            if (holds && l->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        // A claim ends with its touch, whoever heard the end.
        if (ending)
            for (auto& lp : listeners_)
                if (lp->kind() == EventListener::Kind::TouchOneByOne)
                    static_cast<TouchOneByOneListener*>(lp.get())->unclaim(touch->id());
        // If touches 7 and 8 arrive and a swallowing listener holds 7, the all-at-once listeners
        // receive only 8.
        if (!swallowed) remaining.push_back(touch);
    }
    if (stopped || remaining.empty()) return;

    for (auto& lp : allAtOnce) {
        auto* l = static_cast<TouchAllAtOnceListener*>(lp.get());
        if (!fireable(l)) continue;
        auto& cb = phase == Phase::Began   ? l->onBegan
                   : phase == Phase::Moved ? l->onMoved
                   : phase == Phase::Ended ? l->onEnded
                                           : l->onCancelled;
        // One call carries all remaining touches, in their order in the event.
        if (cb) invoke(l, cb, remaining, &event);
        if (event.isStopped()) return;
    }
}

void EventDispatcher::dispatchKey(KeyEvent& event) {
    // The copy lives until the loop ends, so the callbacks may change the registered listeners
    // meanwhile.
    for (auto& lp : snapshot(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<KeyboardListener*>(lp.get());
        if (!fireable(l)) continue;
        // A reference to the member itself, as invoke empties it and puts the function back there.
        auto& cb = event.isPressed() ? l->onPressed : l->onReleased;
        if (cb) invoke(l, cb, event.keyCode(), &event);
        if (event.isStopped()) return;
    }
}

void EventDispatcher::dispatchMouse(MouseEvent& event) {
    for (auto& lp : snapshot(EventListener::Kind::Mouse)) {
        auto* l = static_cast<MouseListener*>(lp.get());
        if (!fireable(l)) continue;
        // Scroll is the fallback after the three tests, so a new mouse type would land in onScroll
        // unless it is added here.
        auto& cb = event.mouseType() == MouseEvent::MouseType::Down ? l->onDown
                   : event.mouseType() == MouseEvent::MouseType::Up ? l->onUp
                   : event.mouseType() == MouseEvent::MouseType::Move ? l->onMove
                                                                      : l->onScroll;
        if (cb) invoke(l, cb, &event);
        if (event.isStopped()) return;
    }
}

void EventDispatcher::dispatchCustomEvent(CustomEvent& event) {
    for (auto& lp : snapshot(EventListener::Kind::Custom)) {
        auto* l = static_cast<CustomListener*>(lp.get());
        // All custom listeners share one list, so each dispatch compares names along it; the
        // priority order holds among those with the same name.
        if (!fireable(l) || l->eventName() != event.name()) continue;
        if (l->onEvent) invoke(l, l->onEvent, &event);
        if (event.isStopped()) return;
    }
}

}  // namespace engine
