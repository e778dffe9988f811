#pragma once
// The offline league: an eight-hour competition whose start, standings and last viewing are kept in
// the user data ("league_starttime", "league_pl_" + id + "_time", "league_viewed"; times in
// seconds). It holds the league description "ini/league.json" and the standings as last loaded, and
// answers the notification badges. Engine thread only.

#include <cstdint>
#include <vector>

#include <json/value.h>

#include "core/Singlton.h"

namespace game {

class ControllerLeague : public Singlton<ControllerLeague> {
public:
    // One row of the standings; id 1 is the player, 2 to 10 the generated opponents.
    struct LeaguePlayer {
        int id = 0;
        int time = 0;
    };

    static constexpr int64_t kDuration = 28800;
    static constexpr int kPlayersCount = 10;

    // Reads the league description; a missing file leaves a null value (logged once).
    void onCreate() override;

    // True once the sixth level of the normal mode is complete.
    static bool isAvailabled();
    // 0 before any league; 2 when the league started more than kDuration seconds ago or when the
    // player leads the loaded standings; 1 otherwise, also while no standings are loaded.
    int getState() const;
    // The league started before the player last opened the league screen.
    bool isViewedCurrentLeague() const;

    // The ten rows of a stored league, highest time first (a tie keeps the lower id first); nothing
    // without a stored league.
    void loadPlayers();
    // Writes each record's time under "league_pl_" + id + "_time"; the store is written to disk by
    // the next UserData::save.
    void savePlayers();
    void sort();
    // The player's time of a league level: kept when it beats the stored one, or set with
    // overwrite; then saved. Nothing (logged once) while no league is stored.
    void recordPlayerTime(int time, bool overwrite);
    const std::vector<LeaguePlayer>& players() const { return standings; }
    const Json::Value& config() const { return configuration; }
    // The number (from 1) of the current league's blessed hero; 1 until a league draws one. Kept in
    // memory only.
    int getBlessedHeroIndex() const { return blessedHeroIndex; }

protected:
    friend class Singlton<ControllerLeague>;
    ControllerLeague() = default;

private:
    Json::Value configuration;
    std::vector<LeaguePlayer> standings;
    int blessedHeroIndex = 1;
};

}  // namespace game
