// The sample game's levels played on the board alone (no scene) from loading to their end: the
// player starts every wave as soon as it is announced; what the end records and reports.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameBoard.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/Leaderboard.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

using testing_support::AnalyticsRecorder;
using testing_support::RecordingLayer;

bool has(const std::string& payload, const std::string& pair) {
    return ("," + payload + ",").find("," + pair + ",") != std::string::npos;
}

std::string eventOf(const std::vector<std::string>& sent, const std::string& name) {
    for (const std::string& e : sent)
        if (has(e, "event:" + name)) return e;
    return std::string();
}

class SamplePlayTest : public testing_support::SampleAssetsTest {
protected:
    void TearDown() override {
        board = nullptr;
        layer.reset();
        testing_support::SampleAssetsTest::TearDown();
    }
    void load(const LevelDescriptor& level) {
        layer = std::make_unique<RecordingLayer>();
        board = make_intrusive<GameBoard>();
        board->setLayer(layer.get());
        board->loadLevel(level);
        board->finishObservers.add(1, [this](bool starred) { told.push_back(starred); });
    }
    // Frames of a twentieth of a second until the level ends (at most ten minutes of play); each
    // frame the script may act first.
    void play(const std::function<void()>& script = {}) {
        board->startGame();
        for (int frame = 0; frame < 20 * 600 && !board->isGameFinished(); ++frame) {
            if (script) script();
            board->update(0.05f);
            board->resumeWaves();
        }
    }
    static int health() { return ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Health)); }

    std::unique_ptr<RecordingLayer> layer;
    IntrusivePtr<GameBoard> board;
    std::vector<bool> told;
};

// The second sample level has no tower: the creeps walk through and the level is lost.
TEST_F(SamplePlayTest, ALevelWithoutTowersIsLost) {
    AnalyticsRecorder analytics;
    const LevelDescriptor level(1, GameMode::normal);
    load(level);
    ASSERT_TRUE(board->getPartyUnits(static_cast<int>(GameBoard::UnitParty::others)).empty());
    play();
    ASSERT_TRUE(board->isGameFinished());
    const FinishLevelParams& result = board->getFinishParams();
    EXPECT_LE(result.healthLeft, 0);
    EXPECT_EQ(result.startHealth, 20);
    EXPECT_EQ(result.stars, 0);
    EXPECT_EQ(result.kills, 0);
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_FALSE(UserData::shared()->level_getComplete(level));
    EXPECT_GT(board->getLevelTime(), 0);

    const std::vector<std::string> sent = analytics.take();
    const std::string failed = eventOf(sent, "LevelFailed");
    ASSERT_FALSE(failed.empty());
    EXPECT_TRUE(has(failed, "level:2") && has(failed, "mode:normal") && has(failed, "stars:0")) << failed;
    EXPECT_TRUE(has(failed, "leveltime:" + std::to_string(static_cast<int>(board->getLevelTime())))) << failed;
    EXPECT_TRUE(has(eventOf(sent, "LevelFirstFinish"), "win:no"));
    const std::string finish = eventOf(sent, "level_finish");
    EXPECT_TRUE(has(finish, "level:1") && has(finish, "first_finish:yes")) << finish;
    // The units stand still once it is over.
    std::vector<engine::Vec2> where;
    const GameBoard::Units creeps = board->getPartyUnits(static_cast<int>(GameBoard::UnitParty::creeps));
    for (const IntrusivePtr<Unit>& creep : creeps) where.push_back(creep->position());
    for (int i = 0; i < 20; ++i) board->update(0.05f);
    for (size_t i = 0; i < creeps.size(); ++i) EXPECT_EQ(creeps[i]->position(), where[i]);
}

}  // namespace
}  // namespace game
