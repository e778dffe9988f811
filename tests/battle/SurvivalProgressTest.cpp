// The survival rank's progress over a battle of ten waves of five rats (five waves to a rank): the
// ranks' creep counts, the bar and its knob as the creeps come, the rank raised and stored as soon as
// the finished waves earn it, the badges, and the node's lifetime against the board's.

#include <string>

#include <gtest/gtest.h>

#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/SurvivalProgressNode.h"
#include "board/GameBoard.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/BaseController.h"
#include "player/mg/DataStorage.h"
#include "tests/support/SampleAssetsTest.h"
#include "tests/support/ScreensTest.h"
#include "battle/TutorialManager.h"

namespace game {
namespace {

using mg::Resource;

class SurvivalProgressTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        useFolders({"survival_progress", "battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config::shared()->params.set("useFuel", "no");
        Config::shared()->params.set("useDialogs", "no");
        ScoreCounter::shared()->setMoney(Resource::Crystals, 1000, true);
    }
    void TearDown() override {
        progress = nullptr;
        layer = nullptr;
        scene = nullptr;
        ScreensTest::TearDown();
    }
    static void useFolders(const std::vector<std::string>& folders) {
        engine::FileSystem::shared().setSearchPaths(folders);
        LevelParams::shared()->loadLevelParams();
    }
    // The survival battle with the stored rank, its first wave started.
    void start(int rank) {
        ScoreCounter::shared()->setMoney(Resource::Rank, rank, true);
        scene = GameScene::create(LevelDescriptor(0, GameMode::survival));
        ASSERT_TRUE(scene);
        host.run(scene.get());
        layer = scene->getGameLayer();
        ASSERT_TRUE(layer && layer->getInterface());
        progress = dynamic_cast<SurvivalProgressNode*>(layer->getInterface()->getChildByPath("progress"));
        ASSERT_TRUE(progress);
        host.step();
        layer->startWave(nullptr, 0, 0);
    }
    GameBoard* board() const { return layer->getGameBoard(); }
    void untilWavesFinished(int waves) {
        ASSERT_TRUE(host.stepUntil([&] { return board()->getFinishParams().wavesFinished >= waves; }, 60 * 120))
            << waves;
    }
    float percent() const { return progress->getProgressTimer()->percentage(); }
    bool shown(const std::string& path) const { return progress->getChildByPath(path)->isVisible(); }
    static std::string imageOf(engine::Sprite* badge) {
        const std::string path = badge && badge->texture() ? badge->texture()->path() : std::string();
        return path.substr(path.find_last_of('/') + 1);
    }
    static int rank() { return ScoreCounter::shared()->getMoney(Resource::Rank); }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
    IntrusivePtr<SurvivalProgressNode> progress;
};

TEST_F(SurvivalProgressTest, TheBarFillsWithTheCreepsAndTheFifthWaveRaisesTheRank) {
    start(0);
    EXPECT_EQ(progress->getThresholds(), (std::vector<int>{0, 25, 50}));
    EXPECT_EQ(progress->getGameLayer(), layer.get());
    EXPECT_EQ(imageOf(progress->getCurrentBadge()), "rank_0.png");
    EXPECT_EQ(imageOf(progress->getNextBadge()), "rank_1.png");

    // Rank 0: the bar shows the creeps released of the first 25, the knob at its filled end.
    ASSERT_TRUE(host.stepUntil([&] { return progress->getSpawned() == 5; }, 60 * 10));
    EXPECT_FLOAT_EQ(percent(), 20);
    engine::Node* knob = progress->getKnob();
    // The bar (200 x 20, anchored at its middle, at 100 x 50) filled to a fifth: 40 from its left.
    EXPECT_FLOAT_EQ(knob->position().x, 100 - 100 + 40);
    EXPECT_FLOAT_EQ(knob->position().y, 50 - 10 + 10);

    untilWavesFinished(4);
    EXPECT_EQ(rank(), 0);
    EXPECT_FALSE(shown("raised_1"));
    untilWavesFinished(5);
    // Stored at once (and in the user data), the badges move on and the rank's event runs.
    EXPECT_EQ(rank(), 1);
    EXPECT_EQ(UserData::shared()->get<int>("scores_" + std::to_string(Resource::Rank), -1), 1);
    EXPECT_TRUE(progress->isRankRaised());
    EXPECT_TRUE(shown("raised_1"));
    EXPECT_EQ(imageOf(progress->getCurrentBadge()), "rank_1.png");
    EXPECT_EQ(imageOf(progress->getNextBadge()), "rank_2.png");
    // From here the bar counts the creeps between the two ranks: (spawned - 25) / 25.
    ASSERT_TRUE(host.stepUntil([&] { return progress->getSpawned() == 30; }, 60 * 20));
    EXPECT_FLOAT_EQ(percent(), 20);

    // The tenth wave makes rank 2, the last entry: the bar stays full from then on.
    untilWavesFinished(10);
    EXPECT_EQ(rank(), 2);
    EXPECT_TRUE(shown("raised_2"));
    EXPECT_TRUE(shown("updated_2"));
    EXPECT_FLOAT_EQ(percent(), 100);
    // Waves beyond the list's ranks store nothing higher (the end of the level may).
    untilWavesFinished(15);
    EXPECT_EQ(rank(), 2);
}

TEST_F(SurvivalProgressTest, AStoredRankCountsFromTheStartAndTheLastRankShowsFull) {
    // Rank 1 held: spawned / 50 until the tenth wave, and no rank before that.
    start(1);
    ASSERT_TRUE(host.stepUntil([&] { return progress->getSpawned() == 10; }, 60 * 20));
    EXPECT_FLOAT_EQ(percent(), 20);
    untilWavesFinished(5);
    EXPECT_EQ(rank(), 1);
    EXPECT_FALSE(progress->isRankRaised());
    EXPECT_FALSE(shown("raised_1"));
    // All of a rank's creeps released before its last wave counts as finished: a full bar.
    ASSERT_TRUE(host.stepUntil([&] { return progress->getSpawned() == 50; }, 60 * 60));
    EXPECT_FLOAT_EQ(percent(), 100);
    EXPECT_EQ(rank(), 1);
    untilWavesFinished(10);
    EXPECT_EQ(rank(), 2);

    // The last rank held: full whatever comes.
    progress = nullptr;
    layer = nullptr;
    scene = nullptr;
    start(2);
    EXPECT_FLOAT_EQ(percent(), 100);
    ASSERT_TRUE(host.stepUntil([&] { return progress->getSpawned() == 3; }, 60 * 10));
    EXPECT_FLOAT_EQ(percent(), 100);
}

TEST_F(SurvivalProgressTest, NoWavesToARankMeanRankZeroAndAFullBar) {
    useFolders({"levels_norank", "survival_progress", "battle_scene", "callees", "controller", "metagame", "player"});
    start(0);
    EXPECT_EQ(progress->getThresholds(), std::vector<int>{0});
    EXPECT_FLOAT_EQ(percent(), 100);
    untilWavesFinished(5);
    EXPECT_EQ(rank(), 0);
    EXPECT_FALSE(progress->isRankRaised());
}

TEST_F(SurvivalProgressTest, ABadgeFormatThatIsNotOneWholeNumberLeavesTheBadges) {
    start(0);
    for (const char* format : {"images/rank_%s.png", "images/rank_%d_%d.png", "images/rank_%n.png", "images/rank.png"}) {
        engine::testkit::LogCapture log;
        progress->getParamCollection().set("rank_badge_format", format);
        progress->onLoaded();
        progress->updateBadges();
        EXPECT_EQ(imageOf(progress->getCurrentBadge()), "rank_0.png") << format;
        EXPECT_EQ(imageOf(progress->getNextBadge()), "rank_1.png") << format;
        EXPECT_GE(log.count(format), 1) << format;
    }
    // Paths that name nothing, or a node of another class, leave those parts out.
    progress->getParamCollection().set("path_badge_current", "nothing");
    progress->getParamCollection().set("path_progress_timer", "knob");
    progress->onLoaded();
    EXPECT_FALSE(progress->getCurrentBadge());
    EXPECT_FALSE(progress->getProgressTimer());
    progress->updateProgress();
    progress->updateBadges();
}

TEST_F(SurvivalProgressTest, TheNodeTakenOffLeavesTheBoardsLists) {
    start(0);
    const int32_t id = progress->objectId();
    EXPECT_TRUE(board()->waveObservers.has(id));
    EXPECT_TRUE(board()->getWaveGenerator().observerOnCreateCreep.has(id));
    // Taken off while the board lives: it leaves every list.
    IntrusivePtr<GameBoard> held(board());
    progress->removeFromParent();
    progress = nullptr;
    EXPECT_FALSE(held->waveObservers.has(id));
    EXPECT_FALSE(held->getWaveGenerator().observerOnCreateCreep.has(id));
    EXPECT_FALSE(held->getWaveGenerator().observerOnLoad.has(id));
}

TEST_F(SurvivalProgressTest, TheNodeDestroyedAfterTheLayerAndItsBoardTouchesNeither) {
    start(0);
    engine::WeakPtr<GameBoard> weakBoard(board());
    // Only the node is held: the scene, the layer and the board go.
    engine::Director::shared().replaceScene(engine::Scene::create());
    scene = nullptr;
    layer = nullptr;
    host.step(2);
    EXPECT_TRUE(weakBoard.expired());
    EXPECT_EQ(progress->getGameLayer(), nullptr);
    // Its destructor skips the board's lists (a use after free under the address sanitizer).
    progress = nullptr;
}

// The sample game's survival level, played through its wave icons: a new player holds rank 1 (the
// least "ini/scores.xml" allows); the fifty creeps of its ten listed waves make rank 2.
class SampleSurvivalProgressTest : public testing_support::SampleAssetsTest {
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
    IntrusivePtr<GameScene> scene;
};

TEST_F(SampleSurvivalProgressTest, TappedWaveIconsStartTheWavesEarlyAndTheTenthRaisesTheRank) {
    ASSERT_EQ(ScoreCounter::shared()->getMoney(Resource::Rank), 1);
    scene = GameScene::create(LevelDescriptor(0, GameMode::survival));
    host.run(scene.get());
    host.step(3);
    GameLayer* layer = scene->getGameLayer();
    GameInterface* interface = layer->getInterface();
    auto* progress = dynamic_cast<SurvivalProgressNode*>(interface->getChildByPath("survival_progress"));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->getThresholds(), (std::vector<int>{0, 30, 50}));
    EXPECT_FLOAT_EQ(progress->getProgressTimer()->percentage(), 0);
    EXPECT_NE(progress->getCurrentBadge()->texture()->path().find("rank_1.png"), std::string::npos);
    EXPECT_NE(progress->getNextBadge()->texture()->path().find("rank_2.png"), std::string::npos);

