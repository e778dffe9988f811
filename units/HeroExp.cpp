#include "units/HeroExp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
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
constexpr char kUnlockAllHeroes[] = "unlock_allheroes";
constexpr char kHeroSlotGold[] = "heroslotgold";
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

// The attribute as a float, 0 when it is missing. A value that is no finite float ("nan", "inf",
// "1e308") would turn every level computed from it into NaN: it is logged and read as 0 too.
float readNumber(const pugi::xml_attribute& attribute) {
    if (!attribute) return 0;
    const double value = attribute.as_double(0);
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) return static_cast<float>(value);
    engine::logAt(engine::LogLevel::Warn, "game", "heroes: %s: %s=\"%s\" is not a finite number; read as 0",
                  kHeroLevelsFile, attribute.name(), attribute.value());
    return 0;
}

std::vector<float> readList(const pugi::xml_node& list) {
    std::vector<float> out;
    for (pugi::xml_node e = list.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element) out.push_back(readNumber(e.attribute("exp")));
    return out;
}

std::string skillKey(const std::string& name, size_t skill) {
    return userkeys::kHeroPoints + name + std::to_string(skill);
}

// A cloud copy that replaced the player's data reloads the heroes.
[[maybe_unused]] const bool kRegistered =
    (ModelHooks::shared().reloadHeroes = [] { HeroExp::shared()->initFromUserData(); }, true);

}  // namespace

HeroExp::PurchaseCount& HeroExp::purchaseCount() {
    static PurchaseCount count;
    return count;
}

void HeroExp::onCreate() {
    achievementCounter = [](const std::string& event, int amount) { Achievements::shared()->process(event, amount); };
    readTable();
    initFromUserData();
    checkUnlockedHeroes();
}

void HeroExp::readTable() {
    xmlLoader::Document doc = readHeroLevels();
    const pugi::xml_node root = doc->document_element();
    resurrectionCost = root.attribute("resurrectioncost").as_int(0);
    levelThresholds = readList(root.child("exp"));
    levelRewards = readList(root.child("levels"));
    // Costs are whole amounts; a negative one in the table reads as 0, one past the range as its top.
    upgradeCosts.clear();
    for (float cost : readList(root.child("upgradecost")))
        upgradeCosts.push_back(cost <= 0 ? 0u : cost >= 4294967296.f ? UINT_MAX : static_cast<unsigned>(cost));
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
        setEXP(name, std::max(getEXP(name), readNumber(hero.attribute("exp"))), true);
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
    const float exp = UserData::shared()->get<float>(userkeys::kHeroExp + name, 0.f);
    // A stored "nan" or "inf" is no experience.
    return std::isfinite(exp) ? exp : 0.f;
}

int HeroExp::wholeLevel(float exp) const {
    const float level = getLevel(exp);
    // Below the first threshold (a negative experience) is level 0; NaN is no level either.
    if (!(level >= 0)) return 0;
    const auto top = static_cast<float>(levelThresholds.size());
    return level >= top ? static_cast<int>(levelThresholds.size()) : static_cast<int>(std::floor(level));
}

