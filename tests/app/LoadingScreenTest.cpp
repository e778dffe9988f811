// The level loading scene and its loader: the sheets of a level's units, of the battle and of the
// squad's heroes load one texture at a time behind the curtain's bar, and the battle starts once they
// are in; a texture that does not load counts as done, a slow one is asked again, a minimum time holds
// the bar up; the battle board loads later sheets through the scene.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/LayerLoader.h"
#include "app/LoadLevelScene.h"
#include "board/BoardHooks.h"
#include "core/Config.h"
#include "core/ImageManager.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/SampleAssetsTest.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

class LoadingScreen : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        useFolders({"loading"});
        // One hero in the squad: the first, whose sheets are "hero1".
        Config::shared()->params.set("heroesCountSelectMin", "1");
        Config::shared()->params.set("heroesCountSelectMax", "1");
    }

    static void useFolders(const std::vector<std::string>& first) {
        std::vector<std::string> paths = first;
        for (const char* folder : {"loading", "callees", "controller", "metagame", "player"}) paths.push_back(folder);
        engine::FileSystem::shared().setSearchPaths(paths);
    }

    // The controller's trip from a running map: the curtain, the loading scene, the battle.
    LoadLevelScene* startLoading(const LevelDescriptor& level = LevelDescriptor(0, GameMode::normal)) {
        BaseController* controller = started();
        runScene("map");
        controller->runSceneLoadingLevel(level);
        return LoadLevelScene::getInstance();
    }

    // Frames until the battle runs, at most the limit; the number of frames it took.
    int stepToBattle(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            host.step();
            if (runningName() == "gameScene") return frame;
        }
        return -1;
    }

    static bool sheetLoaded(const std::string& frame) { return ImageManager::shared()->spriteFrame(frame) != nullptr; }
};

TEST_F(LoadingScreen, TheLevelsSheetsLoadBehindTheCurtainsBarAndThenTheBattleStarts) {
    // Each texture answers half a second after its request: two are in when the loading scene runs.
    engine::TextureCache::shared().setAsyncDelayFrames(30);
    LoadLevelScene* scene = startLoading();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getUnits(), (std::set<std::string>{"brute", "scout"}));
    LayerLoader* loader = scene->getLoader();
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->isVisible()) << "the player sees the curtain's bar";
    // Units in name order, then the battle, then the squad; a sheet without a name is keyed by its path.
    const std::vector<LayerLoader::Item> items = {
        {"images/units/brute.plist", "images/units/brute.png"},
        {"scout", "images/units/scout.png"},
        {"game", "images/gamescene/game.png"},
        {"hero1", "images/heroes/hero1.png"},
    };
    EXPECT_EQ(loader->getItems(), items);
    auto* curtain = dynamic_cast<NodeExt*>(BaseController::shared()->getLoadingLayer());
    ASSERT_TRUE(curtain);
    auto* bar = dynamic_cast<engine::ProgressTimer*>(curtain->getChildByPath("progress"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(loader->getProgressNode(), bar) << "the curtain's bar shows the loading";

    // The curtain stays a second over the map; then the loading scene runs and the textures come in,
    // one after another.
    host.advance(1.05);
    ASSERT_EQ(runningName(), "LoadLevelScene");
    EXPECT_EQ(loader->getLoadedCount(), 2u);
    std::vector<float> shown;
    int frames = 0;
    while (runningName() == "LoadLevelScene" && frames++ < 200) {
        shown.push_back(bar->percentage());
        host.step();
    }
    ASSERT_EQ(runningName(), "gameScene");
    EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(loader->getLoadedCount(), 4u);
    EXPECT_FLOAT_EQ(bar->percentage(), 100.0f);
    // One item ahead: 75 while the fourth loads.
    ASSERT_GT(shown.size(), 2u);
    EXPECT_FLOAT_EQ(shown[1], 75.0f);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "the bar never goes back";
    EXPECT_TRUE(sheetLoaded("scout::scout_1.png"));
    EXPECT_TRUE(sheetLoaded("::brute_1.png")) << "registered under its empty name";
    EXPECT_TRUE(sheetLoaded("game::game_1.png"));
    EXPECT_TRUE(sheetLoaded("hero1::hero1_1.png"));
    EXPECT_FALSE(sheetLoaded("stale::brute_1.png")) << "the later entry of a name replaced the earlier";
    EXPECT_EQ(engine::Texture::defaultPixelFormat(), engine::PixelFormat::RGBA8888);
    // The sheets are reserved for unloading: once unloaded they are gone.
    ImageManager::shared()->unloadReservedPlists();
    EXPECT_FALSE(sheetLoaded("scout::scout_1.png"));
    EXPECT_FALSE(sheetLoaded("hero1::hero1_1.png"));
}

TEST_F(LoadingScreen, ATextureThatDoesNotLoadCountsAsDoneAndTheBattleStarts) {
    useFolders({"loading_missing"});
    engine::testkit::LogCapture log;
    LoadLevelScene* scene = startLoading();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->getLoader()->getItems().size(), 2u);
    host.advance(1.05);
    EXPECT_GT(stepToBattle(30), 0) << "the missing texture holds nothing up";
    EXPECT_EQ(scene->getLoader()->getLoadedCount(), 2u);
    EXPECT_TRUE(log.contains("the texture images/units/ghost.png did not load"));
    EXPECT_TRUE(sheetLoaded("game::game_1.png")) << "the next sheet of the entry is registered";
}

