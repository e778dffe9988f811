#include "units/HeroExp.h"

#include <algorithm>
#include <cmath>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/UserDataKeys.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "framework/XmlLoader.h"
#include "player/Achievements.h"
#include "player/ModelHooks.h"
#include "player/UserData.h"

namespace game {

namespace {

constexpr char kHeroLevelsFile[] = "ini/herolevels.xml";
constexpr char kTestDriveLaunched[] = "HeroTestDriveCountLaunched";
constexpr char kHeroLevelAchievement[] = "herolevel_";
constexpr unsigned kDefaultSkillsCount = 5;
// Skill points per skill; more is data gone wrong, and a count read from data must not exhaust memory.
constexpr unsigned kMaxSkillsCount = 64;

// The table's root element; empty (logged once by the loader) when the file is missing or broken.
xmlLoader::Document readHeroLevels() {
    if (!engine::FileSystem::shared().exists(kHeroLevelsFile)) {
        engine::logTag("game", "heroes: %s is missing; no hero levels", kHeroLevelsFile);
        return std::make_shared<pugi::xml_document>();
    }
    return xmlLoader::loadDoc(kHeroLevelsFile);
}

template <class T>
std::vector<T> readList(const pugi::xml_node& list) {
    std::vector<T> out;
    for (pugi::xml_node e = list.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element) out.push_back(static_cast<T>(e.attribute("exp").as_float(0)));
    return out;
}

std::string skillKey(const std::string& name, size_t skill) {
    return userkeys::kHeroPoints + name + std::to_string(skill);
}

// A cloud copy that replaced the player's data reloads the heroes.
[[maybe_unused]] const bool kRegistered =
    (ModelHooks::shared().reloadHeroes = [] { HeroExp::shared()->initFromUserData(); }, true);

}  // namespace

void HeroExp::onCreate() {
    achievementCounter = [](const std::string& event, int amount) { Achievements::shared()->process(event, amount); };
    readTable();
    initFromUserData();
}

void HeroExp::readTable() {
    xmlLoader::Document doc = readHeroLevels();
    const pugi::xml_node root = doc->document_element();
    resurrectionCost = root.attribute("resurrectioncost").as_int(0);
    levelThresholds = readList<float>(root.child("exp"));
    levelRewards = readList<float>(root.child("levels"));
    // Costs are whole amounts; a negative one in the table reads as 0.
    upgradeCosts.clear();
    for (float cost : readList<float>(root.child("upgradecost")))
        upgradeCosts.push_back(cost > 0 ? static_cast<unsigned>(cost) : 0u);
}

void HeroExp::initFromUserData() {
    unlockLevels.clear();
    testDriveQueue.clear();
    heroSkills.clear();

    xmlLoader::Document doc = readHeroLevels();
    const pugi::xml_node root = doc->document_element();
    UserData* store = UserData::shared();

    std::vector<unsigned> skillCounts;
    for (pugi::xml_node hero = root.child("heroesparams").first_child(); hero; hero = hero.next_sibling()) {
        if (hero.type() != pugi::node_element) continue;
        const std::string name = hero.attribute("name").as_string();
        Config::shared()->params.set("price_hero_in_gold_" + name, hero.attribute("gold_price").as_string("-1"));
        setEXP(name, std::max(getEXP(name), hero.attribute("exp").as_float(0)), true);
        if (pugi::xml_attribute after = hero.attribute("availabledafterlevel")) unlockLevels[name] = after.as_uint(0);
        skillCounts.push_back(std::min(hero.attribute("skillscount").as_uint(kDefaultSkillsCount), kMaxSkillsCount));
    }

    for (pugi::xml_node hero = root.child("testdrive").first_child(); hero; hero = hero.next_sibling()) {
        if (hero.type() != pugi::node_element) continue;
        const std::string name = hero.attribute("name").as_string();
        if (!store->get<bool>(kTestDriveLaunched + name, false)) testDriveQueue.push_back(name);
    }

    const int heroesCount = Config::shared()->get<int>("heroesCount");
    for (int i = 1; i <= heroesCount; ++i) {
        const size_t position = static_cast<size_t>(i - 1);
        // A hero beyond the table's elements gets the element's default skill count.
        const unsigned count = position < skillCounts.size() ? skillCounts[position] : kDefaultSkillsCount;
        heroSkills["hero" + std::to_string(i)].resize(count, 0);
    }

    for (auto& [name, points] : heroSkills)
        for (size_t j = 0; j < points.size(); ++j)
            points[j] = static_cast<unsigned>(std::max(0, store->get<int>(skillKey(name, j), static_cast<int>(points[j]))));
}

float HeroExp::getEXP(const std::string& name) const {
    return UserData::shared()->get<float>(userkeys::kHeroExp + name, 0.f);
}

void HeroExp::setEXP(const std::string& name, float exp, bool countAchievements) {
    const int top = static_cast<int>(levelThresholds.size()) - 1;
    const int oldLevel = static_cast<int>(std::floor(getLevel(getEXP(name))));
    const int newLevel = std::min(static_cast<int>(std::floor(getLevel(exp))), top);

    if (oldLevel == 0 && newLevel == 1) setSkills(name, {0, 0, 0, 1, 0});
    else if (newLevel == 0) setSkills(name, {0, 0, 0, 0, 0});

    if (countAchievements) {
        UserData* store = UserData::shared();
        for (int level = oldLevel + 1; level <= newLevel; ++level) {
            const std::string event = kHeroLevelAchievement + std::to_string(level);
            if (store->get<bool>(event + name, false)) continue;
            if (achievementCounter) achievementCounter(event, 1);
        }
    }
    UserData::shared()->write<float>(userkeys::kHeroExp + name, exp);
}

float HeroExp::getLevel(float exp) const {
    const size_t n = levelThresholds.size();
    size_t reached = 0;
    while (reached < n && !(levelThresholds[reached] > exp)) ++reached;
    if (reached == n) return static_cast<float>(n);
    const float last = reached > 0 ? levelThresholds[reached - 1] : 0.f;
    const float next = levelThresholds[reached];
    if (next == last) return static_cast<float>(reached);
    return static_cast<float>(reached) + (exp - last) / (next - last);
}

void HeroExp::skills(const std::string& name, std::vector<unsigned>& out) const {
    auto it = heroSkills.find(name);
    out = it != heroSkills.end() ? it->second : std::vector<unsigned>(kDefaultSkillsCount, 0);
}

void HeroExp::setSkills(const std::string& name, const std::vector<unsigned>& points) {
    heroSkills[name] = points;
    UserData* store = UserData::shared();
    for (size_t j = 0; j < points.size(); ++j) store->write<int>(skillKey(name, j), static_cast<int>(points[j]));
}

}  // namespace game
