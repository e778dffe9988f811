// The sample game's levels played on the board alone (no scene) from loading to their end: the
// player starts every wave as soon as it is announced; what the end records and reports.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameBoard.h"
#include "core/Config.h"
#include "player/ABTestHook.h"
#include "units/HeroExp.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/Leaderboard.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleBattleTest.h"
#include "units/qxTowersInfo.h"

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

class SamplePlayTest : public testing_support::SampleLevelTest {
protected:
    void load(const LevelDescriptor& level) {
        SampleLevelTest::load(level);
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

    std::vector<bool> told;
};

// The first sample level with its prebuilt towers and a player who builds a catapult and a crossbow
// on two free places as soon as each is affordable, then spends the bounty on upgrading the lowest
// tower: the creeps die with their bounty and the level is won.
TEST_F(SamplePlayTest, TheFirstLevelIsWonWithTheTowersBuilt) {
    AnalyticsRecorder analytics;
    const LevelDescriptor level(0, GameMode::normal);
    load(level);
    ScoreCounter* score = ScoreCounter::shared();
    const mg::Resource money(mg::Resource::Level);
    EXPECT_EQ(score->getMoney(money), 400);
    struct Build {
        const char* tower;
        engine::Vec2 at;
        int price;
    };
    const std::vector<Build> places = {{"catapult", {360, 220}, 100}, {"crossbow", {200, 340}, 70}};
    size_t built = 0;
    int bought = 0;
    auto script = [&] {
        // The player checks the balance before building or upgrading.
        if (built < places.size()) {
            if (score->getMoney(money) < places[built].price) return;
            BoardTowerPlace* free = nullptr;
            for (const auto& p : layer->places)
                if (p->getPlacePosition() == places[built].at) free = p.get();
            ASSERT_TRUE(free);
            ASSERT_TRUE(board->createTower(places[built].tower, free, engine::Vec2(), true));
            ++built;
            ++bought;
            return;
        }
        IntrusivePtr<Unit> cheapest;
        for (const IntrusivePtr<Unit>& tower : board->getPartyUnits(static_cast<int>(GameBoard::UnitParty::others)))
            if (tower->getType() == UnitType::tower && tower->getLevel() < tower->getMaxLevel() &&
                (!cheapest || tower->getLevel() < cheapest->getLevel()))
                cheapest = tower;
        if (!cheapest) return;
        const unsigned price = qxTowersInfo::shared()->getCost(cheapest->name(), cheapest->getLevel() + 1);
        if (score->getMoney(money) >= static_cast<int>(price)) {
            ASSERT_TRUE(board->upgradeTower(cheapest, false, true));
            ++bought;
        }
    };
    play(script);
    ASSERT_TRUE(board->isGameFinished());
    const FinishLevelParams& result = board->getFinishParams();
    EXPECT_GT(result.healthLeft, 0);
    EXPECT_EQ(result.healthLeft, health());
    EXPECT_GE(result.stars, 1);
    EXPECT_EQ(result.wavesFinished, 5);
    EXPECT_GT(result.kills, 20);
    EXPECT_GT(result.score, 0);
    EXPECT_EQ(built, places.size());
    EXPECT_GT(bought, 3) << "the bounty paid for upgrades";
    EXPECT_GT(result.spentOnTowers, 170);
    EXPECT_EQ(layer->places.size(), 2u) << "the two closed places are left";
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_TRUE(UserData::shared()->level_getComplete(level));
    EXPECT_EQ(UserData::shared()->level_getScores(level), result.stars);
    EXPECT_EQ(Leaderboard::shared()->getScoreLevel(0), result.score * result.healthLeft);

    const std::vector<std::string> sent = analytics.take();
    const std::string complete = eventOf(sent, result.healthLeft < 2 ? "LevelFailed" : "LevelComplete");
    ASSERT_FALSE(complete.empty());
    EXPECT_TRUE(has(complete, "level:1") && has(complete, "stars:" + std::to_string(result.stars)) &&
                has(complete, "health:" + std::to_string(result.healthLeft)))
        << complete;
    EXPECT_TRUE(has(eventOf(sent, "LevelFirstFinish"), "win:yes"));
    const std::string finish = eventOf(sent, "level_finish");
    EXPECT_TRUE(has(finish, "level:0") && has(finish, "first_finish:yes") &&
                has(finish, "left_health:" + std::to_string(result.healthLeft)))
        << finish;
    EXPECT_FALSE(eventOf(sent, "TurretAtPlace").empty());
    EXPECT_FALSE(eventOf(sent, "TurretUpgrade").empty());
}

// The first level needs no player (a new player's first launch runs to its end): its waves start by
// themselves and its prebuilt towers hold them.
TEST_F(SamplePlayTest, TheFirstLevelIsWonWithoutThePlayer) {
    load(LevelDescriptor(0, GameMode::normal));
    board->startGame();
    for (int frame = 0; frame < 20 * 600 && !board->isGameFinished(); ++frame) board->update(0.05f);
    ASSERT_TRUE(board->isGameFinished());
    const FinishLevelParams& result = board->getFinishParams();
    EXPECT_GT(result.healthLeft, 0);
    EXPECT_GE(result.stars, 1);
    EXPECT_EQ(result.wavesFinished, 5);
    EXPECT_GT(result.kills, 0);
    EXPECT_EQ(result.spentOnTowers, 0);
    EXPECT_EQ(told, std::vector<bool>{true});
}

// The second sample level has no tower: the creeps walk through and the level is lost. Its home base
// (its only unit of the player's) makes the board wait after the loss: the level ends once its waves
// are over.
TEST_F(SamplePlayTest, ALevelWithoutTowersIsLost) {
    AnalyticsRecorder analytics;
    const LevelDescriptor level(1, GameMode::normal);
    load(level);
    const GameBoard::Units others = board->getPartyUnits(static_cast<int>(GameBoard::UnitParty::others));
    ASSERT_EQ(others.size(), 1u);
    ASSERT_STREQ(others.front()->kindName(), "UnitHomebase");
    play();
    EXPECT_TRUE(board->isWavesFinished());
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

// The A/B service's stand-in with one value.
class ExpFactor : public ABTestHook {
public:
    explicit ExpFactor(std::string value) : value_(std::move(value)) { ABTestHook::install(this); }
    ~ExpFactor() override { ABTestHook::install(nullptr); }
    bool isCorrectXmlNode(const pugi::xml_node&) const override { return true; }
    std::string getStringValue(const std::string& name) const override {
        return name == "ExpFactor" ? value_ : std::string();
    }

private:
    std::string value_;
};

// Every hero of the level gains the table's experience for the level, won or lost, times the A/B
// factor when one is set (an empty or zero factor leaves the gain alone).
TEST_F(SamplePlayTest, HeroesGainTheirExperienceWonOrLost) {
    Config::shared()->load("ini/config.xml");
    Config::shared()->params.set("heroesCountSelectMin", "1");
    struct Row {
        const char* factor;
        bool won;
        int gain;
    };
    for (const Row& r : {Row{"", false, 40}, Row{"1.5", true, 60}, Row{"0", true, 40}}) {
        ExpFactor factor(r.factor);
        load(LevelDescriptor(0, GameMode::normal));
        board->createHeroes(engine::Vec2(200, 420));
        ASSERT_EQ(board->getHeroes().size(), 1u);
        const float before = HeroExp::shared()->getEXP("hero1");
        if (r.won) board->onFinishWaves();
        else board->setHealth(0);
        board->checkGameFinished();
        ASSERT_TRUE(board->isGameFinished()) << r.factor;
        EXPECT_EQ(board->getFinishParams().healthLeft > 0, r.won) << r.factor;
        EXPECT_EQ(board->getFinishParams().heroExp, (std::map<std::string, int>{{"hero1", r.gain}})) << r.factor;
        EXPECT_FLOAT_EQ(HeroExp::shared()->getEXP("hero1"), before + r.gain) << r.factor;
        board = nullptr;
        layer.reset();
    }
}

}  // namespace
}  // namespace game
