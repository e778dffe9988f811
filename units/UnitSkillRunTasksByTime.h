#pragma once
// A skill that runs its event list on the owner every "frequence" seconds ("runeventsbytime"):
// optionally holding the owner still for "stopduration" seconds, only while it has targets, only in
// some of its states, a limited number of times ("count", -1 for ever). Its stop event list runs at
// the end of every run.

#include <set>
#include <string>

#include <pugixml.hpp>

#include "framework/EventBase.h"
#include "units/UnitSkill.h"

namespace game {

class UnitSkillRunTasksByTime : public UnitSkill {
public:
    static IntrusivePtr<UnitSkillRunTasksByTime> create(const pugi::xml_node& xml, Unit* unit);

    bool init(const pugi::xml_node& xml, Unit* unit);
    void update(float dt, Unit* unit) override;
    bool execution() const override;

    virtual void execute(Unit* unit);
    virtual void stop(Unit* unit);

    void setActive(bool on = true) { active = on; }
    bool isActive() const { return active; }
    bool isRunning() const { return running; }
    float getFrequence() const { return frequence; }
    void setFrequence(float value) { frequence = value; }
    float getTimer() const { return timer; }
    void setTimer(float value) { timer = value; }
    int getCount() const { return count; }

protected:
    float timer = 0;
    float executionTimer = 0;
    float frequence = 0;
    bool stopUnit = false;
    bool ownerWasMoving = false;
    bool waitExecution = true;
    bool onlyHasTarget = false;
    float stopDuration = 0;
    int count = -1;
    bool active = true;
    bool running = false;
    EventsList eventList;
    EventsList stopEventList;
    std::set<std::string> onlyStates;
};

}  // namespace game
