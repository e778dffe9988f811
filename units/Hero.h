#pragma once
// A paratrooper the player moves on the field, which comes back to life after dying; its strength
// comes from the hero's experience and skill levels between battles.

#include "units/UnitDesant.h"

namespace game {

class Hero : public UnitDesant {
public:
    TDG_CREATE_FUNC(Hero)

    using UnitDesant::init;

    const char* kindName() const override { return "Hero"; }
};

}  // namespace game
