// The level map scene and the league controller: its stored times, its standings, its description
// and the league badge that asks it.

#include <string>

#include <gtest/gtest.h>

#include "board/BoardHooks.h"
#include "engine/scene/Director.h"
#include "engine/testkit/LogCapture.h"
#include "framework/SmartScene.h"
#include "map/ControllerLeague.h"
#include "map/MapLayer.h"
#include "player/UserData.h"
#include "tests/support/ScreensTest.h"
#include "widgets/Notifier.h"
#include "widgets/ScoreLayer.h"

namespace game {
namespace {

using engine::testkit::LogCapture;

// Exercises the map scene and the league by writing plain keys into the user store and then asking
// the controller, the badge or the scene hook what they make of them. The league tests share the
// keys league_starttime, league_viewed and league_pl_N_time, where N is 1 for the player and 2 to
// 10 for the rivals. Standings reach the controller's list through loadPlayers, so a test stores
// its times first and loads afterwards. Start times are given relative to kNow, and the expected
// states hold while the test clock stands at that moment.
class MapScreensTest : public testing_support::ScreensTest {
protected:
    // Numbers go in as decimal text, the form in which the store keeps them.
    static void store(const std::string& key, int64_t value) { UserData::shared()->write_string(key, std::to_string(value)); }
    static constexpr int64_t kNow = 1'700'000'000;
};

TEST_F(MapScreensTest, TheMapSceneHoldsTheMapUnderTheCurrencyStrip) {
    IntrusivePtr<engine::Scene> scene = BaseController::screens().createMapScene();
    auto* smart = dynamic_cast<SmartScene*>(scene.get());
    ASSERT_TRUE(smart);
    EXPECT_EQ(smart->name(), "MapScene");
    auto* map = dynamic_cast<MapLayer*>(smart->getMainLayer());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->name(), "maplayer");
    EXPECT_TRUE(map->getChildByPath("map"));
    // Type and z order must match together: a ScoreLayer at any height other than 999 leaves the
    // flag false.
    bool strip = false;
    for (engine::Node* child : smart->children())
        if (dynamic_cast<ScoreLayer*>(child) && child->localZOrder() == 999) strip = true;
    EXPECT_TRUE(strip);
}

TEST_F(MapScreensTest, AMissingMapDescriptionGivesAnEmptyMapAndOneWithoutTheMapNone) {
    BaseController* controller = started();
    {
        engine::FileSystem::shared().setSearchPaths({"controller", "metagame", "player"});
        // The capture has to exist before the scene is built, or the message about the missing
        // description would be lost.
        LogCapture log;
        IntrusivePtr<engine::Scene> scene = MapLayer::scene();
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->name(), "MapScene");
        EXPECT_TRUE(log.contains("ini/map/maplayer.xml is missing"));
    }
    // Here the description is found but lacks the child "map", and that gives no scene at all
    // instead of an empty one.
    engine::FileSystem::shared().setSearchPaths({"callees_broken", "controller", "metagame", "player"});
    LogCapture log;
    EXPECT_FALSE(MapLayer::scene());
    EXPECT_TRUE(log.contains("has no child 'map'"));
    // The controller keeps the scene it has.
    runScene("battle");
    // With no map scene to show, the request must leave the battle running; the step gives a wrong
    // switch the chance to happen.
    controller->runSceneMap();
    host.step();
    EXPECT_EQ(runningName(), "battle");
}

TEST_F(MapScreensTest, TheLeagueOpensAfterTheSixthLevel) {
    EXPECT_FALSE(ControllerLeague::isAvailabled());
    // Level numbers start at 0, so 4 is the fifth level and 5 the sixth.
    UserData::shared()->level_setComplete(LevelDescriptor(4, GameMode::normal));
    EXPECT_FALSE(ControllerLeague::isAvailabled());
    UserData::shared()->level_setComplete(LevelDescriptor(5, GameMode::normal));
    EXPECT_TRUE(ControllerLeague::isAvailabled());
}

TEST_F(MapScreensTest, TheLeagueStateFollowsItsStartAndTheStandings) {
    struct Row {
        const char* name;
        int64_t start;   // 0: none stored
        int playerTime;  // -1: the standings are not loaded (the rows without come first)
        // 0 is no league, 1 a running one, 2 one that is over by time or because the player leads.
        int state;
    };
    const Row rows[] = {
        {"no league", 0, -1, 0},
        {"running, standings not loaded", kNow - 100, -1, 1},
        {"over, standings not loaded", kNow - 28801, -1, 2},
        {"running, the player behind", kNow - 100, 10, 1},
        {"running, the player leading", kNow - 100, 500, 2},
        {"at exactly eight hours", kNow - 28800, 10, 1},
        {"over", kNow - 28801, 10, 2},
        // A start beyond 32 bits is read whole.
        {"started in the future", int64_t{1} << 33, 10, 1},
    };
    // The controller is shared by the rows, and a loaded list stays in it. A row with playerTime
    // -1 placed after a loaded one would be judged by the earlier standings.
    ControllerLeague* league = ControllerLeague::shared();
    for (const Row& row : rows) {
        UserData::shared()->write_string("league_starttime", row.start ? std::to_string(row.start) : std::string());
        if (row.playerTime >= 0) {
            // The rivals get 102 to 110, so a player at 10 is behind them and one at 500 leads.
            for (int id = 2; id <= 10; ++id) store("league_pl_" + std::to_string(id) + "_time", 100 + id);
            store("league_pl_1_time", row.playerTime);
            league->loadPlayers();
        }
        EXPECT_EQ(league->getState(), row.state) << row.name;
    }
}

