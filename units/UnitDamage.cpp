// A unit's shots and the damage it takes: its hits on its targets (or on an area), the upgrade
// skills that change every Nth hit, bullets, and the damage of hits and of timed effects.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Geometry.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Random.h"
#include "engine/files/FileSystem.h"
#include "engine/skel/SkeletonNode.h"
#include "framework/XmlLoader.h"
#include "units/Unit.h"
#include "units/UnitBoard.h"

namespace game {

namespace {

constexpr char kOilBullet[] = "ini/units/tower/firegun_oil_bullet.xml";
constexpr char kGuitarBullet[] = "ini/units/tower/guitarist_bullet.xml";
constexpr char kFireballWater[] = "ini/units/tower/monks_fireball_water.xml";
constexpr char kFireballEarth[] = "ini/units/tower/monks_fireball_earth.xml";
constexpr char kSparksBullet[] = "ini/units/tower/monks_sparks_bullet.xml";
constexpr char kCritEffect[] = "ini/units/effect_crit.xml";
// The fireballs of a monks tower fall on water when their target stands on a route of this layer.
constexpr int kWaterLayer = 4;
// Land mines lie on the routes of this layer.
constexpr int kEarthLayer = 1;
// Multiplies a hit after all its other rates: 10 points of damage become 50.
constexpr float kCriticalFactor = 5;
constexpr float kGuitarDelay = 0.2f;

// An upgrade counted on every shot: true (the counter back to 0) on every value-th; never for a
// value below 1.
bool counted(bool on, int& counter, int every) {
    // The counter moves only while the upgrade is on, because the tests before ++counter stop the
    // expression first. With every at 3, successive calls give false, false, true, and then the
    // count begins again.
    if (!on || every < 1 || ++counter != every) return false;
    counter = 0;
    return true;
}

// Uniform in [low, high), from the engine's shared random source.
float uniform(float low, float high) {
    return low + static_cast<float>(engine::Random::shared().unit()) * (high - low);
}

// Uniform in [-1, 1), from the seeded rand() sequence.
float signedRand() {
    // The remainder runs from 0 to 19999, so the result runs from -1 to 0.9999; a remainder of
    // 15000 gives 0.5.
    return static_cast<float>(engine::Random::shared().crand() % 20000) / 10000.0f - 1.0f;
}

}  // namespace

// The factory is allocated once and not deleted, so it stays usable while other static objects are
// destroyed at exit. It starts empty, which launchBullet tests before calling it.
Unit::BulletFactory& Unit::bulletFactory() {
    static auto* factory = new BulletFactory;
    return *factory;
}

// --- shots ---

void Unit::on_shoot(unsigned index) {
    // The events go out before any damage is done or bullet made. For a name N and index 0 they
    // are N, N0, N0 with the angle suffix, then N with the angle suffix, so a unit file can react
    // to as much detail as it needs.
    const std::string& n = onShootEventName;
    const std::string byAngle = "_byangle" + std::to_string(angle);
    runEvent(n);
    runEvent(n + std::to_string(index));
    runEvent(n + std::to_string(index) + byAngle);
    runEvent(n + byAngle);
    // The bullet name decides the whole kind of shot: the counted upgrades of shootDirect do not
    // advance when the unit shoots bullets.
    if (bullet.empty()) shootDirect();
    else shootBullets();
}

void Unit::shootDirect() {
    // Held: a hit runs events that may let the last other holder go.
    IntrusivePtr<Unit> keep(this);
    // The fire and explosion upgrades count targets hit, not shots, and a fire hit leaves the
    // explosion counter where it was. With both set to 2, the hits run plain, fire, explosion,
    // fire, and then repeat.
    UpgradeSkillInfo& up = upgradeSkills;
    // By index: a hit's events may change the list; each hit reads it as it stands.
    for (size_t i = 0; i < targets.size(); ++i) {
        const IntrusivePtr<Unit> target = targets[i];
        if (counted(up.fireBullet, up.fireBulletCounter, up.fireBulletFrequence)) fireHit(target);
        else if (counted(up.fireExplosion, up.fireExplosionCounter, up.fireExplosionFrequence)) explosionHit(target);
        else applyDamageToTarget(target);
        // The target is tested before the count, so an empty entry in the list does not use up a
        // step of the counter.
        if (target && counted(up.explosionOnDeath.flag, up.explosionOnDeath.counter, up.explosionOnDeath.value))
            target->setExplodeOnDeath(true);
        // Only the first entry triggers these, so their counters advance once per shot however
        // many targets are hit.
        if (i == 0 && target) firstTargetUpgrades(target);
    }
}

void Unit::fireHit(const IntrusivePtr<Unit>& target) {
    // The unit's own effect is altered for a single hit, since the target's applyDamage is given
    // this unit as the attacker and works from its state. The effect name is swapped too, because
    // applyDamageToTarget passes it on to the board. All three must be put back, or later plain
    // hits would burn as well.
    const float rateBefore = effect.fireRate, timeBefore = effect.fireTime;
    const std::string effectBefore = effectOnShoot;
    effect.fireRate = upgradeSkills.fireBulletDamage;
    effect.fireTime = 1;
    effectOnShoot = "type:fire";
    applyDamageToTarget(target);
    effect.fireRate = rateBefore;
    effect.fireTime = timeBefore;
    effectOnShoot = effectBefore;
}

void Unit::explosionHit(const IntrusivePtr<Unit>& target) {
    const float damageBefore = effect.damage;
    // With a damage of 20 and a factor of 1.5 this hit uses 30. The saved value is written back
    // afterwards rather than divided out, so a factor of 0 and rounding leave no trace.
    effect.damage = damageBefore * upgradeSkills.fireExplosionDamageMul;
    applyDamageToTarget(target);
    effect.damage = damageBefore;
    // Tested only after the hit, because an area attacker does its damage without a target; just
    // the visual effect needs one.
    if (!target) return;
    if (IntrusivePtr<engine::Node> crit = xmlLoader::load_node(kCritEffect)) target->addChild(crit.get());
}

// The target must not be null; shootDirect checks it. Each upgrade has its own counter and none
// excludes another, so one shot can set off several of them.
void Unit::firstTargetUpgrades(const IntrusivePtr<Unit>& target) {
    UpgradeSkillInfo& up = upgradeSkills;
    if (counted(up.lightning.flag, up.lightning.counter, up.lightning.value)) runEvent("on_shoot_skill_lightning");
    if (counted(up.oilBullet.flag, up.oilBullet.counter, up.oilBullet.value)) {
        runEvent("on_shoot_oil_bullet");
        // The bullet takes the larger of the two chances: its own 0.1 and the shooter's 0.3 give
        // 0.3.
        if (IntrusivePtr<Unit> oil = launchBullet(kOilBullet, target.get(), 0, position()))
            oil->setCriticalChance(std::max(oil->getCriticalChance(), criticalChance));
    }
    if (counted(up.guitarBullet.flag, up.guitarBullet.counter, up.guitarBullet.value)) {
        runEvent("on_shoot_guitar_bullet");
        // Both units may go during the delay, so the action holds them weakly; a strong hold on
        // the shooter would keep it alive through its own action. The start position is read when
        // the bullet leaves, not when it is counted.
        engine::WeakPtr<Unit> self(this), aim(target.get());
        runAction(engine::Sequence::create({engine::DelayTime::create(kGuitarDelay), engine::CallFunc::create([self, aim] {
            if (IntrusivePtr<Unit> shooter = lock(self)) shooter->launchBullet(kGuitarBullet, aim.get(), 0, shooter->position());
        })}));
    }
    if (counted(up.monksFireball, up.monksFireballCounter, up.monksFireballFrequence)) {
        runEvent("on_shoot");
        // Decided once for the whole salvo, so its fireballs share one kind even if the target
        // moves on before the last is launched. Without a board they are the earth kind.
        const bool water = board && board->checkPointOnCreepRoute(target->position(), kWaterLayer);
        const std::string path = water ? kFireballWater : kFireballEarth;
        engine::WeakPtr<Unit> self(this), aim(target.get());
        for (int i = 0; i < up.monksFireballNumbers; ++i) {
            // Each fireball waits its own 0 to 1 second, which spreads the salvo out; its
            // direction and distance are drawn only at launch.
            const float delay = uniform(0, 1);
            runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([self, aim, path] {
                IntrusivePtr<Unit> shooter = lock(self);
                if (!shooter) return;
                engine::Vec2 direction(signedRand(), signedRand());
                // Two draws of 0 give a vector without direction, which cannot be normalized, so
                // it is replaced by (1, 0). The unit length makes the distance below the length of
                // the offset: a radius of 40 scatters between 1 and 40.
                direction = direction.isZero() ? engine::Vec2(1, 0) : direction.normalized();
                const float distance = uniform(1, shooter->getUpgradeSkills().monksFireballRadius);
                shooter->launchBullet(path, aim.get(), 0, shooter->position(), direction * distance);
            })}));
        }
    }
    if (counted(up.sparksBullet.flag, up.sparksBullet.counter, up.sparksBullet.value)) {
        // The count is already spent here: when the target stands on a route of that layer no
        // bullet leaves, and counting begins anew.
        const bool onRoad = board && board->checkPointOnCreepRoute(target->position(), kWaterLayer);
        if (!onRoad) launchBullet(kSparksBullet, target.get(), 0, position());
    }
}

