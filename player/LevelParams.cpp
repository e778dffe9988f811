/*
 * Fills the level table from XML and answers price, reward and start-value queries from it. Each
 * accepted list element passes through readLevel, which settles its mode, rewards and price,
 * stores the entry and has parceLevel add the values from the level's own file. A plain normal
 * level also yields a hard twin under the same path. Queries go through find, so asking for an
 * unknown level never adds an entry. Starting a level charges what getPayForLevel reports.
 */
#include "player/LevelParams.h"

#include <cctype>
#include <cstring>

#include "core/Config.h"
#include "core/Constants.h"
#include "core/LogOnce.h"
#include "core/UserDataKeys.h"
#include "framework/XmlLoader.h"
#include "player/ABTestHook.h"
#include "player/ModelHooks.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"

namespace game {

namespace {

constexpr char kLevelsFile[] = "ini/levels.xml";
constexpr char kRealGoldFile[] = "ini/realgold.xml";
constexpr char kNormalPrefix[] = "level";

using mg::Resource;

// "prefix_12" (or "prefix_2_3"): the prefix, and whether a one-based number follows it.
bool splitLevelName(const std::string& name, std::string& prefix) {
    // The first underscore ends the prefix, and only the character after it is tested: "level_2_3"
    // gives "level", while "level_" and "level_x" are refused. The cast matters because isdigit is
    // undefined for negative char values.
    const size_t sep = name.find('_');
    if (sep == std::string::npos || sep + 1 >= name.size() || !std::isdigit(static_cast<unsigned char>(name[sep + 1])))
        return false;
    prefix = name.substr(0, sep);
    return true;
}

// The one-based number N of the first "level_N" element that follows a comment mentioning
// "survival" anywhere below the list element (depth first); 0 when there is none.
int survivalStart(const pugi::xml_node& list) {
    for (pugi::xml_node node = list.first_child(); node;) {
        if (node.type() == pugi::node_comment && std::strstr(node.value(), "survival")) {
            // Text and further comments may stand between the marker and its element. If that
            // element is no "level_N", the search goes on to later comments.
            pugi::xml_node next = node.next_sibling();
            while (next && next.type() != pugi::node_element) next = next.next_sibling();
            std::string prefix;
            // For "level_41" the descriptor holds index 40, and adding 1 restores the number 41.
            if (next && splitLevelName(next.name(), prefix) && prefix == kNormalPrefix)
                return static_cast<int>(LevelDescriptor(next.name(), LevelDescriptor::OneBased, '_').getPrimaryIndex() + 1);
        }
        // Depth first: children, then the next sibling, then up until a parent has one.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != list && !node.next_sibling()) node = node.parent();
        // Climbing back to the list element means the whole subtree has been searched; going on
        // would leave the list.
        if (!node || node == list) break;
        node = node.next_sibling();
    }
    return 0;
}

bool hasElementChildren(const pugi::xml_node& node) {
    // Comments are nodes too in a document parsed with them, so a level holding nothing but a
    // comment still counts as having no children.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return true;
    return false;
}

int countElementChildren(const pugi::xml_node& node) {
    int n = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) ++n;
    return n;
}

}  // namespace

// loadRealParams must run before the grant, which pays out the amount it read. The stored "1" then
// keeps later starts from paying again, even if the amount was 0.
void LevelParams::onCreate() {
    loadRealParams();
    loadLevelParams();
    UserData* data = UserData::shared();
    if (data->get<int>(userkeys::kAwardObtainedForRealDefault, 0) == 0) {
        ScoreCounter::shared()->addMoney(Resource::Crystals, realGold, true);
        data->write_string(userkeys::kAwardObtainedForRealDefault, "1");
    }
}

void LevelParams::loadRealParams() {
    const xmlLoader::Document doc = xmlLoader::loadDoc(kRealGoldFile);
    // pugixml answers lookups on a missing node with empty nodes, so a missing element or
    // attribute ends as 0.
    realGold = doc->document_element().child("default").attribute("value").as_int(0);
}

