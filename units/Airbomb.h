#pragma once
// The air strike: ten bombs fall around the point the player chose. Its description reads the
// landing point of bomb i (1 to 10) from the macros "airplane_bomb_posx" + i and
// "airplane_bomb_posy" + i while it loads, and declares the fall of bomb i as the timed action
// i + "_bomb_move", its own lifetime as the action "7_place", and the events "run" (at once) and
// "on_damage" (at each blast, with the macro "airbomb_pos" at the blast's point). The battlefield
// layer holds it, not the board's lists; its damage, radius and sector come from its description.

#include <array>

#include "units/Unit.h"

namespace game {

class Airbomb : public Unit {
public:
    TDG_CREATE_FUNC(Airbomb)

    static constexpr int kBombs = 10;
    // Each bomb lands within this many field pixels of the point, on each axis.
    static constexpr float kSpread = 50;

    using Unit::init;
    // The landing points drawn around the point (the engine's random source), published as macros
    // for the load of the description and erased after it; then each bomb whose fall the description
    // times explodes at the end of its fall, and the air bomb leaves its parent at the end of
    // "7_place" (a bomb still falling then never lands), or after its last blast when the description
    // gives it no lifetime. False when the unit cannot be made.
    bool init(UnitBoard* board, const std::string& path, const engine::Vec2& point);

    // One bomb lands at the point: the board's area damage of this unit around it, a shake of the
    // field and the event "on_damage".
    void explosion(const engine::Vec2& point);
    // Leaves its parent (the field).
    void die();

    const engine::Vec2& getTargetPoint() const { return targetPoint; }

    const char* kindName() const override { return "Airbomb"; }

private:
    engine::Vec2 targetPoint;
};

}  // namespace game