void Unit::shootBullets() {
    IntrusivePtr<Unit> keep(this);
    for (size_t i = 0; i < targets.size(); ++i) {
        const IntrusivePtr<Unit> target = targets[i];
        engine::Vec2 start;
        float rotation = 0;
        if (auto* skin = dynamic_cast<engine::skel::SkeletonNode*>(childByName("skin")))
            start = skin->boneWorldPosition("bullet").value_or(engine::Vec2());
        // A zero offset stands for "no bone found", whether the skin or the bone is missing. The
        // table is then asked for an entry whose key equals the current angle exactly; without one
        // the bullet starts at the unit's own position, unrotated.
        if (start.isZero()) {
            auto it = bulletParams.find(static_cast<float>(mover.getCurrentAngle()));
            if (it != bulletParams.end()) {
                rotation = it->second.rotation;
                start = it->second.offset;
            }
        }
        start += position();
        if (IntrusivePtr<Unit> shot = launchBullet(bullet, target.get(), rotation, start))
            shot->setCriticalChance(std::max(shot->getCriticalChance(), criticalChance));
    }
}

IntrusivePtr<Unit> Unit::launchBullet(const std::string& path, Unit* aim, float rotation, const engine::Vec2& start,
                                      const engine::Vec2& offset) {
    const BulletFactory& make = bulletFactory();
    // An empty factory is a supported state: the shot is logged once and null returned, which
    // callers take as "nothing was launched".
    if (!make) {
        log_once("Unit '%s': bullets are not part of this build; its bullet shots hurt no one", name().c_str());
        return nullptr;
    }
    IntrusivePtr<Unit> shot = make(board, path, this, aim, rotation, start, offset);
    if (!shot) return nullptr;
    if (board) board->addUnit(shot);
    return shot;
}

