#pragma once
// The result record of a level: filled by the board during play and when the level finishes, then
// copied to the battle scene, the controller and the result window.

#include <map>
#include <set>
#include <string>

namespace game {

struct FinishLevelParams {
    // Every creep that dies adds its score; also the survival score.
    int score = 0;
    // Battle money spent on building and upgrading towers, less what selling returned.
    int spentOnTowers = 0;
    // Health at the end: above 0 in a won level.
    int healthLeft = 0;
    int startHealth = 0;
    // 0 to 3.
    int stars = 0;
    // Waves finished; the survival rank and a survival level's single award count by it.
    int wavesFinished = 0;
    int kills = 0;
    // 0 no goal result, 1 goal failed, 2 goal obtained.
    int goal = 0;
    // The experience each hero gained in this level.
    std::map<std::string, int> heroExp;
    std::set<std::string> unlockedHeroes;

    // What the controller and the result window read as the victory count: above 0 in a won level.
    int victoryCount() const { return healthLeft; }
    // What they read as the survival count: the multiplier of a survival level's single award.
    int survivalCount() const { return wavesFinished; }
};

}  // namespace game