TEST_F(LoadingScreen, ASlowTextureIsAskedAgainEverySecondUntilItIsIn) {
    // Each answer comes a second and a half after its request.
    engine::TextureCache::shared().setAsyncDelayFrames(90);
    engine::testkit::LogCapture log;
    LoadLevelScene* scene = startLoading();
    ASSERT_TRUE(scene);
    host.advance(1.05);
    const int frames = stepToBattle(60 * 30);
    ASSERT_GT(frames, 0);
    EXPECT_GE(log.count("has not answered in a second; asked again"), 1);
    EXPECT_TRUE(log.contains("images/units/scout.png has not answered"));
    EXPECT_EQ(scene->getLoader()->getLoadedCount(), 4u);
    EXPECT_TRUE(sheetLoaded("hero1::hero1_1.png"));
}

TEST_F(LoadingScreen, AMinimumTimeHoldsTheBarUpAndTheBarFollowsTheTime) {
    useFolders({"loading_min"});
    engine::TextureCache::shared().load("images/gamescene/game.png");
    LoadLevelScene* scene = startLoading();
    ASSERT_TRUE(scene);
    LayerLoader* loader = scene->getLoader();
    EXPECT_FLOAT_EQ(loader->getMinimumDuration(), 3.0f);
    host.advance(1.05);
    ASSERT_EQ(runningName(), "LoadLevelScene");
    host.advance(1.5);
    EXPECT_EQ(loader->getLoadedCount(), 1u) << "the battle's sheet is in";
    EXPECT_NEAR(loader->getLoadingPercent(), 50.0f, 2.0f);
    host.advance(1.4);
    EXPECT_EQ(runningName(), "LoadLevelScene") << "not before three seconds";
    EXPECT_FALSE(scene->isFinished());
    host.advance(0.2);
    EXPECT_EQ(runningName(), "gameScene");
    EXPECT_TRUE(scene->isFinished());
}

TEST_F(LoadingScreen, TheWavesOfTheLevelsModeNameTheUnits) {
    struct Row {
        LevelDescriptor level;
        std::set<std::string> units;
    };
    const Row rows[] = {
        {LevelDescriptor(0, GameMode::normal), {"brute", "scout"}},
        {LevelDescriptor(0, GameMode::hard), {"brute"}},
        {LevelDescriptor(0, GameMode::survival), {"scout", "wasp"}},
        {LevelDescriptor(0, GameMode::league), {"scout", "wasp"}},
        {LevelDescriptor(7, GameMode::normal), {}},
    };
    for (const Row& row : rows) {
        std::set<std::string> units;
        LoadLevelScene::parceLevel(units, row.level);
        EXPECT_EQ(units, row.units) << static_cast<int>(row.level.getMode()) << " " << row.level.getPrimaryIndex();
    }
}

