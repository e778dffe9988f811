// The locally kept leaderboard bests, and the first-play marker of the metrica events.

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/files/FileSystem.h"
#include "player/UserData.h"
#include "services/Leaderboard.h"
#include "services/MetricaEvents.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class LeaderboardTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"battle"});
        UserData::shared();
    }
    static int stored(const std::string& board) {
        return UserData::shared()->get<int>(std::string(Leaderboard::kRecordKey) + board, -1);
    }
};

TEST_F(LeaderboardTest, ABestIsKeptUntilBeaten) {
    Leaderboard* boards = Leaderboard::shared();
    struct Row {
        int index, score;
        const char* board;
        int best;
    };
    const Row rows[] = {
        {0, 300, "board_first", 300},
        {0, 200, "board_first", 300},  // lower: the best stays
        {1, 50, "board_second", 50},
        {1, 80, "board_second", 80},
        {7, 900, "board_first", 900},  // not listed: index 0's board
    };
    for (const Row& r : rows) {
        boards->fix(r.index, r.score);
        EXPECT_EQ(stored(r.board), r.best) << r.index << " " << r.score;
    }
    EXPECT_EQ(boards->getScoreLevel(1), 80);
    // Index 0 never counts in the global score.
    EXPECT_EQ(boards->getScoreGlobal(), 80);
    EXPECT_EQ(boards->getGlobalID(), "board_all");
}

TEST_F(LeaderboardTest, WithoutTheFileEveryBoardIsUnknown) {
    engine::FileSystem::shared().setSearchPaths({"player"});
    Leaderboard::shared()->fix(3, 40);
    EXPECT_EQ(Leaderboard::shared()->getLevelID(3), "unknown");
    EXPECT_EQ(stored("unknown"), 40);
    EXPECT_EQ(Leaderboard::shared()->getScoreGlobal(), 0);
}

TEST_F(LeaderboardTest, TheFirstPlayIsMarkedOnceAndSaved) {
    const std::string file = writable.path() + "/xmlfile_pugi.xml";
    MetricaEvents::instance().onStartPlay();
    EXPECT_FALSE(UserData::shared()->get<bool>(MetricaEvents::kFirstLaunchForLevel, true));
    auto saved = [&file] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(saved().find(MetricaEvents::kFirstLaunchForLevel), std::string::npos);
    // Later plays change nothing.
    UserData::shared()->write<int>("untouched", 1);
    MetricaEvents::instance().onStartPlay();
    EXPECT_EQ(saved().find("untouched"), std::string::npos);
}

TEST_F(LeaderboardTest, EachDayMarkIsReportedOnce) {
    UserData* store = UserData::shared();
    MetricaEvents& events = MetricaEvents::instance();
    struct Row {
        double day;
        int mark;
    };
    // The install is stamped at the first launch; 1 day is no mark, 2 and 7 are, each once; a clock
    // set back counts as no time at all.
    const Row rows[] = {{0, -1}, {1.5, -1}, {2.2, 2}, {2.9, 2}, {7.1, 7}, {-3, 7}};
    for (const Row& r : rows) {
        engine::SimClock::shared().reset(kEpoch + r.day * 86400);
        events.checkonDaysPassed();
        EXPECT_EQ(store->get<int>(MetricaEvents::kLastSendAfterDays, -1), r.mark) << r.day;
    }
    EXPECT_EQ(store->get_string(MetricaEvents::kTimeInstall), "1700000000");
}

}  // namespace
}  // namespace game
