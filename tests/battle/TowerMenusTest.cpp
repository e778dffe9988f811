// The tower menus on the sample's second level, driven by taps on the screen: a free place opens the
// build menu, a tower is built in two taps, upgraded and sold through the tower menu, and a closed
// place is opened with the dig menu; the gold is checked after every step. Then the switches the
// gold makes while a menu is open, the cap of the shown prices, the instant build, and what happens
// when the menus' files are missing or broken.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/MenuCreateTower.h"
#include "battle/MenuDig.h"
#include "battle/MenuTower.h"
#include "battle/TowerPlace.h"
#include "battle/TutorialManager.h"
#include "player/ABTestHook.h"
#include "core/Config.h"
#include "engine/scene/Director.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "shops/TowersEquipment.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/UnitBarracks.h"
#include "units/qxTowersInfo.h"
#include "widgets/qxMenuItem.h"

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
        loadSamplePlayer();
        // The sample's player carries its two towers in the first slots.
        UserData::shared()->write_string("equipment_tower_0", "crossbow");
        UserData::shared()->write_string("equipment_tower_1", "catapult");
        TowersEquipment::shared()->load();
        ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
        // The shortage events open a tutorial of the fixtures; the sample's own tutorials stay out.
        useFixture("tower_menus");
    }
    // A folder of the fixtures searched before the sample's data.
    static void useFixture(const std::string& folder) {
        engine::FileSystem::shared().addSearchPath(std::string(TDG_FIXTURES_DIR) + "/" + folder, true);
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
    static bool tutorialOpen() { return TutorialManager::shared()->getCurrent() != nullptr; }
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

// The "_un" twins: with too little gold the short confirm stands over the tapped twin and takes the
// tower's name (two items are named after the tower then); gold that arrives swaps it for the live
// confirm at the same spot, which builds the tower named by the selected twin without its ending.
// With no gold coming, the short confirm only reports the shortage: a tutorial opens and the menu
// closes.
TEST_F(TowerMenusTest, WithTooLittleGoldTheShortConfirmWaitsForTheGoldOrReportsTheShortage) {
    start();
    MenuCreateTower* build = layer->getMenuCreateTower();
    setGold(50);
    tapField(kFreePlace);
    ASSERT_FALSE(build->isClosed());
    engine::MenuItem* twin = build->getUnaffordableButtons().at("crossbow").get();
    EXPECT_FALSE(build->getButtons().at("crossbow")->isVisible());
    EXPECT_EQ(text(twin->childByName("cost")), "70");
    tapNode(twin);
    engine::MenuItem* shortConfirm = build->getUnaffordableConfirmButton();
    ASSERT_TRUE(shortConfirm->isVisible());
    EXPECT_EQ(shortConfirm->name(), "crossbow");
    EXPECT_EQ(shortConfirm->position(), twin->position());
    EXPECT_FALSE(build->getConfirmButton()->isVisible());

    setGold(100);
    EXPECT_FALSE(shortConfirm->isVisible());
    ASSERT_TRUE(build->getConfirmButton()->isVisible());
    EXPECT_EQ(build->getConfirmButton()->position(), twin->position());
    EXPECT_TRUE(build->getButtons().at("crossbow")->isVisible());
    EXPECT_FALSE(twin->isVisible());
    tapNode(build->getConfirmButton());
    Unit* tower = towerAt(kFreePlace);
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->name(), "crossbow");
    EXPECT_EQ(gold(), 30);

    const engine::Vec2 second(520, 420);
    tapField(second);
    ASSERT_FALSE(build->isClosed());
    tapNode(build->getUnaffordableButtons().at("crossbow").get());
    EXPECT_FALSE(tutorialOpen());
    tapNode(build->getUnaffordableConfirmButton());
    EXPECT_TRUE(tutorialOpen());
    EXPECT_TRUE(build->isClosed());
    EXPECT_FALSE(towerAt(second));
    EXPECT_EQ(gold(), 30);
}

