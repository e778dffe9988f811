// The battle scene's life frame by frame: a level runs in its own scene (the battlefield layer
// advances the board by the frame time times its rate), restarts with and without the money for it,
// closes once, and books the result the board hands on.

#include <string>

#include <gtest/gtest.h>

#include "battle/GamePauseLayer.h"
#include "battle/LevelStatisticLayer.h"
#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/ScoreNode.h"
#include "battle/TutorialManager.h"
#include "board/BoardHooks.h"
#include "core/Config.h"
#include "engine/scene/Director.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "tests/support/ScreensTest.h"
#include "widgets/Scroller.h"

namespace game {
namespace {

using mg::Resource;

// Drives a running battle scene frame by frame and checks what it changes outside itself: money,
// stars and rank, the scheduler's time scale, stored flags and ad subscriptions. The fixture loads
// the level data with gold prices, and start() pays for level 0 and runs its scene; from there a
// test calls the scene directly or feeds a result through BoardHooks without playing the level.
// Effects that need frames are checked after host.step() or host.advance(). ScoreCounter, Config,
// UserData and the scheduler are shared, so tests that loop over several cases set their starting
// values again for each one.
class GameSceneTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The first level costs 50 gold without fuel (2 fuel with it).
        engine::FileSystem::shared().setSearchPaths({"battle_scene", "callees", "controller", "metagame", "player"});
        started();
        // The settings go in before loadLevelParams(), which settles the price that start() pays;
        // a test that changes "useFuel" has to load again.
        Config::shared()->params.set("useFuel", "no");
        Config::shared()->params.set("useDialogs", "no");
        LevelParams::shared()->loadLevelParams();
    }
    // The fixture's reference goes first, so that it does not keep the battle alive while the base
    // class takes the engine down.
    void TearDown() override {
        scene = nullptr;
        ScreensTest::TearDown();
    }
    // Sets the crystals to exactly this amount, then enters level 0, which takes its price:
    // start(100) leaves 50. The raw pointer is borrowed from the member "scene" and must not be
    // used once that member is cleared and another scene runs.
    GameScene* start(int gold) {
        ScoreCounter::shared()->setMoney(Resource::Crystals, gold, true);
        scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
        host.run(scene.get());
        return scene.get();
    }

    IntrusivePtr<GameScene> scene;
};

TEST_F(GameSceneTest, ALevelRunsInItsSceneWithBattlefieldScoreAndInterface) {
    EXPECT_EQ(GameScene::getInstance(), nullptr);
    GameScene* battle = start(100);
    EXPECT_EQ(GameScene::getInstance(), battle);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 50);

    GameLayer* layer = battle->getGameLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name(), "gamelayer");
    EXPECT_EQ(battle->getMainLayer(), layer);
    EXPECT_EQ(layer->getGameBoard()->getGameLayer(), layer);
    EXPECT_EQ(layer->getGameScene(), battle);
    EXPECT_EQ(layer->getScroller()->name(), "mainlayer");
    EXPECT_EQ(layer->getObjectsNode()->name(), "objects");
    EXPECT_EQ(layer->getObjectsNode()->parent(), layer->getScroller());
    ASSERT_TRUE(layer->getInterface());
    EXPECT_EQ(layer->getInterface()->parent(), layer);
    ASSERT_TRUE(battle->getScoreNode());
    EXPECT_EQ(battle->getScoreNode()->parent(), battle);
    EXPECT_EQ(battle->getScoreNode()->localZOrder(), 9);
    EXPECT_EQ(battle->getScoreNode()->position().y, engine::Director::shared().designSize().height);
    EXPECT_FALSE(battle->getScoreNode()->getVisibleSurvivalScore());

    // The board runs by the frame time times the layer's rate; the game speed (the scheduler's
    // time scale) scales the frame time itself. The first wave waits for the player.
    GameBoard* board = layer->getGameBoard();
    EXPECT_TRUE(layer->getInterface()->getEnabled());
    // Half a second of frames without a call to startWave() must not start the game.
    host.step(30);
    EXPECT_FALSE(board->isGameStarted());
    layer->startWave(nullptr, 0, 0);
    host.step();
    EXPECT_TRUE(board->isGameStarted());
    // Read after the start, so that the frames spent waiting do not count. The differences below
    // all refer to this one reading and add up.
    const float before = board->getLevelTime();
    host.step(60);
    EXPECT_NEAR(board->getLevelTime() - before, 1.0f, 0.01f);
    layer->setProperty("time_rate", "2");
    // The same 60 frames now count double: 1 s from before plus 1 s times 2 gives 3.
    host.step(60);
    EXPECT_NEAR(board->getLevelTime() - before, 3.0f, 0.02f);
    layer->getInterface()->menuFastModeEnabled(4);
    // Both factors multiply: 1 s of frames times game speed 4 times layer rate 2 adds 8, and 3 + 8
    // = 11.
    host.step(60);
    EXPECT_NEAR(board->getLevelTime() - before, 11.0f, 0.05f);
    EXPECT_FALSE(board->isGameFinished());
}

