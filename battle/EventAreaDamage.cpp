/*
 * Lends the unit the event's own radius, type, sector and effect values, has the board deal one
 * hit with them, then puts the unit's values back. The parameters stay in fields and are not
 * altered by a run, so the event can run again with the same settings. Once the first value is
 * changed there is no early return before the restore; one added there would leave the unit
 * altered.
 */
#include "battle/EventAreaDamage.h"

#include "battle/BattleEventNodes.h"
#include "core/Convert.h"
#include "core/LogOnce.h"

namespace game {

void EventAreaDamage::setParam(const std::string& name, const std::string& value) {
    if (name == "radius") radius = strTo<float>(value);
    else if (name == "sector") sector = strTo<float>(value);
    else if (name == "asunittype") {
        asUnitType = strToUnitType(value);
        // The fallback keeps asUnitType from staying none, whatever text arrives.
        if (asUnitType == UnitType::none) {
            log_once("areadamage: unknown unit type '%s'; tower is used", value.c_str());
            asUnitType = UnitType::tower;
        }
    } else if (name == "damage") damage = strTo<float>(value);
    else if (name == "velocity_rate") velocityRate = strTo<float>(value);
    else if (name == "velocity_time") velocityTime = strTo<float>(value);
    else if (name == "fire_rate") fireRate = strTo<float>(value);
    else if (name == "fire_time") fireTime = strTo<float>(value);
    else EventBase::setParam(name, value);
}

std::string EventAreaDamage::getParam(const std::string&) { return std::string(); }

void EventAreaDamage::execute(NodeExt* node) {
    Unit* unit = battle_events::unitOf(node);
    GameBoard* board = battle_events::boardOf(unit);
    if (!board) return;
    // Keeps the unit alive until its values are restored, even if the board lets go of it during
    // the hit.
    const IntrusivePtr<Unit> keep(unit);

    const float savedRadius = unit->getRadius();
    const float savedSector = unit->getDamageBySectorAngle();
    const UnitType savedType = unit->getType();
    qxEffect& effect = unit->getEffect();
    const float savedDamage = effect.damage;
    const float savedVelocityRate = effect.velocityRate;
    const float savedVelocityTime = effect.velocityTime;
    const float savedFireRate = effect.fireRate;
    const float savedFireTime = effect.fireTime;

    unit->setRadius(radius);
    unit->setType(asUnitType);
    unit->setDamageBySectorAngle(sector);
    if (damage != -1) effect.damage = damage;
    // The pair counts only as a whole: a velocity_rate of 0.5 with velocity_time left at -1
    // changes neither value.
    if (velocityRate != -1 && velocityTime != -1) {
        effect.velocityRate = velocityRate;
        effect.velocityTime = velocityTime;
    }
    // Stricter than the velocity pair: a 0 in either value keeps the unit's own fire effect,
    // whereas a velocity_rate of 0 would be applied.
    if (fireRate > 0 && fireTime > 0) {
        effect.fireRate = fireRate;
        effect.fireTime = fireTime;
    }

    board->applyDamageBySector(unit, false);

    unit->setRadius(savedRadius);
    unit->setType(savedType);
    unit->setDamageBySectorAngle(savedSector);
    // The effect is fetched anew, so the restore does not rely on the reference taken before the
    // hit.
    qxEffect& after = unit->getEffect();
    after.damage = savedDamage;
    after.velocityRate = savedVelocityRate;
    after.velocityTime = savedVelocityTime;
    after.fireRate = savedFireRate;
    after.fireTime = savedFireTime;
}

}  // namespace game
