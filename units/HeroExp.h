#pragma once
// The heroes' experience and skill points outside battles, from the balance table
// "ini/herolevels.xml" and the user data ("hero_exp" + name, "hero_points" + name + skill index).
// Heroes are named "hero1", "hero2", ...
//
// The whole level of an experience is the number of thresholds it has reached; the fraction is the
// way towards the next one. Engine thread only.

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Singlton.h"

namespace game {

class HeroExp : public Singlton<HeroExp> {
public:
    // Counts one occurrence of an achievement event: Achievements::process unless replaced.
    using AchievementCounter = std::function<void(const std::string& event, int amount)>;
    // The number of times the shop item of the id was bought (ShopLayer::getPurchaseCount), filled by
    // the shops. Unfilled, nothing was ever bought.
    using PurchaseCount = std::function<int(const std::string& id)>;
    static PurchaseCount& purchaseCount();

    // The squad value of an empty or closed slot.
    static constexpr unsigned kNoHero = static_cast<unsigned>(-1);

    // Reads the level lists and the resurrection cost, then initFromUserData, then unlocks the
    // heroes the player's progress has earned.
    void onCreate() override;

    // Reads the hero table again and reloads every hero's experience and skill points from the user
    // data: after a cloud copy has replaced the store, say. A starting experience in the table never
    // lowers a stored one.
    void initFromUserData();

    // 0 for a stored value that is no finite number.
    float getEXP(const std::string& name) const;
    // Stores the experience; one that is no finite number is logged and not stored. Reaching the
    // first level gives one point in the fourth skill; falling to level 0 takes every point back.
    // With countAchievements each newly reached level counts its achievement "herolevel_" + level,
    // once per hero and level ("herolevel_" + level + name records it).
    void setEXP(const std::string& name, float exp, bool countAchievements);
    // The level with the progress towards the next as its fraction; 0 with no thresholds.
    float getLevel(float exp) const;
    // The whole part of getLevel, from 0 to the number of thresholds whatever the experience.
    int wholeLevel(float exp) const;
    unsigned getMaxLevel() const { return static_cast<unsigned>(levelThresholds.size()); }
    // The experience at which level + 1 begins (the threshold of that index); 0 beyond the list.
    float getHeroLevelExtValue(unsigned level) const;
    // The experience a finished game level of the index gives; 0 beyond the list.
    float getExpOnLevelFinished(unsigned levelIndex) const;
    // The price of buying the hero level after this one; 0 beyond the list.
    float getCostLevelup(unsigned level) const;
    int getCostResurrection() const { return resurrectionCost; }

    // The hero's spent points per skill; five zeros for a hero without any.
    void skills(const std::string& name, std::vector<unsigned>& out) const;
    void setSkills(const std::string& name, const std::vector<unsigned>& points);
    // The points still free: the whole level of the hero's experience minus the points spent.
    int skillPoints(const std::string& name) const;

    // Every hero is unlocked ("unlock_allheroes"), or this one was bought ("hero_bought" + name).
    bool isHeroAvailabled(const std::string& name) const;
    // Unlocks the hero once: "hero_bought" + name, the achievement "heroes_open", and the hero joins
    // the squad for each of its empty slots. A name that is not "hero" + number is logged and left.
    void heroBought(const std::string& name) const;
    // The heroes the player's progress unlocks now (each through heroBought): those whose unlock
    // level's previous normal level is complete. Names that are not "hero" + number never unlock.
    std::set<std::string> checkUnlockedHeroes();
    // The game level after which the hero joins by itself; 0 for none.
    unsigned getLevelForUnlockHero(const std::string& name) const;
    // The heroes that join by progress rather than by purchase.
    int getNonPurchasableHeroesCount() const { return static_cast<int>(unlockLevels.size()); }
    // The hero index by squad slot ("heroesCountSelectMax" of them), kNoHero for an empty slot and
    // for a closed one: slots 0 to 3 are open, 4 with "heroslotgold" or a bought "heroslot", 5 with
    // "heroslotads" or "noads"; any slot past 5 is closed.
    std::vector<unsigned> getSquad() const;

    // The first hero still to be offered for a test drive; empty when none.
    std::string getHeroOnTestDrive() const;
    void popHeroOnTestDrive();

    void setAchievementCounter(AchievementCounter counter) { achievementCounter = std::move(counter); }

private:
    void readTable();

    std::vector<float> levelThresholds;
    std::vector<float> levelRewards;
    std::vector<unsigned> upgradeCosts;
    std::map<std::string, unsigned> unlockLevels;
    std::map<std::string, std::vector<unsigned>> heroSkills;
    std::deque<std::string> testDriveQueue;
    int resurrectionCost = 0;
    AchievementCounter achievementCounter;
};

}  // namespace game
