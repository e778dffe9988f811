/*
 * Loads the tower table and answers questions about prices, figures, unlocking and the playable
 * set. The constructor parses each tower element, loads the unit file of each level for its
 * figures, then applies the stored flags and unlocks. Queries go through find and fall back to a
 * default for an unknown name. Static data lives in the towers map, while purchases, upgrade
 * levels and playable flags are kept in UserData; the playable flag is also mirrored in the map,
 * so both must change together.
 */
#include "units/qxTowersInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Convert.h"
#include "core/Language.h"
#include "core/LogOnce.h"
#include "core/UserDataKeys.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "framework/XmlLoader.h"
#include "player/UserData.h"
#include "units/Unit.h"
#include "units/UnitBarracks.h"
#include "widgets/NotificationSources.h"

namespace game {

namespace {

constexpr char kTowersFile[] = "ini/towers.xml";
// The tower's name is appended to these prefixes to form the storage key, so changing a prefix
// would detach the values already saved.
constexpr char kTowerPurchased[] = "tower_purchased_";
constexpr char kTowerPlayable[] = "tower_playable_";
// The level of a tower that no level unlocks, and of a name not in the table.
constexpr uint64_t kNoLevel = std::numeric_limits<uint64_t>::max();
constexpr uint64_t kUnknownTowerLevel = 999;

// The badges and the tower slots read the table through the widgets' sources.
[[maybe_unused]] const bool kRegistered = [] {
    // The lambdas ask for the table when a widget calls them, not while static objects are being
    // initialised, when parsing files would be too early.
    NotificationSources& sources = NotificationSources::current();
    sources.fetchTowers = [](std::vector<std::string>& names) {
        std::list<std::string> towers;
        qxTowersInfo::shared()->fetch(towers);
        names.insert(names.end(), towers.begin(), towers.end());
    };
    sources.getCostLab = [](const std::string& tower, unsigned level) {
        // A price may be as large as UINT32_MAX, which would turn negative as an int; it is capped
        // first.
        return static_cast<int>(std::min<unsigned>(qxTowersInfo::shared()->getCostLab(tower, level), INT32_MAX));
    };
    return true;
}();

// One-based indices joined by "_"; an empty text is no level.
LevelDescriptor readLevel(const std::string& text) {
    // This index is a marker, not a level; checkAvailabledTowers recognises it and unlocks the
    // tower at once.
    if (text.empty()) return LevelDescriptor(kNoLevel, GameMode::normal);
    return LevelDescriptor(text, LevelDescriptor::OneBased, '_');
}

// Whole prices, never below 0.
std::vector<unsigned> readPrices(const std::string& text) {
    std::vector<unsigned> out;
    std::vector<std::string> pieces;
    split(pieces, text, ',');
    for (const std::string& piece : pieces) {
        // Reading stops at the first character that is not part of a number, and a piece without
        // digits gives 0: "120,7.9,x" becomes 120, 7, 0. An unreadable piece still takes its
        // place, so the prices after it keep their levels.
        const long long value = std::strtoll(piece.c_str(), nullptr, 10);
        out.push_back(static_cast<unsigned>(std::clamp<long long>(value, 0, UINT32_MAX)));
    }
    return out;
}

// A finite float; anything else (a "nan", an "inf") is 0, so no figure or maximum turns into NaN.
float finite(double value) {
    // The range is tested before the cast because converting a double too large for a float is
    // undefined.
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) return static_cast<float>(value);
    return 0;
}

// The float truncated toward zero, inside the int range.
int truncated(float value) {
    // Only NaN differs from itself. The clamp works in double because INT32_MAX has no exact
    // float: it would round up to 2147483648, which no longer fits an int.
    if (!(value == value)) return 0;
    return static_cast<int>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

template <class T>
T levelEntry(const std::vector<T>& list, unsigned level) {
    // Level 0 is ruled out before the subtraction, which would wrap round. With the list 10, 20,
    // level 2 gives 20 and level 3 gives 0.
    return level >= 1 && level <= list.size() ? list[level - 1] : T();
}

}  // namespace

// The order matters: the towers come first because an empty default list means all of them, the
// default set comes before the flags that fall back on it, and the unlocking comes last because it
// needs the unlock levels.
qxTowersInfo::qxTowersInfo() {
    xmlLoader::Document doc;
    if (engine::FileSystem::shared().exists(kTowersFile)) {
        doc = xmlLoader::loadDoc(kTowersFile);
    } else {
        engine::logTag("game", "towers: %s is missing; no towers", kTowersFile);
        // An empty document has a null root, so everything below runs through with no towers and a
        // price of 0.
        doc = std::make_shared<pugi::xml_document>();
    }
    const pugi::xml_node root = doc->document_element();
    digCost = root.attribute("digcost").as_int(0);
    if (digCost < 0) {
        // Opening a place would pay the player; prices never go below 0.
        engine::logTag("game", "towers: digcost %d is negative; opening a closed place is free", digCost);
        digCost = 0;
    }

    int index = 0;
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        // The index advances for elements only, so a comment in the file does not shift the order
        // fetch gives.
        readTower(e, index++);
    }

