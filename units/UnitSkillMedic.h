#pragma once
// A medic skill ("medic"): every "frequence" seconds the owner heals the wounded units within
// "radius" of it by "health" each (at most "maxtargets", 0 for all; only the names of "units" and the
// types of "unitTypes" when given, else only creeps), shows "effect_description" on each, and stays
// stopped for "duration" seconds while it heals; it moves again at the end of each cycle.

#include <set>
#include <string>

#include "core/GameEnums.h"
#include "units/UnitSkill.h"

namespace game {

class UnitSkillMedic : public UnitSkill {
public:
    static IntrusivePtr<UnitSkillMedic> create(const pugi::xml_node& xml, Unit* unit);

    bool init(const pugi::xml_node& xml, Unit* owner);
    void update(float dt, Unit* owner) override;
    bool execution() const override { return executing; }

    float getRadius() const { return radius; }
    float getHealth() const { return health; }

private:
    void heal(Unit* owner);

    float radius = 0;
    float frequence = 0;
    float health = 0;
    float duration = 0;
    float timer = 0;
    float executionTimer = 0;
    int maxTargets = 0;
    std::string effectDescription;
    std::set<std::string> units;
    std::set<UnitType> unitTypes;
    bool executing = false;
};

}  // namespace game