void LevelParams::loadLevelParams() {
    levels.clear();
    // pugixml drops comments by default; without parse_comments survivalStart would find no marker
    // and no normal level would turn into a survival one.
    const xmlLoader::Document doc = xmlLoader::loadDoc(kLevelsFile, pugi::parse_default | pugi::parse_comments);
    const pugi::xml_node list = doc->document_element();
    if (!list) return;
    countWavesOnRank = list.attribute("count_waves_on_rank").as_int(5);
    // Found before the loop because readLevel needs it for each element. The search also looks at
    // elements that the test hook below refuses.
    const int survivalFrom = survivalStart(list);
    for (pugi::xml_node element = list.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        if (!ABTestHook::accepts(element)) continue;
        readLevel(element, survivalFrom);
    }
}

void LevelParams::readLevel(const pugi::xml_node& element, int survivalFrom) {
    std::string prefix;
    if (!splitLevelName(element.name(), prefix)) {
        log_once("%s: '%s' does not name a level (prefix_N); skipped", kLevelsFile, element.name());
        return;
    }
    LevelDescriptor level(element.name(), LevelDescriptor::OneBased, '_');
    // Any prefix other than "level" is itself the text of the mode.
    level.setMode(prefix == kNormalPrefix ? GameMode::normal : strTo<GameMode>(prefix));
    // Adding 1 turns the zero-based index back into the number in the name. With survivalFrom 41,
    // "level_41" becomes survival index 0 and "level_43" index 2; 0 means there is no survival
    // section.
    if (level.getMode() == GameMode::normal && survivalFrom > 0 &&
        level.getPrimaryIndex() + 1 >= static_cast<uint64_t>(survivalFrom)) {
        // Survival levels count from 0 in their own mode.
        const uint64_t offset = static_cast<uint64_t>(survivalFrom) - 1;
        level.setMode(GameMode::survival);
        // The indices are unsigned, so subtracting a larger offset would wrap to a huge number.
        if (level.getLastIndex() >= offset) level.setLastIndex(level.getLastIndex() - offset);
        else log_once("%s: survival level '%s' keeps its sub-level index", kLevelsFile, element.name());
    }

    LevelInfo info;
    // Tested after the mode is settled, so a level just moved to survival gets no hard twin.
    const bool withTwin = !hasElementChildren(element) && level.getMode() == GameMode::normal;
    LevelInfo twin;
    if (hasElementChildren(element)) {
        // Document order matters: the first child is the award for one star, or for rank 0 in
        // survival.
        for (pugi::xml_node award = element.first_child(); award; award = award.next_sibling())
            if (award.type() == pugi::node_element) info.rewards.emplace_back(award);
    } else {
        // Without child elements the attributes make three awards with the same ticket count. With
        // star1="2", star2="4", no star3 and tickets="1", they hold 2, 4 and 1 crystals and one
        // ticket each.
        const int tickets = element.attribute("tickets").as_int(0);
        for (const char* star : {"star1", "star2", "star3"})
            info.rewards.push_back(UniversalAward{{Resource::Crystals, element.attribute(star).as_int(1)}, {Resource::Ticket, tickets}});
        twin.rewards.push_back(UniversalAward{{Resource::Crystals, element.attribute("starhard").as_int(0)},
                                              {Resource::Ticket, element.attribute("ticketshard").as_int(0)}});
    }
    // With the setting off both fuel prices stay 0, so getPayForLevel falls back to gold. With it
    // on, a level without the attribute costs 1 fuel.
    if (Config::shared()->get<bool>("useFuel")) {
        info.fuel = element.attribute("fuel").as_int(1);
        twin.fuel = element.attribute("fuelhard").as_int(1);
    }
    info.gold = element.attribute("gold").as_int(0);
    twin.gold = info.gold;

    // Stored before parceLevel, which writes into the table's entry; assigning afterwards would
    // wipe the waves, lives and start score it had read.
    levels[level] = std::move(info);
    parceLevel(level);
    if (withTwin) {
        const LevelDescriptor hard(level, GameMode::hard);
        levels[hard] = std::move(twin);
        parceLevel(hard);
    }
}

void LevelParams::parceLevel(const LevelDescriptor& level) {
    const ModelHooks& hooks = ModelHooks::shared();
    // Without the hook there is no file name to load, and the entry keeps its present values.
    if (!hooks.levelFile) return;
    const xmlLoader::Document doc = xmlLoader::loadDoc(kDirectoryToMaps + hooks.levelFile(level));
    const pugi::xml_node root = doc->document_element();
    const bool hard = level.getMode() == GameMode::hard;
    // Modes other than hard share the "normal" element. A file with neither form keeps these
    // attributes on its root, while the waves are always read from below the root.
    pugi::xml_node params = root.child(hard ? "hard" : "normal");
    if (!params) params = root;
    LevelInfo& info = levels[level];
    info.waveCount = countElementChildren(root.child(hard ? "waves_hard" : "waves"));
    info.startScore = params.attribute("startscore").as_int(0);
    info.lives = params.attribute("healths").as_int(0);
    info.exclude = params.attribute("exclude").as_string("");
}

