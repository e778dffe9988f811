#pragma once
// A paratrooper the player moves on the field, which comes back to life after dying; its strength
// comes from the hero's experience and skill levels between battles.
//
// A hero regenerates health while it stands ("regeneration", per second), and for a while by an
// extra amount ("extraRegenerationValue" per second for "extraRegenerationTime" seconds). Its active
// skills (the "active_skills" element of its file, one "active_skill_run_tasks" child each) are
// started by the player through activateSkill. Dying, its health observers see its health refill
// over the death duration while its own health stays 0; when the death state ends it is whole
// again, its machine gets the event "live" and the board's death pass takes it back into play.

#include <functional>
#include <string>
#include <vector>

#include "core/ObServer.h"
#include "units/UnitDesant.h"

namespace game {

class Hero : public UnitDesant {
public:
    TDG_CREATE_FUNC(Hero)

    // The machine's event that follows the death state; the hero's file decides where it leads.
    static constexpr int event_live = 100;

    using UnitDesant::init;
    // As the unit, and the machine has the event "live" (when it lacks one of that id).
    bool init() override;

    // The hero's level (-1: from its experience, HeroExp) and skill levels (empty: the stored ones):
    // a skill that needs a hero skill at another level than the hero's goes; each rate skill then
    // applies its parameter ("armor", "critical", "health", "damage"); an active skill goes when the
    // hero's stored level of the skill it needs differs. A needed skill index that is no index of
    // the levels leaves the skill as it is (logged once).
    void initSkills(const std::vector<unsigned>& skillLevels, int level);
    // Doubles the default and maximum health, the current health and the damage of the hits.
    void bless();
    // With an active skill: the hero stops where it stands, makes that point its base and starts its
    // first active skill. Without one, nothing.
    void activateSkill();
    using UnitDesant::getActiveSkills;
    const std::vector<IntrusivePtr<UnitSkill>>& getActiveSkills() const;
    // Takes out the first entry holding the skill.
    void removeActiveSkill(const IntrusivePtr<UnitSkill>& skill);
    // Tells the skill execution observers.
    void skillExecution(bool executing);
    ObServer<Hero, std::function<void(bool)>> observerSkillExecution;

    // Every frame of the death state: the observers see the health refill over the death duration
    // (at once when the duration is 0 or less); the hero's own health stays 0.
    void die_update(float dt) override;
    virtual void loadXmlActiveSkills(const pugi::xml_node& xml);
    // The active skill of the element ("active_skill_run_tasks"); empty for any other tag.
    virtual IntrusivePtr<UnitSkill> loadXmlActiveSkill(const pugi::xml_node& xml);
    // The extra regeneration of dt: health up to the full health, the extra time runs down.
    virtual void applyExtraRegenaration(float dt);
    // The name of the hero's skill (the battle interface's skill button); empty without one.
    virtual const std::string& getSkill() const { return skill; }

    // Its active skills first (only the executing ones while one executes), its extra regeneration,
    // then the unit's own step unless an active skill was executing.
    void update(float dt) override;
    // Ignored while an active skill or a unit skill executes.
    void capture_targets(const std::vector<IntrusivePtr<Unit>>& targets) override;
    bool loadXmlEntity(const std::string& tag, pugi::xml_node& xml) override;
    bool setProperty(int id, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    void on_die() override;
    void on_die_finish() override;
    void stop_update(float dt) override;

    float getRegeneration() const { return regeneration; }
    float getExtraRegenerationValue() const { return extraRegenerationValue; }
    float getExtraRegenerationTime() const { return extraRegenerationTime; }
    float getDieTimer() const { return dieTimer; }

    const char* kindName() const override { return "Hero"; }

protected:
    bool anySkillExecuting() const;
    // The full health: default health times the rate.
    float fullHealth() const { return getDefaultHealth() * getRate(); }

private:
    float dieTimer = 0;
    float regeneration = 0;
    float extraRegenerationValue = 0;
    float extraRegenerationTime = 0;
    std::string skill;
};

}  // namespace game
