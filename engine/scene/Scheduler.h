#pragma once
// Timed callbacks keyed by (target, key), per-frame updates, and the thread-safe engine-thread queue.
//
// The scheduler never retains a target. Targets derived from Object are kept alive for the length
// of each call only. A target is any pointer: an engine object, or a game object that is not one.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/PointerFilter.h"

namespace engine {

struct TimerOptions {
    float interval = 0;  // seconds between calls; 0 means every tick
    float delay = 0;     // seconds before the first call
    unsigned count = 0;  // total number of calls; 0 means forever
    bool paused = false; // the paused state of a target record created by this entry
};

using TimerFn = std::function<void(float)>;

class Scheduler {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Object-derived targets are identified by their Object address, so the same object is one
    // target whatever pointer type a caller holds.
    template <class T>
    static const void* targetKey(const T* t) {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<const Object*>(t);
        else return static_cast<const void*>(t);
    }

    // Schedules fn under (target, key). An existing entry is replaced in place: new function and
    // timer values, elapsed time back to 0, same position in the order.
    template <class T>
    void schedule(TimerFn fn, T* target, const std::string& key, TimerOptions opts = {}) {
        scheduleImpl(std::move(fn), targetKey(target), keepAlive(target), key, opts);
    }
    template <class T>
    void scheduleOnce(TimerFn fn, T* target, const std::string& key, float delay) {
        TimerOptions o;
        o.delay = delay;
        o.count = 1;
        scheduleImpl(std::move(fn), targetKey(target), keepAlive(target), key, o);
    }
    // One update entry per target, ordered by ascending priority, then by scheduling order.
    template <class T>
    void scheduleUpdate(T* target, int priority, TimerFn fn, bool paused = false) {
        scheduleUpdateImpl(targetKey(target), keepAlive(target), priority, std::move(fn), paused);
    }

    template <class T> void unschedule(const T* target, const std::string& key) { unscheduleImpl(targetKey(target), key); }
    template <class T> void unscheduleUpdate(const T* target) { unscheduleUpdateImpl(targetKey(target)); }
    template <class T> void unscheduleAll(const T* target) { unscheduleAllImpl(targetKey(target)); }
    // Removes every entry except the system entries (the action runner).
    void unscheduleEverything();

    template <class T> bool isScheduled(const T* target, const std::string& key) const { return isScheduledImpl(targetKey(target), key); }
    template <class T> bool hasUpdate(const T* target) const { return hasUpdateImpl(targetKey(target)); }

    // The paused state belongs to the target's record, which lives while the target has entries.
    template <class T> void pauseTarget(const T* target) { setPausedImpl(targetKey(target), true); }
    template <class T> void resumeTarget(const T* target) { setPausedImpl(targetKey(target), false); }
    template <class T> bool isTargetPaused(const T* target) const { return isPausedImpl(targetKey(target)); }

    // Every entry, system entries included, receives dt x scale.
    void setTimeScale(float s) { timeScale_ = s; }
    float timeScale() const { return timeScale_; }

    // Thread-safe. Runs fn on the engine thread at the start of the next tick, in posting order.
    void post(std::function<void()> fn);
    size_t pendingPosts() const;

    // Entries that run before every update entry, in registration order (the action runner).
    void addSystemEntry(TimerFn fn);

    // One frame: the engine-thread queue, system entries, updates, keyed timers.
    void tick(float dt);

    // Empties the scheduler for a fresh test: every entry, every post, time scale 1. System entries stay.
    void reset();

private:
    struct TargetRecord {
        bool paused = false;
        int entries = 0;
    };
    struct Entry {
        const void* target = nullptr;
        Object* object = nullptr;  // not owned; retained during each call
        std::string key;           // empty for update entries
        bool isUpdate = false;
        int priority = 0;
        std::shared_ptr<TimerFn> fn;
        double interval = 0, delay = 0, elapsed = 0;
        unsigned count = 0, calls = 0;
        bool delayDone = false;
        bool removed = false;
        TargetRecord* record = nullptr;
    };
    struct PairHash {
        size_t operator()(const std::pair<const void*, std::string>& p) const noexcept {
            return std::hash<const void*>()(p.first) ^ (std::hash<std::string>()(p.second) * 31u);
        }
    };

    template <class T>
    static Object* keepAlive(T* t) {
        if constexpr (std::is_base_of_v<Object, T>) return const_cast<Object*>(static_cast<const Object*>(t));
        else return nullptr;
    }

    void scheduleImpl(TimerFn fn, const void* target, Object* obj, const std::string& key, TimerOptions opts);
    void scheduleUpdateImpl(const void* target, Object* obj, int priority, TimerFn fn, bool paused);
    void unscheduleImpl(const void* target, const std::string& key);
    void unscheduleUpdateImpl(const void* target);
    void unscheduleAllImpl(const void* target);
    bool isScheduledImpl(const void* target, const std::string& key) const;
    bool hasUpdateImpl(const void* target) const;
    void setPausedImpl(const void* target, bool paused);
    bool isPausedImpl(const void* target) const;

    TargetRecord* recordFor(const void* target, bool paused);
    void removeEntry(Entry* e);
    void sweep();
    void runEntry(Entry& e, float dt);
    void drainPosts();

    float timeScale_ = 1;
    bool ticking_ = false;
    std::vector<TimerFn> system_;
    std::vector<std::unique_ptr<Entry>> updates_;  // sorted by priority, stable
    std::vector<std::unique_ptr<Entry>> timers_;   // creation order
    std::vector<std::unique_ptr<Entry>> pendingUpdates_, pendingTimers_;
    std::unordered_map<const void*, Entry*> updateIndex_;
    std::unordered_map<std::pair<const void*, std::string>, Entry*, PairHash> timerIndex_;
    std::unordered_map<const void*, std::unique_ptr<TargetRecord>> records_;
    // The targets records_ may hold: a target that never had an entry is answered without the lookup.
    PointerFilter recordFilter_;
    bool dirty_ = false;  // tombstones to sweep

    mutable std::mutex postMutex_;
    std::vector<std::function<void()>> posts_;
};

}  // namespace engine
