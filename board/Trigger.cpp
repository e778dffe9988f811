/*
 * Loads a trigger's circle and events from XML and fires them on a unit. canExecute() answers only
 * whether the unit is still new, not whether it is inside the radius, and execute() tests neither,
 * so both checks belong to the caller.
 */
#include "board/Trigger.h"

#include <cmath>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "framework/XmlLoader.h"
#include "units/Unit.h"
#include "units/UnitSkillRunTasksByTrigger.h"

namespace game {

void Trigger::load(const pugi::xml_node& xml) {
    if (const pugi::xml_attribute a = xml.attribute("radius")) {
        const float v = strTo<float>(a.value());
        // A negative radius would square into a circle the level never drew.
        if (std::isfinite(v) && v >= 0) radius = v;
        else log_once("triggers: radius=\"%s\" is no radius; 10 is used", a.value());
    }
    position = strTo<engine::Vec2>(xml.attribute("pos").value());
    for (pugi::xml_node e = xml.child("events").first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        if (IntrusivePtr<EventBase> event = xmlLoader::load_event(e)) events.push_back(event);
    }
}

bool Trigger::canExecute(const Unit* unit) const { return unit && doneUnits.count(unit->objectId()) == 0; }

void Trigger::execute(Unit* unit) {
    if (!unit) return;
    // The unit may go while its events run.
    IntrusivePtr<Unit> keep(unit);
    // Recorded before the events run, so canExecute() already refuses this unit if an event leads
    // back here.
    doneUnits.insert(unit->objectId());
    events.execute(unit);
    // A copy taken after the events: it includes skills they added, and a change to the unit's own
    // list during activate() cannot disturb the loop.
    const std::vector<IntrusivePtr<UnitSkill>> skills = unit->getSkills();
    for (const IntrusivePtr<UnitSkill>& skill : skills)
        if (auto* byTrigger = dynamic_cast<UnitSkillRunTasksByTrigger*>(skill.get())) byTrigger->activate();
}

}  // namespace game
