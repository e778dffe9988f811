/*
 * Switches an effect between off and on with two pairs of countdowns, one in seconds and one in
 * hits. `active` selects the pair that counts; whichever countdown of it ends first flips the
 * state and tells the owner.
 */
#include "units/UnitSkillCounter.h"

#include <cmath>

#include "core/Convert.h"
#include "units/Unit.h"

namespace game {

namespace {

// A missing attribute leaves the counter disabled, so it never flips the state; a present one
// enables it even with the value 0.
template <class T>
void readCounter(const pugi::xml_node& xml, const char* name, bool& enabled, T& value, T& remaining) {
    const pugi::xml_attribute a = xml.attribute(name);
    if (!a) return;
    enabled = true;
    value = strTo<T>(a.value());
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) value = 0;
    remaining = value;
}

}  // namespace

IntrusivePtr<UnitSkillCounter> UnitSkillCounter::create(const pugi::xml_node& xml, Unit* unit) {
    IntrusivePtr<UnitSkillCounter> skill = make_intrusive<UnitSkillCounter>();
    return skill->init(xml, unit) ? skill : nullptr;
}

bool UnitSkillCounter::init(const pugi::xml_node& xml, Unit* owner) {
    if (!UnitSkill::init(xml, owner)) return false;
    readCounter(xml, "damage", damage.enabled, damage.value, damage.remaining);
    readCounter(xml, "time", time.enabled, time.value, time.remaining);
    readCounter(xml, "damageactive", damageActive.enabled, damageActive.value, damageActive.remaining);
    readCounter(xml, "timeactive", timeActive.enabled, timeActive.value, timeActive.remaining);
    value = strTo<float>(xml.attribute("skillvalue").value());
    if (!std::isfinite(value)) value = 0;
    type = xml.attribute("skilltype").value();
    return true;
}

void UnitSkillCounter::update(float dt, Unit*) {
    Counter<float>& counter = active ? timeActive : time;
    if (!counter.enabled) return;
    counter.remaining -= dt;
    if (counter.remaining > 0) return;
    // Restarts from the full value; the overshoot of a long frame is not carried over.
    counter.remaining = counter.value;
    if (active) executeBack();
    else execute();
}

// Counts calls, not the amount of damage. With a value of 3 the hits leave 2, 1, 0 and the third
// flips the state; with 0 the old count is below 1, so a single hit does.
void UnitSkillCounter::onDamage(float) {
    Counter<int>& counter = active ? damageActive : damage;
    if (!counter.enabled) return;
    const int old = counter.remaining;
    counter.remaining -= 1;
    if (counter.remaining != 0 && old >= 1) return;
    counter.remaining = counter.value;
    if (active) executeBack();
    else execute();
}

// The flag changes before the owner is told, so its handler already sees the new state. A detached
// skill still switches, without telling anyone.
void UnitSkillCounter::execute() {
    active = true;
    if (unit) unit->skillActivated(this);
}

void UnitSkillCounter::executeBack() {
    active = false;
    // One of the two may be only partly spent when the other ends the phase, so both start full
    // next time.
    damageActive.remaining = damageActive.value;
    timeActive.remaining = timeActive.value;
    if (unit) unit->skillDeactivated(this);
}

}  // namespace game