    std::vector<std::string> listed;
    split(listed, root.attribute("default_playable").as_string(), ',');
    if (listed.empty()) {
        for (const auto& [name, info] : towers) defaultPlayable.insert(name);
    } else {
        // The size of this set is also the limit set_playable enforces; a name listed twice counts
        // once.
        defaultPlayable.insert(listed.begin(), listed.end());
    }
    // Read from storage into the records, which the counting and listing methods use from here on.
    for (auto& [name, info] : towers) info.playable = get_playable(name, true);
    checkAvailabledTowers();
}

void qxTowersInfo::readTower(const pugi::xml_node& xml, int index) {
    const std::string name = xml.attribute("name").as_string();
    towerInfo info;
    info.index = index;
    info.sellRate = finite(xml.child("sell").attribute("value").as_double(0));
    info.unlockLevel = readLevel(xml.child("unlock_level").attribute("value").as_string());
    std::string present = xml.child("present_level").attribute("value").as_string("1");
    // The setting is looked at while the table is being read, and it replaces the present level
    // only; the unlock level stays as written.
    if (UserData::shared()->get<bool>(userkeys::kUnlockAllTowers, false)) present = "1";
    info.presentLevel = readLevel(present);
    // -1 means no coin price and makes the tower free. A price of 0 is still a price:
    // get_purchased stays false until a purchase is stored.
    info.coinPrice = xml.child("price").attribute("value").as_int(-1);
    info.cost = readPrices(xml.child("cost").attribute("value").as_string());
    info.labCost = readPrices(xml.child("costlab").attribute("value").as_string());
    // The text is looked up now and kept, so it stays in the language in use when the table was
    // read. The skills below keep their texts as written.
    info.description = Language::shared()->string(xml.child("desc").attribute("value").as_string());
    const pugi::xml_node lab = xml.child("laboratories_params");
    info.labDamage = static_cast<float>(lab.attribute("dmg").as_int(0));
    info.labRange = static_cast<float>(lab.attribute("rng").as_int(0));
    info.labSpeed = static_cast<float>(lab.attribute("spd").as_int(0));

    for (pugi::xml_node s = xml.child("skills").first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element) continue;
        TowerSkill skill;
        skill.name = s.attribute("name").as_string();
        skill.desc = s.attribute("desc").as_string();
        skill.title = s.attribute("title").as_string();
        split_t(skill.cost, s.attribute("cost").as_string(), ',');
        for (pugi::xml_node l = s.first_child(); l; l = l.next_sibling()) {
            if (l.type() != pugi::node_element) continue;
            ParamCollection properties;
            // Attributes are taken over by name without checking, so a new unit property in the
            // data needs no change here.
            for (pugi::xml_attribute a = l.first_attribute(); a; a = a.next_attribute()) properties.set(a.name(), a.value());
            skill.levels.push_back(std::move(properties));
        }
        info.skills.push_back(std::move(skill));
    }

    // The empty name is the "laboratory_upgrade" element: its levels are no unit files.
    if (!name.empty()) readLevelFigures(name, info);
    // A later element with the same name replaces the whole earlier record.
    towers[name] = std::move(info);
}