// The money traces the three payments of 50: 170 becomes 120 at the start, 70 after
// tryRestartLevel() and 20 after restartLevel().
TEST_F(GameSceneTest, ARestartBuildsTheRunAgainAndChargesItsPrice) {
    GameScene* battle = start(170);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 120);
    // An owning reference keeps the old layer alive through the restart, so the comparison with
    // the new layer is between two living objects and the old board can still be reached.
    IntrusivePtr<GameLayer> first = battle->getGameLayer();
    battle->openPause(nullptr);
    ASSERT_TRUE(battle->getPauseLayer());
    EXPECT_FALSE(battle->isCanOpenPause());
    // The pause dialog covers the battle: the interface is off and the board stands still.
    EXPECT_FALSE(first->getInterface()->getEnabled());
    const float covered = first->getGameBoard()->getLevelTime();
    // The level time is compared exactly here, without a tolerance: under the pause not even one
    // frame may reach the board.
    host.step(30);
    EXPECT_EQ(first->getGameBoard()->getLevelTime(), covered);

    EXPECT_TRUE(battle->tryRestartLevel(battle->getPauseLayer()));
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 70);
    EXPECT_FALSE(battle->getPauseLayer());
    ASSERT_TRUE(battle->getGameLayer());
    EXPECT_NE(battle->getGameLayer(), first.get());
    EXPECT_EQ(battle->getGameLayers().size(), 1u);
    EXPECT_EQ(battle->getMainLayer(), battle->getGameLayer());
    // The old layer lets go of its board as it goes.
    IntrusivePtr<GameBoard> oldBoard = first->getGameBoard();
    // This drops the last reference to the old layer while oldBoard still holds the board, so the
    // board outlives its layer and must no longer point to it.
    first = nullptr;
    EXPECT_EQ(oldBoard->getGameLayer(), nullptr);
    host.step(2);
    EXPECT_TRUE(battle->getGameLayer()->getInterface()->getEnabled());
    // The plain restart pays too, without a check.
    battle->restartLevel();
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 20);
}

// Each row leaves the player short by a different route: 10 gold against a price of 50, or 1 fuel
// against 2. A refusal must change nothing, neither the layer nor the balance.
TEST_F(GameSceneTest, ARestartThePlayerCannotPayForIsRefusedWhateverUseFuelSays) {
    struct Row {
        const char* useFuel;
        bool fromResult;
    };
    for (const Row& row : {Row{"no", true}, Row{"no", false}, Row{"yes", true}}) {
        SCOPED_TRACE(std::string(row.useFuel) + (row.fromResult ? " result window" : " pause dialog"));
        Config::shared()->params.set("useFuel", row.useFuel);
        LevelParams::shared()->loadLevelParams();
        const Resource price = std::string(row.useFuel) == "yes" ? Resource::Fuel : Resource::Crystals;
        // Enough fuel for the start itself when the row pays in fuel; the shortage is made
        // afterwards.
        ScoreCounter::shared()->setMoney(Resource::Fuel, 10, true);
        GameScene* battle = start(60);
        // Set after start(), because the start has to be affordable and only the restart must
        // fail.
        ScoreCounter::shared()->setMoney(price, price == Resource::Fuel ? 1 : 10, true);
        GameLayer* layer = battle->getGameLayer();

        IntrusivePtr<LayerExt> from;
        if (row.fromResult) from = LevelStatisticLayer::create(battle, LevelStatisticLayer::victory, UniversalAward(), 50, FinishLevelParams());
        else from = GamePauseLayer::create(battle, GameScene::kPauseFile);
        // The window is pushed onto the battle first, as it would be when the player presses its
        // restart button.
        battle->pushLayer(from.get(), true);
        EXPECT_FALSE(battle->tryRestartLevel(from.get()));
        EXPECT_EQ(battle->getGameLayer(), layer);
        EXPECT_EQ(ScoreCounter::shared()->getMoney(price), price == Resource::Fuel ? 1 : 10);
        // The not-enough path of the window: without dialogs, the shop of the missing resource.
        host.step(2);
        EXPECT_TRUE(battle->childByName("shop"));
        // A caller that is neither refuses silently.
        EXPECT_FALSE(battle->tryRestartLevel(nullptr));
        // Letting go of the battle and running an empty scene ends this row's battle before the
        // next one starts.
        scene = nullptr;
        host.run(SmartScene::create().get());
    }
}

