#pragma once
// The harpoon a tower throws at a light creep (a tower file's "create_garpun"): a node with the XML
// mixin, not a unit. It is made for a board and its tower, finds its target at once (no target: no
// harpoon), and is loaded from its own file and placed beside the tower.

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

    // Keeps the tower and the board and finds a target; false without one. Runs the tower's event
    // "on_create_garpun_" followed by its mover's angle, and sits behind the tower when the target is
    // above it (in front otherwise).
    bool init(UnitBoard* board, Unit* tower);
    // The tower's first target unless it is too heavy, else the first light unit within the tower's
    // radius that the tower's type may attack.
    bool findTarget();
    void onLoaded() override;

    Unit* getTower() const { return tower.get(); }
    Unit* getTarget() const { return target.get(); }

    const char* kindName() const override { return "Garpun"; }

private:
    IntrusivePtr<Unit> tower;
    IntrusivePtr<Unit> target;
    UnitBoard* board = nullptr;
    engine::Node* chain1 = nullptr;
    engine::Node* chain2 = nullptr;
};

}  // namespace game
