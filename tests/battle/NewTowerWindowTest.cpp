// The popup of new towers: which towers it lists and marks as shown, and when the battle scene
// opens it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/GameScene.h"
#include "battle/NewTowerWindow.h"
#include "core/Config.h"
#include "devtools/AutoPlayer.h"
#include "engine/testkit/LogCapture.h"
#include "framework/SmartScene.h"
#include "player/LevelParams.h"
#include "player/UserData.h"
#include "tests/support/RecordEvent.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

std::vector<std::string>& recorded() { return testing_support::journal(); }

class NewTowerWindowTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Towers "arrow", "cannon", "ice", in this order.
        engine::FileSystem::shared().setSearchPaths(
            {"new_towers", "battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config::shared()->params.set("useFuel", "no");
        LevelParams::shared()->loadLevelParams();
        testing_support::bookRecordEvent();
    }
    void TearDown() override {
        scene = nullptr;
        ScreensTest::TearDown();
    }

    static void unlock(const std::string& tower, int level) { UserData::shared()->tower_upgradeLevel(tower, level); }
    static int shown(const std::string& tower) {
        return UserData::shared()->get<int>("tower_new_level_shown_" + tower, 0);
    }
    static std::vector<std::string> entries(NewTowerWindow* window) {
        std::vector<std::string> names;
        if (engine::Node* towers = window->getChildByPath("towers"))
            for (engine::Node* child : towers->children()) names.push_back(child->name());
        return names;
    }
    // The popups pushed onto the battle (a level without a map file also ends at once, and its
    // result window joins the stack).
    std::vector<NewTowerWindow*> popups() const {
        std::vector<NewTowerWindow*> found;
        for (const auto& frame : scene->getStack())
            for (const auto& layer : frame)
                if (auto* window = dynamic_cast<NewTowerWindow*>(layer.get())) found.push_back(window);
        return found;
    }
    size_t pushed() const { return popups().size(); }
    NewTowerWindow* topWindow() const { return popups().empty() ? nullptr : popups().back(); }
    GameScene* start(uint64_t index) {
        scene = GameScene::create(LevelDescriptor(index, GameMode::normal));
        host.run(scene.get());
        return scene.get();
    }

    IntrusivePtr<GameScene> scene;
};

TEST_F(NewTowerWindowTest, EachAvailableTowerIsAnnouncedOnceInTableOrder) {
    EXPECT_FALSE(NewTowerWindow::hasNew(NewTowerWindow::NewTowers));
    unlock("ice", 1);
    unlock("arrow", 2);
    EXPECT_TRUE(NewTowerWindow::hasNew(NewTowerWindow::NewTowers));
    EXPECT_FALSE(NewTowerWindow::hasNew(NewTowerWindow::NewUpgrades));

    IntrusivePtr<NewTowerWindow> window = NewTowerWindow::create(NewTowerWindow::NewTowers);
    ASSERT_TRUE(window);
    EXPECT_EQ(entries(window.get()), (std::vector<std::string>{"0:arrow:1", "1:ice:1"}));
    EXPECT_EQ(recorded(), (std::vector<std::string>{"set_mode_new_towers", "show_2"}));
    EXPECT_EQ(shown("arrow"), 1);
    EXPECT_EQ(shown("ice"), 1);
    EXPECT_EQ(shown("cannon"), 0);
    EXPECT_FALSE(NewTowerWindow::hasNew(NewTowerWindow::NewTowers));

    // An upgrade of a tower already shown is no news; a newly available one is listed alone.
    unlock("arrow", 3);
    EXPECT_FALSE(NewTowerWindow::hasNew(NewTowerWindow::NewTowers));
    unlock("cannon", 1);
    recorded().clear();
    window = NewTowerWindow::create(NewTowerWindow::NewTowers);
    EXPECT_EQ(entries(window.get()), (std::vector<std::string>{"0:cannon:1"}));
    EXPECT_EQ(recorded(), (std::vector<std::string>{"set_mode_new_towers", "show_1"}));

    // The upgrades mode lists nothing and brings the shown values up to the levels.
    recorded().clear();
    window = NewTowerWindow::create(NewTowerWindow::NewUpgrades);
    EXPECT_TRUE(entries(window.get()).empty());
    EXPECT_EQ(recorded(), (std::vector<std::string>{"set_mode_new_upgrades", "show_0"}));
    EXPECT_EQ(shown("arrow"), 3);
}

TEST_F(NewTowerWindowTest, TheBattleOpensThePopupOnTheFrameAfterItStartsFromTheThirdLevel) {
    unlock("arrow", 1);
    unlock("cannon", 1);
    // The first two levels never show it.
    for (uint64_t index : {0u, 1u}) {
        start(index);
        host.step(2);
        EXPECT_EQ(pushed(), 0u) << index;
    }

    // The scene enters, then the frame's engine-thread queue runs: a check queued before the entry
    // runs first and finds no popup, so the entry did not push it inside its call.
    scene = GameScene::create(LevelDescriptor(2, GameMode::normal));
    engine::Director::shared().runWithScene(scene.get());
    bool pushedInside = true;
    engine::Director::shared().scheduler().post([&] { pushedInside = host.runningScene() != scene.get() || pushed() > 0; });
    host.step();
    EXPECT_FALSE(pushedInside);
    ASSERT_EQ(host.runningScene(), scene.get());
    NewTowerWindow* window = topWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getMode(), NewTowerWindow::NewTowers);
    EXPECT_EQ(entries(window), (std::vector<std::string>{"0:arrow:1", "1:cannon:1"}));
    EXPECT_EQ(recorded(), (std::vector<std::string>{"set_mode_new_towers", "show_2"}));

    // The next battle has nothing to tell.
    start(3);
    host.step(2);
    EXPECT_EQ(pushed(), 0u);

    // Under the automatic player the popup stays shut even with news.
    unlock("ice", 1);
    {
        testing::AutoPlayer player;
        EXPECT_EQ(testing::AutoPlayer::getInstance(), &player);
        start(2);
        host.step(2);
        EXPECT_EQ(pushed(), 0u);
    }
    EXPECT_EQ(testing::AutoPlayer::getInstance(), nullptr);
    EXPECT_EQ(shown("ice"), 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class NewTowerWindowBadDataTest : public testing_support::ScreensTest {};

TEST_F(NewTowerWindowBadDataTest, AWindowFileWithoutItsListIsLoggedAndTheTowersStillCountAsShown) {
    // The same three towers; the window file has no "towers" and there is no entry file.
    engine::FileSystem::shared().setSearchPaths({"new_towers_bad", "callees", "controller", "metagame", "player"});
    started();
    UserData::shared()->tower_upgradeLevel("cannon", 1);
    engine::testkit::LogCapture log;
    IntrusivePtr<NewTowerWindow> window = NewTowerWindow::create(NewTowerWindow::NewTowers);
    ASSERT_TRUE(window);
    EXPECT_TRUE(log.contains("no child \"towers\"")) << "the missing list is named";
    EXPECT_TRUE(UserData::shared()->get<bool>("new_towers_shown_1", false)) << "the count of towers it had";
    EXPECT_EQ(UserData::shared()->get<int>("tower_new_level_shown_cannon", 0), 1);
    EXPECT_FALSE(NewTowerWindow::hasNew(NewTowerWindow::NewTowers));
}

}  // namespace
}  // namespace game
