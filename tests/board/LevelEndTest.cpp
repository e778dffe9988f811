// The end of a level on the board: lost at 0 health or won once the waves are over and no blocking
// creep is left; stars from the health left; what is recorded (progress, one-time flags, the
// leaderboard, the league's time, the battle scene's booking) and the analytics of the end; goals;
// the score a dying unit brings.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "board/GameBoard.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/Leaderboard.h"
#include "tests/support/BattleTest.h"

namespace game {
namespace {

using testing_support::AnalyticsRecorder;
using testing_support::BattleTest;
using testing_support::journal;

// Notes what the layer hears of goals and of the end.
class EndLayer : public testing_support::RecordingLayer {
public:
    void showGoal(const std::string& text) override { journal().push_back("goal shown " + text); }
    void goalFailed() override { journal().push_back("goal failed"); }
    void goalObtained() override { journal().push_back("goal obtained"); }
    void onFinishGame(const FinishLevelParams& result) override {
        journal().push_back("layer finish " + std::to_string(result.stars));
    }
};

// Keeps a hook of the board as the library filled it and puts it back.
template <class F>
class HookScope {
public:
    HookScope(F& hook, F value) : hook_(hook), saved_(hook) { hook = std::move(value); }
    ~HookScope() { hook_ = saved_; }

private:
    F& hook_;
    F saved_;
};

int health() { return ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Health)); }

// The event of the name among the payloads, empty when none was sent.
std::string eventOf(const std::vector<std::string>& sent, const std::string& name) {
    for (const std::string& e : sent)
        if (("," + e + ",").find(",event:" + name + ",") != std::string::npos) return e;
    return std::string();
}

bool has(const std::string& payload, const std::string& pair) {
    return ("," + payload + ",").find("," + pair + ",") != std::string::npos;
}

class LevelEndTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        layer = std::make_unique<EndLayer>();
    }
    // A board of the level with the health and star thresholds of a level file's parameters.
    void start(const LevelDescriptor& level, int healths, int star1, int star2, int star3) {
        board = makeBoard();
        board->setLevel(level);
        pugi::xml_document doc;
        pugi::xml_node params = doc.append_child("params");
        params.append_attribute("healths") = healths;
        params.append_attribute("star1") = star1;
        params.append_attribute("star2") = star2;
        params.append_attribute("star3") = star3;
        board->loadLevelParams(params);
        board->finishObservers.add(1, [this](bool starred) { told.push_back(starred); });
    }
    std::vector<bool> told;
};

TEST_F(LevelEndTest, StarsFromTheHealthLeftAndWhatTheEndTells) {
    struct Row {
        int star1, star2, star3, left;
        int stars;
        bool won;
    };
    const Row rows[] = {
        {5, 10, 15, 12, 2, true},
        {5, 10, 15, 20, 3, true},
        // A win with no star: the observers hear false.
        {5, 10, 15, 4, 0, true},
        // Each threshold reached overrides the one before.
        {10, 5, 15, 7, 2, true},
        {5, 10, 8, 9, 3, true},
        // Lost at 0: no star, and the level stays incomplete.
        {5, 10, 15, 0, 0, false},
    };
    for (const Row& r : rows) {
        const std::string name = std::to_string(r.star1) + "/" + std::to_string(r.star2) + "/" +
                                 std::to_string(r.star3) + " left " + std::to_string(r.left);
        UserData::shared()->clear();
        told.clear();
        const LevelDescriptor level(1, GameMode::normal);
        start(level, 20, r.star1, r.star2, r.star3);
        board->setHealth(r.left);
        // Won only once the waves are over.
        if (r.won) {
            EXPECT_FALSE(board->checkGameFinished()) << name;
            board->onFinishWaves();
        }
        takeJournal();
        EXPECT_TRUE(board->checkGameFinished()) << name;
        const FinishLevelParams& result = board->getFinishParams();
        EXPECT_EQ(result.healthLeft, r.left) << name;
        EXPECT_EQ(result.stars, r.stars) << name;
        EXPECT_EQ(told, std::vector<bool>{r.stars > 0}) << name;
        EXPECT_EQ(takeJournal(), std::vector<std::string>{"layer finish " + std::to_string(r.stars)}) << name;
        EXPECT_EQ(UserData::shared()->level_getComplete(level), r.won) << name;
        EXPECT_EQ(UserData::shared()->level_getScores(level), r.won ? r.stars : 0) << name;
        EXPECT_EQ(UserData::shared()->get<bool>("level_successfull1", false), r.won) << name;
        EXPECT_EQ(UserData::shared()->get<bool>("level_3star1", false), r.stars == 3) << name;
        EXPECT_TRUE(UserData::shared()->get<bool>("isFinishGameUniq", false)) << name;
        EXPECT_EQ(UserData::shared()->getLevelsPlayCount(), 1) << name;
        // Once only.
        board->checkGameFinished();
        board->finishGame();
        EXPECT_EQ(told.size(), 1u) << name;
        EXPECT_EQ(UserData::shared()->getLevelsPlayCount(), 1) << name;
    }
}