    GameBoard* board = layer->getGameBoard();
    int waves = 0;
    int bonus = 0;
    while (board->getFinishParams().wavesFinished < 10) {
        // Lives enough for every creep that gets through.
        ScoreCounter::shared()->setMoney(Resource::Health, 99, false);
        ASSERT_TRUE(host.stepUntil([&] { return !interface->getWaveIcons().empty() &&
                                                 interface->getWaveIcons().front()->isVisible(); }, 60 * 30))
            << "wave " << waves + 1;
        const int before = ScoreCounter::shared()->getMoney(Resource::Level);
        host.tap(interface->getWaveIcons().front()->position());
        ASSERT_TRUE(interface->getWaveIcons().empty()) << "wave " << waves + 1;
        bonus += ScoreCounter::shared()->getMoney(Resource::Level) - before;
        ++waves;
        ASSERT_TRUE(host.stepUntil([&] { return board->getFinishParams().wavesFinished >= waves; }, 60 * 30));
        // The bar follows the creeps released so far, of the fifty that make rank 2.
        if (waves < 10) {
            EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Rank), 1) << "wave " << waves;
            EXPECT_NEAR(progress->getProgressTimer()->percentage(), progress->getSpawned() * 100.0f / 50, 0.01f);
        }
    }
    // The first wave waits for its tap and pays nothing; each later one tapped as it shows, with
    // half its countdown left, pays about half of the 100 the game parameters allow.
    EXPECT_NEAR(bonus, 9 * 50, 18);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Rank), 2);
    EXPECT_TRUE(progress->isRankRaised());
    EXPECT_NE(progress->getCurrentBadge()->texture()->path().find("rank_2.png"), std::string::npos);
    EXPECT_NE(progress->getNextBadge()->texture()->path().find("rank_3.png"), std::string::npos);
    EXPECT_FLOAT_EQ(progress->getProgressTimer()->percentage(), 100);
}

}  // namespace
}  // namespace game
