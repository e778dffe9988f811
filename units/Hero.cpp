/*
 * Gives a paratrooper unit the hero's skills, regeneration and return to life. The description
 * fills the skill lists, and initSkills then drops the entries that do not match the hero's levels
 * and applies the rest to his stats. Each frame update runs the active skills first and leaves the
 * base update out while one of them executes. Death goes through on_die, die_update and
 * on_die_finish, which share dieTimer and mute the health observer so that it shows a refilling
 * bar while the real health is 0.
 */
#include "units/Hero.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "framework/XmlLoader.h"
#include "units/HeroExp.h"
#include "units/UnitActiveSkillRunTasks.h"
#include "units/UnitProperties.h"
#include "units/UnitSkillRateParameter.h"

namespace game {

namespace {

using H = HeroProperty;

// A finite number of the property's text (the whole text is the number); false (logged once) for
// any other text.
bool readNumber(const Unit& unit, const char* property, const std::string& value, float& out) {
    char* end = nullptr;
    const float f = std::strtof(value.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Blanks after the number are allowed, but "12abc", an empty text, "nan" and an overflowing
    // "1e99" are refused and leave out untouched.
    if (end != value.c_str() && end && *end == '\0' && std::isfinite(f)) {
        out = f;
        return true;
    }
    log_once("Hero '%s': %s=\"%s\" is no finite number; ignored", unit.name().c_str(), property, value.c_str());
    return false;
}

// The hero skill index a skill needs: its decimal text, which must name an index of the levels.
// False (logged once) for a text that is no such index.
bool neededIndex(const Unit& hero, const std::string& need, size_t count, size_t& index) {
    // At most nine digits, so stoul can neither throw nor overflow.
    const bool digits = !need.empty() && need.size() <= 9 && need.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        index = static_cast<size_t>(std::stoul(need));
        if (index < count) return true;
    }
    log_once("hero %s: a skill needs the hero skill \"%s\", which is no index of its %zu skill levels; the skill "
             "stays",
             hero.name().c_str(), need.c_str(), count);
    return false;
}

}  // namespace

bool Hero::init() {
    if (!UnitDesant::init()) return false;
    // on_die_finish pushes this event to bring the hero back, so the machine must know it; one
    // already declared is kept.
    if (!is_exist_event(event_live)) add_event(event_live)->set_string_name("live");
    return true;
}

// --- skills ---

void Hero::initSkills(const std::vector<unsigned>& skillLevels, int level) {
    HeroExp* heroes = HeroExp::shared();
    // Only -1 asks for the level from the stored experience. Other negative levels become 0 below.
    if (level == -1) level = heroes->wholeLevel(heroes->getEXP(name()));
    setLevel(static_cast<unsigned>(std::max(0, level)));

    std::vector<unsigned> levels = skillLevels;
    if (levels.empty()) heroes->skills(name(), levels);

    // A copy: skills are removed while it is walked.
    const std::vector<IntrusivePtr<UnitSkill>> all = getSkills();
    for (const IntrusivePtr<UnitSkill>& unitSkill : all) {
        const std::string& need = unitSkill->getNeedUnitSkill();
        size_t index = 0;
        if (need.empty() || !neededIndex(*this, need, levels.size(), index)) continue;
        // A skill stays only at exactly the hero's level of it: with levels[2] = 3, an entry that
        // needs skill "2" at level 3 stays and those for levels 1 and 2 go.
        if (static_cast<long long>(levels[index]) != unitSkill->getNeedUnitSkillLevel()) removeSkill(unitSkill);
    }

    // Runs after the removal, so only the skills that stayed count. The rates multiply the present
    // values, so a second call on the same hero would apply them again.
    for (const IntrusivePtr<UnitSkill>& unitSkill : getSkills()) {
        auto* rate = dynamic_cast<UnitSkillRateParameter*>(unitSkill.get());
        if (!rate) continue;
        const float r = rate->getRate();
        const float a = rate->getAdd();
        const std::string& parameter = rate->getParameter();
        qxEffect& hit = getEffect();
        if (parameter == "armor") {
            // Armor uses the rate alone; the add is not read.
            hit.armor *= r;
        } else if (parameter == "critical") {
            // A rate of 1.5 and an add of 5 turn a chance of 10 into 20.
            setCriticalChance(a + r * getCriticalChance());
        } else if (parameter == "health") {
            setProperty("health", toStr<float>(a + r * getHealth()));
        } else if (parameter == "damage") {
            // Here the add is part of the factor: a rate of 1 and an add of 0.2 give 1.2 times the
            // damage, for the elemental rates too.
            hit.damage *= r + a;
            hit.fireRate *= r + a;
            hit.iceRate *= r + a;
            hit.electroRate *= r + a;
        }
    }

    // Active skills follow the stored levels, whatever levels were passed in.
    std::vector<unsigned> stored;
    heroes->skills(name(), stored);
    // A copy, since removeActiveSkill erases from the list itself.
    const std::vector<IntrusivePtr<UnitSkill>> active = getActiveSkills();
    for (const IntrusivePtr<UnitSkill>& activeSkill : active) {
        const std::string& need = activeSkill->getNeedUnitSkill();
        size_t index = 0;
        if (need.empty() || !neededIndex(*this, need, stored.size(), index)) continue;
        if (static_cast<long long>(stored[index]) != activeSkill->getNeedUnitSkillLevel()) removeActiveSkill(activeSkill);
    }
}

void Hero::bless() {
    // Both are read first because setting "health" overwrites them. With a default of 100, a
    // maximum of 150 and a current health of 60, the property sets all three to 200, and the two
    // calls after it restore 300 and 120.
    const float maximum = getHealth();
    const float current = getCurrentHealth();
    // "health" sets the default, the maximum and the current health at once.
    setProperty("health", toStr<float>(getDefaultHealth() * 2));
    setHealth(maximum * 2);
    setCurrentHealth(current * 2);
    getEffect().damage *= 2;
}

void Hero::activateSkill() {
    if (getActiveSkills().empty()) return;
    // Held: the stop's events may change the list.
    const IntrusivePtr<UnitSkill> first = getActiveSkills().front();
    // The route is emptied before the stop, and the place where the hero stands becomes his base
    // position before the skill starts.
    getMover().setRoute({});
    stop();
    setBasePosition(position());
    // Only a skill of this kind is started; with any other first skill the hero just stops.
    if (auto* runTasks = dynamic_cast<UnitActiveSkillRunTasks*>(first.get())) runTasks->activate(this);
}

const std::vector<IntrusivePtr<UnitSkill>>& Hero::getActiveSkills() const {
    // The paratrooper keeps the list; reading it changes nothing.
    return const_cast<Hero*>(this)->UnitDesant::getActiveSkills();
}

void Hero::removeActiveSkill(const IntrusivePtr<UnitSkill>& activeSkill) {
    std::vector<IntrusivePtr<UnitSkill>>& activeSkills = getActiveSkills();
    auto it = std::find(activeSkills.begin(), activeSkills.end(), activeSkill);
    // A skill that is not in the list is left alone and not detached.
    if (it == activeSkills.end()) return;
    (*it)->detach();
    activeSkills.erase(it);
}

void Hero::skillExecution(bool executing) { observerSkillExecution.pushevent(executing); }

bool Hero::anySkillExecuting() const {
    const std::vector<IntrusivePtr<UnitSkill>>& activeSkills = getActiveSkills();
    auto executing = [](const IntrusivePtr<UnitSkill>& s) { return s && s->execution(); };
    return std::any_of(activeSkills.begin(), activeSkills.end(), executing) ||
           std::any_of(getSkills().begin(), getSkills().end(), executing);
}

// --- the frame ---

void Hero::update(float dt) {
    // Held: a skill's events may let the last other holder go.
    IntrusivePtr<Unit> keep(this);
    bool executing = false;
    if (currentStateId() != state_death) {
        // A copy: a skill's events may change the list.
        const std::vector<IntrusivePtr<UnitSkill>> active = getActiveSkills();
        // Decided once, before the loop. A skill that starts executing during this frame holds
        // back the others and the base update only from the next frame on.
        executing = std::any_of(active.begin(), active.end(), [](const IntrusivePtr<UnitSkill>& s) { return s->execution(); });
        for (const IntrusivePtr<UnitSkill>& activeSkill : active) {
            // While one skill executes, the idle ones get no time.
            if (executing && !activeSkill->execution()) continue;
            const std::string& only = activeSkill->getOnlyState();
            if (only.empty() || only == currentStateName()) activeSkill->update(dt, this);
        }
    }
    // Asked again because a skill's update may have killed the hero. The extra regeneration must
    // not outlast a death.
    if (currentStateId() == state_death) {
        extraRegenerationValue = 0;
        extraRegenerationTime = 0;
    } else {
        applyExtraRegenaration(dt);
    }
    // executing stays false for a dead hero, so his death always goes on through the base update.
    if (!executing) UnitDesant::update(dt);
}

void Hero::applyExtraRegenaration(float dt) {
    // The value is health per second: 20 at dt = 0.1 adds 2, never beyond the full health.
    setCurrentHealth(std::min(getCurrentHealth() + extraRegenerationValue * dt, fullHealth()));
    extraRegenerationTime = std::max(extraRegenerationTime - dt, 0.0f);
    // max() brings the time to exactly 0, so the comparison holds. A value set without a time
    // works for one frame and is then cleared.
    if (extraRegenerationTime == 0) extraRegenerationValue = 0;
}

void Hero::stop_update(float dt) {
    UnitDesant::stop_update(dt);
    // The ordinary regeneration works only in the stop state, unlike the extra one, which runs in
    // every state but death.
    setCurrentHealth(std::min(getCurrentHealth() + regeneration * dt, fullHealth()));
}

void Hero::capture_targets(const std::vector<IntrusivePtr<Unit>>& candidates) {
    // A hero busy with a skill takes no new targets.
    if (anySkillExecuting()) return;
    UnitDesant::capture_targets(candidates);
}

// --- death and return to life ---

void Hero::on_die() {
    UnitDesant::on_die();
    dieTimer = 0;
    // Muted only after the base class has handled the death, so its health changes still reach the
    // observers.
    observerHealth.setMuted(true);
}

void Hero::die_update(float dt) {
    UnitDesant::die_update(dt);
    dieTimer += dt;
    const float full = fullHealth();
    const float duration = getDeathDuration();
    // A death of no duration is over at once: the observers see the full health.
    const float shown = duration > 0 ? full / duration * dieTimer + getCurrentHealth() : full;
    // Unmuted just for the shown value. A full health of 200 and a death of 10 seconds show 80
    // after 4 seconds, then the real health goes back to 0 unseen.
    observerHealth.setMuted(false);
    setCurrentHealth(shown);
    observerHealth.setMuted(true);
    setCurrentHealth(0);
}

void Hero::on_die_finish() {
    IntrusivePtr<Unit> keep(this);
    runEvent("on_die_finish");
    // Restored before the live event, so the hero is at full health when his machine handles it.
    // The observers are still muted here; die_update has already shown them the bar filling.
    setCurrentHealth(fullHealth());
    push_event(event_live);
    observerHealth.setMuted(false);
}

// --- the description ---

bool Hero::loadXmlEntity(const std::string& tag, pugi::xml_node& xml) {
    if (tag == "active_skills") {
        loadXmlActiveSkills(xml);
        return true;
    }
    return UnitDesant::loadXmlEntity(tag, xml);
}

void Hero::loadXmlActiveSkills(const pugi::xml_node& xml) {
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // An element of an unknown kind gives null and is left out of the list.
        if (IntrusivePtr<UnitSkill> activeSkill = loadXmlActiveSkill(child)) getActiveSkills().push_back(activeSkill);
    }
}