// The hook replaces the map scene with an empty one and counts how often it is asked for. Two
// calls to closeLevel() must lead to one change of scene, and the speed of 8 must be back at 1 at
// once, without waiting for the map.
TEST_F(GameSceneTest, ClosingLeavesTheBattleOnceAtNormalSpeed) {
    int maps = 0;
    BaseController::screens().createMapScene = [&maps] {
        ++maps;
        return IntrusivePtr<engine::Scene>(SmartScene::create());
    };
    GameScene* battle = start(100);
    battle->getGameLayer()->getInterface()->menuFastModeEnabled(8);
    EXPECT_EQ(engine::Director::shared().scheduler().timeScale(), 8.0f);
    battle->closeLevel();
    battle->closeLevel();
    EXPECT_EQ(engine::Director::shared().scheduler().timeScale(), 1.0f);
    // Without this the fixture would keep the closed battle alive, and getInstance() could not be
    // expected to become null.
    scene = nullptr;
    host.advance(4.5);
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(GameScene::getInstance(), nullptr);
}

// Stars are paid as the improvement over the best result so far, gold as the full amount for the
// stars of this run. The last result is kept even when it is worse than the best, so after the
// third row it holds 1 star while the stored best stays 3.
TEST_F(GameSceneTest, TheBoardHandsTheResultOnAndOnlyBetterStarsCount) {
    GameScene* battle = start(100);
    GameBoard* board = battle->getGameLayer()->getGameBoard();
    LevelDescriptor last;
    FinishLevelParams kept;
    struct Row {
        int stars;
        int starsGained;
        int gold;
    };
    // 2 stars, then 3 (1 more), then 1 (none more); the gold of the stars each time.
    const Row rows[] = {{2, 2, 20}, {3, 1, 30}, {1, 0, 10}};
    for (const Row& row : rows) {
        // Balances are read again for each row because the earlier rows have already added to
        // them.
        const int stars = ScoreCounter::shared()->getMoney(Resource::Stars);
        const int gold = ScoreCounter::shared()->getMoney(Resource::Crystals);
        FinishLevelParams result;
        result.stars = row.stars;
        result.healthLeft = 5;
        BoardHooks::shared().levelFinished(board, result);
        EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Stars) - stars, row.starsGained) << row.stars;
        EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals) - gold, row.gold) << row.stars;
        ASSERT_TRUE(GameScene::getLastLevelResult(last, kept));
        EXPECT_EQ(kept.stars, row.stars);
        EXPECT_EQ(last, LevelDescriptor(0, GameMode::normal));
    }
    EXPECT_EQ(UserData::shared()->get<int>("levelstars_0"), 3);
    // Another board's end books nothing here.
    IntrusivePtr<GameBoard> other = make_intrusive<GameBoard>();
    const int stars = ScoreCounter::shared()->getMoney(Resource::Stars);
    FinishLevelParams result;
    result.stars = 3;
    BoardHooks::shared().levelFinished(other.get(), result);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Stars), stars);
}

// The chosen speed has to survive the pause: 4 before, 1 while the window covers the battle, 4
// again after it is removed. The window is taken away with removeFromParent(), so the scene has to
// notice the removal by itself.
TEST_F(GameSceneTest, AWindowOverTheBattleStopsItAtNormalSpeedAndTheSpeedComesBack) {
    GameScene* battle = start(100);
    GameLayer* layer = battle->getGameLayer();
    layer->getInterface()->menuFastModeEnabled(4);
    battle->openPause(nullptr);
    host.step();
    EXPECT_FALSE(layer->isRunning());
    EXPECT_EQ(engine::Director::shared().scheduler().timeScale(), 1.0f);
    battle->getPauseLayer()->removeFromParent();
    host.step(2);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_TRUE(layer->getInterface()->getEnabled());
    EXPECT_EQ(engine::Director::shared().scheduler().timeScale(), 4.0f);
}

TEST_F(GameSceneTest, ASurvivalRunKeepsTheBestRankAndShowsItsScore) {
    // A known starting rank below the first expected one, so that the change to 2 is visible. The
    // scene is created by hand because start() enters normal mode.
    ScoreCounter::shared()->setMoney(Resource::Rank, 1, true);
    scene = GameScene::create(LevelDescriptor(0, GameMode::survival));
    host.run(scene.get());
    EXPECT_TRUE(scene->getScoreNode()->getVisibleSurvivalScore());
    GameBoard* board = scene->getGameLayer()->getGameBoard();
    // Five waves make a rank: 12 waves give rank 2, a later run of 7 keeps it.
    for (const auto& [waves, rank] : {std::pair{12, 2}, std::pair{7, 2}, std::pair{16, 3}}) {
        FinishLevelParams result;
        result.wavesFinished = waves;
        BoardHooks::shared().levelFinished(board, result);
        EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Rank), rank) << waves;
    }
    // Survival runs leave the stars alone.
    EXPECT_EQ(UserData::shared()->get<int>("levelstarsh_0", -1), -1);
}

