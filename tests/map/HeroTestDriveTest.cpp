// The hero test drive over a battle: the trial window after a lost level (once per queued hero, from
// the level "minLevelHero" on), closing it restarts the level at no fuel cost, trying puts the
// hero's progress back at once, and the driver goes when the result window shows. Also the level
// map's ways to the shop and to the rate-us dialog, and the shops' purchase counts.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/BattleHooks.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/LevelStatisticLayer.h"
#include "board/GameBoard.h"
#include "core/Config.h"
#include "framework/SmartScene.h"
#include "map/HeroTestDriveLayer.h"
#include "map/MapLayer.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "shops/HeroRoom3.h"
#include "shops/ItemShop.h"
#include "shops/ShopLayer.h"
#include "tests/support/ScreensTest.h"
#include "units/HeroExp.h"

namespace game {
namespace {

using mg::Resource;

class HeroTestDriveTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::FileSystem::shared().setSearchPaths(
            {"result_window", "battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config::shared()->params.set("useFuel", "no");
        Config::shared()->params.set("minLevelHero", "0");
        LevelParams::shared()->loadLevelParams();
        ScoreCounter::shared()->setMoney(Resource::Crystals, 500, true);
        ScoreCounter::shared()->setMoney(Resource::Fuel, 7, true);
        scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
        host.run(scene.get());
    }
    void TearDown() override {
        scene = nullptr;
        ScreensTest::TearDown();
    }
    HeroTestDriveLayer* trialWindow() const {
        for (engine::Node* child : scene->children())
            if (auto* window = dynamic_cast<HeroTestDriveLayer*>(child)) return window;
        return nullptr;
    }

    IntrusivePtr<GameScene> scene;
};

TEST_F(HeroTestDriveTest, ALostLevelOffersTheQueuedHeroOnceAndClosingRestartsWithoutFuel) {
    // The fixture's trial queue holds hero2. The result window of a defeat asks through its hooks.
    ASSERT_EQ(HeroExp::shared()->getHeroOnTestDrive(), "hero2");
    BaseController::shared()->openWindowLevelStatistic(scene->getLevel(), FinishLevelParams());
    IntrusivePtr<LevelStatisticLayer> result = dynamic_cast<LevelStatisticLayer*>(scene->childByName("levelstatistic"));
    ASSERT_TRUE(result);
    GameLayer* before = scene->getGameLayer();
    const int gold = ScoreCounter::shared()->getMoney(Resource::Crystals);
    result->restart();
    // The result window goes without a restart; the trial window comes on the next pass.
    EXPECT_FALSE(result->parent());
    EXPECT_EQ(scene->getGameLayer(), before);
    EXPECT_FALSE(trialWindow());
    host.step();
    HeroTestDriveLayer* trial = trialWindow();
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->getHero(), "hero2");
    EXPECT_TRUE(trial->isRestart());
    EXPECT_TRUE(UserData::shared()->get<bool>("HeroTestDriveCountLaunched" "hero2", false));
    EXPECT_EQ(HeroExp::shared()->getHeroOnTestDrive(), "");
    // Closing restarts the level; the level's price is paid as at every start, the fuel is kept.
    trial->get_callback_by_description("close")(nullptr);
    EXPECT_NE(scene->getGameLayer(), before);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Fuel), 7);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), gold - 50);
    // The queue is empty now: the next defeat goes on as usual.
    EXPECT_FALSE(HeroTestDriveLayer::didLaunched(scene.get()));
}

TEST_F(HeroTestDriveTest, NoTrialBelowTheFirstHeroLevelOrWithoutABattle) {
    Config::shared()->params.set("minLevelHero", "1");
    EXPECT_FALSE(HeroTestDriveLayer::didLaunched(scene.get()));
    EXPECT_FALSE(HeroTestDriveLayer::didLaunched(nullptr));
    EXPECT_FALSE(HeroTestDriveLayer::create(nullptr, "hero2", true));
    host.step();
    EXPECT_FALSE(trialWindow());
    EXPECT_EQ(HeroExp::shared()->getHeroOnTestDrive(), "hero2");
}