TEST_F(MapScreensTest, TheStandingsAreReadHighestTimeFirst) {
    ControllerLeague* league = ControllerLeague::shared();
    league->loadPlayers();
    EXPECT_TRUE(league->players().empty());
    // Without a stored start the list stayed empty; from here on there is a league to load.
    store("league_starttime", kNow - 60);
    store("league_pl_1_time", 250);
    store("league_pl_4_time", 300);
    store("league_pl_9_time", 250);
    league->loadPlayers();
    // Three times are stored, yet ten entries come back: the other seven count as 0.
    ASSERT_EQ(league->players().size(), 10u);
    EXPECT_EQ(league->players()[0].id, 4);
    // Players 1 and 9 tie at 250, and the lower id comes first.
    EXPECT_EQ(league->players()[1].id, 1);
    EXPECT_EQ(league->players()[2].id, 9);
    EXPECT_EQ(league->players()[2].time, 250);
    EXPECT_EQ(league->players()[9].time, 0);
}

// A league level's time counts when it beats the stored one; the developer keys overwrite it. The
// board reaches it through its hook.
TEST_F(MapScreensTest, ThePlayersTimeIsKeptAtItsBest) {
    ControllerLeague* league = ControllerLeague::shared();
    LogCapture log;
    // No start time is stored yet, so the time is refused with a log line.
    league->recordPlayerTime(100, false);
    EXPECT_TRUE(log.contains("no league is stored"));
    store("league_starttime", kNow - 60);
    store("league_pl_1_time", 150);
    store("league_pl_3_time", 90);
    // 100 does not beat the stored 150; the 200 sent through the hook does.
    league->recordPlayerTime(100, false);
    EXPECT_EQ(UserData::shared()->get<int>("league_pl_1_time", 0), 150);
    ASSERT_TRUE(BoardHooks::shared().recordLeagueTime);
    BoardHooks::shared().recordLeagueTime(200, false);
    EXPECT_EQ(UserData::shared()->get<int>("league_pl_1_time", 0), 200);
    // The flag true skips the comparison, so the lower 100 replaces 200.
    league->recordPlayerTime(100, true);
    EXPECT_EQ(UserData::shared()->get<int>("league_pl_1_time", 0), 100);
    EXPECT_EQ(UserData::shared()->get<int>("league_pl_3_time", 0), 90);
}

TEST_F(MapScreensTest, TheLeagueBadgeAsksTheLeague) {
    UserData::shared()->level_setComplete(LevelDescriptor(5, GameMode::normal));
    struct Row {
        int64_t start, viewed;
        bool badge;
    };
    // The badge goes away when the last look is strictly later than the start: kNow - 50 is after
    // kNow - 100, an equal time is not.
    const Row rows[] = {
        {0, 0, true},                       // no league yet: only the running state is special
        {kNow - 100, 0, true},              // running, not looked at
        {kNow - 100, kNow - 50, false},     // running, looked at since it started
        {kNow - 100, kNow - 100, true},     // looked at in the very second it started
        {kNow - 30000, kNow - 50, true},    // over
    };
    for (const Row& row : rows) {
        UserData::shared()->write_string("league_starttime", row.start ? std::to_string(row.start) : std::string());
        UserData::shared()->write_string("league_viewed", row.viewed ? std::to_string(row.viewed) : std::string());
        EXPECT_EQ(Notifier::shared()->hasNotificationLeague(), row.badge) << row.start << " " << row.viewed;
    }
    // 2 to the power of 33 cut to 32 bits would be 0, which reads as never viewed.
    UserData::shared()->write_string("league_viewed", std::to_string(int64_t{1} << 33));
    UserData::shared()->write_string("league_starttime", std::to_string(kNow - 100));
    EXPECT_TRUE(ControllerLeague::shared()->isViewedCurrentLeague());
}

TEST_F(MapScreensTest, TheLeagueDescriptionIsReadAtCreation) {
    EXPECT_EQ(ControllerLeague::shared()->config()["leagues"]["0"]["rewards"][0].asInt(), 50);
}

TEST_F(MapScreensTest, AMissingLeagueDescriptionIsANullValue) {
    // The paths must change before the first call of shared() in this test, because the
    // description is read when the controller is created.
    engine::FileSystem::shared().setSearchPaths({"controller"});
    LogCapture log;
    EXPECT_TRUE(ControllerLeague::shared()->config().isNull());
    EXPECT_TRUE(log.contains("ini/league.json is missing"));
}

}  // namespace
}  // namespace game
