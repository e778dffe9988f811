// The battle's counter panel: the money counting up to each new value, the lives with their pulse,
// the wave counter through its formats (a format that is not two whole numbers falls back to
// "%d/%d"), the survival infinity mark, the counters built when the description lacks them, the
// positions it gives the flying icons, and its subscriptions against the board's lifetime.

#include <string>

#include <gtest/gtest.h>

#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/ScoreNode.h"
#include "battle/TutorialManager.h"
#include "board/GameBoard.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "tests/support/SampleAssetsTest.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

using mg::Resource;

constexpr const char* kFormats = "ini/gamescene/scorenode_formats.xml";

int money(Resource::Id resource) { return ScoreCounter::shared()->getMoney(Resource(resource)); }
void setMoney(Resource::Id resource, int value) { ScoreCounter::shared()->setMoney(Resource(resource), value, false); }

// Over the fixture's survival level (no images, no panel description of the scene's own).
class ScoreNodeTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::FileSystem::shared().setSearchPaths(
            {"survival_progress", "battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config::shared()->params.set("useFuel", "no");
        LevelParams::shared()->loadLevelParams();
        ScoreCounter::shared()->setMoney(Resource::Crystals, 1000, true);
    }
    void TearDown() override {
        node = nullptr;
        scene = nullptr;
        ScreensTest::TearDown();
    }
    GameLayer* startSurvival() {
        scene = GameScene::create(LevelDescriptor(0, GameMode::survival));
        host.run(scene.get());
        return scene->getGameLayer();
    }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<ScoreNode> node;
};

TEST_F(ScoreNodeTest, WithoutADescriptionTheCountersAreBuiltAndSurvivalShowsASidewaysEight) {
    startSurvival();
    ScoreNode* panel = scene->getScoreNode();
    ASSERT_TRUE(panel);
    // The money, lives and waves labels, at their places; their icons' images are missing here.
    struct Built {
        Text* label;
        const char* name;
        engine::Vec2 at;
    };
    for (const Built& built : {Built{panel->getHealthLabel(), "health", {85, -25}},
                               Built{panel->getGoldLabel(), "gold", {190, -25}},
                               Built{panel->getWavesLabel(), "waves", {85, -70}}}) {
        ASSERT_TRUE(built.label) << built.name;
        EXPECT_EQ(built.label->name(), built.name);
        EXPECT_EQ(built.label->parent(), panel);
        EXPECT_EQ(built.label->position(), built.at) << built.name;
        // (The lives pulse from the first notification on; the waves label turned into the mark.)
        if (built.label != panel->getWavesLabel()) {
            EXPECT_EQ(built.label->anchorPoint(), engine::Vec2(0, 0.5f)) << built.name;
        }
        if (built.label != panel->getHealthLabel()) {
            EXPECT_EQ(built.label->scale(), 0.5f) << built.name;
        }
        EXPECT_EQ(built.label->localZOrder(), 1) << built.name;
    }
    EXPECT_FALSE(panel->getHealthIcon());
    EXPECT_FALSE(panel->getSurvivalScoreLabel());
    EXPECT_TRUE(panel->hasInfinityWaveIcon());
    // The level's money and lives came through the first notifications.
    host.advance(0.5);
    EXPECT_EQ(panel->getGoldLabel()->string(), "100");
    EXPECT_EQ(panel->getHealthLabel()->string(), "5");
    // No infinity image: the wave counter is an eight turned on its side.
    EXPECT_EQ(panel->getWavesLabel()->string(), "8");
    EXPECT_EQ(panel->getWavesLabel()->rotation(), 90.0f);
    EXPECT_EQ(panel->getWavesLabel()->anchorPoint(), engine::Vec2(0.2f, -0.3f));
    // A survival score with no label to show it changes nothing.
    setMoney(Resource::Survival, 40);
    EXPECT_TRUE(panel->getVisibleSurvivalScore());
}

