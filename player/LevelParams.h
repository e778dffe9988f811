#pragma once
// The static table of all levels: what starting each costs, what finishing it pays for each number
// of stars (or survival rank), how many waves it has, and how many lives, how much battle money and
// which towers it starts with. Read once from "ini/levels.xml" and each level's own file. It also
// grants the new player's starting gold once, and charges a level's price when the level starts.
//
// Levels not in the table answer 0, empty or the empty award, never an error.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/Singlton.h"
#include "map/UniversalAward.h"
#include "player/LevelDescriptor.h"
#include "player/mg/Resource.h"

namespace game {

struct LevelInfo {
    // By star count (normal), the single one (hard, league) or by rank (survival).
    std::vector<UniversalAward> rewards;
    // The fuel price; the gold price counts when it is not positive.
    int fuel = 0;
    int gold = 0;
    int waveCount = 0;
    int lives = 0;
    // Battle money (gears) at the start.
    int startScore = 0;
    // The excluded towers as the level file writes them.
    std::string exclude;
};

class LevelParams : public Singlton<LevelParams> {
public:
    // Reads both tables, then grants the starting gold when this player has never had it.
    void onCreate() override;

    // "ini/realgold.xml": the starting gold.
    void loadRealParams();
    // "ini/levels.xml" and the level files (below "ini/maps/") of the levels it lists, in place of
    // what the table held.
    void loadLevelParams();
    // Reads the level's file into its entry (made when missing); only the waves, lives, start score
    // and excluded towers change. A missing file leaves them 0 and empty.
    void parceLevel(const LevelDescriptor& level);

    bool hasLevel(const LevelDescriptor& level) const;
    // Normal: the award for min(stars, awards) stars; hard and league: the first award; survival:
    // the award of the rank. The empty award for 0 stars and for levels not in the table.
    UniversalAward getReward(const LevelDescriptor& level, int n) const;
    // Normal and survival: the number of awards; hard: 1; league and levels not in the table: 0.
    int getMaxStars(const LevelDescriptor& level) const;
    // (Fuel, fuel price) when that is positive, else (Crystals, gold price); (Crystals, 0) for a
    // level not in the table. Every check, credit and refund of a level's price uses this pair.
    std::pair<mg::Resource, int> getPayForLevel(const LevelDescriptor& level) const;
    int _getFuel(const LevelDescriptor& level) const;
    int _getGold(const LevelDescriptor& level) const;
    int getStartGear(const LevelDescriptor& level) const;
    int getWaveCount(const LevelDescriptor& level) const;
    int getLives(const LevelDescriptor& level) const;
    std::string getExclude(const LevelDescriptor& level) const;
    // Survival ranks reached with so many waves; 0 when no waves make a rank.
    int getRankOnSurvival(int waves) const;
    // The survival waves that make one rank, as the table gives it (0 or below: none do).
    int getCountWavesOnRank() const { return countWavesOnRank; }
    // Charges the level's price ("level_pay").
    void onLevelStarted(const LevelDescriptor& level);
    void warnNoLevel(const LevelDescriptor&) {}

    const std::map<LevelDescriptor, LevelInfo>& getAllLevels() const { return levels; }

private:
    void readLevel(const pugi::xml_node& element, int survivalFrom);
    const LevelInfo* find(const LevelDescriptor& level) const;

    std::map<LevelDescriptor, LevelInfo> levels;
    int realGold = 0;
    int countWavesOnRank = 5;
};

}  // namespace game
