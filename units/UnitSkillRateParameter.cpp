/*
 * Reads a parameter name with its rate and addend and holds them for the getters.
 */
#include "units/UnitSkillRateParameter.h"

#include <cmath>

#include "core/Convert.h"

namespace game {

IntrusivePtr<UnitSkillRateParameter> UnitSkillRateParameter::create(const pugi::xml_node& xml, Unit* unit) {
    IntrusivePtr<UnitSkillRateParameter> skill = make_intrusive<UnitSkillRateParameter>();
    return skill->init(xml, unit) ? skill : nullptr;
}

bool UnitSkillRateParameter::init(const pugi::xml_node& xml, Unit* owner) {
    if (!UnitSkill::init(xml, owner)) return false;
    // Tested first so that a missing rate keeps the default 1.
    if (pugi::xml_attribute a = xml.attribute("rate")) rate = strTo<float>(a.value());
    add = strTo<float>(xml.attribute("add").value());
    // Infinity or NaN would spread through any sum it entered, so the defaults replace it.
    if (!std::isfinite(rate)) rate = 1;
    if (!std::isfinite(add)) add = 0;
    parameter = xml.attribute("parameter").value();
    return true;
}

}  // namespace game
