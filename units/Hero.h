#pragma once
// A paratrooper the player moves on the field, which comes back to life after dying; its strength
// comes from the hero's experience and skill levels between battles.

#include <vector>

#include "units/UnitDesant.h"

namespace game {

class Hero : public UnitDesant {
public:
    TDG_CREATE_FUNC(Hero)

    using UnitDesant::init;

    // The hero's level (-1: from its experience, HeroExp) and skill levels (empty: the stored ones):
    // a skill that needs a hero skill at another level than the hero's goes; each rate skill then
    // applies its parameter ("armor", "critical", "health", "damage").
    void initSkills(const std::vector<unsigned>& skillLevels, int level);
    // Doubles the default and maximum health, the current health and the damage of the hits.
    void bless();

    const char* kindName() const override { return "Hero"; }
};

}  // namespace game
