#pragma once
// Runs actions on nodes. One per director; the scheduler's first system entry, so it gets scaled dt.
//
// - run() starts the action at once; its first step comes in the next frame's tick.
// - Targets are stepped in the order they got their first action, and a target's actions in the order
//   they were started. A target that is off stage or paused waits.
// - An action that is done after a step is stopped (only while it still has a target) and removed.
// - Actions started during a tick join after it; actions stopped during a tick are tombstoned.
// - A target is retained only while its actions step.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/PointerFilter.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionRunner {
public:
    ActionRunner();
    ~ActionRunner();
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;

    void run(Action* action, Node* target);
    void stop(Action* action);
    // The first action with the tag.
    void stopByTag(Node* target, int tag);
    void stopAllByTag(Node* target, int tag);
    void stopAll(Node* target);
    Action* byTag(const Node* target, int tag) const;
    size_t count(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // One frame of steps.
    void update(float dt);
    // Stops and drops every action, for a fresh test.
    void reset();

private:
    struct Slot {
        RefPtr<Action> action;
        bool removed = false;
        bool joining = false;  // started during the current tick
    };
    struct Record {
        Node* target = nullptr;  // not owned
        bool paused = false;
        bool removed = false;
        bool dirty = false;  // holds tombstoned slots
        size_t live = 0;
        std::vector<Slot> slots;
    };

    Record* find(const Node* target) const;
    // Tombstones a slot; the caller stops the action afterwards.
    void removeSlot(Record* rec, size_t i);
    // Drops tombstones (never during a tick). Emptied records are compacted away at the end of a tick,
    // or sooner once they are the majority.
    void sweep(bool compact = false);

    std::vector<std::unique_ptr<Record>> records_;  // in order of each target's first action
    std::unordered_map<const Node*, Record*> index_;
    // The targets index_ may hold: a node without actions is answered without the lookup.
    PointerFilter indexFilter_;
    bool ticking_ = false;
    std::vector<Record*> dirtyRecords_;
    size_t removedRecords_ = 0;
    bool joined_ = false;  // an action joined during the current tick
};

}  // namespace engine
