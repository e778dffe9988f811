#pragma once
// A hero's active skill ("active_skill_run_tasks"), started by the player through the hero: its
// "eventlist" runs at activation, its "eventlistupdate" every "update_frequence" seconds while it is
// active and its "eventlistonstop" when its "duration" is over. With "stop_on_execute" the owner
// stops on activation and the skill holds it while it lasts.

#include "framework/EventBase.h"
#include "units/UnitSkill.h"

namespace game {

class UnitActiveSkillRunTasks : public UnitSkill {
public:
    static IntrusivePtr<UnitActiveSkillRunTasks> create(const pugi::xml_node& xml, Unit* unit);

    bool init(const pugi::xml_node& xml, Unit* owner);
    void update(float dt, Unit* owner) override;
    bool execution() const override { return active && stopOnExecute; }

    // The activator is remembered; execute does the same without.
    void activate(Unit* activatedBy);
    void execute(Unit* owner);
    void stop(Unit* owner);
    bool isActive() const { return active; }
    Unit* getActivator() const { return activator; }

private:
    float elapsed = 0;
    float duration = 0;
    float updateTimer = 0;
    float updateFrequence = 0;
    bool active = false;
    bool stopOnExecute = false;
    EventsList eventList;
    EventsList stopEventList;
    EventsList updateEventList;
    // Not owned.
    Unit* activator = nullptr;
};

}  // namespace game
