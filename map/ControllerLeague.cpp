/*
 * Derives the league's state from times kept in the user data and holds the standings as a list in
 * memory. Hooks filled in while static objects are built let the badges and the board reach the
 * controller. loadPlayers builds and sorts the list; recordPlayerTime loads it when empty, changes
 * the player's row and saves the rows. A stored start time of 0 stands for no league.
 */
#include "map/ControllerLeague.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/BoardHooks.h"
#include "core/JsonHelper.h"
#include "core/LogOnce.h"
#include "core/TimeTexts.h"
#include "engine/files/FileSystem.h"
#include "player/LevelDescriptor.h"
#include "player/UserData.h"
#include "widgets/NotificationSources.h"

namespace game {

namespace {

constexpr char kConfigFile[] = "ini/league.json";
constexpr char kStartTime[] = "league_starttime";
constexpr char kViewed[] = "league_viewed";
constexpr char kPlayerPrefix[] = "league_pl_";
// The league opens after the sixth level of the normal mode.
constexpr uint64_t kOpeningLevel = 5;

// An empty entry and text without a leading number both give 0, the value that also means never
// set.
int64_t storedSeconds(const char* key) {
    const std::string stored = UserData::shared()->get_string(key);
    return stored.empty() ? 0 : std::strtoll(stored.c_str(), nullptr, 10);
}

// The lambdas look up the controller when they are called, so registering them does not create it
// during static initialisation.
[[maybe_unused]] const bool kRegistered = [] {
    NotificationSources& sources = NotificationSources::current();
    sources.isLeagueAvailable = [] { return ControllerLeague::isAvailabled(); };
    sources.leagueState = [] { return ControllerLeague::shared()->getState(); };
    sources.isCurrentLeagueViewed = [] { return ControllerLeague::shared()->isViewedCurrentLeague(); };
    BoardHooks::shared().blessedHeroIndex = [] { return ControllerLeague::shared()->getBlessedHeroIndex(); };
    // The board records the player's time at the end of a league level.
    BoardHooks::shared().recordLeagueTime = [](int seconds, bool overwrite) {
        ControllerLeague::shared()->recordPlayerTime(seconds, overwrite);
    };
    return true;
}();

}  // namespace

void ControllerLeague::onCreate() {
    if (!engine::FileSystem::shared().exists(kConfigFile)) {
        log_once("league: %s is missing; the league has no description", kConfigFile);
        configuration = Json::Value();
        return;
    }
    configuration = JsonHelper::load(kConfigFile);
}

bool ControllerLeague::isAvailabled() {
    return UserData::shared()->level_getComplete(LevelDescriptor(kOpeningLevel, GameMode::normal));
}

// Elapsed time is tested before the standings. With a start at 1000 the state can still be 1 at
// 29800 and is 2 from 29801, as the comparison is strict. front() is the row that led at the last
// sort.
int ControllerLeague::getState() const {
    const int64_t start = storedSeconds(kStartTime);
    if (start == 0) return 0;
    if (nowSeconds() - start > kDuration) return 2;
    if (!standings.empty() && standings.front().id == 1) return 2;
    return 1;
}

// With neither time stored this is 0 < 0, so false; a viewing in the same second as the start does
// not count either.
bool ControllerLeague::isViewedCurrentLeague() const { return storedSeconds(kStartTime) < storedSeconds(kViewed); }

// Clears first, so without a stored league the list ends empty and recordPlayerTime finds no row
// to update.
void ControllerLeague::loadPlayers() {
    standings.clear();
    if (storedSeconds(kStartTime) == 0) return;
    UserData* data = UserData::shared();
    for (int id = 1; id <= kPlayersCount; ++id) {
        LeaguePlayer player;
        player.id = id;
        player.time = data->get<int>(kPlayerPrefix + std::to_string(id) + "_time", 0);
        // Rows go in by rising id; the stable sort relies on that to put the lower id first in a
        // tie.
        standings.push_back(player);
    }
    sort();
}

void ControllerLeague::savePlayers() {
    UserData* data = UserData::shared();
    for (const LeaguePlayer& player : standings)
        data->write<int>(kPlayerPrefix + std::to_string(player.id) + "_time", player.time);
}

void ControllerLeague::recordPlayerTime(int time, bool overwrite) {
    if (standings.empty()) loadPlayers();
    auto player = std::find_if(standings.begin(), standings.end(), [](const LeaguePlayer& p) { return p.id == 1; });
    if (player == standings.end()) {
        log_once("league: no league is stored; the player's time %d is not recorded", time);
        return;
    }
    // With 90 stored, a time of 75 leaves 90, or replaces it under overwrite.
    player->time = overwrite ? time : std::max(player->time, time);
    savePlayers();
}

void ControllerLeague::sort() {
    // Times 40, 70, 40 for ids 1, 2, 3 come out in the order 2, 1, 3.
    std::stable_sort(standings.begin(), standings.end(),
                     [](const LeaguePlayer& a, const LeaguePlayer& b) { return a.time > b.time; });
}

}  // namespace game
