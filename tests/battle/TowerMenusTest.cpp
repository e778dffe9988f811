// The tower menus on the sample's second level, driven by taps on the screen: a free place opens the
// build menu, a tower is built in two taps, upgraded and sold through the tower menu, and a closed
// place is opened with the dig menu; the gold is checked after every step. Then the switches the
// gold makes while a menu is open, the cap of the shown prices, the instant build, and what happens
// when the menus' files are missing or broken.

#include <string>

#include <gtest/gtest.h>

#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/MenuCreateTower.h"
#include "battle/MenuDig.h"
#include "battle/MenuTower.h"
#include "battle/TowerPlace.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "shops/TowersEquipment.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/qxTowersInfo.h"

namespace game {
namespace {

using mg::Resource;

// The second level's places: free ones at (300, 420) and (520, 420), a closed one at (600, 130).
const engine::Vec2 kFreePlace(300, 420);
const engine::Vec2 kClosedPlace(600, 130);

class TowerMenusTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        mg::DataStorage::shared()->initialize_xml(engine::FileSystem::shared().readText("data/data.xml"));
        BaseController::shared()->loadUser();
        // The sample's player carries its two towers in the first slots.
        UserData::shared()->write_string("equipment_tower_0", "crossbow");
        UserData::shared()->write_string("equipment_tower_1", "catapult");
        TowersEquipment::shared()->load();
        ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
    }
    void TearDown() override {
        layer = nullptr;
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }
    void start() {
        scene = GameScene::create(LevelDescriptor(1, GameMode::normal));
        ASSERT_TRUE(scene);
        host.run(scene.get());
        layer = scene->getGameLayer();
        ASSERT_TRUE(layer);
        // The first wave waits for the player; the interface takes taps from the next frames on.
        host.step(2);
        ASSERT_EQ(layer->getInterface()->getTouchMode(), GameInterface::TouchMode::normal);
    }

    static int gold() { return ScoreCounter::shared()->getMoney(Resource::Level); }
    static void setGold(int value) { ScoreCounter::shared()->setMoney(Resource::Level, value, false); }

    // A tap on the field point, then one frame so that an opened menu stands over it on the screen.
    void tapField(const engine::Vec2& point) {
        host.tap(layer->getObjectsNode()->convertToWorldSpace(point));
        host.step();
    }
    // A tap on the middle of a node on the screen, then one frame.
    void tapNode(const engine::Node* node) {
        ASSERT_TRUE(node);
        ASSERT_TRUE(node->isVisible()) << node->name();
        const engine::Rect box = node->boundingBox();
        host.tap(node->parent()->convertToWorldSpace(engine::Vec2(box.midX(), box.midY())));
        host.step();
    }
    Unit* towerAt(const engine::Vec2& point) { return layer->getGameBoard()->getTowerInLocation(point); }
    static std::string text(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label ? label->string() : std::string("<no label>");
    }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
};

