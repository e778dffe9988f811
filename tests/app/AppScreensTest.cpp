// The title screen and the level loading scene, and the trip the controller makes through them:
// "play" on the map, the loading scene under the curtain, then the battle.

#include <string>

#include <gtest/gtest.h>

#include "app/LoadLevelScene.h"
#include "app/MainGS.h"
#include "battle/GameScene.h"
#include "core/Config.h"
#include "engine/base/Random.h"
#include "engine/menu/Menu.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "engine/testkit/LogCapture.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

using mg::Resource;

// Checks screens by what they leave behind: which children are visible, entries in the player's
// store, the crystal balance and the name of the running scene. The fixture adds nothing to its
// base. Tests that depend on shared state (the store, the settings, the search paths, the random
// seed) write it first, then build the screen that is checked. Only the empty title screen and the
// trip to the battle run frames through the host; the others build scenes and inspect them without
// running one.
class AppScreensTest : public testing_support::ScreensTest {};

TEST_F(AppScreensTest, TheTitleScreenIsReadyAtOnce) {
    struct Row {
        int completed;
        const char* hideMainLogo;
        const char* logo;
        bool loadingLayerShown;
    };
    // Both inputs change between the rows, so read a failure against the pair: no level passed
    // with the logo kept, then three passed with it hidden.
    const Row rows[] = {{0, "no", "logo", true}, {3, "yes", "title", false}};
    for (const Row& row : rows) {
        UserData::shared()->level_setCountPassed(row.completed);
        Config::shared()->params.set("hideMainLogo", row.hideMainLogo);
        // No frame runs between this call and the checks, so creation alone must produce all that
        // is expected below.
        IntrusivePtr<engine::Scene> scene = BaseController::screens().createTitleScene(false);
        auto* smart = dynamic_cast<SmartScene*>(scene.get());
        ASSERT_TRUE(smart);
        EXPECT_EQ(smart->name(), "TitleScene");
        auto* title = dynamic_cast<MainGS*>(smart->getMainLayer());
        ASSERT_TRUE(title);
        auto* menu = dynamic_cast<engine::Menu*>(title->getChildByPath("mainmenu"));
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->isEnabled());
        EXPECT_TRUE(title->getChildByPath("menupromo")->isVisible());
        EXPECT_TRUE(title->getChildByPath("playservices")->isVisible());
        EXPECT_EQ(title->getChildByPath("loading_layer")->isVisible(), row.loadingLayerShown) << row.completed;
        UserData* data = UserData::shared();
        // These entries are read back from the player's store, not from the scene; of the three,
        // only "title_logo" is expected to differ between the rows.
        EXPECT_EQ(data->get_string("title_oncreate"), "yes");
        EXPECT_EQ(data->get_string("title_logo"), row.logo);
        EXPECT_EQ(data->get_string("title_ready"), "yes");
    }
}

TEST_F(AppScreensTest, WithoutItsDescriptionTheTitleScreenIsEmpty) {
    // This replaces the whole search path list, so the title's description is not found in the
    // folders that remain.
    engine::FileSystem::shared().setSearchPaths({"controller", "metagame", "player"});
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Scene> scene = MainGS::scene(true);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "TitleScene");
    EXPECT_TRUE(log.contains("ini/maings/mainlayer.xml"));
    // Running it for two frames shows that the empty scene can still take its place as the running
    // one.
    host.run(scene.get());
    host.step(2);
    EXPECT_EQ(runningName(), "TitleScene");
}