// An open shop blocks the pause, and an open pause blocks a second one: the repeated call leaves
// the same layer in place. Once the shop is gone and frames have run, the pause opens normally.
TEST_F(GameSceneTest, PauseAndShopOpenOneAtATime) {
    GameScene* battle = start(100);
    battle->openShop(nullptr, true);
    ASSERT_TRUE(battle->getShopLayer());
    EXPECT_FALSE(battle->isCanOpenShop());
    battle->openPause(nullptr);
    EXPECT_FALSE(battle->getPauseLayer());
    auto* shop = battle->getShopLayer();
    shop->removeFromParent();
    host.step(2);
    EXPECT_FALSE(battle->getShopLayer());
    EXPECT_TRUE(battle->getGameLayer()->getInterface()->getEnabled());
    battle->openPause(nullptr);
    engine::Layer* pause = battle->getPauseLayer();
    ASSERT_TRUE(pause);
    battle->openPause(nullptr);
    EXPECT_EQ(battle->getPauseLayer(), pause);
    EXPECT_EQ(pause->parent(), battle);
}

TEST_F(GameSceneTest, TheSkipTutorialButtonSwitchesTheTutorialsOffForGood) {
    GameScene* battle = start(100);
    IntrusivePtr<engine::Node> button = engine::Node::create();
    button->setName("disable_tutorial");
    battle->addChild(button.get(), 10);
    battle->disableTutorial(button.get());
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(TutorialManager::shared()->isEnabled());
    // The default here is true, so a false can come only from a stored value, not from a missing
    // one.
    EXPECT_FALSE(UserData::shared()->get<bool>("tutor_enabled", true));
    EXPECT_FALSE(TutorialManager::shared()->dispatch("level0_enter"));
}

// Three pauses in turn: one whose ad is shown and answered, one with ads bought off, and one whose
// ad is still unanswered when the scene goes.
TEST_F(GameSceneTest, ThePauseShowsAnInterstitialHalfASecondLaterAndTheSceneLetsItsAnswerGo) {
    Config::shared()->params.set("useAds", "yes");
    Config::shared()->params.set("showAdInPause", "yes");
    int shown = 0;
    AdsPlugin::shared()->use(AdsPlugin::Type::interstitial, AdsPlugin::Service::admob);
    AdsPlugin::shared()->setInterstitialNetwork(AdsPlugin::Service::admob,
                                                {[] { return true; }, [&shown] { ++shown; }});
    GameScene* battle = start(100);
    // Subscriptions are looked up by the scene's object id. The number is copied because it is
    // still needed after the scene is gone.
    const int32_t id = battle->objectId();
    battle->openPause(nullptr);
    host.advance(0.4);
    EXPECT_EQ(shown, 0);
    // 0.4 s + 0.2 s passes the half second after which the ad is due.
    host.advance(0.2);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(AdsPlugin::shared()->observerInterstitialResult.has(id));
    // The answer is heard once.
    AdsPlugin::shared()->observerInterstitialResult.pushevent(true);
    EXPECT_FALSE(AdsPlugin::shared()->observerInterstitialResult.has(id));

    // A player who bought "no ads" sees none; a scene that goes lets its subscription go with it.
    battle->getPauseLayer()->removeFromParent();
    host.step();
    // If the first dialog were still open, openPause() would do nothing and the unchanged ad count
    // below would prove nothing.
    ASSERT_FALSE(battle->getPauseLayer());
    UserData::shared()->write<int>("unshowad", 1);
    battle->openPause(nullptr);
    host.advance(1.0);
    EXPECT_EQ(shown, 1);
    UserData::shared()->write<int>("unshowad", 0);
    battle->getPauseLayer()->removeFromParent();
    host.step();
    battle->openPause(nullptr);
    host.advance(1.0);
    // The third ad is left unanswered on purpose, so the subscription is still there when the
    // scene goes.
    EXPECT_TRUE(AdsPlugin::shared()->observerInterstitialResult.has(id));
    scene = nullptr;
    host.run(SmartScene::create().get());
    EXPECT_FALSE(AdsPlugin::shared()->observerInterstitialResult.has(id));
    // A late answer after the scene's end must find nobody listening and do no harm.
    AdsPlugin::shared()->observerInterstitialResult.pushevent(false);
}

}  // namespace
}  // namespace game