// Fires one shot at the given unit with a borrowed effect, then restores the target list and the
// effect. Changes that the shot's events make to either are therefore dropped. A direct shot skips
// on_shoot, and with it the shoot events and the upgrade counters.
void Unit::forceShoot(Unit* aim, const qxEffect& shot, bool direct) {
    IntrusivePtr<Unit> keep(this);
    std::vector<IntrusivePtr<Unit>> keptTargets{IntrusivePtr<Unit>(aim)};
    keptTargets.swap(targets);
    qxEffect keptEffect = effect;
    effect.copyFrom(shot);
    if (direct) applyDamageToTarget(IntrusivePtr<Unit>(aim));
    else on_shoot(0);
    targets.swap(keptTargets);
    effect = keptEffect;
}

void Unit::waittarget_update(float dt) {
    UpgradeSkillInfo& up = upgradeSkills;
    if (!up.landMines) return;
    // Written as a negation so that a duration that is not a number is refused along with 0 and
    // negative ones.
    if (!(up.landMinesDuration > 0)) {
        // A mine in every frame would flood the field.
        log_once("Unit '%s': a mine duration of %g lays no mines", name().c_str(), up.landMinesDuration);
        return;
    }
    up.landMinesTimer += dt;
    if (up.landMinesTimer < up.landMinesDuration) return;
    // Reset before the checks below, so a failed attempt waits a full duration before the next.
    // The excess is dropped: with a duration of 5, a timer at 5.2 goes back to 0, not 0.2.
    up.landMinesTimer = 0;
    if (!board) return;
    // The random point only picks a neighbourhood; the mine goes to the route point nearest to it,
    // which may lie farther away than half the radius.
    const engine::Vec2 around = getRandPointInPlace(position(), radius / 2);
    engine::Vec2 at;
    if (board->getNearestRoutePoint(kEarthLayer, around, at) == std::numeric_limits<float>::max()) {
        log_once("Unit '%s': no earth route to lay a mine on", name().c_str());
        return;
    }
    // A unit made from a missing file would be a default unit, a creep: lay nothing instead.
    if (!engine::FileSystem::shared().exists(up.landMinesPath)) {
        log_once("Unit '%s': no mine file '%s'; no mines are laid", name().c_str(), up.landMinesPath.c_str());
        return;
    }
    IntrusivePtr<Unit> mine = Unit::create(board, up.landMinesPath);
    if (!mine) return;
    mine->setPosition(at);
    board->addUnit(mine);
}