TEST_F(AppScreensTest, PlayGoesThroughTheLoadingSceneIntoTheBattle) {
    BaseController* controller = started();
    Config::shared()->params.set("useFuel", "no");
    // A known balance makes the price visible later: 100 here and 70 in the battle means 30 were
    // taken on the way.
    ScoreCounter::shared()->setMoney(Resource::Crystals, 100, true);
    runScene("map");
    // The callback is fetched by its description and called directly with a null sender, so no
    // button has to be found or tapped.
    controller->get_callback_by_description("play")(nullptr);
    // The curtain comes down over the map; a second later the loading scene runs.
    host.step(59);
    EXPECT_EQ(runningName(), "map");
    // At 60 frames a second, 59 steps are about 0.98 s and 61 are about 1.02 s, so the two checks
    // bracket the one-second wait.
    host.step(2);
    ASSERT_EQ(runningName(), "LoadLevelScene");
    auto* loading = LoadLevelScene::getInstance();
    ASSERT_EQ(loading, running());
    EXPECT_EQ(loading->getLevel(), LevelDescriptor(0, GameMode::normal));
    EXPECT_EQ(loading->getMainLayer()->name(), "mainlayer");
    // Its first frame asks for the battle, which the controller runs under the lifting curtain.
    host.step(2);
    ASSERT_EQ(runningName(), "gameScene");
    EXPECT_TRUE(loading->isFinished());
    EXPECT_EQ(dynamic_cast<GameScene*>(running())->getLevel(), LevelDescriptor(0, GameMode::normal));
    // The curtain now hangs on the battle scene; 1.1 s later it must have no parent at all.
    EXPECT_EQ(controller->getLoadingLayer()->parent(), running());
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 70);
    host.advance(1.1);
    EXPECT_FALSE(controller->getLoadingLayer()->parent());
    // Later frames ask nothing more.
    host.advance(1.0);
    // A second charge of 30 would leave 40 here.
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 70);
}

TEST_F(AppScreensTest, TheCurtainAdvertisesWhatThePlayerLacks) {
    struct Row {
        const char* name;
        bool hero2Bought;
        const char* shown;
    };
    // Towers are all owned here, so only a hero the player lacks stops the draw; else the last one
    // left is shown.
    const Row rows[] = {{"a missing hero", false, "hero2"}, {"everything owned", true, nullptr}};
    for (const Row& row : rows) {
        UserData::shared()->write<bool>("hero_bought" + std::string("hero1"), true);
        UserData::shared()->write<bool>("hero_bought" + std::string("hero2"), row.hero2Bought);
        // Fixed seeds make the random draw repeatable, and eight of them show that the result does
        // not hang on one lucky draw.
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            engine::Random::shared().seed(seed);
            // A fresh curtain for each seed keeps the visibility left by one draw out of the next.
            IntrusivePtr<LayerExt> curtain = xmlLoader::load_node<LayerExt>("ini/gamescene/loading_layer.xml");
            ASSERT_TRUE(curtain);
            IntrusivePtr<LoadLevelScene> scene = LoadLevelScene::create(LevelDescriptor(0, GameMode::normal));
            BaseController::screens().checkLoadingContent(scene.get(), curtain.get());
            int visible = 0;
            std::string shown;
            for (engine::Node* child : curtain->getChildByPath("content")->children()) {
                if (!child->isVisible()) continue;
                ++visible;
                // This keeps the name of the last visible child, which identifies the choice only
                // when the count is exactly one.
                shown = child->name();
            }
            EXPECT_EQ(visible, 1) << row.name << " seed " << seed;
            if (row.shown) {
                EXPECT_EQ(shown, row.shown) << row.name << " seed " << seed;
            }
        }
    }
}

TEST_F(AppScreensTest, ACurtainWithoutContentIsLeftAsItIs) {
    IntrusivePtr<LayerExt> curtain = LayerExt::create();
    IntrusivePtr<engine::Node> empty(engine::Node::create());
    empty->setName("content");
    curtain->addChild(empty.get());
    IntrusivePtr<LoadLevelScene> scene = LoadLevelScene::create(LevelDescriptor(0, GameMode::normal));
    scene->checkContent(curtain.get());
    // Unlike the curtain above, whose "content" is present but childless, this one has no
    // "content" node at all.
    scene->checkContent(LayerExt::create().get());
    scene->checkContent(nullptr);
    EXPECT_TRUE(empty->children().empty());
    // A scene made without a level has no loader to give a bar to.
    IntrusivePtr<engine::ProgressTimer> bar(engine::ProgressTimer::create(engine::Sprite::create()));
    bar->setName("progress");
    curtain->addChild(bar.get());
    // Nothing is expected afterwards: the test passes if the call returns normally with a
    // "progress" bar present and no level.
    LoadLevelScene::create()->checkContent(curtain.get());
}

}  // namespace
}  // namespace game