TEST_F(ScoreNodeTest, TheWaveCounterTakesOnlyTwoWholeNumbersElseTheDefault) {
    node = ScoreNode::create(nullptr, kFormats);
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->hasInfinityWaveIcon());
    node->updateWaves(2, 5);
    EXPECT_EQ(node->getWavesLabel()->string(), "Wave 2 of 5");

    struct Case {
        const char* format;
        const char* shown;
        bool refused;
    };
    for (const Case& c : {Case{"%d/%d", "2/5", false}, Case{"%03d|%-3d|%%", "002|5  |%", false},
                          Case{"%i of %i", "2 of 5", false}, Case{"%s/%d", "2/5", true}, Case{"%d", "2/5", true},
                          Case{"%d/%d/%d", "2/5", true}, Case{"%n%d/%d", "2/5", true}, Case{"%x/%d", "2/5", true},
                          Case{"%*d/%d", "2/5", true}, Case{"%1$d/%2$d", "2/5", true}, Case{"%d/%d%", "2/5", true},
                          Case{"%.2d/%d", "2/5", true}}) {
        engine::testkit::LogCapture log;
        node->getWavesLabel()->setString("-");
        node->getParamCollection().set("waves_format", c.format);
        node->updateWaves(2, 5);
        EXPECT_EQ(node->getWavesLabel()->string(), c.shown) << c.format;
        EXPECT_EQ(log.count(c.format) >= 1, c.refused) << c.format;
    }
    // An empty format is no format of two numbers either.
    node->getParamCollection().set("waves_format", "");
    node->updateWaves(3, 5);
    EXPECT_EQ(node->getWavesLabel()->string(), "3/5");

    // In survival the infinity format holds, under the same rule.
    node = ScoreNode::create(startSurvival(), kFormats);
    node->updateWaves(7, 9);
    EXPECT_EQ(node->getWavesLabel()->string(), "Wave 7 (9 so far)");
    node->getParamCollection().set("waves_format_infinity", "%d%n");
    node->updateWaves(7, 9);
    EXPECT_EQ(node->getWavesLabel()->string(), "7/9");
}

TEST_F(ScoreNodeTest, AGivenDescriptionBuildsNothingAndFeedsBothSides) {
    node = ScoreNode::create(nullptr, kFormats);
    ASSERT_TRUE(node);
    IntrusivePtr<engine::Scene> screen = engine::Scene::create();
    host.run(screen.get());
    screen->addChild(node.get());
    for (const char* built : {"health_icon", "gold_icon", "waves_icon"}) EXPECT_FALSE(node->getChildByPath(built)) << built;
    EXPECT_EQ(node->getGoldOpponentLabel(), node->getChildByPath("opponent/gold"));
    ASSERT_TRUE(node->getSurvivalScoreLabel());

    // The opponent's money counts, its survival score shows at once, the own one counts over 1 s.
    setMoney(Resource::OpponentLevel, 30);
    setMoney(Resource::OpponentSurvival, 12);
    setMoney(Resource::Survival, 100);
    EXPECT_EQ(node->getSurvivalScoreOpponentLabel()->string(), "12");
    host.advance(0.5);
    EXPECT_EQ(node->getGoldOpponentLabel()->string(), "30");
    EXPECT_TRUE(node->getSurvivalScoreLabel()->actionByTag(ScoreNode::kSurvivalCountTag));
    host.advance(0.6);
    EXPECT_EQ(node->getSurvivalScoreLabel()->string(), "100");

    // The description's own event in place of the pulse.
    setMoney(Resource::Health, 3);
    EXPECT_EQ(node->getHealthLabel()->string(), "3");
    EXPECT_TRUE(node->getChildByPath("damaged")->isVisible());
    EXPECT_FALSE(node->getHealthLabel()->actionByTag(ScoreNode::kPulseTag));
    setMoney(Resource::OpponentHealth, -4);
    EXPECT_EQ(node->getHealthOpponentLabel()->string(), "0");

    node->displayName("Ann", false);
    EXPECT_EQ(dynamic_cast<Text*>(node->getChildByPath("name"))->string(), "Ann");
    // The opponent's name label is not in the description: nothing happens.
    node->displayName("Bob", true);
}

TEST_F(ScoreNodeTest, ThePanelLeavesTheCounterAndTheGeneratorAndMayOutliveTheBoard) {
    GameLayer* layer = startSurvival();
    IntrusivePtr<GameBoard> board(layer->getGameBoard());
    node = ScoreNode::create(layer, kFormats);
    const int32_t id = node->objectId();
    EXPECT_TRUE(ScoreCounter::shared()->observer(Resource::Level).has(id));
    EXPECT_TRUE(board->getWaveGenerator().observerIndex.has(id));
    node = nullptr;
    for (Resource::Id resource : {Resource::Level, Resource::Health, Resource::Survival, Resource::OpponentLevel,
                                  Resource::OpponentHealth, Resource::OpponentSurvival})
        EXPECT_FALSE(ScoreCounter::shared()->observer(Resource(resource)).has(id)) << resource;
    EXPECT_FALSE(board->getWaveGenerator().observerIndex.has(id));
    board = nullptr;

    // The scene's panel held past the scene, its layer and its board.
    node = scene->getScoreNode();
    engine::WeakPtr<GameLayer> weakLayer(scene->getGameLayer());
    engine::Director::shared().replaceScene(engine::Scene::create());
    scene = nullptr;
    host.step(2);
    EXPECT_TRUE(weakLayer.expired());
    EXPECT_EQ(node->getGameLayer(), nullptr);
    setMoney(Resource::Level, 7);
    node = nullptr;
}

// The sample game's panel in a running battle.
class SampleScoreNodeTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        loadSamplePlayer();
        UserData::shared()->clear();
        TutorialManager::shared()->setEnabled(false);
        ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
    }
    void TearDown() override {
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }
    ScoreNode* start(GameMode mode) {
        scene = GameScene::create(LevelDescriptor(mode == GameMode::survival ? 0 : 1, mode));
        host.run(scene.get());
        host.step(3);
        return scene->getScoreNode();
    }

    IntrusivePtr<GameScene> scene;
};

