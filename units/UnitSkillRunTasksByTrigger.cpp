/*
 * Rests at frequence -1 after loading and after each stop, until activate() sets 0; the -1 is
 * written after the base call so that it overrides whatever the base left there.
 */
#include "units/UnitSkillRunTasksByTrigger.h"

namespace game {

IntrusivePtr<UnitSkillRunTasksByTrigger> UnitSkillRunTasksByTrigger::create(const pugi::xml_node& xml, Unit* unit) {
    IntrusivePtr<UnitSkillRunTasksByTrigger> skill = make_intrusive<UnitSkillRunTasksByTrigger>();
    return skill->init(xml, unit) ? skill : nullptr;
}

bool UnitSkillRunTasksByTrigger::init(const pugi::xml_node& xml, Unit* owner) {
    if (!UnitSkillRunTasksByTime::init(xml, owner)) return false;
    frequence = -1;
    return true;
}

void UnitSkillRunTasksByTrigger::stop(Unit* owner) {
    UnitSkillRunTasksByTime::stop(owner);
    frequence = -1;
}

}  // namespace game