// A price of 999 or more shows as 999 on both buttons, while the gold still has to reach the real
// price. With "instanttowerbuild" one tap builds an affordable tower, and one tap on a twin reports
// the shortage.
TEST_F(TowerMenusTest, PricesAreShownUpTo999AndTheInstantBuildTakesOneTap) {
    useFixture("tower_menus_prices");
    start();
    MenuCreateTower* build = layer->getMenuCreateTower();
    setGold(1000);
    tapField(kFreePlace);
    ASSERT_EQ(build->getButtons().count("crossbow"), 1u);
    ASSERT_EQ(build->getButtons().count("catapult"), 1u);
    EXPECT_EQ(text(build->getButtons().at("crossbow")->childByName("cost")), "999");
    EXPECT_EQ(text(build->getUnaffordableButtons().at("crossbow")->childByName("cost")), "999");
    EXPECT_EQ(text(build->getButtons().at("catapult")->childByName("cost")), "100");
    EXPECT_TRUE(build->getUnaffordableButtons().at("crossbow")->isVisible());
    setGold(1499);
    EXPECT_TRUE(build->getUnaffordableButtons().at("crossbow")->isVisible());
    setGold(1500);
    EXPECT_TRUE(build->getButtons().at("crossbow")->isVisible());
    EXPECT_FALSE(build->getUnaffordableButtons().at("crossbow")->isVisible());

    Config::shared()->params.set("instanttowerbuild", "yes");
    tapNode(build->getButtons().at("catapult").get());
    Unit* catapult = towerAt(kFreePlace);
    ASSERT_TRUE(catapult);
    EXPECT_EQ(catapult->name(), "catapult");
    EXPECT_EQ(gold(), 1400);
    EXPECT_TRUE(build->isClosed());

    const engine::Vec2 second(520, 420);
    tapField(second);
    ASSERT_FALSE(build->isClosed());
    tapNode(build->getUnaffordableButtons().at("crossbow").get());
    EXPECT_TRUE(tutorialOpen());
    EXPECT_TRUE(build->isClosed());
    EXPECT_FALSE(towerAt(second));
    EXPECT_EQ(gold(), 1400);
}

// The build menu keeps its buttons inside the screen's height while the preview stays over the
// place, and shows its description on the far side of the screen's middle.
TEST_F(TowerMenusTest, TheBuildMenuStaysOnTheScreenAndItsDescriptionOnTheFreeSide) {
    start();
    MenuCreateTower* build = layer->getMenuCreateTower();
    tapField(kFreePlace);
    tapNode(build->getButtons().at("crossbow").get());
    const engine::Size screen = engine::Director::shared().designSize();
    const engine::Vec2 p = layer->getScroller()->convertToWorldSpace(kFreePlace);
    engine::Node* preview = build->getChildByName("preview");
    engine::Node* desc = build->getChildByName("desc");
    ASSERT_TRUE(preview && desc);
    EXPECT_EQ(build->position().x, p.x);
    EXPECT_FLOAT_EQ(preview->position().y, p.y - build->position().y);
    // The tower's preview takes the field's zoom at the first opening, once.
    float zoom = 1;
    for (const engine::Node* node = layer->getScroller(); node; node = node->parent()) zoom *= node->scale();
    engine::Node* shown = build->getChildByName("crossbow_preview");
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(shown->scale(), zoom);
    EXPECT_TRUE(shown->isVisible());
    tapField(engine::Vec2(900, 700));
    tapField(kFreePlace);
    EXPECT_FLOAT_EQ(shown->scale(), zoom);
    tapNode(build->getButtons().at("crossbow").get());
    for (const auto& entry : build->getButtons()) {
        const engine::Rect box = entry.second->boundingBox();
        EXPECT_GE(box.minY() + build->position().y, 10 - 0.01f) << entry.first;
        EXPECT_LE(box.maxY() + build->position().y, screen.height - 10 + 0.01f) << entry.first;
    }
    EXPECT_EQ(text(desc->childByName("dmg")), std::to_string(qxTowersInfo::shared()->get_dmg("crossbow", 1)));
    EXPECT_EQ(text(desc->childByName("rng")), std::to_string(qxTowersInfo::shared()->get_rng("crossbow", 1)));

    const bool right = p.x > screen.width / 2;
    EXPECT_EQ(desc->position().x < 0, right);
    EXPECT_EQ(desc->anchorPoint(), engine::Vec2(right ? 1 : 0, 0.5f));
    // The menu over a point on the other half of the screen.
    const engine::Vec2 other = layer->getScroller()->convertToNodeSpace(
        engine::Vec2(right ? screen.width / 4 : screen.width * 3 / 4, screen.height / 2));
    build->setClickPoint(other);
    host.step();
    EXPECT_EQ(desc->position().x < 0, !right);
    EXPECT_EQ(desc->anchorPoint(), engine::Vec2(right ? 0 : 1, 0.5f));
}

