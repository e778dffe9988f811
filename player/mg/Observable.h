#pragma once
// A notification channel of the metagame model: listener functions of one signature, keyed by an id
// the subscriber chooses.
//
// Changes made while a notification runs wait until it ends: a listener added then is not called
// in that notification (and an id already listening keeps its older function); a listener removed
// then is skipped for the rest of it. A notification raised from inside a listener of the same
// channel is dropped, which keeps a listener that reacts by changing the model from recursing.
// Main thread only; the lock is a re-entrancy guard, not a thread lock.

#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>

namespace game::mg {

template <class Signature>
class Observable;

template <class... Args>
class Observable<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;

    // An entry with the same id is overwritten (while idle) or waits in pending (while notifying).
    void add(int64_t id, Function fn) {
        if (lock != 0) pending[id] = std::move(fn);
        else listeners[id] = std::move(fn);
    }

    void notify(Args... args) {
        if (lock != 0) return;
        lock = 1;
        // A listener may throw (the model's lookups do); the channel must not stay locked.
        struct Unlock {
            Observable* self;
            ~Unlock() { self->unlock(); }
        } unlockAtEnd{this};
        for (auto& [id, fn] : listeners) {
            if (removed.count(id)) continue;
            Function copy = fn;
            copy(args...);
        }
    }

    // Ends a notification: pending additions whose id is not listening join, removals take effect.
    void unlock() {
        if (lock > 0) --lock;
        if (lock != 0) return;
        for (auto& [id, fn] : pending) listeners.emplace(id, std::move(fn));
        for (int64_t id : removed) remove(id);
        pending.clear();
        removed.clear();
    }

    // Only listening ids are removed; an addition still pending is not touched.
    void remove(int64_t id) {
        if (!listeners.count(id)) return;
        if (lock == 0) listeners.erase(id);
        else removed.insert(id);
    }

private:
    int32_t lock = 0;
    std::unordered_map<int64_t, Function> listeners;
    std::unordered_map<int64_t, Function> pending;
    std::set<int64_t> removed;
};

}  // namespace game::mg
