/*
 * Heals wounded units around the owner in cycles. update waits until `timer` passes `frequence`,
 * calls heal once, lets `duration` run out on `executionTimer`, then resets both timers. The wait
 * starts only after the hold, so with 3 and 1 seconds heals come a little over 4 seconds apart.
 */
#include "units/UnitSkillMedic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Convert.h"
#include "player/BaseController.h"
#include "units/Unit.h"
#include "units/UnitBoard.h"

namespace game {

IntrusivePtr<UnitSkillMedic> UnitSkillMedic::create(const pugi::xml_node& xml, Unit* unit) {
    IntrusivePtr<UnitSkillMedic> skill = make_intrusive<UnitSkillMedic>();
    return skill->init(xml, unit) ? skill : nullptr;
}

bool UnitSkillMedic::init(const pugi::xml_node& xml, Unit* owner) {
    if (!UnitSkill::init(xml, owner)) return false;
    radius = finiteNumber(xml, "radius");
    frequence = finiteNumber(xml, "frequence");
    health = finiteNumber(xml, "health");
    duration = finiteNumber(xml, "duration");
    maxTargets = strTo<int>(xml.attribute("maxtargets").value());
    effectDescription = xml.attribute("effect_description").value();
    std::vector<std::string> names;
    split(names, xml.attribute("units").value(), ',');
    // Empty parts are dropped because a non-empty set switches the filter on; an empty name in it
    // would shut units out.
    for (const std::string& n : names)
        if (!n.empty()) units.insert(n);
    std::vector<std::string> types;
    split(types, xml.attribute("unitTypes").value(), ',');
    for (const std::string& t : types)
        if (!t.empty()) unitTypes.insert(strToUnitType(t));
    // The user's upgrades take the file's values as input, so this must follow the reads above.
    mg::ModelUser* user = BaseController::shared()->getUser();
    if (owner && user && user->system_bonus_upgrade) {
        radius = user->system_bonus_upgrade->get_medic_radius(owner->name(), radius);
        health = user->system_bonus_upgrade->get_medic_rate_heal(owner->name(), health);
    }
    return true;
}

void UnitSkillMedic::update(float dt, Unit* owner) {
    if (!owner) return;
    timer += dt;
    if (!(timer > frequence)) return;
    // True only on the first frame of a hold, before dt has been added.
    if (executionTimer < 0.001f) heal(owner);
    // With a duration of 0 this ends the cycle in the frame of the heal. The owner is told to move
    // even when nobody was healed.
    if (!(duration > executionTimer)) {
        executing = false;
        owner->move();
        timer = 0;
        executionTimer = 0;
    } else {
        executionTimer += dt;
    }
}

void UnitSkillMedic::heal(Unit* owner) {
    UnitBoard* board = owner->getGameBoard();
    if (!board) return;
    std::vector<Unit*> candidates;
    board->getTargetsByRadius(owner, candidates, owner->position(), radius);
    // Counts healed units only, as skipped ones never reach the decrement. 2 stops after the
    // second; 0 goes to -1 and on down, so it sets no limit.
    int left = maxTargets;
    bool healed = false;
    for (Unit* candidate : candidates) {
        if (!units.empty() && !units.count(candidate->name())) continue;
        if (unitTypes.empty() ? candidate->getType() != UnitType::creep : !unitTypes.count(candidate->getType()))
            continue;
        const float full = candidate->getHealth();
        if (!(candidate->getCurrentHealth() < full)) continue;
        // Capped at the maximum: 90 of 100 plus 25 gives 100.
        candidate->setCurrentHealth(std::min(candidate->getCurrentHealth() + health, full));
        board->createEffect(owner, candidate, effectDescription);
        healed = true;
        if (--left == 0) break;
    }
    if (!healed) return;
    // Once per cycle, after all targets; with nobody healed the owner is neither stopped nor
    // marked as executing.
    executing = true;
    owner->stop();
    owner->runEvent("on_healing");
}

}  // namespace game
