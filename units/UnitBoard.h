#pragma once
// What a unit asks of the battle board it stands on. The board sits above the units in the layer
// order, so units reach it through this interface, which the board (GameBoard) implements. A unit
// without a board (a preview in a window, a unit being built) asks nothing.

#include <string>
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

    // --- fighting ---

    // After each hit that did damage: the attacker, the unit hit and the damage.
    virtual void onDamage(Unit* attacker, Unit* target, float damage) = 0;
    // The hit (direct, area or timed) that took the victim from above 0 health to 0 or below; once
    // per unit. The killer may be null (timed damage of an attacker that is gone).
    virtual void onKill(Unit* killer, Unit* victim) = 0;
    // The attacker's area hit on every opposing unit within its radius (and its sector when it damages
    // by sector).
    virtual void applyDamageBySector(Unit* attacker, bool critical) = 0;
    // The battlefield shows the attacker's shot effect of the name from the attacker to the target.
    virtual void createEffect(Unit* from, Unit* to, const std::string& name) = 0;
    // The battlefield shakes with the power (an air bomb's blast); a board without a field shakes
    // nothing.
    virtual void shake(float /*power*/) {}
    // A unit made during play (a bullet, a mine) joins the board.
    virtual void addUnit(const IntrusivePtr<Unit>& unit) = 0;
    // Takes the unit off the board and the field (its life cost, when above 0, taken from the
    // player), and out of the board's lists when asked.
    virtual void remove(const IntrusivePtr<Unit>& unit, bool eraseFromLists) = 0;
    // Whether the point lies on a road: within the active skills' distance to road of a creep route
    // of the layer (7: any).
    virtual bool checkPointOnCreepRoute(const engine::Vec2& point, int layer) const = 0;
    // The distance to the nearest point of the routes of the layer, written into nearest; the largest
    // float (nearest untouched) without such a route.
    virtual float getNearestRoutePoint(int layer, const engine::Vec2& point, engine::Vec2& nearest) const = 0;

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

    // --- the level's goals and the player's health (goal units and the home base) ---
    // A board that keeps no goals or health ignores them; these defaults are that board.

    // The goal is shown with the text, or with the goal unit's "goal_text" when the text is empty.
    virtual void goalShow(Unit*, const std::string&) {}
    // The goal unit (may be null) failed its goal, or reached it.
    virtual void goalFailed(Unit*) {}
    virtual void goalObtained(Unit*) {}
    // The player's health at the level's start, and the health now.
    virtual int getStartHealth() const { return 0; }
    virtual void setHealth(int) {}
    // While set, a board at 0 health goes on until this flag is cleared and the level's end comes.
    virtual void setWaitAfterLose(bool) {}
    // Whether the developer tools' automatic player is running.
    virtual bool autoPlayerRunning() const { return false; }
};

}  // namespace game