TEST_F(SampleScoreNodeTest, TheMoneyCountsUpToEachNewValueAndTheLivesPulse) {
    ScoreNode* panel = start(GameMode::normal);
    ASSERT_TRUE(panel);
    Text* gold = panel->getGoldLabel();
    ASSERT_EQ(gold, panel->getChildByPath("gold"));
    EXPECT_FALSE(panel->getChildByPath("gold_icon") == nullptr);
    host.advance(0.5);
    const int start = money(Resource::Level);
    EXPECT_EQ(gold->string(), std::to_string(start));

    // A gain counts up over 0.2 s.
    setMoney(Resource::Level, start + 200);
    ASSERT_TRUE(gold->actionByTag(ScoreNode::kMoneyCountTag));
    host.advance(0.1);
    const int halfway = std::stoi(gold->string());
    EXPECT_GT(halfway, start);
    EXPECT_LT(halfway, start + 200);
    host.advance(0.2);
    EXPECT_EQ(gold->string(), std::to_string(start + 200));
    EXPECT_FALSE(gold->actionByTag(ScoreNode::kMoneyCountTag));
    // The same value again starts nothing.
    panel->on_change_money(start + 200, false);
    EXPECT_FALSE(gold->actionByTag(ScoreNode::kMoneyCountTag));
    // A second change 0.1 s after the first replaces its count and is where it ends.
    setMoney(Resource::Level, start + 500);
    host.advance(0.1);
    setMoney(Resource::Level, start + 50);
    EXPECT_EQ(gold->runningActionCount(), 1u);
    host.advance(0.3);
    EXPECT_EQ(gold->string(), std::to_string(start + 50));
    // Below zero shows 0.
    panel->on_change_money(-20, false);
    host.advance(0.3);
    EXPECT_EQ(gold->string(), "0");

    // The lives: the new value at once, the label and its icon pulse once at a time.
    setMoney(Resource::Health, 4);
    Text* lives = panel->getHealthLabel();
    EXPECT_EQ(lives->string(), "4");
    ASSERT_TRUE(lives->actionByTag(ScoreNode::kPulseTag));
    ASSERT_TRUE(panel->getHealthIcon());
    EXPECT_TRUE(panel->getHealthIcon()->actionByTag(ScoreNode::kPulseTag));
    host.advance(0.5);
    setMoney(Resource::Health, -1);
    EXPECT_EQ(lives->string(), "0");
    EXPECT_EQ(lives->runningActionCount(), 1u);
    host.advance(1.1);
    EXPECT_FALSE(lives->actionByTag(ScoreNode::kPulseTag));
    EXPECT_FLOAT_EQ(lives->scale(), 1.0f);

    // The flying icons go to the money and lives labels.
    engine::Vec2 at;
    ASSERT_TRUE(panel->providePosition(Resource::Level, at));
    EXPECT_EQ(at, gold->convertToWorldSpace(engine::Vec2::Zero));
    ASSERT_TRUE(panel->providePosition(Resource::Health, at));
    EXPECT_EQ(at, lives->convertToWorldSpace(engine::Vec2::Zero));
    EXPECT_FALSE(panel->providePosition(Resource::Crystals, at));
}

TEST_F(SampleScoreNodeTest, TheWaveCounterFollowsAWaveStartedAtItsIcon) {
    ScoreNode* panel = start(GameMode::normal);
    GameLayer* layer = scene->getGameLayer();
    const int count = static_cast<int>(layer->getGameBoard()->getWaveGenerator().getWavesCount());
    EXPECT_EQ(panel->getWavesLabel()->string(), "0/" + std::to_string(count));
    ASSERT_FALSE(layer->getInterface()->getWaveIcons().empty());
    host.tap(layer->getInterface()->getWaveIcons().front()->position());
    host.step();
    EXPECT_EQ(panel->getWavesLabel()->string(), "1/" + std::to_string(count));
}

TEST_F(SampleScoreNodeTest, ASurvivalBattleShowsItsScoreAndTheInfinityIcon) {
    ScoreNode* panel = start(GameMode::survival);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->getChildByPath("survival")->isVisible());
    EXPECT_FALSE(panel->getWavesLabel()->isVisible());
    auto* icon = dynamic_cast<engine::Sprite*>(panel->getChildByPath("waves_icon"));
    ASSERT_TRUE(icon && icon->texture());
    EXPECT_NE(icon->texture()->path().find("icon_wave_inf.png"), std::string::npos);
    EXPECT_EQ(icon->anchorPoint(), engine::Vec2(0.25f, 0.5f));
    setMoney(Resource::Survival, 60);
    host.advance(1.1);
    EXPECT_EQ(panel->getSurvivalScoreLabel()->string(), "60");
}

}  // namespace
}  // namespace game