// The number of levels is not known beforehand. The loop starts with one, and each loaded unit may
// raise the count: if the level 1 file reports 3, levels 2 and 3 are read as well. The count never
// shrinks.
void qxTowersInfo::readLevelFigures(const std::string& name, towerInfo& info) {
    unsigned levelCount = 1;
    for (unsigned level = 1; level <= levelCount; ++level) {
        // It must be a named local: an unnamed temporary would be destroyed at the end of this
        // statement, before the unit is loaded.
        xmlLoader::macros::Temporal macros({{"unit_name", name}, {"tower_level", std::to_string(level)}});
        const std::string path = Unit::getFolderPath(UnitType::tower) + "/" + name + std::to_string(level) + ".xml";
        // Of the kind the file names (a barracks), so that the kind's own attributes are read.
        IntrusivePtr<Unit> unit = createUnitForFile(path);
        // The levels read so far are kept. The figures may then be fewer than the prices, and
        // levelEntry answers 0 for the rest.
        if (!unit) break;
        unit->load(path);
        const unsigned unitLevels = unit->getMaxLevel();
        if (unitLevels > kMaxTowerLevels) {
            log_once("towers: %s has %u levels; only the first %u are read", name.c_str(), unitLevels, kMaxTowerLevels);
        }
        levelCount = std::max(levelCount, std::min(unitLevels, kMaxTowerLevels));

        const float damage = finite(unit->getEffect().getPureDamage());
        const float range = finite(unit->getRadius());
        // Shots per 100 seconds over a whole cycle: the burst and the recharge after it. A tower that
        // fires no shot in a burst (or none in no time) has no speed.
        const double volume = unit->getChargeVolume();
        // Example: a delay of 0.5, 4 shots and a recharge of 3 make a cycle of 5, so 1.25 per shot
        // and a speed of 80.
        const double cycle = static_cast<double>(unit->getShotDelay()) * volume + unit->getChargingDuration();
        float speed = 0;
        if (volume > 0 && cycle > 0) {
            speed = finite(100.0 / (cycle / volume));
        } else {
            log_once("towers: %s level %u fires no shot in its cycle; its speed is 0", name.c_str(), level);
        }
        // All three lists grow together, even when the speed is 0, so entry k of each belongs to
        // level k + 1.
        info.damage.push_back(damage);
        info.range.push_back(range);
        info.speed.push_back(speed);
        // The maxima run over the levels of all towers, not of this one.
        maxDamage = std::max(maxDamage, damage);
        maxRange = std::max(maxRange, range);
        maxSpeed = std::max(maxSpeed, speed);
    }
}

const qxTowersInfo::towerInfo* qxTowersInfo::find(const std::string& name) const {
    // A lookup with find rather than operator[], which would add an empty tower for an unknown
    // name. The pointer leads into the map and is valid as long as the entry exists.
    auto it = towers.find(name);
    return it != towers.end() ? &it->second : nullptr;
}

void qxTowersInfo::fetch(std::list<std::string>& names) const {
    // The map is in name order, so the entries are sorted by index; pointers spare copying whole
    // records.
    std::vector<const std::pair<const std::string, towerInfo>*> ordered;
    for (const auto& entry : towers)
        if (!entry.first.empty()) ordered.push_back(&entry);
    std::sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->second.index < b->second.index; });
    for (const auto* entry : ordered) names.push_back(entry->first);
}

void qxTowersInfo::fetch_playable_tower_names(std::vector<std::string>& names) const {
    for (const auto& [name, info] : towers)
        if (info.playable) names.push_back(name);
}

unsigned qxTowersInfo::getCost(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    // Level 0 has to leave here: level - 1 would wrap to a huge index. With prices 70, 110, level
    // 2 costs 110 and level 3 costs kNoSuchLevelCost.
    if (!info || level == 0) return 0;
    return level <= info->cost.size() ? info->cost[level - 1] : kNoSuchLevelCost;
}

unsigned qxTowersInfo::getCostLab(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    if (!info || level == 0) return 0;
    return level <= info->labCost.size() ? info->labCost[level - 1] : kNoSuchLevelCost;
}

int qxTowersInfo::getSellCost(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    if (!info) return 0;
    // Based on the price of this one level, not on the sum paid so far: a rate of 0.5 and a level
    // price of 110 give 55. levelEntry is used instead of getCost so that a level past the list
    // sells for 0 and not for a share of kNoSuchLevelCost.
    return truncated(info->sellRate * static_cast<float>(levelEntry(info->cost, level)));
}

int qxTowersInfo::get_dmg(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    // The fraction is dropped, not rounded: 12.9 shows as 12.
    return info ? truncated(levelEntry(info->damage, level)) : 0;
}

int qxTowersInfo::get_rng(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    return info ? truncated(levelEntry(info->range, level)) : 0;
}

int qxTowersInfo::get_spd(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    return info ? truncated(levelEntry(info->speed, level)) : 0;
}

float qxTowersInfo::radiusInPixels(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    // The same figure as get_rng, with its fraction kept.
    return info ? levelEntry(info->range, level) : 0.f;
}

std::string qxTowersInfo::get_desc(const std::string& name, unsigned) const {
    const towerInfo* info = find(name);
    return info ? info->description : std::string();
}

