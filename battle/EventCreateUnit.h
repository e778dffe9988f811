#pragma once
// "createunit": units made around the unit whose event list runs, or around a point of the field when
// the level's own list runs on the battlefield layer.
//   <createunit units="scout,scout,brute" unittype="creep" radius="40" offset="0x10" probability="50"/>
// "units" one unit per name, in order, spread on a circle of "radius" (at a random rotation) when
// there are two or more; "unittype" (creep) says how they are made: creeps on the nearest route of
// "unitlayer" (any), or on the source creep's own route where it had got to; towers, paratroopers
// ("desant", "lifetime" 30 s, walking to the road with "runtoroad"), heroes, air bombs and
// unstoppable units. "pos" is the origin on the layer, "offset" is added to every position; both read
// "XxY". "createonroad" starts creeps on the nearest route point. "probability" (100) is the chance
// in percent that the event runs at all (a draw of 0..99 at most the value).
//
// "createunit_reverseroute": the same units around a unit (never on the layer), each then walking
// the nearest route backwards; with "runfullroute" from the route's far end, hero-only routes left
// out. No probability.

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "framework/EventBase.h"

namespace game {

class Unit;

class EventCreateUnit : public EventBase {
public:
    TDG_CREATE_FUNC(EventCreateUnit)
    EventCreateUnit() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

    // The units made for the node, in order; none when the node is neither a unit on a board nor the
    // battlefield layer.
    std::vector<IntrusivePtr<Unit>> createUnits(NodeExt* node);

protected:
    std::vector<std::string> units;
    UnitType unitType = UnitType::creep;
    int unitLayer = 7;
    float radius = 0;
    float lifetime = 30;
    engine::Vec2 position;
    engine::Vec2 offset;
    float probability = 100;
    bool runToRoad = false;
    bool createOnRoad = false;
};

class EventCreateUnitReverseRoute : public EventCreateUnit {
public:
    TDG_CREATE_FUNC(EventCreateUnitReverseRoute)
    EventCreateUnitReverseRoute() = default;

    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;

private:
    bool runFullRoute = false;
};

}  // namespace game