TEST_F(LevelEndTest, ABlockingCreepOrWaitingAfterALossHoldsTheEnd) {
    start(LevelDescriptor(0, GameMode::normal), 5, 1, 2, 3);
    IntrusivePtr<Unit> creep = fromXml("unittype=\"creep\" block_level_finish=\"yes\"", "", board.get());
    board->addUnit(creep);
    board->onFinishWaves();
    EXPECT_FALSE(board->checkGameFinished());
    // At 0 health the level is lost at once, blocking creep or not...
    board->setWaitAfterLose(true);
    board->setHealth(0);
    EXPECT_FALSE(board->checkGameFinished());
    // ...unless it waits after a loss: then the field must clear first, and it ends as lost.
    creep->setIsBlockLevelFinish(false);
    EXPECT_TRUE(board->checkGameFinished());
    EXPECT_EQ(board->getFinishParams().stars, 0);
    EXPECT_FALSE(UserData::shared()->level_getComplete(LevelDescriptor(0, GameMode::normal)));
}

TEST_F(LevelEndTest, AtTheEndTheUnitsStandStill) {
    start(LevelDescriptor(0, GameMode::normal), 5, 1, 2, 3);
    IntrusivePtr<Unit> creep = fromXml("unittype=\"creep\" velocity=\"50\"",
                                       "<machine_unit><transitions><sleep move=\"move\"/><move stop=\"stop\"/>"
                                       "</transitions></machine_unit>",
                                       board.get());
    creep->getMover().setRoute({engine::Vec2(0, 0), engine::Vec2(1000, 0)});
    creep->move();
    board->addUnit(creep);
    board->setHealth(0);
    // The units step before the end check of the frame.
    board->update(0.1f);
    ASSERT_TRUE(board->isGameFinished());
    const float x = creep->position().x;
    EXPECT_GT(x, 0);
    EXPECT_EQ(creep->currentStateName(), "stop");
    board->update(0.5f);
    EXPECT_FLOAT_EQ(creep->position().x, x);
}

TEST_F(LevelEndTest, TheEndIsRecordedAndReported) {
    AnalyticsRecorder analytics;
    std::vector<std::string> booked;
    HookScope<std::function<void(GameBoard*, const FinishLevelParams&)>> scene(
        BoardHooks::shared().levelFinished, [&booked](GameBoard*, const FinishLevelParams& r) {
            booked.push_back("booked " + std::to_string(r.stars) + " " + std::to_string(r.healthLeft));
        });
    const LevelDescriptor level(1, GameMode::normal);
    start(level, 20, 5, 10, 15);
    board->startGame();
    board->getFinishParams().score = 300;
    board->setHealth(12);
    board->addLevelScore(40);
    board->onFinishWaves();
    analytics.take();
    board->update(0.5f);
    ASSERT_TRUE(board->isGameFinished());
    EXPECT_EQ(booked, std::vector<std::string>{"booked 2 12"});
    // Score times health left beats no best.
    EXPECT_EQ(Leaderboard::shared()->getScoreLevel(1), 3600);

    const std::vector<std::string> sent = analytics.take();
    const std::string complete = eventOf(sent, "LevelComplete");
    ASSERT_FALSE(complete.empty());
    for (const char* pair : {"level:2", "mode:normal", "stars:2", "health:12", "leveltime:0", "autoplay_participation:0"})
        EXPECT_TRUE(has(complete, pair)) << pair << " in " << complete;
    const std::string first = eventOf(sent, "LevelFirstFinish");
    EXPECT_TRUE(has(first, "win:yes")) << first;
    const std::string finish = eventOf(sent, "level_finish");
    for (const char* pair : {"level:1", "level_mode:normal", "left_health:12", "left_gears:40", "first_finish:yes"})
        EXPECT_TRUE(has(finish, pair)) << pair << " in " << finish;

    // The second finish of the level and mode is not the first one any more; 1 health left counts
    // as a failure for the analytics, though the level is won.
    told.clear();
    start(level, 20, 5, 10, 15);
    board->setHealth(1);
    board->onFinishWaves();
    board->checkGameFinished();
    const std::vector<std::string> again = analytics.take();
    EXPECT_TRUE(eventOf(again, "LevelFirstFinish").empty());
    EXPECT_FALSE(eventOf(again, "LevelFailed").empty());
    EXPECT_TRUE(has(eventOf(again, "level_finish"), "first_finish:no"));
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_TRUE(UserData::shared()->level_getComplete(level));
}

