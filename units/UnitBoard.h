#pragma once
// What a unit asks of the battle board it stands on. The board sits above the units in the layer
// order, so units reach it through this interface, which the board (GameBoard) implements. A unit
// without a board (a preview in a window, a unit being built) asks nothing.

#include <vector>

#include "core/IntrusivePtr.h"
#include "core/TripleRoute.h"
#include "engine/base/Types.h"

namespace game {

class Unit;

class UnitBoard {
public:
    virtual ~UnitBoard() = default;

    // Runs the unit's skills at the start of its step; true when a skill holds the unit this frame,
    // which then skips the rest of its step.
    virtual bool updateUnitSkills(Unit* unit, float dt) = 0;
    // Every change of the unit's position (the level's triggers watch it).
    virtual void onMove(Unit* unit) = 0;
    // The unit's death state has ended.
    virtual void death(const IntrusivePtr<Unit>& unit) = 0;

    // The units of a party (1 the creeps, 2 every other unit), in the board's order.
    virtual std::vector<IntrusivePtr<Unit>> getPartyUnits(int party) const = 0;
    // Appends every unit in play within the radius of the centre (the isometric ellipse), creeps
    // first; nothing else is filtered.
    virtual void getTargetsByRadius(Unit* unit, std::vector<Unit*>& out, const engine::Vec2& centre,
                                    float radius) const = 0;
    // The isometric ellipse test of the unit's position around the centre.
    virtual bool checkTargetByRadius(const Unit* unit, const engine::Vec2& centre, float radius) const = 0;
    // Whether the attacker's type may attack the target's.
    virtual bool checkTargetByUnitType(const Unit* target, const Unit* attacker) const = 0;
    // The level's routes, in the level's order (soldiers and heroes find their paths along them).
    virtual const std::vector<TripleRoute>& getCreepsRoutes() const = 0;
};

}  // namespace game
