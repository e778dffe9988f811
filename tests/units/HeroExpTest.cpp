// Hero experience: levels from the thresholds, the skill-point rules of setEXP, the achievements of
// new levels, and reloading everything from the user data.

#include <cmath>
#include <limits>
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
    const Row rows[] = {{0, 0}, {50, 0.5f}, {100, 1}, {150, 1.25f}, {450, 2.5f}, {600, 3}, {5000, 3}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(heroes->getLevel(r.exp), r.level) << r.exp;
    EXPECT_EQ(heroes->getMaxLevel(), 3u);
}

TEST_F(HeroExpTest, TheFirstLevelGivesAPointAndLevelZeroTakesThemBack) {
    HeroExp* heroes = HeroExp::shared();
    std::vector<std::string> counted;
    heroes->setAchievementCounter([&](const std::string& event, int n) { counted.push_back(event + "x" + std::to_string(n)); });

    heroes->setEXP("hero3", 150, true);
    EXPECT_EQ(pointsOf("hero3"), (Points{0, 0, 0, 1, 0}));
    EXPECT_EQ(UserData::shared()->get_string("hero_pointshero33"), "1");
    EXPECT_EQ(counted, std::vector<std::string>{"herolevel_1x1"});

    // Past the last level the rules stop at level 2 (n - 1); the experience itself is kept.
    UserData::shared()->write<bool>("herolevel_2hero3", true);  // already counted for this hero
    counted.clear();
    heroes->setEXP("hero3", 900, true);
    EXPECT_EQ(counted, std::vector<std::string>{});
    EXPECT_FLOAT_EQ(heroes->getEXP("hero3"), 900);
    EXPECT_EQ(pointsOf("hero3"), (Points{0, 0, 0, 1, 0}));

    heroes->setEXP("hero3", 50, false);
    EXPECT_EQ(pointsOf("hero3"), (Points{0, 0, 0, 0, 0}));
    EXPECT_EQ(UserData::shared()->get_string("hero_exphero3"), "50.00");
    // A hero that never had points reads five zeros.
    EXPECT_EQ(pointsOf("hero9"), (Points{0, 0, 0, 0, 0}));
}

TEST_F(HeroExpTest, ReloadsExperienceAndPointsFromTheUserData) {
    UserData* store = UserData::shared();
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
    store->write<int>("hero_pointshero22", 3);
    heroes->initFromUserData();
    EXPECT_EQ(pointsOf("hero2"), (Points{0, 0, 3}));
}

TEST_F(HeroExpTest, AMissingTableGivesNoLevels) {
    engine::FileSystem::shared().setSearchPaths({"nothing_here"});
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
    EXPECT_EQ(log.count("is not a finite number; read as 0"), 6);
    EXPECT_TRUE(log.contains(R"(heroes: ini/herolevels.xml: exp="nan" is not a finite number; read as 0)"));
    EXPECT_EQ(heroes->getMaxLevel(), 6u);
    for (float exp : {-1e38f, -50.f, 0.f, 50.f, 150.f, 3e38f}) {
        EXPECT_TRUE(std::isfinite(heroes->getLevel(exp))) << exp;
        const int level = heroes->wholeLevel(exp);
        EXPECT_GE(level, 0) << exp;
        EXPECT_LE(level, 6) << exp;
    }
    for (const char* name : {"hero1", "hero2", "hero3"}) {
        EXPECT_TRUE(std::isfinite(heroes->getEXP(name))) << name;
        heroes->setEXP(name, -3e38f, true);
        heroes->setEXP(name, 3e38f, true);
    }
    EXPECT_EQ(heroes->getEXP("hero3"), 3e38f);
    heroes->setEXP("hero3", std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(heroes->getEXP("hero3"), 3e38f) << "NaN is not stored";
}

}  // namespace
}  // namespace game
