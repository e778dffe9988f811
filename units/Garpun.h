#pragma once
// The harpoon a tower throws at a light creep (a tower file's "create_garpun"): a node with the XML
// mixin, not a unit. It is made for a board and its tower, finds its target at once (no target: no
// harpoon), and is loaded from its own file (children "chain1", the chain, and "chain2", its hook)
// and placed beside the tower. Once a frame: for a phase the chain flies out to the target; then the
// target is taken off the board (costing the player no life) and pulled in over three phases; then
// it is destroyed, the level's money gains 50 and the harpoon goes.

#include "core/IntrusivePtr.h"
#include "engine/scene/Node.h"
#include "framework/NodeExt.h"

namespace game {

class Unit;
class UnitBoard;

class Garpun : public engine::Node, public NodeExt {
public:
    TDG_CREATE_FUNC(Garpun)

    // Health below which a creep is light enough to be pulled.
    static constexpr float kMaxTargetHealth = 150;
    // Seconds of the flight out; the pull takes three times as long.
    static constexpr float kPhaseDuration = 0.3f;
    // The level money a destroyed catch gives.
    static constexpr int kReward = 50;

    // Keeps the tower and the board and finds a target; false without one. Runs the tower's event
    // "on_create_garpun_" followed by its mover's angle, and sits behind the tower when the target is
    // above it (in front otherwise). Its frame step is scheduled.
    bool init(UnitBoard* board, Unit* tower);
    // The tower's first target unless it is too heavy, else the first light unit within the tower's
    // radius that the tower's type may attack.
    bool findTarget();
    void onLoaded() override;
    void update(float dt) override;

    // The catch leaves the board (and its party) and hangs on the harpoon.
    void captureTarget();
    // The level money gains the reward; the tower runs "on_destroy_target_by_garpun".
    void destroyTarget();
    // The chain from the tower's "harpoon" bone to k of the way to the target.
    void scaleChain(float k);
    void updateOut(float k) { scaleChain(k); }
    void updateIn(float k) { scaleChain(k); }

    Unit* getTower() const { return tower.get(); }
    Unit* getTarget() const { return target.get(); }
    bool isCaptured() const { return captured; }
    float getTimer() const { return timer; }

    const char* kindName() const override { return "Garpun"; }

private:
    IntrusivePtr<Unit> tower;
    IntrusivePtr<Unit> target;
    UnitBoard* board = nullptr;
    engine::Node* chain1 = nullptr;
    engine::Node* chain2 = nullptr;
    float timer = 0;
    float phaseDuration = kPhaseDuration;
    bool captured = false;
    engine::Vec2 capturedPosition;
    bool done = false;
};

}  // namespace game
