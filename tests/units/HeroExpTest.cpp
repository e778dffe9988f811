// Hero experience: levels from the thresholds, the skill-point rules of setEXP, the achievements of
// new levels, and reloading everything from the user data.

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "player/UserData.h"
#include "tests/support/GameTest.h"
#include "units/HeroExp.h"

namespace game {
namespace {

using Points = std::vector<unsigned>;

// Each test gets to choose its own table and stored data: HeroExp reads both when shared() is
// first called in the test, so whatever a test wants loaded has to be in place before that call.
class HeroExpTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"player"});
        Config::shared()->params.set("heroesCount", "3");
    }
    Points pointsOf(const std::string& name) {
        Points p;
        HeroExp::shared()->skills(name, p);
        return p;
    }
};

TEST_F(HeroExpTest, LevelsWithTheirProgress) {
    HeroExp* heroes = HeroExp::shared();  // thresholds 100, 300, 600
    struct Row {
        float exp, level;
    };
    // The whole part counts the thresholds reached, the fraction is the way to the next one: 150
    // is 50 into the 200 between 100 and 300, so 1.25; 450 is 150 into the 300 between 300 and
    // 600, so 2.5. Past the last threshold there is no next step, and 5000 stays at 3.
    const Row rows[] = {{0, 0}, {50, 0.5f}, {100, 1}, {150, 1.25f}, {450, 2.5f}, {600, 3}, {5000, 3}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(heroes->getLevel(r.exp), r.level) << r.exp;
    EXPECT_EQ(heroes->getMaxLevel(), 3u);
}

TEST_F(HeroExpTest, TheFirstLevelGivesAPointAndLevelZeroTakesThemBack) {
    HeroExp* heroes = HeroExp::shared();
    std::vector<std::string> counted;
    // The counter holds a reference to the local list, so it must not be called after the test
    // body has ended.
    heroes->setAchievementCounter([&](const std::string& event, int n) { counted.push_back(event + "x" + std::to_string(n)); });

    heroes->setEXP("hero3", 150, true);
    // 150 is past 100 only, so one level is reached, and its point goes to the fourth skill (index
    // 3).
    EXPECT_EQ(pointsOf("hero3"), (Points{0, 0, 0, 1, 0}));
    // The key is the prefix, the hero's name and the skill's index run together: hero_points,
    // hero3, 3.
    EXPECT_EQ(UserData::shared()->get_string("hero_pointshero33"), "1");
    EXPECT_EQ(counted, std::vector<std::string>{"herolevel_1x1"});

    // Past the last level the rules stop at level 2 (n - 1); the experience itself is kept.
    UserData::shared()->write<bool>("herolevel_2hero3", true);  // already counted for this hero
    counted.clear();
    heroes->setEXP("hero3", 900, true);
    EXPECT_EQ(counted, std::vector<std::string>{});
    EXPECT_FLOAT_EQ(heroes->getEXP("hero3"), 900);
    // Rising from level 1 to the top adds no point by itself.
    EXPECT_EQ(pointsOf("hero3"), (Points{0, 0, 0, 1, 0}));

    // 50 is below the first threshold of 100, so the hero falls back to level 0.
    heroes->setEXP("hero3", 50, false);
    EXPECT_EQ(pointsOf("hero3"), (Points{0, 0, 0, 0, 0}));
    // Experience is kept as text with two decimals.
    EXPECT_EQ(UserData::shared()->get_string("hero_exphero3"), "50.00");
    // A hero that never had points reads five zeros.
    EXPECT_EQ(pointsOf("hero9"), (Points{0, 0, 0, 0, 0}));
}

TEST_F(HeroExpTest, ReloadsExperienceAndPointsFromTheUserData) {
    UserData* store = UserData::shared();
    // Both values are written before the first shared() below, which picks them up while loading.
    store->write<float>("hero_exphero2", 400);
    store->write<int>("hero_pointshero21", 2);
    HeroExp* heroes = HeroExp::shared();
    // The table's starting experience (150) does not lower a stored one.
    EXPECT_FLOAT_EQ(heroes->getEXP("hero2"), 400);
    // hero2 has three skills, hero3 (beyond the table) the default five.
    EXPECT_EQ(pointsOf("hero2"), (Points{0, 2, 0}));
    EXPECT_EQ(pointsOf("hero3"), (Points{0, 0, 0, 0, 0}));
    EXPECT_EQ(Config::shared()->get("price_hero_in_gold_hero2"), "300");
    EXPECT_EQ(Config::shared()->get("price_hero_in_gold_hero1"), "-1");

    // The store replaced under it (a cloud copy): the next reload follows.
    store->write<int>("hero_pointshero21", 0);
    // One skill falls from 2 to 0 while another rises to 3, so a reload that merged old points
    // with new ones would show {0, 2, 3} and fail.
    store->write<int>("hero_pointshero22", 3);
    heroes->initFromUserData();
    EXPECT_EQ(pointsOf("hero2"), (Points{0, 0, 3}));
}

TEST_F(HeroExpTest, AMissingTableGivesNoLevels) {
    engine::FileSystem::shared().setSearchPaths({"nothing_here"});
    // The capture has to be open before shared(), since the message is logged during loading.
    engine::testkit::LogCapture log;
    HeroExp* heroes = HeroExp::shared();
    EXPECT_TRUE(log.contains("ini/herolevels.xml is missing"));
    EXPECT_EQ(heroes->getMaxLevel(), 0u);
    EXPECT_FLOAT_EQ(heroes->getLevel(1000), 0);
    heroes->setEXP("hero1", 10, true);  // no level to reach, nothing to count
    EXPECT_FLOAT_EQ(heroes->getEXP("hero1"), 10);
}

// Numbers that are no finite float, in the table or in the store, must not turn into NaN levels (nor
// into an int out of range): the table reads them as 0, the store's as no experience.
TEST_F(HeroExpTest, NumbersThatAreNotFiniteGiveNoNaNLevels) {
    engine::testkit::TempDir table;
    // 1e308 is finite as a double but beyond the largest float, about 3.4e38, so it counts as not
    // finite; 1e12 and -1e38 do fit a float.
    table.write("ini/herolevels.xml", R"(<herolevels>
  <exp><level exp="100"/><level exp="-inf"/><level exp="nan"/><level exp="300"/><level exp="inf"/><level exp="1e308"/></exp>
  <upgradecost><level exp="inf"/><level exp="1e12"/><level exp="-5"/><level exp="40"/></upgradecost>
  <heroesparams><hero name="hero1" exp="nan"/><hero name="hero2"/><hero name="hero3" exp="-1e38"/></heroesparams>
</herolevels>)");
    engine::FileSystem::shared().setSearchPaths({table.path()});
    UserData* store = UserData::shared();
    store->write_string("hero_exphero1", "nan");
    store->write_string("hero_exphero2", "-1e38");
    store->write_string("hero_exphero3", "-inf");
    engine::testkit::LogCapture log;
    HeroExp* heroes = HeroExp::shared();
    // Four of the six are thresholds (-inf, nan, inf, 1e308), one is the price inf and one is the
    // exp of hero1. The bad values in the store are not part of this count.
    EXPECT_EQ(log.count("is not a finite number; read as 0"), 6);
    EXPECT_TRUE(log.contains(R"(heroes: ini/herolevels.xml: exp="nan" is not a finite number; read as 0)"));
    // A threshold read as 0 still takes its place as a level, so the list is 100, 0, 0, 300, 0, 0:
    // six levels, and not in rising order.
    EXPECT_EQ(heroes->getMaxLevel(), 6u);
    for (float exp : {-1e38f, -50.f, 0.f, 50.f, 150.f, 3e38f}) {
        EXPECT_TRUE(std::isfinite(heroes->getLevel(exp))) << exp;
        // Converting NaN or a float outside int's range to int is undefined behaviour in C++,
        // hence the check that the result stays within 0 and the six levels.
        const int level = heroes->wholeLevel(exp);
        EXPECT_GE(level, 0) << exp;
        EXPECT_LE(level, 6) << exp;
    }
    for (const char* name : {"hero1", "hero2", "hero3"}) {
        EXPECT_TRUE(std::isfinite(heroes->getEXP(name))) << name;
        // The two values lie 6e38 apart, more than a float can hold, so a plain float difference
        // between old and new experience would be infinite.
        heroes->setEXP(name, -3e38f, true);
        heroes->setEXP(name, 3e38f, true);
    }
    EXPECT_EQ(heroes->getEXP("hero3"), 3e38f);
    heroes->setEXP("hero3", std::numeric_limits<float>::quiet_NaN(), true);
    // NaN equals nothing, not even itself, so a stored NaN would fail here; the value set before
    // it has to remain.
    EXPECT_EQ(heroes->getEXP("hero3"), 3e38f) << "NaN is not stored";
}

// A table with a level at experience 0, the rewards of game levels, the level prices and the heroes
// that join by progress.
class HeroTableTest : public HeroExpTest {
protected:
    void SetUp() override {
        HeroExpTest::SetUp();
        // The lists differ in length on purpose of the checks below: four thresholds, but two
        // rewards and two prices. The entries are tagged l here and level in the table above, and
        // both forms load.
        table.write("ini/herolevels.xml", R"(<herolevels resurrectioncost="50">
  <exp><l exp="0"/><l exp="100"/><l exp="300"/><l exp="600"/></exp>
  <levels><l exp="40"/><l exp="60"/></levels>
  <upgradecost><l exp="100"/><l exp="250"/></upgradecost>
  <heroesparams>
    <hero name="hero1"/><hero name="hero2" availabledafterlevel="5"/><hero name="hero3" availabledafterlevel="0"/>
    <hero name="#ero4" availabledafterlevel="1"/>
  </heroesparams>
  <testdrive><hero name="hero3"/><hero name="hero2"/><hero name="hero1"/></testdrive>
</herolevels>)");
        engine::FileSystem::shared().setSearchPaths({table.path()});
        Config::shared()->params.set("heroesCountSelectMin", "0");
        Config::shared()->params.set("heroesCountSelectMax", "6");
    }
    void countInto(std::vector<std::string>& counted) {
        HeroExp::shared()->setAchievementCounter([&counted](const std::string& event, int n) {
            counted.push_back(event + "x" + std::to_string(n));
        });
    }
    // A member and not a local of SetUp, because the search path points into this directory while
    // the test body runs.
    engine::testkit::TempDir table;
};

TEST_F(HeroTableTest, LevelsExperienceAndPricesAsATable) {
    HeroExp* heroes = HeroExp::shared();
    struct Row {
        unsigned index;
        float threshold, reward, cost;
    };
    // Indices count from 0. Index 3 has a threshold but lies past the two rewards and prices, and
    // index 4 lies past every list: both read 0 there.
    const Row rows[] = {{0, 0, 40, 100}, {1, 100, 60, 250}, {3, 600, 0, 0}, {4, 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_FLOAT_EQ(heroes->getHeroLevelExtValue(r.index), r.threshold);
        EXPECT_FLOAT_EQ(heroes->getExpOnLevelFinished(r.index), r.reward);
        EXPECT_FLOAT_EQ(heroes->getCostLevelup(r.index), r.cost);
    }
    EXPECT_EQ(heroes->getCostResurrection(), 50);
    // A threshold at 0: every hero has level 1 at least.
    EXPECT_FLOAT_EQ(heroes->getLevel(0), 1);
    // The thresholds 0 and 100 are reached, and 50 of the 200 up to 300 gives the quarter.
    EXPECT_FLOAT_EQ(heroes->getLevel(150), 2.25f);
    heroes->setEXP("hero1", 350, false);
    heroes->setSkills("hero1", {1, 0, 0, 1, 0});
    // 350 reaches 0, 100 and 300, so three points are earned; the skills hold 1 + 1 = 2, which
    // leaves 1. With 3 + 1 = 4 below, the balance is 3 - 4 = -1.
    EXPECT_EQ(heroes->skillPoints("hero1"), 1);
    heroes->setSkills("hero1", {3, 0, 0, 1, 0});
    EXPECT_EQ(heroes->skillPoints("hero1"), -1) << "more spent than earned shows as owed";
}

TEST_F(HeroExpTest, ALevelsAchievementCountsOncePerHero) {
    HeroExp* heroes = HeroExp::shared();  // thresholds 100, 300, 600
    std::vector<std::string> counted;
    heroes->setAchievementCounter([&](const std::string& event, int n) { counted.push_back(event + "x" + std::to_string(n)); });
    heroes->setEXP("hero1", 150, true);
    // Dropping to level 0 does not clear the stored mark of level 1, so the climb back is not
    // counted again.
    heroes->setEXP("hero1", 50, true);
    heroes->setEXP("hero1", 150, true);
    EXPECT_EQ(counted, std::vector<std::string>{"herolevel_1x1"});
    EXPECT_EQ(UserData::shared()->get_string("herolevel_1hero1"), "yes");
    // Another hero counts for itself.
    heroes->setEXP("hero2", 350, true);
    // The table starts hero2 at 150, which is level 1 already, so 350 lifts it by one level and
    // only level 2 is reported.
    EXPECT_EQ(counted, (std::vector<std::string>{"herolevel_1x1", "herolevel_2x1"}));
}

TEST_F(HeroTableTest, HeroesJoinByProgressOnceAndTakeAnEmptySlot) {
    engine::testkit::LogCapture log;
    HeroExp* heroes = HeroExp::shared();
    std::vector<std::string> counted;
    countInto(counted);
    UserData* store = UserData::shared();
    EXPECT_EQ(heroes->getLevelForUnlockHero("hero2"), 5u);
    EXPECT_EQ(heroes->getLevelForUnlockHero("hero1"), 0u);
    // Three entries carry availabledafterlevel, the one with 0 among them.
    EXPECT_EQ(heroes->getNonPurchasableHeroesCount(), 3);
    EXPECT_FALSE(heroes->isHeroAvailabled("hero2"));

    store->level_setComplete(LevelDescriptor(3, GameMode::normal));
    EXPECT_TRUE(heroes->checkUnlockedHeroes().empty());
    // Level descriptors count from 0, so index 4 is the fifth level, the one hero2 waits for;
    // index 3 above was one short.
    store->level_setComplete(LevelDescriptor(4, GameMode::normal));
    EXPECT_EQ(heroes->checkUnlockedHeroes(), std::set<std::string>{"hero2"});
    EXPECT_TRUE(heroes->isHeroAvailabled("hero2"));
    EXPECT_EQ(counted, std::vector<std::string>{"heroes_openx1"});
    // The selection holds hero indices from 0, so hero2 appears as 1.
    EXPECT_EQ(store->hero_getSelected(), std::vector<unsigned>{1});
    EXPECT_TRUE(heroes->checkUnlockedHeroes().empty()) << "exactly once";
    // "After level 0" is no level: the hero never joins by progress.
    EXPECT_FALSE(heroes->isHeroAvailabled("hero3"));
    EXPECT_TRUE(log.contains("hero3 joins after level 0, which is no level"));
    // A name the store cannot keep as bought would be unlocked, and counted, at every call.
    heroes->heroBought("#ero4");
    EXPECT_TRUE(log.contains("\"#ero4\" is no hero's name; it is not unlocked"));
    EXPECT_EQ(counted.size(), 1u);

    // Bought again: nothing more happens.
    heroes->heroBought("hero2");
    EXPECT_EQ(counted.size(), 1u);
    // Every hero is available once the award unlocks them all.
    store->write<bool>("unlock_allheroes", true);
    EXPECT_TRUE(heroes->isHeroAvailabled("hero3"));
    // The award makes heroes available without reporting them as newly joined.
    EXPECT_TRUE(heroes->checkUnlockedHeroes().empty());
}

TEST_F(HeroTableTest, TheSquadByOpenSlots) {
    UserData* store = UserData::shared();
    const unsigned none = HeroExp::kNoHero;
    using Squad = std::vector<unsigned>;
    struct Row {
        const char* name;
        const char* max;
        std::vector<std::pair<const char*, const char*>> flags;
        int heroSlotsBought;
        Squad squad;
    };
    // Slots count from 0 and the selection below is 0 to 7 in order, so an open slot shows its own
    // number. A closed slot keeps its place as none, while a smaller maximum shortens the list; -1
    // gives an empty one.
    const Row rows[] = {
        {"slots 4 and 5 closed", "6", {}, 0, {0, 1, 2, 3, none, none}},
        {"gold opens slot 4", "6", {{"heroslotgold", "yes"}}, 0, {0, 1, 2, 3, 4, none}},
        {"a bought slot opens slot 4", "6", {}, 1, {0, 1, 2, 3, 4, none}},
        {"no ads opens slot 5", "6", {{"noads", "yes"}}, 0, {0, 1, 2, 3, none, 5}},
        {"the video opens slot 5", "6", {{"heroslotads", "yes"}, {"heroslotgold", "yes"}}, 0, {0, 1, 2, 3, 4, 5}},
        {"slots past 5 are closed", "8", {{"heroslotads", "yes"}, {"heroslotgold", "yes"}}, 0, {0, 1, 2, 3, 4, 5, none, none}},
        {"fewer slots cut the squad", "2", {}, 0, {0, 1}},
        {"no slots", "-1", {}, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Flags of the row before would otherwise keep its slots open.
        store->clear();
        store->write_string("hero_current", "0,1,2,3,4,5,6,7");
        for (const auto& [key, value] : r.flags) store->write_string(key, value);
        Config::shared()->params.set("heroesCountSelectMax", r.max);
        const int bought = r.heroSlotsBought;
        // The count is captured by value because the hook outlives this pass of the loop.
        HeroExp::purchaseCount() = [bought](const std::string& id) { return id == "heroslot" ? bought : 0; };
        EXPECT_EQ(HeroExp::shared()->getSquad(), r.squad);
    }
    // The hook is shared by the whole program and would carry over into later tests. Without one,
    // no slot counts as bought, as the last check shows with slot 4 empty.
    HeroExp::purchaseCount() = nullptr;
    // A short selection leaves the rest of the open slots empty.
    store->clear();
    store->write_string("hero_current", "2");
    Config::shared()->params.set("heroesCountSelectMax", "6");
    EXPECT_EQ(HeroExp::shared()->getSquad(), (Squad{2, none, none, none, none, none}));
}

TEST_F(HeroTableTest, TheTestDriveQueueSkipsLaunchedHeroes) {
    // The mark is the prefix followed by the hero's name. The queue is hero3, hero2, hero1 in the
    // table's order, so one pop goes from hero3 straight to hero1.
    UserData::shared()->write<bool>("HeroTestDriveCountLaunchedhero2", true);
    HeroExp* heroes = HeroExp::shared();
    EXPECT_EQ(heroes->getHeroOnTestDrive(), "hero3");
    heroes->popHeroOnTestDrive();
    EXPECT_EQ(heroes->getHeroOnTestDrive(), "hero1");
    heroes->popHeroOnTestDrive();
    EXPECT_EQ(heroes->getHeroOnTestDrive(), "");
    // Popping an empty queue changes nothing, and its front still reads as an empty name.
    heroes->popHeroOnTestDrive();
    EXPECT_EQ(heroes->getHeroOnTestDrive(), "");
}

}  // namespace
}  // namespace game
