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
#include <string>
#include <vector>

#include "core/Singlton.h"

namespace game {

class HeroExp : public Singlton<HeroExp> {
public:
    // Counts one occurrence of an achievement event: Achievements::process unless replaced.
    using AchievementCounter = std::function<void(const std::string& event, int amount)>;

    // Reads the level lists and the resurrection cost, then initFromUserData.
    void onCreate() override;

    // Reads the hero table again and reloads every hero's experience and skill points from the user
    // data: after a cloud copy has replaced the store, say. A starting experience in the table never
    // lowers a stored one.
    void initFromUserData();

    // 0 for a stored value that is no finite number.
    float getEXP(const std::string& name) const;
    // Stores the experience; one that is no finite number is logged and not stored. Reaching the
    // first level gives one point in the fourth skill; falling to level 0 takes every point back.
    // With countAchievements each newly reached level counts its achievement "herolevel_" + level.
    void setEXP(const std::string& name, float exp, bool countAchievements);
    // The level with the progress towards the next as its fraction; 0 with no thresholds.
    float getLevel(float exp) const;
    // The whole part of getLevel, from 0 to the number of thresholds whatever the experience.
    int wholeLevel(float exp) const;
    unsigned getMaxLevel() const { return static_cast<unsigned>(levelThresholds.size()); }

    // The hero's spent points per skill; five zeros for a hero without any.
    void skills(const std::string& name, std::vector<unsigned>& out) const;
    void setSkills(const std::string& name, const std::vector<unsigned>& points);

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
