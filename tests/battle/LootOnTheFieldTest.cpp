// A drop of loot on a running battle's field: the player's tap through the battle interface reaches
// the loot node's button and collects it once.

#include <gtest/gtest.h>

#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "board/GameBoard.h"
#include "board/Loot.h"
#include "core/Config.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

using mg::Resource;

// Puts a running battle scene under a test: the level parameters load before the scene is created,
// and two steps run before the test places its loot.
class LootOnTheFieldTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config::shared()->params.set("useFuel", "no");
        LevelParams::shared()->loadLevelParams();
        scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
        host.run(scene.get());
        layer = scene->getGameLayer();
        host.step(2);
    }
    void TearDown() override {
        // Both references go before the base teardown, so the fixture no longer keeps the scene or
        // layer alive during it.
        layer = nullptr;
        scene = nullptr;
        ScreensTest::TearDown();
    }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
};

TEST_F(LootOnTheFieldTest, ATapOnTheDropCollectsItOnce) {
    Loot gears;
    gears.setScore(Resource::Level);
    gears.setAmount(30);
    const engine::Vec2 at(600, 250);
    layer->getGameBoard()->createLoot(gears, at);
    LootNode* node = nullptr;
    // Finds the new drop by type among the objects node's children; with several, the last wins.
    for (engine::Node* child : layer->getObjectsNode()->children())
        if (auto* loot = dynamic_cast<LootNode*>(child)) node = loot;
    ASSERT_NE(node, nullptr);
    // Keeps the node alive after it leaves the scene, so its state can still be read below.
    IntrusivePtr<LootNode> held(node);
    const int before = ScoreCounter::shared()->getMoney(Resource::Level);
    // The drop's point is local to the objects node, while the tap takes a world point.
    const engine::Vec2 screen = layer->getObjectsNode()->convertToWorldSpace(at);
    host.tap(screen);
    EXPECT_TRUE(held->isCollected());
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Level), before + 30);
    // No time advances between the taps, so paying twice would give before + 60.
    host.tap(screen);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Level), before + 30);
    host.advance(0.5);
    EXPECT_EQ(held->parent(), nullptr);
}

}  // namespace
}  // namespace game
