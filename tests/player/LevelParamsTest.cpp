// The level table: the sample levels with their prices, awards, waves and starting values; the
// edge cases of "ini/levels.xml" (star awards and the hard twin, award children, the survival
// marker, names that are no levels, the A/B filter, the fuel switch); the starting gold granted
// once; and the price charged when a level starts.

#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/Config.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "player/ABTestHook.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "tests/support/PlayerTest.h"

namespace game {
namespace {

using mg::Resource;

LevelDescriptor normal(uint64_t i) { return LevelDescriptor(i, GameMode::normal); }
LevelDescriptor hard(uint64_t i) { return LevelDescriptor(i, GameMode::hard); }
LevelDescriptor survival(uint64_t i) { return LevelDescriptor(i, GameMode::survival); }

UniversalAward gold(int crystals, int tickets) { return UniversalAward{{Resource::Crystals, crystals}, {Resource::Ticket, tickets}}; }

// Turns away every element whose "abtest" attribute is "B".
class GroupA : public ABTestHook {
public:
    bool isCorrectXmlNode(const pugi::xml_node& element) const override {
        return std::string(element.attribute("abtest").value()) != "B";
    }
    std::string getStringValue(const std::string&) const override { return std::string(); }
};

class LevelParamsTest : public testing_support::PlayerTest {
protected:
    void useAssets() {
        engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
        engine::FileSystem::shared().setSearchPaths({""});
        Config::shared()->load("ini/config.xml");
    }
    void TearDown() override {
        ABTestHook::install(nullptr);
        PlayerTest::TearDown();
    }
    GroupA groupA;
};

TEST_F(LevelParamsTest, TheSampleLevels) {
    useAssets();
    LevelParams* table = LevelParams::shared();
    struct Row {
        LevelDescriptor level;
        Resource::Id payIn;
        int price;
        int maxStars;
        int waves, lives, startGear;
        const char* exclude;
    };
    const Row rows[] = {
        {normal(0), Resource::Fuel, 1, 3, 5, 20, 400, ""},
        {hard(0), Resource::Fuel, 2, 1, 0, 0, 0, ""},
        {normal(1), Resource::Fuel, 2, 3, 5, 20, 250, ""},
        {hard(1), Resource::Fuel, 3, 1, 6, 10, 200, "firegun"},
        // Gold also with the fuel switch, as its survival screen shows it.
        {survival(0), Resource::Crystals, 30, 3, 5, 15, 300, ""},
        // Not in the table: zero values, and playing costs nothing.
        {normal(2), Resource::Crystals, 0, 0, 0, 0, 0, ""},
        {hard(2), Resource::Crystals, 0, 0, 0, 0, 0, ""},
    };
    for (const Row& row : rows) {
        const std::string name = row.level.toString(LevelDescriptor::OneBased | LevelDescriptor::ModeLast, '_');
        EXPECT_EQ(table->getPayForLevel(row.level), std::make_pair(Resource(row.payIn), row.price)) << name;
        EXPECT_EQ(table->getMaxStars(row.level), row.maxStars) << name;
        EXPECT_EQ(table->getWaveCount(row.level), row.waves) << name;
        EXPECT_EQ(table->getLives(row.level), row.lives) << name;
        EXPECT_EQ(table->getStartGear(row.level), row.startGear) << name;
        EXPECT_EQ(table->getExclude(row.level), row.exclude) << name;
    }
    EXPECT_EQ(table->getAllLevels().size(), 5u);
    EXPECT_EQ(table->getReward(normal(0), 2), gold(20, 1));
    EXPECT_EQ(table->getReward(hard(1), 3), gold(60, 2));
    UniversalAward rank2{{Resource::Crystals, 80}, {Resource::Ticket, 2}};
    rank2.bonusItems["bonusitem_ice"] = 1;
    EXPECT_EQ(table->getReward(survival(0), 2), rank2);
    EXPECT_EQ(table->getReward(survival(0), 3), UniversalAward::none);
    EXPECT_EQ(table->getRankOnSurvival(12), 2);
    // The new player's starting gold, on top of the initial 200 of "ini/scores.xml".
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 300);
    EXPECT_EQ(UserData::shared()->get_string("award_was_obtained_for_real_default"), "1");
}

TEST_F(LevelParamsTest, TheTablesEdgeCases) {
    engine::FileSystem::shared().setSearchPaths({"levels", "player"});
    Config::shared()->params.set("useFuel", "no");
    ABTestHook::install(&groupA);
    engine::testkit::LogCapture log;
    LevelParams* table = LevelParams::shared();

    // Star awards for one to three stars, with the tickets on each; 0 stars earns nothing.
    EXPECT_EQ(table->getReward(normal(2), 1), gold(10, 1));
    EXPECT_EQ(table->getReward(normal(2), 2), gold(20, 1));
    EXPECT_EQ(table->getReward(normal(2), 5), gold(30, 1));
    EXPECT_EQ(table->getReward(normal(2), 0), UniversalAward::none);
    EXPECT_EQ(table->getReward(normal(0), 2), gold(1, 0));
    EXPECT_EQ(table->getMaxStars(normal(2)), 3);
    // The hard twin of a plain level: its single award, its own file section and waves.
    EXPECT_EQ(table->getMaxStars(hard(2)), 1);
    EXPECT_EQ(table->getReward(hard(2), 3), gold(7, 0));
    EXPECT_EQ(table->getReward(hard(2), 0), UniversalAward::none);
    EXPECT_EQ(table->getWaveCount(hard(2)), 3);
    EXPECT_EQ(table->getLives(hard(2)), 5);
    EXPECT_EQ(table->getExclude(normal(2)), "icegun,minigun");
    // Without the fuel switch every level is paid in gold, whatever "fuel" says.
    EXPECT_EQ(table->_getFuel(normal(2)), 0);
    EXPECT_EQ(table->getPayForLevel(normal(2)), std::make_pair(Resource(Resource::Crystals), 25));
    EXPECT_EQ(table->getPayForLevel(hard(2)), std::make_pair(Resource(Resource::Crystals), 25));
    // A prefix other than "level" names the mode; such a level has no twin.
    EXPECT_EQ(table->getReward(LevelDescriptor(3, GameMode::hard), 1), gold(3, 0));
    EXPECT_FALSE(table->hasLevel(LevelDescriptor(3, GameMode::normal)));
    // The survival marker: level_31 and level_32 are survival levels 0 and 1.
    EXPECT_FALSE(table->hasLevel(normal(30)));
    EXPECT_EQ(table->getMaxStars(survival(0)), 2);
    UniversalAward second{{Resource::Crystals, 20}};
    second.bonusItems["bonusitem_ice"] = 1;
    EXPECT_EQ(table->getReward(survival(0), 1), second);
    EXPECT_EQ(table->getReward(survival(1), 0), gold(2, 0));
    EXPECT_EQ(table->getWaveCount(survival(0)), 2);
    // The A/B test turned level_5 away; "settings" and "group" name no level.
    EXPECT_FALSE(table->hasLevel(normal(4)));
    EXPECT_TRUE(log.contains("'settings' does not name a level"));
    EXPECT_EQ(table->getAllLevels().size(), 7u);
    EXPECT_EQ(table->getRankOnSurvival(12), 2);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 120);  // 100 + 75, at the limit
}

