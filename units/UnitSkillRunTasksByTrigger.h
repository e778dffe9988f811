#pragma once
// A timed skill that never runs by itself ("runeventsbytrigger"): a level trigger arms it
// (activate), and it runs once at the owner's next step, like a timed skill whose time has come.

#include "units/UnitSkillRunTasksByTime.h"

namespace game {

class UnitSkillRunTasksByTrigger : public UnitSkillRunTasksByTime {
public:
    static IntrusivePtr<UnitSkillRunTasksByTrigger> create(const pugi::xml_node& xml, Unit* unit);

    bool init(const pugi::xml_node& xml, Unit* unit);
    void activate() { frequence = 0; }
    void stop(Unit* unit) override;
};

}  // namespace game
