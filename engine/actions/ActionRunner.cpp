/*
 * Steps the running actions of each node once a frame. run() files an action as a slot in its
 * target's record, update() walks records and slots, and the stop calls mark slots as removed.
 * Because an action's own code can call back into the runner, marking is kept apart from erasing:
 * sweep() erases, and does nothing while a tick is under way. index_ leads from a node to its live
 * record, while records_ keeps the order of stepping.
 */
#include "engine/actions/ActionRunner.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/scene/Node.h"

namespace engine {

ActionRunner::ActionRunner() = default;
ActionRunner::~ActionRunner() = default;

// An indexed record has at least one live slot, since removeSlot() takes the entry out with the
// last one.
ActionRunner::Record* ActionRunner::find(const Node* target) const {
    if (!indexFilter_.mayHold(target)) return nullptr;
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionRunner::run(Action* action, Node* target) {
    ENGINE_ASSERT_THREAD();
    if (!action || !target) {
        log("runAction: null %s", action ? "target" : "action");
        return;
    }
    if (action->target()) {
        log("runAction: the action is already running");
        return;
    }
    RefPtr<Action> keep(action);
    // Start values are captured now; the first step waits for the next tick.
    action->start(target);
    // Looked up only after start(), which may itself have run or stopped actions on this target.
    Record* rec = find(target);
    if (!rec) {
        auto fresh = std::make_unique<Record>();
        fresh->target = target;
        // A new record takes its pause state from the node; pauseTarget() and resumeTarget() have
        // an effect only once a record exists.
        fresh->paused = !target->isOnStage() || target->isPaused();
        rec = fresh.get();
        index_[target] = rec;
        indexFilter_.add(target);
        records_.push_back(std::move(fresh));
    }
    rec->slots.push_back({keep, false, ticking_});
    ++rec->live;
    if (ticking_) joined_ = true;
}

void ActionRunner::removeSlot(Record* rec, size_t i) {
    Slot& s = rec->slots[i];
    // A second removal must not lower live twice: it is unsigned and would wrap below 0.
    if (s.removed) return;
    s.removed = true;
    // The flag keeps a record from entering dirtyRecords_ twice.
    if (!rec->dirty) {
        rec->dirty = true;
        dirtyRecords_.push_back(rec);
    }
    if (--rec->live == 0) {
        // With its last action gone the record is retired at once. A later run() on the same node
        // gets a new record at the end of the order, even within the same tick.
        rec->removed = true;
        ++removedRecords_;
        auto it = index_.find(rec->target);
        if (it != index_.end() && it->second == rec) {
            index_.erase(it);
            if (indexFilter_.noteRemoval(index_.size())) indexFilter_.rebuild(index_);
        }
    }
}

void ActionRunner::sweep(bool compact) {
    // update() holds indexes into records_ and slots, so nothing may shift while it runs.
    if (ticking_) return;
    // Released only once the lists are consistent again: a released action may release the last
    // reference to a node, whose destructor comes back here.
    std::vector<RefPtr<Action>> released;
    std::vector<std::unique_ptr<Record>> emptied;
    std::vector<Record*> dirty;
    // Slots are cleaned before records are dropped, so no raw pointer in the dirty list is used
    // after its record is gone.
    dirty.swap(dirtyRecords_);
    for (Record* rec : dirty) {
        rec->dirty = false;
        auto& slots = rec->slots;
        auto keep = std::stable_partition(slots.begin(), slots.end(), [](const Slot& s) { return !s.removed; });
        for (auto it = keep; it != slots.end(); ++it) released.push_back(std::move(it->action));
        slots.erase(keep, slots.end());
    }
    // Outside a tick, 3 removed of 5 records are compacted (6 > 5), while 2 of 5 wait.
    if (removedRecords_ > 0 && (compact || removedRecords_ * 2 > records_.size())) {
        auto alive = std::stable_partition(records_.begin(), records_.end(),
                                           [](const std::unique_ptr<Record>& r) { return !r->removed; });
        for (auto it = alive; it != records_.end(); ++it) emptied.push_back(std::move(*it));
        records_.erase(alive, records_.end());
        removedRecords_ = 0;
    }
}

void ActionRunner::stop(Action* action) {
    ENGINE_ASSERT_THREAD();
    if (!action) return;
    // Removing the slot may drop the last other reference, and the action is still used below.
    RefPtr<Action> keep(action);
    auto locate = [&](Record* rec) {
        for (size_t i = 0; i < rec->slots.size(); ++i)
            if (!rec->slots[i].removed && rec->slots[i].action.get() == action) {
                removeSlot(rec, i);
                return true;
            }
        return false;
    };
    bool found = false;
    if (Record* rec = action->target() ? find(action->target()) : nullptr) found = locate(rec);
    // An action that stopped itself no longer names its target.
    for (size_t r = 0; !found && r < records_.size(); ++r)
        if (!records_[r]->removed) found = locate(records_[r].get());
    // stop() comes after the slot is marked, so a nested call for the same action finds this slot
    // already removed.
    if (found && action->target()) action->stop();
    sweep();
}

void ActionRunner::stopByTag(Node* target, int tag) {
    ENGINE_ASSERT_THREAD();
    Record* rec = find(target);
    if (!rec) return;
    for (size_t i = 0; i < rec->slots.size(); ++i) {
        Slot& s = rec->slots[i];
        if (s.removed || s.action->tag() != tag) continue;
        RefPtr<Action> a = s.action;
        removeSlot(rec, i);
        if (a->target()) a->stop();
        break;
    }
    sweep();
}

void ActionRunner::stopAllByTag(Node* target, int tag) {
    ENGINE_ASSERT_THREAD();
    Record* rec = find(target);
    if (!rec) return;
    // Gathered first, because a stop() can start actions on the target and so grow or reallocate
    // the slots being walked.
    std::vector<RefPtr<Action>> victims;
    for (size_t i = 0; i < rec->slots.size(); ++i) {
        if (rec->slots[i].removed || rec->slots[i].action->tag() != tag) continue;
        victims.push_back(rec->slots[i].action);
        removeSlot(rec, i);
    }
    for (auto& a : victims)
        if (a->target()) a->stop();
    sweep();
}

void ActionRunner::stopAll(Node* target) {
    ENGINE_ASSERT_THREAD();
    Record* rec = find(target);
    if (!rec) return;
    std::vector<RefPtr<Action>> victims;
    victims.reserve(rec->live);
    for (size_t i = 0; i < rec->slots.size(); ++i) {
        if (rec->slots[i].removed) continue;
        victims.push_back(rec->slots[i].action);
        removeSlot(rec, i);
    }
    // Stopped after the record is gone, so a stop() that runs new actions on the target keeps them.
    for (auto& a : victims)
        if (a->target()) a->stop();
    sweep();
}

Action* ActionRunner::byTag(const Node* target, int tag) const {
    if (Record* rec = find(target))
        for (const Slot& s : rec->slots)
            if (!s.removed && s.action->tag() == tag) return s.action.get();
    return nullptr;
}

size_t ActionRunner::count(const Node* target) const {
    Record* rec = find(target);
    return rec ? rec->live : 0;
}

void ActionRunner::pauseTarget(Node* target) {
    if (Record* rec = find(target)) rec->paused = true;
}

void ActionRunner::resumeTarget(Node* target) {
    if (Record* rec = find(target)) rec->paused = false;
}

bool ActionRunner::isTargetPaused(const Node* target) const {
    Record* rec = find(target);
    return rec && rec->paused;
}

void ActionRunner::update(float dt) {
    ENGINE_ASSERT_THREAD();
    ticking_ = true;
    // Records and slots added during the tick lie beyond these bounds or are marked as joining.
    const size_t records = records_.size();
    for (size_t r = 0; r < records; ++r) {
        Record* rec = records_[r].get();
        if (rec->removed || rec->paused) continue;
        // A step may release the last other reference to the node; this keeps it alive until its
        // actions have had their turn.
        RefPtr<Node> keepTarget(rec->target);
        const size_t slots = rec->slots.size();
        for (size_t i = 0; i < slots; ++i) {
            // Checked again for each slot, as the previous step may have paused the target or
            // stopped everything on it.
            if (rec->removed || rec->paused) break;
            if (rec->slots[i].removed || rec->slots[i].joining) continue;
            // Held by its own reference: a step that runs a new action can reallocate the slots.
            RefPtr<Action> a = rec->slots[i].action;
            a->step(dt);
            if (rec->slots[i].removed) continue;  // stopped from inside its own step
            // Done, or stopped itself (its target is gone): stopped only while it still has a target.
            if (!a->isDone() && a->target()) continue;
            removeSlot(rec, i);
            if (a->target()) a->stop();
        }
    }
    ticking_ = false;
    if (joined_) {
        joined_ = false;
        for (auto& rec : records_)
            for (Slot& s : rec->slots) s.joining = false;
    }
    sweep(true);
}

void ActionRunner::reset() {
    // Stopped and dropped; taken out first because releasing them can come back here.
    std::vector<RefPtr<Action>> live;
    for (auto& rec : records_)
        for (Slot& s : rec->slots)
            if (!s.removed) live.push_back(s.action);
    // The runner is empty before the first stop(), so actions started from there go into fresh
    // lists and stay.
    auto records = std::move(records_);
    records_.clear();
    index_.clear();
    indexFilter_.clear();
    dirtyRecords_.clear();
    removedRecords_ = 0;
    ticking_ = joined_ = false;
    for (auto& a : live)
        if (a->target()) a->stop();
}

}  // namespace engine
