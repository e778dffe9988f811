#pragma once
// A small behaviour declared in a unit file beside the unit's state machine: the children of the
// unit's "skills" element, one skill each, in document order. The board runs a unit's skills at the
// start of the unit's own step every frame; a skill that is executing freezes the rest of that step.
//
// Skills are made by a static creator from the element and the owning unit, which runs init; a
// failed init gives no skill.

#include <string>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/base/Object.h"

namespace game {

class EventsList;
class Unit;

class UnitSkill : public engine::Object {
public:
    ~UnitSkill() override = default;

    virtual void update(float dt, Unit* unit) = 0;
    virtual void onDamage(float) {}
    virtual bool execution() const { return false; }
    // The state the owner must be in for the skill to run; empty: any.
    virtual const std::string& getOnlyState() const { return onlyState; }
    virtual const std::string& getNeedUnitSkill() const { return needUnitSkill; }
    virtual int getNeedUnitSkillLevel() const { return needUnitSkillLevel; }

    Unit* getUnit() const { return unit; }
    // The owner forgets the skill's link to it when it lets go of its skills.
    void detach() { unit = nullptr; }

protected:
    // Reads "onlystate", "unitskill" and "unitskilllevel".
    bool init(const pugi::xml_node& xml, Unit* owner);
    // The attribute's number; the fallback when it is missing or no finite number.
    static float finiteNumber(const pugi::xml_node& xml, const char* name, float fallback = 0);
    // Appends an event for each child element of `xml` that makes one.
    static void loadEvents(EventsList& list, const pugi::xml_node& xml);

    // Not owned: the owner holds the skill.
    Unit* unit = nullptr;
    std::string onlyState;
    std::string needUnitSkill;
    int needUnitSkillLevel = 0;
};

}  // namespace game