// The tower menu: the lock at the battle's cap, the confirm that follows the gold only while it
// stands over the upgrade, the short confirm that upgrades nothing and reports the shortage, and the
// items kept inside the screen's height.
TEST_F(TowerMenusTest, TheTowerMenuLocksAtTheCapAndItsConfirmFollowsTheGoldOverTheUpgradeOnly) {
    start();
    MenuTower* menu = layer->getMenuTower();
    GameBoard* board = layer->getGameBoard();
    IntrusivePtr<Unit> tower = board->createTower("crossbow", kFreePlace, false);
    ASSERT_TRUE(tower);
    ASSERT_EQ(tower->getMaxLevel(), 3u);

    tower->setMaxLevelForLevel(1);
    tapField(kFreePlace);
    ASSERT_FALSE(menu->isClosed());
    EXPECT_TRUE(menu->getButton("lock")->isVisible());
    EXPECT_FALSE(menu->getButton("upgrade")->isVisible());
    EXPECT_FALSE(menu->getButton("upgrade_un")->isVisible());
    EXPECT_FALSE(menu->getButton("flag")->isVisible());
    tapNode(menu->getButton("lock"));
    EXPECT_TRUE(menu->isClosed());

    // Every item, hidden or not, keeps 10 units inside the screen's height. (The lock's tap did not
    // reach the field: a tap on empty ground lets the tower go first.)
    tower->setMaxLevelForLevel(3);
    tapField(engine::Vec2(900, 700));
    tapField(kFreePlace);
    ASSERT_FALSE(menu->isClosed());
    const float height = engine::Director::shared().designSize().height;
    float top = -1e9f;
    for (const char* name : {"upgrade", "upgrade_un", "confirm", "confirm_un", "sell", "lock"}) {
        const engine::Rect box = menu->getButton(name)->boundingBox();
        EXPECT_GE(box.minY() + menu->position().y, 10 - 0.01f) << name;
        top = std::max(top, box.maxY() + menu->position().y);
    }
    EXPECT_LE(top, height - 10 + 0.01f);

    // Over the sale, gold changes leave the confirm alone.
    tapNode(menu->getButton("sell"));
    ASSERT_TRUE(menu->getButton("confirm")->isVisible());
    setGold(0);
    EXPECT_TRUE(menu->getButton("confirm")->isVisible());
    EXPECT_FALSE(menu->getButton("confirm_un")->isVisible());
    EXPECT_TRUE(menu->getButton("upgrade_un")->isVisible());

    // Over the upgrade they swap the two confirms at the same spot.
    tapNode(menu->getButton("upgrade_un"));
    EXPECT_TRUE(menu->isUpgradeConfirmationShown());
    EXPECT_FALSE(menu->isSellConfirmationShown());
    EXPECT_FALSE(menu->getButton("confirm")->isVisible());
    ASSERT_TRUE(menu->getButton("confirm_un")->isVisible());
    EXPECT_EQ(menu->getButton("confirm_un")->position(), menu->getButton("upgrade")->position());
    setGold(500);
    EXPECT_TRUE(menu->getButton("confirm")->isVisible());
    EXPECT_FALSE(menu->getButton("confirm_un")->isVisible());
    setGold(100);
    EXPECT_FALSE(menu->getButton("confirm")->isVisible());
    tapNode(menu->getButton("confirm_un"));
    EXPECT_TRUE(menu->isClosed());
    EXPECT_TRUE(tutorialOpen());
    EXPECT_EQ(towerAt(kFreePlace), tower.get());
    EXPECT_EQ(tower->getLevel(), 1u);
    EXPECT_EQ(gold(), 100);
}