// The bot's share of the play time is 0 for a level that ends before its first wave; a league level
// records the player's time before the result window opens.
TEST_F(LevelEndTest, AnEndBeforeTheFirstWaveAndALeagueLevel) {
    AnalyticsRecorder analytics;
    HookScope<std::function<std::shared_ptr<BoardBot>(GameBoard*)>> bot(
        BoardHooks::shared().createAutoGameplay, [](GameBoard*) {
            struct Idle : BoardBot {
                void update(float) override {}
            };
            return std::make_shared<Idle>();
        });
    std::vector<int> recorded;
    HookScope<std::function<void(int, bool)>> league(BoardHooks::shared().recordLeagueTime,
                                                      [&recorded](int seconds, bool overwrite) {
                                                          EXPECT_FALSE(overwrite);
                                                          recorded.push_back(seconds);
                                                      });
    start(LevelDescriptor(0, GameMode::normal), 5, 1, 2, 3);
    board->runAutoGameplay();
    board->setHealth(0);
    board->update(0.5f);
    ASSERT_TRUE(board->isGameFinished());
    const std::string failed = eventOf(analytics.take(), "LevelFailed");
    EXPECT_TRUE(has(failed, "autoplay_participation:0")) << failed;
    EXPECT_TRUE(has(failed, "leveltime:0")) << failed;
    EXPECT_TRUE(recorded.empty());

    start(LevelDescriptor(0, GameMode::league), 5, 1, 2, 3);
    board->runAutoGameplay();
    // A creep that holds the end until the health runs out.
    board->addUnit(fromXml("unittype=\"creep\" block_level_finish=\"yes\"", "", board.get()));
    board->getWaveGenerator().getWaves().emplace_back();
    board->startGame();
    for (int i = 0; i < 10; ++i) board->update(0.75f);
    board->setHealth(0);
    board->update(0.75f);
    ASSERT_TRUE(board->isGameFinished());
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded.front(), static_cast<int>(board->getLevelTime()));
    EXPECT_GT(recorded.front(), 0);
    EXPECT_TRUE(has(eventOf(analytics.take(), "LevelFailed"), "autoplay_participation:100"));
}

TEST_F(LevelEndTest, EveryFifthLevelPlayedUpToTwentyThenEveryTwentieth) {
    AnalyticsRecorder analytics;
    std::vector<int> reported;
    for (int played = 1; played <= 60; ++played) {
        start(LevelDescriptor(0, GameMode::normal), 5, 1, 2, 3);
        board->setHealth(0);
        board->checkGameFinished();
        for (const std::string& e : analytics.take())
            if (e.find("event:LevelsNumber") != std::string::npos) reported.push_back(played);
    }
    EXPECT_EQ(reported, (std::vector<int>{5, 10, 15, 20, 40, 60}));
}

TEST_F(LevelEndTest, GoalsCostHealthOrPay) {
    start(LevelDescriptor(0, GameMode::normal), 20, 1, 2, 3);
    board->setStartScore(10);
    IntrusivePtr<Unit> goal = fromXml("unittype=\"other\"", "<paramcollection><goal_text value=\"hold\"/></paramcollection>");
    IntrusivePtr<Unit> free = fromXml("unittype=\"other\"");
    free->getParamCollection().set("lifecost_as_goal", "0");
    IntrusivePtr<Unit> five = fromXml("unittype=\"other\"");
    five->getParamCollection().set("lifecost_as_goal", "5");
    takeJournal();
    board->goalShow(goal.get(), "");
    board->goalShow(goal.get(), "given");
    board->goalShow(nullptr, "");
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"goal shown hold", "goal shown given", "goal shown "}));

    // A creep has already taken health: the penalty still applies during play.
    board->subHealth(3);
    board->goalFailed(goal.get());
    EXPECT_EQ(health(), 16);
    board->goalFailed(free.get());
    EXPECT_EQ(health(), 16);
    board->goalFailed(five.get());
    EXPECT_EQ(health(), 15);
    board->goalFailed(nullptr);
    EXPECT_EQ(health(), 14);
    EXPECT_EQ(board->getFinishParams().goal, 1);

    board->goalObtained(nullptr);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Level)), 10);
    board->goalObtained(goal.get());
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Level)), 100);
    EXPECT_EQ(board->getFinishParams().goal, 2);
}

TEST_F(LevelEndTest, TheScoreOfADyingUnit) {
    board = makeBoard();
    IntrusivePtr<Unit> creep = fromXml("unittype=\"creep\" health=\"100\"");
    creep->setRate(1.5f);
    creep->setHealth(100);
    IntrusivePtr<Unit> tower = fromXml("unittype=\"tower\"");
    struct Row {
        unsigned damagerLevel;  // 0: no damager
        unsigned score;
    };
    for (const Row& r : {Row{0, 150}, Row{2, 150}, Row{4, 90}}) {
        if (r.damagerLevel) tower->setLevel(r.damagerLevel);
        creep->setCurrentDamager(r.damagerLevel ? tower : nullptr);
        EXPECT_EQ(board->getScoreForUnit(creep), r.score) << r.damagerLevel;
    }
}

}  // namespace
}  // namespace game