TEST_F(LoadingScreen, TheBoardLoadsLaterSheetsThroughTheSceneWhileItExists) {
    const auto& preload = BoardHooks::shared().loadInGameResources;
    ASSERT_TRUE(preload);
    preload("tower11");
    EXPECT_FALSE(sheetLoaded("tower1::tower1_1.png")) << "no loading scene, nothing loaded";

    IntrusivePtr<LoadLevelScene> scene = LoadLevelScene::create(LevelDescriptor(0, GameMode::normal));
    ASSERT_TRUE(scene);
    preload("tower11");
    preload("tower99");
    ASSERT_TRUE(sheetLoaded("tower1::tower1_1.png"));
    engine::Texture* texture = ImageManager::shared()->textureForPLIST("images/units/tower1.plist");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelFormat(), engine::PixelFormat::RGBA4444);
    EXPECT_EQ(engine::Texture::defaultPixelFormat(), engine::PixelFormat::RGBA8888);
    ImageManager::shared()->unloadReservedPlists();
    EXPECT_FALSE(sheetLoaded("tower1::tower1_1.png")) << "reserved for unloading";
}

TEST_F(LoadingScreen, TheLoaderFinishesOnceAndAtOnceWithNothingToLoad) {
    int calls = 0;
    IntrusivePtr<LayerLoader> loader = LayerLoader::create({}, [&calls] { ++calls; });
    ASSERT_TRUE(loader);
    EXPECT_FLOAT_EQ(loader->getLoadingPercent(), 100.0f);
    IntrusivePtr<SmartScene> scene = runScene("holder");
    scene->addChild(loader.get());
    host.step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(loader->isFinished());
    loader->progress(nullptr, "late");
    loader->checkFinishLoading();
    loader->on_load_textures();
    host.step(2);
    EXPECT_EQ(calls, 1) << "the completion function runs once";
}

class SampleLoading : public testing_support::SampleAssetsTest {};

// The sample's description: every unit its levels' waves name has an entry, and every sheet it lists
// loads with its texture.
TEST_F(SampleLoading, EveryUnitOfTheSampleLevelsHasSheetsThatLoad) {
    IntrusivePtr<LoadLevelScene> scene = LoadLevelScene::create(LevelDescriptor(0, GameMode::normal));
    ASSERT_TRUE(scene);
    const auto& resources = scene->getResources();
    EXPECT_TRUE(resources.count("game"));
    EXPECT_FLOAT_EQ(scene->getLoader()->getMinimumDuration(), 0.5f);
    for (const LevelDescriptor& level : {LevelDescriptor(0, GameMode::normal), LevelDescriptor(1, GameMode::normal),
                                         LevelDescriptor(1, GameMode::hard), LevelDescriptor(0, GameMode::survival)}) {
        std::set<std::string> units;
        LoadLevelScene::parceLevel(units, level);
        EXPECT_FALSE(units.empty()) << level.getPrimaryIndex();
        for (const std::string& unit : units) EXPECT_TRUE(resources.count(unit)) << unit;
    }
    for (const auto& [name, sheets] : resources) {
        scene->loadInGameResources(name);
        for (const auto& [path, sheet] : sheets) {
            EXPECT_TRUE(ImageManager::shared()->textureForPLIST(path)) << name << ": " << path;
            EXPECT_FALSE(sheet.empty()) << name;
        }
    }
    // The loader's own bar: the background and the fill that grows from the left.
    engine::Node* bar = scene->getLoader()->childByName("barnode");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->childByName("bg"));
    auto* fill = dynamic_cast<engine::ProgressTimer*>(bar->childByName("timer"));
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->type(), engine::ProgressTimer::Type::Bar);
    EXPECT_EQ(fill->midpoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(fill->barChangeRate(), engine::Vec2(1, 0));
    EXPECT_TRUE(scene->getLoader()->childByName("caption")) << "from ini/loadprogress.xml";
    EXPECT_TRUE(ImageManager::shared()->spriteFrame("creeps::scout.png"));
    EXPECT_TRUE(ImageManager::shared()->spriteFrame("towers::crossbow2.png"));
    ImageManager::shared()->unloadReservedPlists();
}

}  // namespace
}  // namespace game