TEST_F(HeroTestDriveTest, TheDriverPutsTheHerosProgressBackAndGoesWhenTheResultShows) {
    HeroExp* heroes = HeroExp::shared();
    heroes->setEXP("hero2", 150, false);
    heroes->setSkills("hero2", {1, 0, 0, 0, 1});
    IntrusivePtr<HeroTestDriver> driver = HeroTestDriver::create("hero2");
    EXPECT_EQ(HeroTestDriver::getInstance(), driver.get());
    driver->setHero();
    EXPECT_EQ(GameBoard::heroesOnLevel, std::vector<unsigned>{1});
    std::vector<unsigned> skills;
    heroes->skills("hero2", skills);
    EXPECT_EQ(skills, std::vector<unsigned>(5, 3));
    driver->restoreHero();
    EXPECT_TRUE(GameBoard::heroesOnLevel.empty());
    EXPECT_EQ(heroes->getEXP("hero2"), 150);
    heroes->skills("hero2", skills);
    EXPECT_EQ(skills, (std::vector<unsigned>{1, 0, 0, 0, 1}));

    scene->addChild(driver.get());
    HeroTestDriver* raw = driver.get();
    driver = nullptr;
    HeroTestDriveLayer::onLevelStatisticLayerDidShowed(scene.get(), true);
    EXPECT_EQ(HeroTestDriver::getInstance(), nullptr);
    for (engine::Node* child : scene->children()) EXPECT_NE(child, raw);
}

TEST_F(HeroTestDriveTest, TheMapOpensTheRateUsDialogLaterAndTheShopForTheLaboratory) {
    IntrusivePtr<engine::Scene> mapScene = BaseController::screens().createMapScene();
    host.run(mapScene.get());
    auto* map = dynamic_cast<MapLayer*>(dynamic_cast<SmartScene*>(mapScene.get())->getMainLayer());
    ASSERT_TRUE(map);
    // The rate-us dialog comes 0.3 s later, when the game situation suits it.
    int asked = 0;
    BaseController::screens().isRateUsSituation = [&asked] { return ++asked, true; };
    BaseController::screens().createRateUs = [] {
        IntrusivePtr<LayerExt> rate = LayerExt::create();
        rate->setName("rateus");
        return rate;
    };
    map->openRateMeWindowIfNeeded();
    EXPECT_EQ(asked, 1);
    host.advance(0.2);
    EXPECT_FALSE(mapScene->childByName("rateus"));
    host.advance(0.2);
    EXPECT_TRUE(mapScene->childByName("rateus"));

    EXPECT_TRUE(map->openShopFromLaboratory());
    host.step();
    EXPECT_TRUE(mapScene->childByName("shop"));
}

TEST_F(HeroTestDriveTest, TheShopsPurchaseCountOpensThePaidHeroSlot) {
    EXPECT_EQ(ShopLayer::getPurchaseCount("heroslot"), 0);
    UserData::shared()->write_string("shop_purchase_count_heroslot", "garbage");
    EXPECT_EQ(ShopLayer::getPurchaseCount("heroslot"), 0);
    ShopLayer::addPurchaseCount("heroslot");
    EXPECT_EQ(ShopLayer::getPurchaseCount("heroslot"), 1);
    ASSERT_TRUE(HeroExp::purchaseCount());
    EXPECT_EQ(HeroExp::purchaseCount()("heroslot"), 1);
    // The hero room and the bonus item shop open without their files (the loader logs them).
    IntrusivePtr<HeroRoom3> room = HeroRoom3::create();
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->isModeChoose());
    room->setModeChoose();
    EXPECT_TRUE(room->isModeChoose());
    EXPECT_TRUE(ItemShop::create());
}

}  // namespace
}  // namespace game
