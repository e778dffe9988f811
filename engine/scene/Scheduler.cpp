/*
 * Runs callbacks once per frame: tick drains the posted functions, then passes the scaled time to
 * system entries, updates and keyed timers. The lists own the entries, while the index maps give
 * lookup and the per-target records hold pause state and entry counts. Removal takes an entry out
 * of its index at once, but its list slot stays until sweep, which waits for the end of a running
 * tick. Entries added mid-tick wait in pending lists. Only the post queue is guarded by a lock.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Thread.h"

namespace engine {

Scheduler::Scheduler() = default;

// The paused argument counts only when this call creates the record; a target that already has
// entries keeps its state. The address joins the filter with the record, because unscheduleAllImpl
// takes the filter's no as final.
Scheduler::TargetRecord* Scheduler::recordFor(const void* target, bool paused) {
    auto& slot = records_[target];
    if (!slot) {
        recordFilter_.add(target);
        slot = std::make_unique<TargetRecord>();
        slot->paused = paused;
    }
    return slot.get();
}

void Scheduler::scheduleImpl(TimerFn fn, const void* target, Object* obj, const std::string& key,
                             TimerOptions opts) {
    ENGINE_ASSERT_THREAD();
    auto found = timerIndex_.find({target, key});
    // Replacing keeps the list position but starts the delay and call count again. opts.paused is
    // ignored, since the target's record already exists. A fresh shared function, not an
    // assignment into the old one, lets a callback reschedule its own key while it runs.
    if (found != timerIndex_.end()) {
        Entry* e = found->second;
        e->fn = std::make_shared<TimerFn>(std::move(fn));
        e->object = obj;
        e->interval = opts.interval;
        e->delay = opts.delay;
        e->count = opts.count;
        e->calls = 0;
        e->elapsed = 0;
        e->delayDone = false;
        return;
    }
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->object = obj;
    e->key = key;
    e->fn = std::make_shared<TimerFn>(std::move(fn));
    e->interval = opts.interval;
    e->delay = opts.delay;
    e->count = opts.count;
    e->record = recordFor(target, opts.paused);
    e->record->entries++;
    timerIndex_[{target, key}] = e.get();
    (ticking_ ? pendingTimers_ : timers_).push_back(std::move(e));
}

void Scheduler::scheduleUpdateImpl(const void* target, Object* obj, int priority, TimerFn fn, bool paused) {
    ENGINE_ASSERT_THREAD();
    // Scheduling again replaces the entry and moves it to its priority slot.
    if (auto found = updateIndex_.find(target); found != updateIndex_.end()) removeEntry(found->second);
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->object = obj;
    e->isUpdate = true;
    e->priority = priority;
    e->fn = std::make_shared<TimerFn>(std::move(fn));
    e->record = recordFor(target, paused);
    e->record->entries++;
    updateIndex_[target] = e.get();
    if (ticking_) {
        pendingUpdates_.push_back(std::move(e));
        return;
    }
    // upper_bound places the entry behind its equals: priority 0 going into 0, 0, 5 lands at index
    // 2.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<Entry>& x) { return p < x->priority; });
    updates_.insert(pos, std::move(e));
}

// Outside a tick this frees the entry before returning, so callers must not use the pointer
// afterwards. During a tick it only leaves a tombstone, because tick walks the lists by index and
// an erase would shift the entries behind it.
void Scheduler::removeEntry(Entry* e) {
    if (e->removed) return;
    e->removed = true;
    dirty_ = true;
    if (e->isUpdate) {
        auto it = updateIndex_.find(e->target);
        if (it != updateIndex_.end() && it->second == e) updateIndex_.erase(it);
    } else {
        auto it = timerIndex_.find({e->target, e->key});
        if (it != timerIndex_.end() && it->second == e) timerIndex_.erase(it);
    }
    // The last entry takes the record with it, paused state included, so a target scheduled again
    // later starts from the new call's paused value.
    if (e->record && --e->record->entries == 0) {
        records_.erase(e->target);
        if (recordFilter_.noteRemoval(records_.size())) recordFilter_.rebuild(records_);
    }
    e->record = nullptr;
    if (!ticking_) sweep();
}

void Scheduler::sweep() {
    if (!dirty_) return;
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->removed; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
    pendingUpdates_.erase(std::remove_if(pendingUpdates_.begin(), pendingUpdates_.end(), dead), pendingUpdates_.end());
    pendingTimers_.erase(std::remove_if(pendingTimers_.begin(), pendingTimers_.end(), dead), pendingTimers_.end());
    dirty_ = false;
}

void Scheduler::unscheduleImpl(const void* target, const std::string& key) {
    ENGINE_ASSERT_THREAD();
    if (auto it = timerIndex_.find({target, key}); it != timerIndex_.end()) removeEntry(it->second);
}

void Scheduler::unscheduleUpdateImpl(const void* target) {
    ENGINE_ASSERT_THREAD();
    if (auto it = updateIndex_.find(target); it != updateIndex_.end()) removeEntry(it->second);
}

void Scheduler::unscheduleAllImpl(const void* target) {
    ENGINE_ASSERT_THREAD();
    // Every entry, the update entry too, counts in its target's record: a target without one has
    // nothing to remove (asked for by every node that goes).
    if (!recordFilter_.mayHold(target) || !records_.count(target)) return;
    unscheduleUpdateImpl(target);
    if (!records_.count(target)) return;
    // Collected first, because outside a tick removeEntry sweeps these lists and would invalidate
    // the iterators.
    std::vector<Entry*> mine;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& e : *list)
            if (!e->removed && e->target == target) mine.push_back(e.get());
    for (Entry* e : mine) removeEntry(e);
}

void Scheduler::unscheduleEverything() {
    ENGINE_ASSERT_THREAD();
    std::vector<Entry*> all;
    for (auto* list : {&updates_, &timers_, &pendingUpdates_, &pendingTimers_})
        for (auto& e : *list)
            if (!e->removed) all.push_back(e.get());
    for (Entry* e : all) removeEntry(e);
}

// Answers from the index, so a timer removed mid-tick is already gone and one still pending
// already counts.
bool Scheduler::isScheduledImpl(const void* target, const std::string& key) const {
    return timerIndex_.count({target, key}) != 0;
}

bool Scheduler::hasUpdateImpl(const void* target) const { return updateIndex_.count(target) != 0; }

// Without a record there is nothing to mark: a pause set before the target's first entry is lost.
void Scheduler::setPausedImpl(const void* target, bool paused) {
    ENGINE_ASSERT_THREAD();
    if (auto it = records_.find(target); it != records_.end()) it->second->paused = paused;
}

bool Scheduler::isPausedImpl(const void* target) const {
    auto it = records_.find(target);
    return it != records_.end() && it->second->paused;
}

void Scheduler::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posts_.push_back(std::move(fn));
}

size_t Scheduler::pendingPosts() const {
    std::lock_guard lock(postMutex_);
    return posts_.size();
}

void Scheduler::addSystemEntry(TimerFn fn) { system_.push_back(std::move(fn)); }

void Scheduler::drainPosts() {
    // Swap out under the lock and run outside it: a post made while draining waits for the next tick.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postMutex_);
        batch.swap(posts_);
    }
    for (auto& fn : batch) fn();
}

void Scheduler::runEntry(Entry& e, float dt) {
    if (e.removed || (e.record && e.record->paused)) return;
    float arg = dt;
    if (!e.isUpdate) {
        bool waitingDelay = e.delay > 0 && !e.delayDone;
        if (waitingDelay || e.interval > 0) {
            // With interval 1 and ticks of 0.75, elapsed reaches 1.5 on the second tick: the call
            // gets 1.5 and 0.5 carries over. A single tick of 2.5 would leave 1.5, so the
            // remainder drops to 0. A delay discards its overshoot instead.
            e.elapsed += dt;
            if (waitingDelay) {
                if (e.elapsed < e.delay) return;
                arg = static_cast<float>(e.elapsed);
                e.elapsed = 0;
                e.delayDone = true;
            } else {
                if (e.elapsed < e.interval) return;
                arg = static_cast<float>(e.elapsed);
                // At most one call per tick; keep the remainder only while it is below the interval.
                e.elapsed -= e.interval;
                if (e.elapsed >= e.interval) e.elapsed = 0;
            }
        }
    }
    // The function and an Object target stay alive for the length of the call, whatever it does.
    std::shared_ptr<TimerFn> fn = e.fn;
    Object* keep = e.object;
    if (keep) keep->retain();
    // The last call is counted and its entry removed before the function runs, so the callback can
    // schedule the same key again as a new entry. A count of 0 never reaches the increment.
    bool lastCall = !e.isUpdate && e.count > 0 && ++e.calls >= e.count;
    Entry* self = &e;
    if (lastCall) removeEntry(self);  // tombstoned: swept after the tick
    (*fn)(arg);
    if (keep) keep->release();
}

void Scheduler::tick(float rawDt) {
    ENGINE_ASSERT_THREAD();
    // Posts run before ticking_ is set, so timers they schedule enter the live lists and can fire
    // in this same tick. A time scale they set applies to it too.
    drainPosts();
    float dt = rawDt * timeScale_;
    ticking_ = true;
    for (size_t i = 0; i < system_.size(); ++i) system_[i](dt);
    // Entries added during the tick wait in the pending lists, so these loops see a stable size.
    for (size_t i = 0; i < updates_.size(); ++i) runEntry(*updates_[i], dt);
    for (size_t i = 0; i < timers_.size(); ++i) runEntry(*timers_[i], dt);
    ticking_ = false;
    // Sweeping before the merge also drops pending entries that were removed in the tick that
    // added them.
    sweep();
    for (auto& e : pendingUpdates_) {
        int p = e->priority;
        auto pos = std::upper_bound(updates_.begin(), updates_.end(), p,
                                    [](int q, const std::unique_ptr<Entry>& x) { return q < x->priority; });
        updates_.insert(pos, std::move(e));
    }
    pendingUpdates_.clear();
    for (auto& e : pendingTimers_) timers_.push_back(std::move(e));
    pendingTimers_.clear();
}

void Scheduler::reset() {
    unscheduleEverything();
    sweep();
    {
        std::lock_guard lock(postMutex_);
        posts_.clear();
    }
    timeScale_ = 1;
}

}  // namespace engine
