/*
 * Runs an event list on the owner at intervals. Without `stopUnit` a run starts and ends within
 * one update; with it, execute opens the run, `executionTimer` measures the hold, and stop closes
 * it and lets a stopped owner go on.
 */
#include "units/UnitSkillRunTasksByTime.h"

#include <cmath>
#include <vector>

#include "core/Convert.h"
#include "framework/XmlLoader.h"
#include "units/Unit.h"

namespace game {

IntrusivePtr<UnitSkillRunTasksByTime> UnitSkillRunTasksByTime::create(const pugi::xml_node& xml, Unit* unit) {
    IntrusivePtr<UnitSkillRunTasksByTime> skill = make_intrusive<UnitSkillRunTasksByTime>();
    return skill->init(xml, unit) ? skill : nullptr;
}

bool UnitSkillRunTasksByTime::init(const pugi::xml_node& xml, Unit* owner) {
    if (!UnitSkill::init(xml, owner)) return false;
    frequence = finiteNumber(xml, "frequence", 0);
    stopUnit = strTo<bool>(xml.attribute("stopunit").value());
    // "waitexecution", "count" and "active" are read only when present, since their defaults
    // (true, -1, true) must survive a missing attribute.
    if (pugi::xml_attribute a = xml.attribute("waitexecution")) waitExecution = strTo<bool>(a.value());
    onlyHasTarget = strTo<bool>(xml.attribute("only_has_target").value());
    stopDuration = finiteNumber(xml, "stopduration", 0);
    if (pugi::xml_attribute a = xml.attribute("count")) count = strTo<int>(a.value());
    if (pugi::xml_attribute a = xml.attribute("active")) active = strTo<bool>(a.value());
    loadEvents(eventList, xml.child("eventlist"));
    loadEvents(stopEventList, xml.child("eventlistonstop"));
    std::vector<std::string> states;
    split(states, xml.attribute("onlystates").value(), ',');
    onlyStates.insert(states.begin(), states.end());
    return true;
}

void UnitSkillRunTasksByTime::update(float dt, Unit* owner) {
    if (!active || !owner) return;
    const bool inState = onlyStates.empty() || onlyStates.count(owner->currentStateName()) != 0;
    // A run under way goes on outside the listed states, because stopping the owner may itself
    // have taken it out of them.
    if (!inState && !execution()) return;
    std::vector<IntrusivePtr<Unit>> targets;
    owner->get_targets(targets);
    const bool blocked = onlyHasTarget && targets.empty();
    // Time also counts while there is no target, so an overdue run starts on the first frame that
    // has one. A negative `frequence` never runs.
    timer += dt;
    if (blocked || frequence < 0 || !(timer > frequence)) return;
    if (!stopUnit) {
        timer = 0;
        execute(owner);
        stop(owner);
        return;
    }
    if (executionTimer < 0.001f) execute(owner);
    // With a hold of 1 second and frames of 0.25, the run opens on one frame and closes on the
    // fourth after it.
    if (!(stopDuration > executionTimer)) {
        stop(owner);
        timer = executionTimer = 0;
    } else {
        executionTimer += dt;
    }
}

// `timer` stays above `frequence` for the whole hold, as it is reset only when the run closes.
bool UnitSkillRunTasksByTime::execution() const {
    return frequence >= 0 && running && waitExecution && timer > frequence && !(executionTimer > stopDuration);
}

void UnitSkillRunTasksByTime::execute(Unit* owner) {
    if (count == 0 || !owner) return;
    running = true;
    // -1 runs for ever.
    if (count > 0) --count;
    if (stopUnit) {
        // Must be read before the owner is stopped; stop() uses it to restart only an owner that
        // was moving.
        ownerWasMoving = owner->currentStateId() == MachineUnit::state_move;
        if (ownerWasMoving) owner->stop();
    }
    eventList.execute(owner);
}

void UnitSkillRunTasksByTime::stop(Unit* owner) {
    if (!owner) return;
    if (ownerWasMoving) {
        ownerWasMoving = false;
        owner->move();
    }
    // Runs after the owner has been set moving again and while `running` is still true.
    stopEventList.execute(owner);
    running = false;
}

}  // namespace game
