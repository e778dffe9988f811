/*
 * Moves a projectile unit from its start toward an aim point and applies the shooter's effects at
 * the end of the flight. init copies what it needs from the shooter and fixes the aim, then calls
 * prepare, which needs the loaded file and the start point. During flight readyfire_update asks
 * computePosition for the next point, and the flight's own function calls die() when it is over.
 * on_die then decides between hit and miss. Shooter and target are held by strong references until
 * a hit or clear() lets them go.
 */
#include "units/Bullet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Convert.h"
#include "core/Geometry.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "core/TowerRadius.h"
#include "engine/base/Random.h"
#include "engine/skel/SkeletonNode.h"
#include "framework/XmlLoader.h"
#include "units/UnitBoard.h"
#include "units/UnitProperties.h"

namespace game {

namespace {

using B = BulletProperty;

// Uniform in [-1, 1), from the engine's seeded source.
float spread() { return static_cast<float>(engine::Random::shared().unit()) * 2.0f - 1.0f; }

// Fills the units' hook: every shooter's bullets are made here.
[[maybe_unused]] const bool kRegistered =
    (Unit::bulletFactory() = [](UnitBoard* board, const std::string& path, Unit* shooter, Unit* target, float rotation,
                                const engine::Vec2& start, const engine::Vec2& offset) -> IntrusivePtr<Unit> {
        IntrusivePtr<Bullet> made = Bullet::create(board, path, IntrusivePtr<Unit>(shooter), IntrusivePtr<Unit>(target),
                                                   rotation, start, offset);
        return IntrusivePtr<Unit>(made.get());
    },
     true);

// A number of a bullet file: text that is no finite number keeps the field (logged once).
bool readNumber(const Unit& bullet, int id, const std::string& value, float& out) {
    const float v = strTo<float>(value);
    if (std::isfinite(v)) {
        out = v;
        return true;
    }
    log_once("Bullet '%s': %s=\"%s\" is no finite number; ignored", bullet.name().c_str(),
             std::string(UnitProperty::name(id)).c_str(), value.c_str());
    return false;
}

// The z-order of a unit at the point: the sky above everything, else lower on the field in front.
int zOrderAt(const Unit& unit, const engine::Vec2& p) {
    // A ground unit at y = 300 with an additional order of 10 gets -290, so it is drawn behind one
    // at y = 100, which gets -100 plus its own addition.
    const float base = unit.getUnitLayer() == static_cast<int>(UnitLayer::sky) ? 9000.0f : -p.y;
    // The limits are the largest floats that still fit an int, so the cast below is defined. A NaN
    // passes through clamp and becomes 0.
    const float z = std::clamp(base + static_cast<float>(unit.getAdditionalZOrder()), -2147483520.0f, 2147483520.0f);
    return static_cast<int>(std::isfinite(z) ? z : 0.0f);
}

}  // namespace

// Gives 0.3 to 0.7 seconds, so that bullets fired together do not land together. It is drawn
// before the file loads, so a duration in the file replaces it.
Bullet::Bullet() : parabolicDuration(0.5f + spread() * 0.2f) {}

bool Bullet::init(UnitBoard* unitBoard, const std::string& path, const IntrusivePtr<Unit>& from,
                  const IntrusivePtr<Unit>& aim, float rotation, const engine::Vec2& startPoint,
                  const engine::Vec2& offset) {
    if (!from) {
        log_once("Bullet '%s': no shooter; no bullet", path.c_str());
        return false;
    }
    // Set before the load, so a value in the bullet's file can replace the shooter's. The effects,
    // allowed targets and type are set after the load and therefore replace whatever the file
    // gave.
    setDamageBySector(from->getDamageBySector());
    if (!Unit::init(unitBoard, path)) return false;
    shooter = from;
    target = aim;
    getEffect().copyFrom(from->getEffect());
    setAllowTargets(from->getAllowTargets());
    setType(UnitType::skill);
    // Without a target there is nothing to aim at: the bullet flies to its target point as it is.
    if (target) {
        // The load has to come first: bodyPart is one of the file's attributes.
        targetOffset = bodyPoint(*target, bodyPart);
        // An offset shorter than about 0.001 counts as none given. A given one replaces the body
        // point altogether and gets no random spread.
        if (offset.lengthSquared() <= 0.000001f) {
            const std::string randomBullet = target->getParamCollection().get("random_bullet");
            if (!randomBullet.empty()) {
                const engine::Vec2 s = strTo<engine::Vec2>(randomBullet);
                // The parameter is the full width of the spread: with x = 20 the aim moves by up
                // to 10 to either side.
                targetOffset.x += s.x * spread() * 0.5f;
                targetOffset.y += s.y * spread() * 0.5f;
            }
        } else {
            targetOffset = offset;
        }
    }
    start = startPoint;
    // Needs targetOffset, and must come before prepare and the turn below, which both use the
    // target point.
    updateTargetPoint();
    // Comes before the placing because a laser moves start to the shooter's bone here;
    // setPosition(start) must see the final value.
    prepare();
    setPosition(start);
    setRotation(rotation);
    // The angle is measured from the bullet's current position, so the bullet has to be placed
    // already.
    if (turnOnAppear && !disableRotation) turn(targetPoint);
    setLocalZOrder(zOrderAt(*this, start));
    return true;
}

engine::Vec2 Bullet::bodyPoint(const Unit& unit, const std::string& key) {
    if (key.empty()) return engine::Vec2();
    const std::string value = unit.getParamCollection().get(key);
    return value.empty() ? engine::Vec2() : strTo<engine::Vec2>(value);
}

bool Bullet::setProperty(int id, const std::string& value) {
    // Ids outside the bullet's own range belong to the base class.
    if (id < B::First || id >= B::End) return Unit::setProperty(id, value);
    float f = 0;
    switch (id) {
        case B::bodypart: bodyPart = value; break;
        case B::trajectory:
            if (value == "line") trajectory = line;
            else if (value == "parabolic") trajectory = parabolic;
            else if (value == "ring") trajectory = ring;
            else if (value == "laser") trajectory = laser;
            else log_once("Bullet '%s': trajectory \"%s\" is none of line, parabolic, ring, laser; it stays", name().c_str(),
                          value.c_str());
            break;
        case B::steering: steering = strTo<bool>(value); break;
        case B::stuck: stuck = strTo<bool>(value); break;
        case B::trigger_radius:
            if (readNumber(*this, id, value, f)) triggerRadius = f;
            break;
        case B::turn_on_appear: turnOnAppear = strTo<bool>(value); break;
        case B::disable_rotation: disableRotation = strTo<bool>(value); break;
        case B::parabolicheight:
            if (readNumber(*this, id, value, f)) parabolicHeight = f;
            break;
        case B::parabolic_duration:
            // The random part is drawn anew at each setting: "1" gives 0.8 to 1.2 seconds.
            if (readNumber(*this, id, value, f)) parabolicDuration = f + spread() * 0.2f;
            break;
        case B::parabolic_duration_non_random:
            if (readNumber(*this, id, value, f)) parabolicDuration = f;
            break;
        case B::laser_distance:
            if (readNumber(*this, id, value, f)) laserDistance = f;
            break;
        case B::laser_duration:
            if (readNumber(*this, id, value, f)) laserDuration = f;
            break;
        case B::laser_bone: laserBone = value; break;
        default: return false;
    }
    return true;
}

bool Bullet::setProperty(const std::string& propertyName, const std::string& value) {
    const int id = xmlLoader::strToPropertyType(propertyName);
    // Macros are expanded here because the overload by id takes its text as it is.
    if (id >= B::First && id < B::End) return setProperty(id, xmlLoader::macros::parse(value));
    return Unit::setProperty(propertyName, value);
}

void Bullet::update(float dt) { Unit::update(dt); }

void Bullet::clear() {
    Unit::clear();
    shooter = nullptr;
    target = nullptr;
}

// Resets the clock of the chosen flight and fills in defaults. Zero means that no value was given,
// so this has to run after the file is loaded; a height of 0 therefore gives an arc of 200, not a
// flat flight.
void Bullet::prepare() {
    switch (trajectory) {
        case parabolic:
            if (parabolicHeight == 0) parabolicHeight = 200;
            parabolicTime = 0;
            break;
        case ring:
            if (ringHeight == 0) ringHeight = 200;
            ringTime = 0;
            break;
        case laser:
            laserSkin = shooter ? shooter->childByName("skin") : nullptr;
            updateTargetPoint();
            if (laserDistance == 0) laserDistance = 1;
            // The beam's length is divided by this duration, so it must not be zero.
            if (laserDuration == 0) laserDuration = 1;
            // Kept as the beam's direction for as long as the target point coincides with the
            // start, where no direction can be computed.
            if (laserDirection.isZero()) laserDirection = engine::Vec2(1, 0);
            laserTime = 0;
            laserLight = findNodeWithName(this, "light");
            // The "light" child is turned along the beam instead of the bullet. This also keeps
            // init from turning the bullet on appearing.
            disableRotation = true;
            // A step of no time places the beam at its root and already applies its area damage
            // once.
            computePositionLaser(0);
            break;
        case line: break;
    }
}

void Bullet::updateTargetPoint() {
    // A zero target point means not aimed yet. Without steering the point is thus taken once and
    // the bullet flies to where the target stood; with steering it is taken again at each step.
    if (target && (targetPoint.isZero() || steering)) targetPoint = target->position() + targetOffset;
}

void Bullet::updateAngle(const engine::Vec2& point) {
    if (!disableRotation) setRotation(getDirectionByVector(point - position()));
}

void Bullet::turn(const engine::Vec2& point) { updateAngle(point); }

void Bullet::placeAt(const engine::Vec2& p) {
    setPosition(p);
    setLocalZOrder(zOrderAt(*this, p));
}

void Bullet::readyfire_update(float dt) {
    // Held: the hit runs events that may let the last other holder go.
    IntrusivePtr<Unit> keep(this);
    const engine::Vec2 p = computePosition(dt);
    // The step may have ended in a hit, and a stuck bullet then lies in its holder's coordinates
    // with its own z-order. Placing it at p would undo that.
    if (currentStateId() == state_death) return;
    // Must come before placeAt: the direction runs from the old position to the new one. A bullet
    // without a target keeps the rotation it was made with.
    if (target && trajectory != laser && !disableRotation) setRotation(getDirectionByVector(p - position()));
    placeAt(p);
}

engine::Vec2 Bullet::computePosition(float dt) {
    updateTargetPoint();
    switch (trajectory) {
        case parabolic: return computePositionParabolic(dt);
        case ring: return computePositionRing(dt);
        case laser: return computePositionLaser(dt);
        case line: break;
    }
    return computePositionLine(dt);
}

engine::Vec2 Bullet::computePositionLine(float dt) {
    const engine::Vec2 here = position();
    const engine::Vec2 way = targetPoint - here;
    // The step is capped at the remaining way, so the bullet cannot overshoot: with 5 left, a
    // velocity of 300 and dt = 1/30 it moves 5, not 10.
    const float s = std::min(way.length(), getMover().getVelocity() * dt);
    const engine::Vec2 p = way.isZero() ? here : here + way.normalized() * s;
    const float hitRadius = triggerRadius < 0 ? getRadius() : triggerRadius;
    if (checkRadiusByEllipse(p, targetPoint, hitRadius)) {
        // on_die measures its distance from position(), so the landing point has to be set before
        // die(). The other flights keep the same order.
        setPosition(p);
        die();
    }
    return p;
}

engine::Vec2 Bullet::computePositionParabolic(float dt) {
    // A long frame advances the flight by at most 1/15 second, so a stall does not skip the arc.
    parabolicTime += std::min(dt, 1.0f / 15);
    // A flight of no time (a duration of 0 or less) is over at once.
    const float k = parabolicDuration > 0 ? std::min(parabolicTime / parabolicDuration, 1.0f) : 1.0f;
    engine::Vec2 p = start + (targetPoint - start) * k;
    const float arc = 2 * k - 1;
    // The lift is zero at both ends and full in the middle: k = 0.25 gives arc = -0.5 and 0.75 of
    // the height, k = 0.5 the whole height.
    p.y += parabolicHeight * (1 - arc * arc);
    if (k >= 1) {
        setPosition(p);
        die();
    }
    return p;
}

engine::Vec2 Bullet::computePositionRing(float dt) {
    constexpr float kThreeHalvesPi = 1.5f * std::numbers::pi_v<float>;
    ringTime += std::min(dt, 0.1f);
    const float k = ringDuration > 0 ? std::min(ringTime / ringDuration, 1.0f) : 1.0f;
    const float dx = targetPoint.x - start.x;
    const float sx = dx >= 0 ? 1.0f : -1.0f;
    const float sd = ringDirection >= 0 ? 1.0f : -1.0f;
    // True when the target lies on the side ringDirection points to; with -1 that is to the left
    // of the start.
    const bool forward = sx == sd;
    // Forward, x runs a little over half the way, falls back to about a quarter and then goes on
    // to the target (0.99 of the way at k = 1). Otherwise it first swings a full dx away from the
    // target, is back at the start at k = 2/3 and ends on the target.
    const float fx = forward ? 4.37f * k - 11.25f * k * k + 7.87f * k * k * k : std::sin(k * kThreeHalvesPi) * ringDirection;
    const float e = forward ? std::pow(k, 1 / 1.5f) : std::pow(k, 1.5f);
    const float s = std::sin(e * kThreeHalvesPi);
    // While the sine is positive (e below 2/3) the bullet rises to ringHeight and returns to its
    // starting height. After that the sine runs to -1, and the two minus signs bring y exactly to
    // the target's.
    const float fy = s > 0 ? ringHeight : -(targetPoint.y - start.y);
    const engine::Vec2 p(start.x + dx * fx, start.y + s * fy);
    if (k >= 1) {
        setPosition(p);
        die();
    }
    return p;
}

engine::Vec2 Bullet::computePositionLaser(float dt) {
    auto* skin = dynamic_cast<engine::skel::SkeletonNode*>(laserSkin.get());
    if (skin && shooter) {
        const engine::Vec2 bone = skin->boneWorldPosition(laserBone).value_or(engine::Vec2());
        // Taken again at each step, so the beam's root follows a shooter that moves or is
        // animated.
        start = engine::Vec2(bone.x * skin->scaleX(), bone.y * skin->scaleY()) + shooter->position();
    }
    // The beam points at its target from wherever it starts (a shooter without a skin starts it at
    // the bullet's start point).
    const engine::Vec2 toTarget = targetPoint - start;
    if (!toTarget.isZero()) laserDirection = toTarget.normalized();
    laserTime += dt;
    // Grows evenly with time: half of the duration at a distance of 400 gives a beam of 200.
    const float length = laserTime / laserDuration * laserDistance;
    const engine::Vec2 p = start + laserDirection * length;
    // The tip has to be in place before the damage, which is dealt around the bullet.
    setPosition(p);
    damageWithLaser();
    if (laserTime >= laserDuration) die();
    if (engine::Node* light = laserLight.get()) {
        const engine::Vec2 beam = p - start;
        light->setRotation(getDirectionByVector(beam));
        const float width = light->contentSize().width;
        // Stretches the picture to the beam: a width of 50 and a beam of 200 give a scale of 4.
        light->setScaleX(width > 0 ? beam.length() / width : 1.0f);
    }
    return p;
}

void Bullet::damageWithLaser() {
    if (UnitBoard* board = getGameBoard()) board->applyDamageBySector(this, false);
}

void Bullet::on_die() {
    if (!shooter || !target) {
        // No hit and no events; the bullet still ends, so that the board takes it off.
        setCurrentHealth(0);
        return;
    }
    IntrusivePtr<Unit> keep(this);
    // The aim is computed afresh, without the random spread or landing offset. A bullet with a
    // radius of 10 that lands 12 away therefore misses, unless it damages an area.
    const engine::Vec2 aim = target->position() + bodyPoint(*target, bodyPart);
    const float d = position().distance(aim);
    if ((d < getRadius() || getDamageBySector()) && shooter != target) {
        // From init on the type was skill; the damage has to be dealt under the shooter's own
        // type.
        setType(shooter->getType());
        const IntrusivePtr<Unit> hit = target;
        applyDamageToTarget(hit);
        if (stuck) {
            engine::Node* holder = hit->childByName("bullet_node");
            if (!holder) holder = hit.get();
            engine::Node* from = parent();
            // Read before the bullet leaves its parent, since position() is relative to it.
            // Converting the point into the holder's space keeps the bullet where it struck.
            const engine::Vec2 world = from ? from->convertToWorldSpace(position()) : position();
            removeFromParent();
            holder->addChild(this, -10);
            setPosition(holder->convertToNodeSpace(world));
            setLocalZOrder(-10);
        }
        // With both gone, another on_die takes the early branch above, so one bullet cannot hit
        // twice.
        shooter = nullptr;
        target = nullptr;
    }
    Unit::on_die();
}

}  // namespace game