IntrusivePtr<UnitSkill> Hero::loadXmlActiveSkill(const pugi::xml_node& xml) {
    if (std::strcmp(xml.name(), "active_skill_run_tasks") == 0) return UnitActiveSkillRunTasks::create(xml, this);
    log_once("Hero '%s': \"%s\" is no kind of active skill; it makes none", name().c_str(), xml.name());
    return nullptr;
}

bool Hero::setProperty(int id, const std::string& value) {
    float f = 0;
    switch (id) {
        case H::regeneration:
            // An unreadable number keeps the old value but still returns true: the property is the
            // hero's and must not be passed on.
            if (readNumber(*this, "regeneration", value, f)) regeneration = f;
            return true;
        case H::extraRegenerationValue:
            if (readNumber(*this, "extraRegenerationValue", value, f)) extraRegenerationValue = f;
            return true;
        case H::extraRegenerationTime:
            if (readNumber(*this, "extraRegenerationTime", value, f)) extraRegenerationTime = std::max(f, 0.0f);
            return true;
        case H::skill:
            skill = value;
            return true;
        default:
            return UnitDesant::setProperty(id, value);
    }
}

bool Hero::setProperty(const std::string& propertyName, const std::string& value) {
    const int id = xmlLoader::strToPropertyType(propertyName);
    // Relies on the hero's ids lying together between regeneration and skill. An id in that range
    // without a case of its own still reaches UnitDesant through the default branch.
    if (id >= H::regeneration && id <= H::skill) return setProperty(id, xmlLoader::macros::parse(value));
    return UnitDesant::setProperty(propertyName, value);
}

}  // namespace game
