#pragma once
// A list of listeners keyed by an integer id, raised with the arguments of one signature.
//
// Listeners may subscribe and unsubscribe while the list is being raised; such changes wait until
// the outermost raise has finished. Deferred additions are applied before deferred removals, so an
// id added and removed during one raise ends up absent, and an id registered before the raise keeps
// its function when it is re-added during it.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/Object.h"

namespace game {

// A subscriber id that belongs to no object and is never handed out twice. It comes from the
// engine's object-id counter, so it cannot collide with an object's own id or with the fixed ids
// below 1,000,000 that process-wide subscribers use.
inline int32_t allocateSubscriberId() { return engine::Object::reserveId(); }

// Owner only tells instantiations apart; Function is a std::function of the listener signature.
template <class Owner, class Function>
class ObServer {
public:
    void add(int32_t id, const Function& fn) {
        if (depth >= 1) {
            pendingAdd[id] = fn;
        } else if (functions.empty() || functions.rbegin()->first < id) {
            // Object ids only grow: most new listeners go after the last one.
            functions.emplace_hint(functions.end(), id, fn);
        } else {
            functions[id] = fn;
        }
    }

    void remove(int32_t id) {
        if (depth != 0) pendingRemove.push_back(id);
        else functions.erase(id);
    }

    // True while the id has a listener, counting the changes that wait for a raise to end.
    bool has(int32_t id) const {
        for (int32_t removed : pendingRemove)
            if (removed == id) return false;
        return functions.count(id) != 0 || pendingAdd.count(id) != 0;
    }

    // While muted a raise calls no one (the owner silences its listeners for a while).
    void setMuted(bool value) { muted = value; }
    bool isMuted() const { return muted; }

    template <class... Args>
    void pushevent(Args&&... args) {
        if (muted) return;
        ++depth;
        // A listener removed during the raise is still called; the map does not change before the
        // outermost raise ends, so the iteration stays valid. The arguments are passed on as
        // lvalues: every listener sees the same values (none is moved from), and a listener taking
        // a reference sees the caller's object.
        for (auto& entry : functions) entry.second(args...);
        --depth;
        refreshFunctions();
    }

    void refreshFunctions() {
        if (depth != 0) return;
        for (auto& entry : pendingAdd) functions.emplace(entry.first, std::move(entry.second));
        for (int32_t id : pendingRemove) functions.erase(id);
        pendingAdd.clear();
        pendingRemove.clear();
    }

private:
    int32_t depth = 0;
    bool muted = false;
    std::map<int32_t, Function> functions;
    std::map<int32_t, Function> pendingAdd;
    std::vector<int32_t> pendingRemove;
};

}  // namespace game
