#pragma once
// The ground fighter that holds a position: paratroopers, barracks soldiers and heroes. It guards its
// base position (its position when it is loaded, unless set): it takes the enemies the board's target
// pass finds around that base, walks up beside the nearest one and fights it, holding the creeps it
// fights in place, and walks back to the base when none is left. Sent to another point it finds a
// path along the level's routes of its layer (one route, or two joined at a route point); with
// "move_with_teleport" a long walk ends with a jump.
//
// Its own unit-file attributes: "handradius" (60: how near it stands to fight), "handradiussector"
// (30, kept for the close-combat sector, which the hand radius alone decides), "move_with_teleport"
// (any value switches the jump on).

#include <vector>

#include "core/TripleRoute.h"
#include "units/Unit.h"

namespace game {

// The loader ids of the ground fighter's attributes.
struct DesantProperty {
    enum : int {
        handradius = 270,
        handradiussector,
        move_with_teleport,
        End,
    };
};

class UnitDesant : public Unit {
public:
    TDG_CREATE_FUNC(UnitDesant)

    // How far a walk must be (the sum of its segments) for the teleport to jump.
    static constexpr float kTeleportDistance = 250;
    // Nearer than this to its base the unit is at its base.
    static constexpr float kAtBase = 10;

    using Unit::init;
    void onLoaded() override;
    bool setProperty(int id, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    // Also lets go of the held targets and the active skills.
    void clear() override;

    // True when the node stands within the unit's radius around its base position (not around the
    // unit), by the isometric ellipse.
    bool checkTargetByRadius(engine::Node* node) const override;
    // The candidates of the target pass: the held targets that finished their route, have no health
    // or are no longer candidates are dropped (a creep held in place that is no longer a candidate
    // walks on); below the maximum every new candidate is held. A
    // unit that can be a target stops every held creep whose own radius reaches it. With nothing
    // held it aims at nothing and walks home when 10 or more away and not walking; otherwise it fights
    // the first held target when beside it (or while walking), else walks up beside it.
    void capture_targets(const std::vector<IntrusivePtr<Unit>>& targets) override;

    // Base position = the point, then moveTo the point.
    virtual void changeBasePoint(const engine::Vec2& point);
    virtual const engine::Vec2& getBasePosition() const { return basePosition; }
    virtual void setBasePosition(const engine::Vec2& point) { basePosition = point; }

    // Orders a walk to the point along the board's routes of the unit's layer (through a second
    // route when no single one joins both ends) and makes it the base position. Refused while a
    // skill or an active skill executes, in death, and while a teleport jump is pending or just done;
    // false, with the unit and its base left alone, without a path (the point farther than 50 from
    // every such route, or the unit farther than 200 from them).
    virtual bool moveTo(const engine::Vec2& point);
    // The sum of the path's segment lengths; 0 for fewer than two points.
    static float getRouteLength(const std::vector<engine::Vec2>& path);

    // The first held target is within the hand radius.
    bool isNearestTarget() const;
    // The unit is nearer than 10 to its base position.
    bool isNearestBase() const;

    // The skills the player started (a hero's).
    std::vector<IntrusivePtr<UnitSkill>>& getActiveSkills() { return activeSkills; }
    const std::vector<IntrusivePtr<Unit>>& getHeldTargets() const { return heldTargets; }
    float getHandRadius() const { return handRadius; }
    float getHandRadiusSector() const { return handRadiusSector; }
    bool getMoveWithTeleport() const { return moveWithTeleport; }
    // 0 none, 1 walking before the jump, 2 the jump pending, 3 after the jump.
    int getTeleportPhase() const { return teleportPhase; }

    void on_stop() override;
    // The creeps it held walk on.
    void onRemovedFromGameBoard() override;
    // Dies as a unit, then every creep it held walks on.
    void on_die() override;
    // The teleport's step, then the walk's.
    void move_update(float dt) override;

    const char* kindName() const override { return "UnitDesant"; }

protected:
    using Path = std::vector<engine::Vec2>;
    // [own position, beside the first held target on the unit's side, hand radius - 1 away].
    void buildRouteToTarget(Path& path) const;
    // [own position, base position].
    void buildRouteToBase(Path& path) const;
    bool findOneRoute(const engine::Vec2& point, Path& path) const;
    bool findTwoRoute(const engine::Vec2& point, Path& path) const;
    void finalizateRoute(const engine::Vec2& point, Path& path) const;
    // Appends the main-line points from the one nearest to from up to (not including) the one
    // nearest to to; the nearest point alone when they are the same. Nothing unless from lies within
    // 200 (strict) or 50 of the route and to within 50.
    static bool checkRoute(const TripleRoute& route, const engine::Vec2& from, const engine::Vec2& to, Path& path,
                           bool strict);

private:
    bool applyDesantProperty(int id, const std::string& value);

    std::vector<IntrusivePtr<UnitSkill>> activeSkills;
    float handRadius = 60;
    float handRadiusSector = 30;
    std::vector<IntrusivePtr<Unit>> heldTargets;
    engine::Vec2 basePosition;
    bool moveWithTeleport = false;
    float teleportTimer = 0;
    int teleportPhase = 0;
};

}  // namespace game