bool LevelParams::hasLevel(const LevelDescriptor& level) const { return find(level) != nullptr; }

UniversalAward LevelParams::getReward(const LevelDescriptor& level, int n) const {
    const LevelInfo* info = find(level);
    if (!info || info->rewards.empty()) return UniversalAward::none;
    const auto& rewards = info->rewards;
    switch (level.getMode()) {
        case GameMode::normal:
            // Stars count from 1 and are capped at the last award: with three awards, 2 stars give
            // the second and 5 the third.
            if (n >= 1) return rewards[std::min<size_t>(static_cast<size_t>(n), rewards.size()) - 1];
            break;
        case GameMode::hard:
            if (n >= 1) return rewards.front();
            break;
        case GameMode::survival:
            // Ranks count from 0, unlike stars, and a rank past the last award earns the empty
            // award instead of repeating the last.
            if (n >= 0 && static_cast<size_t>(n) < rewards.size()) return rewards[static_cast<size_t>(n)];
            break;
        case GameMode::league:
            return rewards.front();
    }
    return UniversalAward::none;
}

int LevelParams::getMaxStars(const LevelDescriptor& level) const {
    const LevelInfo* info = find(level);
    if (!info) return 0;
    switch (level.getMode()) {
        case GameMode::normal:
        case GameMode::survival:
            return static_cast<int>(info->rewards.size());
        case GameMode::hard:
            return 1;
        case GameMode::league:
            return 0;
    }
    return 0;
}

std::pair<mg::Resource, int> LevelParams::getPayForLevel(const LevelDescriptor& level) const {
    const LevelInfo* info = find(level);
    if (!info) return {Resource::Crystals, 0};
    // A level with 2 fuel and 50 gold costs 2 fuel only; with 0 fuel it costs 50 crystals.
    if (info->fuel > 0) return {Resource::Fuel, info->fuel};
    return {Resource::Crystals, info->gold};
}

int LevelParams::_getFuel(const LevelDescriptor& level) const {
    const LevelInfo* info = find(level);
    return info ? info->fuel : 0;
}

// The listed gold price, reported even when the level is actually paid for in fuel.
int LevelParams::_getGold(const LevelDescriptor& level) const {
    const LevelInfo* info = find(level);
    return info ? info->gold : 0;
}

int LevelParams::getStartGear(const LevelDescriptor& level) const {
    const LevelInfo* info = find(level);
    return info ? info->startScore : 0;
}

int LevelParams::getWaveCount(const LevelDescriptor& level) const {
    const LevelInfo* info = find(level);
    return info ? info->waveCount : 0;
}

int LevelParams::getLives(const LevelDescriptor& level) const {
    const LevelInfo* info = find(level);
    return info ? info->lives : 0;
}

std::string LevelParams::getExclude(const LevelDescriptor& level) const {
    const LevelInfo* info = find(level);
    return info ? info->exclude : std::string();
}

int LevelParams::getRankOnSurvival(int waves) const {
    // Guards the division below against zero. With 5 waves to a rank, 4 waves give rank 0 and 14
    // give rank 2.
    if (countWavesOnRank <= 0) {
        log_once("%s: count_waves_on_rank is %d; every survival rank is 0", kLevelsFile, countWavesOnRank);
        return 0;
    }
    return waves / countWavesOnRank;
}

void LevelParams::onLevelStarted(const LevelDescriptor& level) {
    const auto [resource, amount] = getPayForLevel(level);
    // A free level, or one not in the table, has amount 0 and books no payment.
    if (amount > 0) ScoreCounter::shared()->subMoney(resource, amount, true, "level_pay");
}

// The pointer leads into the map and stays valid until loadLevelParams clears it, so it should not
// be kept across a reload.
const LevelInfo* LevelParams::find(const LevelDescriptor& level) const {
    auto it = levels.find(level);
    return it == levels.end() ? nullptr : &it->second;
}

}  // namespace game