// The dig menu checks the gold again when it opens the place: a confirm that arrives after the gold
// fell short (the button was swapped already, but a stale call comes anyway) opens nothing and
// reports the shortage.
TEST_F(TowerMenusTest, TheDigMenuChecksTheGoldAgainWhenItOpensAPlace) {
    start();
    MenuDig* dig = layer->getMenuDig();
    TowerPlace* closed = layer->getTowerPlace(static_cast<size_t>(layer->getTowerPlaceIndex(kClosedPlace)));
    setGold(60);
    tapField(kClosedPlace);
    tapNode(dig->getDigButton());
    ASSERT_TRUE(dig->getConfirmButton()->isVisible());
    setGold(49);
    EXPECT_FALSE(dig->getConfirmButton()->isVisible());
    EXPECT_TRUE(dig->getUnaffordableConfirmButton()->isVisible());
    EXPECT_TRUE(dig->getUnaffordableDigButton()->isVisible());
    dig->confirmSelect(dig->getConfirmButton(), true);
    EXPECT_FALSE(closed->getActive());
    EXPECT_EQ(gold(), 49);
    EXPECT_FALSE(dig->isEnabled());
    EXPECT_TRUE(tutorialOpen());
    // A disabled menu takes no more taps.
    dig->activate(dig->getDigButton(), true);
    EXPECT_FALSE(dig->getConfirmButton()->isVisible());
}

// A tower forbidden on the level keeps its buttons, with the lock image; they only close the menu.
TEST_F(TowerMenusTest, AForbiddenTowerOnlyClosesTheBuildMenu) {
    start();
    MenuCreateTower* build = layer->getMenuCreateTower();
    layer->excludeTower("crossbow");
    tapField(kFreePlace);
    ASSERT_FALSE(build->isClosed());
    auto* button = dynamic_cast<qxMenuItem*>(build->getButtons().at("crossbow").get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getImageNormal(), "images/gamescene/menucreatetower/menu_lock2.png");
    tapNode(button);
    EXPECT_TRUE(build->isClosed());
    EXPECT_FALSE(build->getConfirmButton()->isVisible());
    EXPECT_FALSE(towerAt(kFreePlace));
    EXPECT_EQ(gold(), 250);
}

// The flag shows only for a tower whose file names a gathering-point marker (the barracks); its tap
// closes the menu and hands the next touched field point to the barracks.
TEST_F(TowerMenusTest, TheFlagOfABarracksHandsTheNextTouchedPointToIt) {
    start();
    MenuTower* menu = layer->getMenuTower();
    GameBoard* board = layer->getGameBoard();
    IntrusivePtr<Unit> crossbow = board->createTower("crossbow", engine::Vec2(520, 420), false);
    IntrusivePtr<Unit> tower = board->createTower("barracks", kFreePlace, false);
    auto* barracks = dynamic_cast<TowerSpawner*>(tower.get());
    ASSERT_TRUE(crossbow && barracks);

    tapField(engine::Vec2(520, 420));
    ASSERT_FALSE(menu->isClosed());
    EXPECT_FALSE(menu->getButton("flag")->isVisible());
    tapField(kFreePlace);
    ASSERT_FALSE(menu->isClosed());
    EXPECT_EQ(menu->getUnit(), tower.get());
    ASSERT_TRUE(menu->getButton("flag")->isVisible());
    tapNode(menu->getButton("flag"));
    EXPECT_TRUE(menu->isClosed());
    EXPECT_EQ(menu->getUnit(), nullptr);
    EXPECT_TRUE(barracks->getModeChangeBasePointActive());
    tapField(engine::Vec2(330, 480));
    EXPECT_FALSE(barracks->getModeChangeBasePointActive());
}

class SellTest : public ABTestHook {
public:
    explicit SellTest(std::string from) : value(std::move(from)) {}
    bool isCorrectXmlNode(const pugi::xml_node&) const override { return true; }
    std::string getStringValue(const std::string& name) const override {
        return name == "DisableSellTower" ? value : std::string();
    }
    std::string value;
};

// "DisableSellTower" n shows the sell button from the level of primary index n on (this is index 1);
// a value that is no index is logged and leaves the button as its file has it.
TEST_F(TowerMenusTest, TheSellButtonShowsFromTheLevelTheABTestNames) {
    start();
    struct Row {
        const char* value;
        bool visible;
    };
    const Row rows[] = {{"", true}, {"0", true}, {"1", true}, {"2", false}, {"3", false}, {"x3", true}, {"-1", true}};
    for (const Row& row : rows) {
        engine::testkit::LogCapture log;
        SellTest test(row.value);
        ABTestHook::install(&test);
        IntrusivePtr<MenuTower> menu = MenuTower::create(layer.get());
        ABTestHook::install(nullptr);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->getButton("sell")->isVisible(), row.visible) << row.value;
        EXPECT_EQ(log.contains("DisableSellTower"), std::string(row.value) == "x3") << row.value;
    }
}

