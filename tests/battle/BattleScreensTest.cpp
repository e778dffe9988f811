// The battle scene as the controller makes it (its level, its description, the price of every
// start) and the tutorial manager's properties and events.

#include <string>

#include <gtest/gtest.h>

#include "battle/GameScene.h"
#include "battle/TutorialManager.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

using mg::Resource;

class BattleScreensTest : public testing_support::ScreensTest {};

TEST_F(BattleScreensTest, TheBattleSceneHoldsItsLevelAndChargesEveryStart) {
    started();
    Config::shared()->params.set("useFuel", "no");
    ScoreCounter::shared()->setMoney(Resource::Crystals, 100, true);
    const LevelDescriptor level(0, GameMode::normal);

    IntrusivePtr<engine::Scene> made = BaseController::screens().createGameScene(level);
    auto* scene = dynamic_cast<GameScene*>(made.get());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "gameScene");
    EXPECT_EQ(scene->getLevel(), level);
    EXPECT_TRUE(scene->getChildByPath("battle_marker"));
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 70);
    scene->runLevel();
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 40);
}

TEST_F(BattleScreensTest, TheBattleSceneWithoutItsDescriptionStillRuns) {
    started();
    engine::FileSystem::shared().setSearchPaths({"controller", "metagame", "player"});
    engine::testkit::LogCapture log;
    IntrusivePtr<GameScene> scene = GameScene::create(LevelDescriptor(1, GameMode::hard));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getLevel(), LevelDescriptor(1, GameMode::hard));
    EXPECT_TRUE(log.contains("ini/gamescene/scene.xml"));
}

TEST_F(BattleScreensTest, TheTutorialBooksItsPropertiesAndIgnoresEventsWithoutTutorials) {
    const char* names[] = {"autopos",  "parent",     "asblockinglayer", "closebytap",      "nexttutorial",    "shopgift",
                           "setlevelsscore", "selecthero", "resetheroskills", "herominlevel", "counttapforclose"};
    // Booked at start-up, before the manager is made.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(xmlLoader::strToPropertyType(names[i]), 110 + i) << names[i];
    // The controller's tutorial events reach the manager, which is made on first use.
    BaseController::screens().dispatchTutorial("map_openlab");
    // The loader's own names keep their ids.
    EXPECT_EQ(xmlLoader::strToPropertyType("pos"), 21);
    EXPECT_FALSE(TutorialManager::shared()->dispatch("map_onchoose"));
    EXPECT_FALSE(TutorialManager::shared()->dispatch(""));
}

}  // namespace
}  // namespace game
