#pragma once
// The air strike: ten bombs fall around the point the player chose. Its description reads the
// landing point of bomb i (1 to 10) from the macros "airplane_bomb_posx" + i and
// "airplane_bomb_posy" + i while it loads. The battlefield layer holds it, not the board's lists.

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
    // for the load of the description and erased after it.
    bool init(UnitBoard* board, const std::string& path, const engine::Vec2& point);

    const engine::Vec2& getTargetPoint() const { return targetPoint; }

    const char* kindName() const override { return "Airbomb"; }

private:
    engine::Vec2 targetPoint;
};

}  // namespace game