TEST_F(LevelParamsTest, TheStartingGoldIsGrantedOnce) {
    engine::FileSystem::shared().setSearchPaths({"levels", "player"});
    UserData::shared()->write_string("award_was_obtained_for_real_default", "1");
    LevelParams::shared();
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 100);
}

TEST_F(LevelParamsTest, StartingALevelChargesItsPrice) {
    engine::FileSystem::shared().setSearchPaths({"levels", "player"});
    Config::shared()->params.set("useFuel", "yes");
    LevelParams* table = LevelParams::shared();
    ScoreCounter::shared()->setMoney(Resource::Fuel, 8, true);
    ScoreCounter::shared()->setMoney(Resource::Crystals, 100, true);
    events.clear();
    table->onLevelStarted(normal(2));
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Fuel), 4);
    table->onLevelStarted(hard(2));  // "fuelhard" absent: 1
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Fuel), 3);
    table->onLevelStarted(normal(9));
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Fuel), 3);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 100);
}

TEST_F(LevelParamsTest, WithoutWavesPerRankEveryRankIsZero) {
    engine::FileSystem::shared().setSearchPaths({"levels_norank", "player"});
    engine::testkit::LogCapture log;
    EXPECT_EQ(LevelParams::shared()->getRankOnSurvival(12), 0);
    EXPECT_TRUE(log.contains("count_waves_on_rank is 0"));
}

TEST_F(LevelParamsTest, WithoutItsFilesTheTableIsEmpty) {
    LevelParams* table = LevelParams::shared();
    EXPECT_TRUE(table->getAllLevels().empty());
    EXPECT_EQ(table->getPayForLevel(normal(0)), std::make_pair(Resource(Resource::Crystals), 0));
    EXPECT_EQ(table->getReward(normal(0), 1), UniversalAward::none);
    EXPECT_EQ(table->getRankOnSurvival(12), 2);
}

}  // namespace
}  // namespace game
