#include "units/Hero.h"

#include <algorithm>
#include <string>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "units/HeroExp.h"
#include "units/UnitSkillRateParameter.h"

namespace game {

void Hero::initSkills(const std::vector<unsigned>& skillLevels, int level) {
    HeroExp* heroes = HeroExp::shared();
    if (level == -1) level = heroes->wholeLevel(heroes->getEXP(name()));
    setLevel(static_cast<unsigned>(std::max(0, level)));

    std::vector<unsigned> levels = skillLevels;
    if (levels.empty()) heroes->skills(name(), levels);

    // A copy: skills are removed while it is walked.
    const std::vector<IntrusivePtr<UnitSkill>> all = getSkills();
    for (const IntrusivePtr<UnitSkill>& skill : all) {
        const std::string& need = skill->getNeedUnitSkill();
        if (need.empty()) continue;
        const int index = strTo<int>(need);
        if (index < 0 || static_cast<size_t>(index) >= levels.size()) {
            log_once("hero %s: a skill needs the hero skill %s, which it has not; the skill stays", name().c_str(),
                     need.c_str());
            continue;
        }
        if (static_cast<int>(levels[static_cast<size_t>(index)]) != skill->getNeedUnitSkillLevel()) removeSkill(skill);
    }

    for (const IntrusivePtr<UnitSkill>& skill : getSkills()) {
        auto* rate = dynamic_cast<UnitSkillRateParameter*>(skill.get());
        if (!rate) continue;
        const float r = rate->getRate();
        const float a = rate->getAdd();
        const std::string& parameter = rate->getParameter();
        qxEffect& hit = getEffect();
        if (parameter == "armor") {
            hit.armor *= r;
        } else if (parameter == "critical") {
            setCriticalChance(a + r * getCriticalChance());
        } else if (parameter == "health") {
            setProperty("health", toStr<float>(a + r * getHealth()));
        } else if (parameter == "damage") {
            hit.damage *= r + a;
            hit.fireRate *= r + a;
            hit.iceRate *= r + a;
            hit.electroRate *= r + a;
        }
    }
}

void Hero::bless() {
    const float maximum = getHealth();
    const float current = getCurrentHealth();
    // "health" sets the default, the maximum and the current health at once.
    setProperty("health", toStr<float>(getDefaultHealth() * 2));
    setHealth(maximum * 2);
    setCurrentHealth(current * 2);
    getEffect().damage *= 2;
}

}  // namespace game
