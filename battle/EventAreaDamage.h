#pragma once
// "areadamage": the unit whose event list runs hurts every opposing unit in range once, as a unit of
// type "asunittype" (tower) would, within "radius" (0) and, when the unit damages by sector,
// "sector" degrees (360). "damage", and the pairs "velocity_rate"/"velocity_time" and
// "fire_rate"/"fire_time", replace the unit's own effect values for that hit (-1: the unit's own;
// the fire pair only when both are above 0). The unit's radius, sector, type and effect are the same
// afterwards as before. Nothing on a node that is not a unit on a board.

#include <string>

#include "core/GameEnums.h"
#include "framework/EventBase.h"

namespace game {

class EventAreaDamage : public EventBase {
public:
    TDG_CREATE_FUNC(EventAreaDamage)
    EventAreaDamage() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    float radius = 0;
    float sector = 360;
    UnitType asUnitType = UnitType::tower;
    float damage = -1;
    float velocityRate = -1;
    float velocityTime = -1;
    float fireRate = -1;
    float fireTime = -1;
};

}  // namespace game
