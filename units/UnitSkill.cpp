/*
 * Reads the settings shared by the skills and gives derived classes their helpers for numbers and
 * event lists; a derived init calls the base init first.
 */
#include "units/UnitSkill.h"

#include <cmath>

#include "core/Convert.h"
#include "framework/EventBase.h"
#include "framework/XmlLoader.h"

namespace game {

bool UnitSkill::init(const pugi::xml_node& xml, Unit* owner) {
    unit = owner;
    onlyState = xml.attribute("onlystate").value();
    needUnitSkill = xml.attribute("unitskill").value();
    needUnitSkillLevel = strTo<int>(xml.attribute("unitskilllevel").value());
    return true;
}

float UnitSkill::finiteNumber(const pugi::xml_node& xml, const char* name, float fallback) {
    const pugi::xml_attribute a = xml.attribute(name);
    // Only a missing attribute is caught here; a present one that converts to infinity or NaN
    // falls back below.
    if (!a) return fallback;
    const float v = strTo<float>(a.value());
    return std::isfinite(v) ? v : fallback;
}

void UnitSkill::loadEvents(EventsList& list, const pugi::xml_node& xml) {
    for (pugi::xml_node e = xml.first_child(); e; e = e.next_sibling()) {
        // Skips text and comments between the elements. A null `xml` has no children, so the list
        // stays as it was.
        if (e.type() != pugi::node_element) continue;
        if (IntrusivePtr<EventBase> event = xmlLoader::load_event(e)) list.push_back(event);
    }
}

}  // namespace game
