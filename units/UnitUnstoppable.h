#pragma once
// An active-skill unit that keeps walking its route whatever its state machine does: once its move
// state has started it, its mover advances every frame in every state (it shoots while it walks, and
// walks on while it dies) until the route's end. The move state itself does not advance the mover.

#include <vector>

#include "units/Unit.h"

namespace game {

class UnitUnstoppable : public Unit {
public:
    TDG_CREATE_FUNC(UnitUnstoppable)

    using Unit::init;

    // The mover's step while the unit walks and its route is not finished, then the unit's own step.
    void update(float dt) override;
    void on_move() override;
    void on_movefinish() override;
    // Nothing: the walk belongs to the frame step.
    void move_update(float dt) override;
    // The unit's own, then the move event.
    void moveByRoute(const std::vector<engine::Vec2>& route) override;

    bool isMoving() const { return moving; }

    const char* kindName() const override { return "UnitUnstoppable"; }

private:
    bool moving = false;
};

}  // namespace game