// --- damage ---

void Unit::applyDamageToTarget(const IntrusivePtr<Unit>& target) {
    // One draw of 0 to 99: a chance of 0.25 makes 0 to 24 critical. A chance of 0 draws nothing
    // and so leaves the rand() sequence where it was. An area attack uses this one result for the
    // whole area.
    const bool critical =
        criticalChance > 0 && static_cast<float>(engine::Random::shared().crand() % 100) / 100.0f < criticalChance;
    if (damageBySector) {
        if (board) board->applyDamageBySector(this, critical);
        return;
    }
    if (!target) return;
    IntrusivePtr<Unit> keep(this);
    target->applyDamage(this, 1.0f, critical);
    if (board) board->createEffect(this, target.get(), effectOnShoot);
}

void Unit::applyDamage(Unit* from, float hitRate, bool critical) {
    IntrusivePtr<Unit> keep(this);
    // Remembered before the health changes, so that onKill is told only by the hit that crosses 0
    // and not by hits on a unit already dead.
    const bool alive = currentHealth > 0;
    // Kept beyond this hit: applyTimedDamage names this unit as the killer if a lasting effect
    // finishes the job.
    currentDamager = from;
    effect.applyEffects(from);
    const float base = effect.computeDamage(from);
    // A base of 10 at a hit rate of 0.5 and a received rate of 1.2 is 6; with attacker rates of 1,
    // a critical hit makes it 30. Without an attacker its rates are left out.
    float d = base * hitRate * damageReceivedRate;
    if (from) d *= from->damageDealtRate * from->upgradeSkills.damageRateFromNearestTesla.getRate();
    if (critical) d *= kCriticalFactor;
    // The health drops before anything is told, so events, board and skills see the new value. A
    // hit of 0 skips on_damage and the board, but the skills below still hear of it.
    setCurrentHealth(currentHealth - d);
    if (d != 0) {
        on_damage(d);
        if (board) board->onDamage(from, this, d);
    }
    // By index, each held while it runs: a skill may remove itself or others.
    for (size_t i = 0; i < skills.size(); ++i) {
        const IntrusivePtr<UnitSkill> skill = skills[i];
        skill->onDamage(d);
    }
    // The health is read again after the skills have run, so a skill that lifted it above 0
    // prevents the kill.
    if (alive && !(currentHealth > 0) && board) board->onKill(from, this);
    if (critical) runEvent("on_damaged_with_crit");
}

void Unit::applyTimedDamage(float dt) {
    const bool alive = currentHealth > 0;
    // Timed damage uses the received rate but not the attacker's rates, and it tells neither the
    // board's onDamage nor the skills.
    const float d = effect.computeExtendedDamage(dt) * damageReceivedRate;
    setCurrentHealth(currentHealth - d);
    if (d != 0) on_damage(d);
    if (alive && !(currentHealth > 0) && board) {
        IntrusivePtr<Unit> keep(this);
        board->onKill(currentDamager.get(), this);
    }
}

void Unit::applyDamageExtended(float dt) {
    // The effect takes in the frame's time first, so the damage is computed from its state after
    // this step.
    effect.update(dt);
    applyTimedDamage(dt);
}

void Unit::applyVelocityRate(float) {
    // Starting again from the default velocity, not the current one, keeps repeated calls from
    // piling one slow-down on another.
    mover.setVelocityRate(effect.computeMoveVelocityRate());
    mover.setVelocity(mover.getDefaultVelocity());
}

}  // namespace game
