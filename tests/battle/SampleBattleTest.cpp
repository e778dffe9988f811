// The sample game's first level plays in its battle scene on the data in assets/: its field with
// the level's places and prebuilt tower, waves that come by themselves, an end
// that the board hands on to the scene, and the result window over the battle.

#include <gtest/gtest.h>

#include "battle/GamePauseLayer.h"
#include "battle/LevelStatisticLayer.h"
#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

using mg::Resource;

class SampleBattleTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        loadSamplePlayer();
    }
    void TearDown() override {
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }
    IntrusivePtr<GameScene> scene;
};

TEST_F(SampleBattleTest, TheFirstLevelPlaysToItsEndAndHandsTheResultOn) {
    engine::testkit::LogCapture log;
    ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
    const int fuel = ScoreCounter::shared()->getMoney(Resource::Fuel);
    scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
    ASSERT_TRUE(scene);
    host.run(scene.get());
    // The sample pays its first level in fuel.
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Fuel), fuel - 1);

    GameLayer* layer = scene->getGameLayer();
    ASSERT_TRUE(layer);
    GameBoard* board = layer->getGameBoard();
    EXPECT_TRUE(layer->getBackground());
    // Seven places; the three prebuilt towers stand on three of them, a crossbow among them.
    EXPECT_EQ(layer->getTowerPlaces().size(), 4u);
    EXPECT_FALSE(layer->getTowerPlaceInLocation(engine::Vec2(560, 380)));
    Unit* crossbow = layer->getObjectInLocation(engine::Vec2(560, 380));
    ASSERT_TRUE(crossbow);
    EXPECT_EQ(crossbow->getType(), UnitType::tower);
    EXPECT_EQ(layer->getMaxScoreForStartWave(), 100u);

    // Its roads show no wave icons: the waves come by themselves, the first at once.
    host.step(10);
    EXPECT_TRUE(board->isGameStarted());
    layer->getInterface()->menuFastModeEnabled(8);
    ASSERT_TRUE(host.stepUntil([&] { return board->isGameFinished(); }, 60 * 400));

    LevelDescriptor last;
    FinishLevelParams result;
    ASSERT_TRUE(GameScene::getLastLevelResult(last, result));
    EXPECT_EQ(last, LevelDescriptor(0, GameMode::normal));
    EXPECT_EQ(result.stars, board->getFinishParams().stars);
    // A first launch plays it without input, and its prebuilt towers win it.
    EXPECT_GT(result.healthLeft, 0);
    EXPECT_GT(result.stars, 0);
    EXPECT_EQ(UserData::shared()->get_string("lastgameresult"), result.healthLeft > 0 ? "2" : "1");
    // The result window covers the battle: the interface takes nothing more.
    host.step(2);
    EXPECT_FALSE(layer->getInterface()->getEnabled());
    EXPECT_GT(scene->getStack().size(), 1u);
    auto* window = dynamic_cast<LevelStatisticLayer*>(scene->childByName("levelstatistic"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getResult(), result.healthLeft > 0 ? 1 : 0);
    EXPECT_EQ(window->getFinish().stars, result.stars);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("ini/gamescene/"), std::string::npos) << line;
}

}  // namespace
}  // namespace game
