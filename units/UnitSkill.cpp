#include "units/UnitSkill.h"

#include "core/Convert.h"

namespace game {

bool UnitSkill::init(const pugi::xml_node& xml, Unit* owner) {
    unit = owner;
    onlyState = xml.attribute("onlystate").value();
    needUnitSkill = xml.attribute("unitskill").value();
    needUnitSkillLevel = strTo<int>(xml.attribute("unitskilllevel").value());
    return true;
}

}  // namespace game
