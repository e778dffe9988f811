/*
 * Runs three event lists of a skill on a unit: one at the start, one periodically while the skill
 * is active, one at its end. activate starts a run through execute, then update must be called
 * each frame to time it. The run ends when update reaches the duration or when stop is called.
 */
#include "units/UnitActiveSkillRunTasks.h"

#include <cmath>

#include "core/Convert.h"
#include "framework/XmlLoader.h"
#include "units/Unit.h"

namespace game {

IntrusivePtr<UnitActiveSkillRunTasks> UnitActiveSkillRunTasks::create(const pugi::xml_node& xml, Unit* unit) {
    IntrusivePtr<UnitActiveSkillRunTasks> skill = make_intrusive<UnitActiveSkillRunTasks>();
    return skill->init(xml, unit) ? skill : nullptr;
}

bool UnitActiveSkillRunTasks::init(const pugi::xml_node& xml, Unit* owner) {
    if (!UnitSkill::init(xml, owner)) return false;
    duration = finiteNumber(xml, "duration");
    updateFrequence = finiteNumber(xml, "update_frequence");
    stopOnExecute = strTo<bool>(xml.attribute("stop_on_execute").value());
    loadEvents(eventList, xml.child("eventlist"));
    loadEvents(stopEventList, xml.child("eventlistonstop"));
    loadEvents(updateEventList, xml.child("eventlistupdate"));
    return true;
}

void UnitActiveSkillRunTasks::activate(Unit* activatedBy) {
    activator = activatedBy;
    execute(activatedBy);
}

// Calling this during a run restarts the duration without running the stop list.
void UnitActiveSkillRunTasks::execute(Unit* owner) {
    if (!owner) return;
    if (stopOnExecute) owner->stop();
    eventList.execute(owner);
    active = true;
    elapsed = 0;
}

void UnitActiveSkillRunTasks::update(float dt, Unit* owner) {
    if (!active || !owner) return;
    elapsed += dt;
    // The closing frame runs the stop list alone, even if a periodic run was due; a duration of 0
    // ends at the first update.
    if (elapsed >= duration) {
        stopEventList.execute(owner);
        active = false;
        return;
    }
    updateTimer += dt;
    // An update period of 0 or less would run the list without end: it runs once a frame.
    if (updateTimer >= updateFrequence) {
        // The surplus carries over: period 0.5 and timer 0.6 leave 0.1.
        updateTimer = updateFrequence > 0 ? updateTimer - updateFrequence : 0;
        updateEventList.execute(owner);
    }
}

void UnitActiveSkillRunTasks::stop(Unit* owner) {
    if (owner) stopEventList.execute(owner);
    active = false;
}

}  // namespace game