int qxTowersInfo::get_dmg_forlab(const std::string& name) const {
    const towerInfo* info = find(name);
    return info ? truncated(info->labDamage) : 0;
}

int qxTowersInfo::get_rng_forlab(const std::string& name) const {
    const towerInfo* info = find(name);
    return info ? truncated(info->labRange) : 0;
}

int qxTowersInfo::get_spd_forlab(const std::string& name) const {
    const towerInfo* info = find(name);
    return info ? truncated(info->labSpeed) : 0;
}

int qxTowersInfo::get_coin_price(const std::string& name) const {
    const towerInfo* info = find(name);
    return info ? info->coinPrice : -1;
}

bool qxTowersInfo::get_purchased(const std::string& name) const {
    const towerInfo* info = find(name);
    const bool free = !info || info->coinPrice < 0;
    // A stored value wins over the default, so a tower bought earlier stays purchased whatever its
    // price is now.
    return UserData::shared()->get<bool>(kTowerPurchased + name, free);
}

void qxTowersInfo::set_purchased(const std::string& name) { UserData::shared()->write<bool>(kTowerPurchased + name, true); }

bool qxTowersInfo::get_playable(const std::string& name, bool fromStorage) const {
    if (!fromStorage) {
        const towerInfo* info = find(name);
        return info && info->playable;
    }
    // This branch does not look at the record, which is why the constructor can use it to fill the
    // flags.
    return UserData::shared()->get<bool>(kTowerPlayable + name, defaultPlayable.count(name) != 0);
}

bool qxTowersInfo::set_playable(const std::string& name, bool value) {
    // The checks guard switching on only; switching off must work at the limit, since that is how
    // a place is freed for another tower.
    if (value) {
        if (UserData::shared()->tower_upgradeLevel(name) == 0) return false;
        if (get_playable_count() >= get_playable_count_max()) return false;
    }
    auto it = towers.find(name);
    if (it == towers.end()) return false;
    // The record and the storage are written together so that get_playable gives the same answer
    // from either source.
    it->second.playable = value;
    UserData::shared()->write<bool>(kTowerPlayable + name, value);
    return true;
}

int qxTowersInfo::get_playable_count() const {
    return static_cast<int>(std::count_if(towers.begin(), towers.end(), [](const auto& e) { return e.second.playable; }));
}

// i is counted down on playable towers only, because && skips the decrement for the others. With a
// and c playable and b not, i = 1 gives c. Valid positions run from 0 to get_playable_count() - 1.
std::string qxTowersInfo::get_playable_tower_name(int i) const {
    if (i < 0) return std::string();
    for (const auto& [name, info] : towers)
        if (info.playable && i-- == 0) return name;
    return std::string();
}

bool qxTowersInfo::isPresent(const std::string& name) const {
    const towerInfo* info = find(name);
    return info && UserData::shared()->level_getComplete(info->presentLevel);
}

int qxTowersInfo::getLocksPresentTowersCount() const {
    int count = 0;
    // Counts towers the player has been shown but does not have yet.
    for (const auto& [name, info] : towers)
        if (isPresent(name) && UserData::shared()->tower_upgradeLevel(name) == 0) ++count;
    return count;
}

LevelDescriptor qxTowersInfo::getLevelToUnlock(const std::string& name) const {
    const towerInfo* info = find(name);
    // A different index from the marker of a tower without an unlock level, so callers can tell an
    // unknown name from such a tower.
    return info ? info->unlockLevel : LevelDescriptor(kUnknownTowerLevel, GameMode::normal);
}

std::vector<TowerSkill> qxTowersInfo::getSkills(const std::string& name) const {
    const towerInfo* info = find(name);
    return info ? info->skills : std::vector<TowerSkill>();
}

void qxTowersInfo::presentAll(const std::string& levelString) {
    // Changes the records in memory only; nothing is stored. An empty text gives the no-level
    // marker.
    const LevelDescriptor level = readLevel(levelString);
    for (auto& [name, info] : towers) info.presentLevel = level;
}

void qxTowersInfo::checkAvailabledTowers() {
    UserData* store = UserData::shared();
    for (const auto& [name, info] : towers) {
        // Towers already upgraded are skipped, so repeated calls never set a higher level back to
        // 1.
        if (store->tower_upgradeLevel(name) != 0) continue;
        // The marker is tested first, so the store is not asked about a level that does not exist.
        if (info.unlockLevel.getPrimaryIndex() == kNoLevel || store->level_getComplete(info.unlockLevel))
            store->tower_upgradeLevel(name, 1);
    }
}

}  // namespace game