void HeroExp::setEXP(const std::string& name, float exp, bool countAchievements) {
    if (!std::isfinite(exp)) {
        engine::logAt(engine::LogLevel::Warn, "game", "heroes: %s cannot get the experience %f; it keeps its own",
                      name.c_str(), static_cast<double>(exp));
        return;
    }
    const int top = static_cast<int>(levelThresholds.size()) - 1;
    const int oldLevel = wholeLevel(getEXP(name));
    const int newLevel = std::min(wholeLevel(exp), top);

    if (oldLevel == 0 && newLevel == 1) setSkills(name, {0, 0, 0, 1, 0});
    else if (newLevel == 0) setSkills(name, {0, 0, 0, 0, 0});

    if (countAchievements) {
        UserData* store = UserData::shared();
        for (int level = oldLevel + 1; level <= newLevel; ++level) {
            const std::string event = kHeroLevelAchievement + std::to_string(level);
            if (store->get<bool>(event + name, false)) continue;
            if (achievementCounter) achievementCounter(event, 1);
            // Once per hero and level: experience that falls and rises again counts nothing more.
            store->write<bool>(event + name, true);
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
    // In double: the differences of thresholds near the float range's ends would overflow to
    // infinity, and their quotient to NaN. Below the first threshold, a negative experience gives
    // a negative level, kept inside the float range.
    const double fraction = (static_cast<double>(exp) - last) / (static_cast<double>(next) - last);
    constexpr double kTop = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(static_cast<double>(reached) + fraction, -kTop, kTop));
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

namespace {

template <class T>
T entryOf(const std::vector<T>& list, unsigned index) {
    return index < list.size() ? list[index] : T();
}

// The hero's index from its name: "hero" + number, the number minus 1. False for a name that is
// not "hero" followed by a number from 1.
bool heroIndexOf(const std::string& name, unsigned& index) {
    if (name.size() <= 4 || name.compare(0, 4, "hero") != 0) return false;
    const std::string digits = name.substr(4);
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long number = std::stoul(digits);
    if (number < 1) return false;
    index = static_cast<unsigned>(number - 1);
    return true;
}

}  // namespace

float HeroExp::getHeroLevelExtValue(unsigned level) const { return entryOf(levelThresholds, level); }

float HeroExp::getExpOnLevelFinished(unsigned levelIndex) const { return entryOf(levelRewards, levelIndex); }

float HeroExp::getCostLevelup(unsigned level) const { return static_cast<float>(entryOf(upgradeCosts, level)); }

int HeroExp::skillPoints(const std::string& name) const {
    std::vector<unsigned> points;
    skills(name, points);
    long long spent = 0;
    for (unsigned p : points) spent += p;
    const long long free = static_cast<long long>(wholeLevel(getEXP(name))) - spent;
    return static_cast<int>(std::clamp<long long>(free, INT_MIN, INT_MAX));
}

bool HeroExp::isHeroAvailabled(const std::string& name) const {
    const UserData* store = UserData::shared();
    return store->get<bool>(kUnlockAllHeroes, false) || store->get<bool>(userkeys::kHeroBought + name, false);
}

void HeroExp::heroBought(const std::string& name) const {
    // Only "hero" + number names a hero: any other name could not be stored as bought, and would be
    // unlocked (and counted) again at every call.
    unsigned index = 0;
    if (!heroIndexOf(name, index)) {
        log_once("heroes: \"%s\" is no hero's name; it is not unlocked", name.c_str());
        return;
    }
    UserData* store = UserData::shared();
    if (store->get<bool>(userkeys::kHeroBought + name, false)) return;
    store->write<bool>(userkeys::kHeroBought + name, true);
    if (achievementCounter) achievementCounter("heroes_open", 1);
    for (unsigned slot : getSquad())
        if (slot == kNoHero) store->hero_select(index);
}

std::set<std::string> HeroExp::checkUnlockedHeroes() {
    std::set<std::string> unlocked;
    const UserData* store = UserData::shared();
    for (const auto& [name, level] : unlockLevels) {
        unsigned index = 0;
        if (isHeroAvailabled(name) || !heroIndexOf(name, index)) continue;
        if (level == 0) {
            // "After level 0" names no level: the table gave no game level to finish.
            log_once("heroes: %s joins after level 0, which is no level; it never joins by progress", name.c_str());
            continue;
        }
        if (!store->level_getComplete(LevelDescriptor(level - 1, GameMode::normal))) continue;
        unlocked.insert(name);
        heroBought(name);
    }
    return unlocked;
}

unsigned HeroExp::getLevelForUnlockHero(const std::string& name) const {
    auto it = unlockLevels.find(name);
    return it != unlockLevels.end() ? it->second : 0;
}

std::vector<unsigned> HeroExp::getSquad() const {
    const int slots = std::max(0, Config::shared()->get<int>("heroesCountSelectMax"));
    std::vector<unsigned> squad = UserData::shared()->hero_getSelected();
    squad.resize(static_cast<size_t>(slots), kNoHero);

    const UserData* store = UserData::shared();
    const PurchaseCount& bought = purchaseCount();
    const bool fifthOpen = store->get<bool>(kHeroSlotGold, false) || (bought && bought("heroslot") > 0);
    const bool sixthOpen = store->get<bool>(userkeys::kHeroSlotAds, false) || store->get<bool>(userkeys::kNoAds, false);
    for (size_t slot = 4; slot < squad.size(); ++slot) {
        const bool open = (slot == 4 && fifthOpen) || (slot == 5 && sixthOpen);
        if (!open) squad[slot] = kNoHero;
    }
    return squad;
}

std::string HeroExp::getHeroOnTestDrive() const { return testDriveQueue.empty() ? std::string() : testDriveQueue.front(); }

void HeroExp::popHeroOnTestDrive() {
    if (!testDriveQueue.empty()) testDriveQueue.pop_front();
}

}  // namespace game