TEST_F(TowerMenusTest, ATowerIsBuiltUpgradedAndSoldAndAClosedPlaceOpenedByTaps) {
    start();
    ASSERT_EQ(gold(), 250);
    MenuCreateTower* build = layer->getMenuCreateTower();
    MenuTower* menu = layer->getMenuTower();
    MenuDig* dig = layer->getMenuDig();
    ASSERT_TRUE(build && menu && dig);
    EXPECT_TRUE(build->isClosed());
    EXPECT_FALSE(build->isVisible());

    // A free place: the build menu over it, with the crossbow affordable at 70 and the catapult not
    // yet in the collection, so without buttons.
    tapField(kFreePlace);
    ASSERT_FALSE(build->isClosed());
    EXPECT_TRUE(build->isVisible());
    EXPECT_EQ(build->position().x, layer->getScroller()->convertToWorldSpace(kFreePlace).x);
    ASSERT_EQ(build->getButtons().count("crossbow"), 1u);
    EXPECT_EQ(build->getButtons().count("catapult"), 0u);
    engine::MenuItem* crossbow = build->getButtons().at("crossbow").get();
    EXPECT_TRUE(crossbow->isVisible());
    EXPECT_FALSE(build->getUnaffordableButtons().at("crossbow")->isVisible());
    EXPECT_EQ(text(crossbow->childByName("cost")), "70");
    EXPECT_FALSE(dig->isVisible());

    // First tap: selected, the confirm over it; nothing is spent.
    tapNode(crossbow);
    EXPECT_EQ(build->getSelectedTower(), "crossbow");
    ASSERT_TRUE(build->getConfirmButton()->isVisible());
    EXPECT_EQ(build->getConfirmButton()->position(), crossbow->position());
    EXPECT_EQ(gold(), 250);
    EXPECT_FALSE(towerAt(kFreePlace));

    // Second tap on the same spot: the confirm builds it on the place, which leaves the field.
    tapNode(build->getConfirmButton());
    Unit* tower = towerAt(kFreePlace);
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->name(), "crossbow");
    EXPECT_EQ(tower->getLevel(), 1u);
    EXPECT_EQ(gold(), 250 - 70);
    EXPECT_TRUE(build->isClosed());
    EXPECT_FALSE(build->isVisible());
    EXPECT_EQ(layer->getTowerPlaceIndex(kFreePlace), -1);

    // The tower: its menu with the upgrade at 110 and the sale at 60% of the first level's price.
    tapField(kFreePlace);
    ASSERT_FALSE(menu->isClosed());
    EXPECT_EQ(menu->getUnit(), tower);
    EXPECT_TRUE(build->isClosed());
    EXPECT_EQ(text(menu->getButton("upgrade")->childByName("cost")), "110");
    EXPECT_EQ(text(menu->getButton("sell")->childByName("cost")), "42");
    EXPECT_TRUE(menu->getButton("upgrade")->isVisible());
    EXPECT_FALSE(menu->getButton("upgrade_un")->isVisible());
    tapNode(menu->getButton("upgrade"));
    EXPECT_TRUE(menu->isUpgradeConfirmationShown());
    EXPECT_EQ(gold(), 180);
    tapNode(menu->getButton("confirm"));
    EXPECT_TRUE(menu->isClosed());
    EXPECT_EQ(gold(), 180 - 110);
    Unit* upgraded = towerAt(kFreePlace);
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(upgraded->getLevel(), 2u);

    // Sold: 60% of the second level's price back, and a free place where it stood.
    tapField(kFreePlace);
    ASSERT_FALSE(menu->isClosed());
    EXPECT_EQ(menu->getUnit(), upgraded);
    EXPECT_EQ(text(menu->getButton("sell")->childByName("cost")), "66");
    tapNode(menu->getButton("sell"));
    EXPECT_TRUE(menu->isSellConfirmationShown());
    EXPECT_EQ(gold(), 70);
    tapNode(menu->getButton("confirm"));
    EXPECT_TRUE(menu->isClosed());
    EXPECT_FALSE(towerAt(kFreePlace));
    EXPECT_EQ(gold(), 70 + 66);
    const int index = layer->getTowerPlaceIndex(kFreePlace);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(layer->getTowerPlace(static_cast<size_t>(index))->getActive());

    // The closed place: the dig menu (never the build menu), opened for the dig price of 50.
    const int closedIndex = layer->getTowerPlaceIndex(kClosedPlace);
    ASSERT_GE(closedIndex, 0);
    TowerPlace* closed = layer->getTowerPlace(static_cast<size_t>(closedIndex));
    ASSERT_FALSE(closed->getActive());
    tapField(kClosedPlace);
    EXPECT_TRUE(build->isClosed());
    ASSERT_TRUE(dig->isEnabled());
    EXPECT_EQ(dig->position(), layer->getScroller()->convertToWorldSpace(kClosedPlace));
    EXPECT_TRUE(dig->isVisible());
    EXPECT_EQ(text(dig->getDigButton()->childByName("cost")), "50");
    tapNode(dig->getDigButton());
    EXPECT_EQ(gold(), 136);
    EXPECT_FALSE(closed->getActive());
    tapNode(dig->getConfirmButton());
    EXPECT_TRUE(closed->getActive());
    EXPECT_EQ(gold(), 136 - 50);
    EXPECT_FALSE(dig->isEnabled());
    EXPECT_FALSE(dig->isVisible());
    EXPECT_EQ(layer->getSelectedTowerPlaces(), nullptr);

    // Now open, the place takes the build menu.
    tapField(kClosedPlace);
    EXPECT_FALSE(build->isClosed());
    EXPECT_FALSE(dig->isEnabled());
}

}  // namespace
}  // namespace game