// Bad data on every path: a menu file that does not parse, one that lacks items, no file at all, a
// slot naming a tower the game does not have. Each is logged, and the menus do what is left to them.
TEST_F(TowerMenusTest, BrokenOrMissingMenuFilesAndUnknownTowersAreLoggedAndLeaveThePiecesOut) {
    UserData::shared()->write_string("equipment_tower_2", "ghost");
    UserData::shared()->tower_upgradeLevel("ghost", 1);
    TowersEquipment::shared()->load();
    start();
    GameBoard* board = layer->getGameBoard();
    engine::FileSystem& files = engine::FileSystem::shared();
    const std::vector<std::string> paths = files.searchPaths();

    // An unknown tower has a button (price 0) that builds nothing and costs nothing.
    {
        engine::testkit::LogCapture log;
        MenuCreateTower* build = layer->getMenuCreateTower();
        ASSERT_EQ(build->getButtons().count("ghost"), 1u);
        tapField(kFreePlace);
        tapNode(build->getButtons().at("ghost").get());
        tapNode(build->getConfirmButton());
        EXPECT_FALSE(towerAt(kFreePlace));
        EXPECT_EQ(gold(), 250);
        EXPECT_TRUE(log.contains("ghost1.xml")) << "the missing tower file is logged";
    }

    // A build menu file that does not parse, item buttons without price labels, a tower menu without
    // upgrade, confirm or description.
    {
        engine::testkit::LogCapture log;
        files.setSearchPaths({std::string(TDG_FIXTURES_DIR) + "/tower_menus_bad", ""});
        IntrusivePtr<MenuCreateTower> build = MenuCreateTower::create(layer.get());
        IntrusivePtr<MenuTower> menu = MenuTower::create(layer.get());
        ASSERT_TRUE(build && menu);
        EXPECT_TRUE(log.contains("menucreatetower.xml"));
        EXPECT_FALSE(build->getConfirmButton());
        ASSERT_EQ(build->getButtons().count("crossbow"), 1u);
        layer->getInterface()->addChild(build.get());
        build->appearance();
        build->setClickPoint(kFreePlace);
        build->onActivate(build->getButtons().at("crossbow").get(), true);
        EXPECT_EQ(build->getSelectedTower(), "crossbow");
        build->disappearance();

        IntrusivePtr<Unit> tower = board->createTower("crossbow", engine::Vec2(520, 420), false);
        ASSERT_TRUE(tower);
        layer->getInterface()->addChild(menu.get());
        menu->setUnit(tower);
        menu->appearance();
        menu->activateUpgrade(nullptr, true);
        menu->activateSell(menu->getButton("sell"), true);
        menu->confirmSell(nullptr, true);
        EXPECT_TRUE(menu->isClosed());
        EXPECT_FALSE(towerAt(engine::Vec2(520, 420)));
        EXPECT_EQ(gold(), 250 + qxTowersInfo::shared()->getSellCost("crossbow", 1));
    }

    // No dig menu file: a menu without buttons whose steps do nothing.
    {
        engine::testkit::LogCapture log;
        files.setSearchPaths({std::string(TDG_FIXTURES_DIR) + "/tower_menus_bad"});
        IntrusivePtr<MenuDig> dig = MenuDig::create(layer.get());
        ASSERT_TRUE(dig);
        EXPECT_TRUE(log.contains("menudig.xml"));
        EXPECT_FALSE(dig->getDigButton());
        const int before = gold();
        dig->appearance();
        dig->setClickPoint(kClosedPlace);
        dig->activate(nullptr, true);
        dig->confirmSelect(nullptr, true);
        EXPECT_EQ(gold(), before - qxTowersInfo::shared()->getDigCost());
        dig->disappearance();
    }
    files.setSearchPaths(paths);
}

}  // namespace
}  // namespace game
