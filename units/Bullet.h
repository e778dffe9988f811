#pragma once
// A bullet: a unit that flies from its shooter to a point at or near its target and hits there with
// a copy of its shooter's effects, as if the shooter had hit directly. Its file's machine moves it in
// readyfire and hits in death ("die" leads there). Four flights: a straight line at the bullet's
// velocity, a parabola, a ring (a loop) and a laser (a beam that grows from the shooter and hurts the
// area around its tip every frame while it grows). A bullet never shoots.
//
// Bullet attributes: "bodypart" (the key of the target's parameters whose point, relative to the
// target, is aimed at), "trajectory" ("line", "parabolic", "ring", "laser"), "steering" (follow the
// moving target), "stuck" (stay on the target after the hit), "trigger_radius" (the line's hit
// distance; below 0 the radius), "turn_on_appear", "disable_rotation", "parabolicheight",
// "parabolic_duration" (plus a random 0.2 either way), "parabolic_duration_non_random",
// "laser_distance", "laser_duration", "laser_bone"; any other goes to the unit.
//
// A flight frame allocates nothing: the aim, the beam's nodes and the start are found when the bullet
// is made.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/base/RefPtr.h"
#include "units/Unit.h"

namespace game {

class Bullet : public Unit {
public:
    TDG_CREATE_FUNC(Bullet)

    enum Trajectory { line = 0, parabolic = 1, ring = 2, laser = 3 };

    Bullet();

    using Unit::init;
    // Fails without a shooter. Loads the file, takes the shooter's effects, allowed targets and area
    // damage, and aims at the target (when there is one) with the landing offset, or, without an
    // offset, a random spread of the target's "random_bullet".
    bool init(UnitBoard* board, const std::string& path, const IntrusivePtr<Unit>& shooter,
              const IntrusivePtr<Unit>& target, float rotation, const engine::Vec2& start,
              const engine::Vec2& offset = engine::Vec2());

    void update(float dt) override;
    // Also lets the shooter and the target go.
    void clear() override;
    bool setProperty(int id, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    // The hit: with shooter and target held, the target is hurt when the bullet landed within its
    // radius of the aim (or it damages an area); then the death events. Without them, nothing.
    void on_die() override;
    void on_shoot(unsigned) override {}
    void readyfire_update(float dt) override;

    engine::Vec2 computePosition(float dt);
    engine::Vec2 computePositionLine(float dt);
    engine::Vec2 computePositionParabolic(float dt);
    engine::Vec2 computePositionRing(float dt);
    engine::Vec2 computePositionLaser(float dt);
    void prepare();
    void updateTargetPoint();
    void updateAngle(const engine::Vec2& point);
    void turn(const engine::Vec2& point);
    void damageWithLaser();

    Trajectory getTrajectory() const { return trajectory; }
    Unit* getShooter() const { return shooter.get(); }
    Unit* getTarget() const { return target.get(); }
    const engine::Vec2& getStart() const { return start; }
    const engine::Vec2& getTargetPoint() const { return targetPoint; }
    const engine::Vec2& getTargetOffset() const { return targetOffset; }
    float getParabolicHeight() const { return parabolicHeight; }
    float getParabolicDuration() const { return parabolicDuration; }
    float getLaserDistance() const { return laserDistance; }
    float getLaserDuration() const { return laserDuration; }
    bool getStuck() const { return stuck; }

    const char* kindName() const override { return "Bullet"; }

private:
    // The point of the target's parameter under the key (relative to the target); zero without one.
    static engine::Vec2 bodyPoint(const Unit& target, const std::string& key);
    void placeAt(const engine::Vec2& p);

    std::string bodyPart;
    Trajectory trajectory = line;
    IntrusivePtr<Unit> shooter;
    IntrusivePtr<Unit> target;
    engine::Vec2 start;
    engine::Vec2 targetPoint;
    engine::Vec2 targetOffset;
    bool steering = false;
    bool stuck = false;
    float triggerRadius = -1;
    bool turnOnAppear = false;
    bool disableRotation = false;
    float parabolicHeight = 0;
    float parabolicTime = 0;
    float parabolicDuration;
    float ringHeight = 200;
    float ringTime = 0;
    float ringDuration = 2;
    float ringDirection = -1;
    float laserDistance = 0;
    float laserDuration = 1;
    float laserTime = 0;
    engine::Vec2 laserDirection;
    engine::WeakPtr<engine::Node> laserLight;
    engine::WeakPtr<engine::Node> laserSkin;
    std::string laserBone = "shot";
};

}  // namespace game
