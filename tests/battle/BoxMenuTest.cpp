// The bonus-item box and the heroes' portraits on the sample's second level, through touches on the
// screen: an item chosen from the box and placed on a road, the choice taken back, an item that ran
// out, its description; a hero's portrait through damage, death and a paid revival; and the box's
// bad data.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/BoxMenu.h"
#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/HeroIcon.h"
#include "battle/MenuCreateTower.h"
#include "battle/TutorialManager.h"
#include "core/Config.h"
#include "engine/scene/Director.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "engine/text/Label.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/BonusItemsStorage.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "player/mg/ModelUser.h"
#include "player/mg/SystemBonusUpgrade.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/MachineUnit.h"

namespace game {
namespace {

using mg::Resource;

class BattleHudTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        loadSamplePlayer();
        UserData::shared()->clear();
        ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
        TutorialManager::shared()->setEnabled(false);
    }
    void TearDown() override {
        interface = nullptr;
        layer = nullptr;
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }
    // The sample's second level, its first wave started; the player took the dynamite (2 in stock)
    // and the laser (none) into it.
    void start() {
        BonusItemsStorage::shared()->selectItem(1);
        BonusItemsStorage::shared()->selectItem(3);
        scene = GameScene::create(LevelDescriptor(1, GameMode::normal));
        ASSERT_TRUE(scene);
        host.run(scene.get());
        layer = scene->getGameLayer();
        ASSERT_TRUE(layer);
        interface = layer->getInterface();
        ASSERT_TRUE(interface);
        host.step(3);
        ASSERT_FALSE(interface->getWaveIcons().empty());
        host.tap(interface->getWaveIcons().front()->position());
        ASSERT_TRUE(host.stepUntil([&] { return layer->getGameBoard()->isGameStarted(); }, 10));
        box = interface->getBoxMenu();
        ASSERT_TRUE(box);
        // In place of what a new player is given at the first battle.
        setStock(1, 2);
        setStock(2, 0);
        setStock(3, 0);
    }
    static void setStock(int index, int count) {
        UserData* data = UserData::shared();
        data->bonusitem_sub(index, data->bonusitem_count(index));
        data->bonusitem_add(index, count);
    }
    engine::Vec2 onScreen(const engine::Vec2& field) const {
        return layer->getObjectsNode()->convertToWorldSpace(field);
    }
    void tapField(const engine::Vec2& field) { host.tap(onScreen(field)); }
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    void tapBox(const std::string& name) {
        engine::Node* node = box->childByName(name);
        ASSERT_TRUE(node) << name;
        host.tap(centreOf(node));
    }
    std::string text(const std::string& path) {
        auto* label = dynamic_cast<engine::Label*>(box->getChildByPath(path));
        return label ? label->string() : std::string("(no text)");
    }
    // The board's units of that name, pending ones included.
    size_t unitsNamed(const std::string& name) const {
        size_t count = 0;
        GameBoard* board = layer->getGameBoard();
        for (const GameBoard::PartyUnits* units : {&board->getAllUnits(), &board->getPendingUnits()})
            for (const auto& [party, list] : *units)
                count += static_cast<size_t>(std::count_if(list.begin(), list.end(),
                                                           [&](const IntrusivePtr<Unit>& u) { return u->name() == name; }));
        return count;
    }
    std::string topWindow() const { return scene->stackLines().back(); }
    static int money(Resource::Id resource) { return ScoreCounter::shared()->getMoney(Resource(resource)); }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
    IntrusivePtr<GameInterface> interface;
    BoxMenu* box = nullptr;
    // A point of the level's ground road, and one far from every road.
    const engine::Vec2 road{400, 500};
    const engine::Vec2 offRoad{470, 350};
};

using BoxMenuTest = BattleHudTest;

TEST_F(BoxMenuTest, AnItemChosenFromTheBoxIsPlacedOnARoadByTheNextTap) {
    start();
    // The player's two items fill the first two slots; the third is a stub.
    ASSERT_TRUE(box->childByName("item1"));
    ASSERT_TRUE(box->childByName("item3"));
    EXPECT_FALSE(box->childByName("item2"));
    EXPECT_EQ(box->getItemNames(), (std::vector<std::string>{"bonusitem_dynamite", "bonusitem_ice", "bonusitem_laser"}));
    EXPECT_EQ(box->getStateId(), BoxMenu::state_close);
    EXPECT_FALSE(box->childByName("item1")->isVisible());
    EXPECT_EQ(text("item1/count"), "2");
    EXPECT_EQ(text("item3/count"), "0");
    // The shop offer is off ("useDialogs"): an item that ran out cannot be pressed.
    EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(box->childByName("item1"))->isEnabled());
    EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(box->childByName("item3"))->isEnabled());

    tapBox("open_box");
    EXPECT_EQ(box->getStateId(), BoxMenu::state_open);
    EXPECT_TRUE(box->childByName("item1")->isVisible());
    EXPECT_TRUE(box->childByName("item3")->isVisible());

    // Chosen: it waits for its place and keeps the tower menus shut.
    tapBox("item1");
    EXPECT_EQ(box->getStateId(), BoxMenu::state_wait);
    EXPECT_EQ(box->getSelectedItem(), 1);
    EXPECT_TRUE(box->isItemSelected());
    EXPECT_TRUE(box->getChildByPath("item1/chosen")->isVisible());

    // Off every road: the forbidden mark, and the item stays chosen.
    const size_t marks = interface->children().size();
    tapField(offRoad);
    EXPECT_GT(interface->children().size(), marks);
    EXPECT_EQ(box->getStateId(), BoxMenu::state_wait);
    EXPECT_EQ(unitsNamed("bonusitem_dynamite"), 0u);
    EXPECT_EQ(UserData::shared()->bonusitem_count(1), 2);

    // On the road: the dynamite lies there, one is taken from the stock, and the box closes.
    tapField(road);
    EXPECT_EQ(unitsNamed("bonusitem_dynamite"), 1u);
    EXPECT_EQ(UserData::shared()->bonusitem_count(1), 1);
    EXPECT_EQ(text("item1/count"), "1");
    EXPECT_EQ(box->getStateId(), BoxMenu::state_close);
    EXPECT_FALSE(box->isItemSelected());
    EXPECT_FALSE(box->childByName("item1")->isVisible());

    // A second press of the chosen item takes the choice back and leaves the box open.
    tapBox("open_box");
    tapBox("item1");
    ASSERT_EQ(box->getStateId(), BoxMenu::state_wait);
    tapBox("item1");
    EXPECT_EQ(box->getStateId(), BoxMenu::state_open);
    EXPECT_EQ(box->getSelectedItem(), 0);
    EXPECT_FALSE(box->isItemSelected());
    EXPECT_FALSE(box->getChildByPath("item1/chosen")->isVisible());

    // Without "autoclose" the box stays open after an item was placed, and a tap beside the items
    // leaves it open too.
    box->getParamCollection().set("autoclose", "no");
    tapBox("item1");
    tapField(road);
    EXPECT_EQ(unitsNamed("bonusitem_dynamite"), 2u);
    EXPECT_EQ(box->getStateId(), BoxMenu::state_open);
    EXPECT_EQ(UserData::shared()->bonusitem_count(1), 0);
    // The last one gone, the item cannot be pressed.
    EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(box->childByName("item1"))->isEnabled());
    tapField(offRoad);
    EXPECT_EQ(box->getStateId(), BoxMenu::state_open);
    // With it, such a tap closes the box.
    box->getParamCollection().set("autoclose", "yes");
    tapField(offRoad);
    EXPECT_EQ(box->getStateId(), BoxMenu::state_close);
}

TEST_F(BoxMenuTest, AChoiceKeepsTheTowerPlacesMenusShutAndASkillButtonClosesTheBox) {
    start();
    tapBox("open_box");
    tapBox("item1");
    ASSERT_TRUE(box->isItemSelected());
    ASSERT_FALSE(layer->getTowerPlaces().empty());
    const engine::Vec2 place = layer->getTowerPlaces().front()->position();
    // A tap on a tower place (off the road): the place is marked, its build menu stays shut.
    tapField(place);
    ASSERT_TRUE(layer->getMenuCreateTower());
    EXPECT_FALSE(layer->getMenuCreateTower()->isVisible());
    EXPECT_EQ(box->getStateId(), BoxMenu::state_wait);
    // The hero and skill buttons close the box.
    interface->menuSkill(interface->getDesantButton(), GameInterface::Skill::paratroopers, std::string());
    EXPECT_EQ(box->getStateId(), BoxMenu::state_close);
}

TEST_F(BoxMenuTest, AnItemThatRanOutOffersTheShopWhenDialogsAreOn) {
    Config::shared()->params.set("useDialogs", "yes");
    start();
    EXPECT_TRUE(box->getUseDialog());
    EXPECT_EQ(text("item3/count"), "+");
    EXPECT_EQ(text("item1/count"), "2");
    tapBox("open_box");
    tapBox("item3");
    EXPECT_EQ(box->getStateId(), BoxMenu::state_open) << "not chosen";
    EXPECT_EQ(topWindow(), "1, boxmenu3");
    // The counts follow the stock: one bought in the meantime.
    UserData::shared()->bonusitem_add(3, 1);
    EXPECT_EQ(text("item3/count"), "1");
}

TEST_F(BoxMenuTest, HoldingAnItemShowsItsDescription) {
    start();
    tapBox("open_box");
    engine::Node* desc = box->childByName("desc");
    ASSERT_TRUE(desc);
    const engine::Vec2 at = centreOf(box->childByName("item1"));
    // Let go before half a second: nothing shown.
    host.touchDown(1, at);
    host.advance(0.3);
    EXPECT_FALSE(desc->isVisible());
    host.touchUp(1, at);
    EXPECT_FALSE(desc->isVisible());
    tapBox("item1");  // the release chose the item; this takes the choice back
    ASSERT_EQ(box->getStateId(), BoxMenu::state_open);

    host.touchDown(1, at);
    host.advance(0.6);
    EXPECT_TRUE(desc->isVisible());
    EXPECT_EQ(text("desc/name"), "Dynamite");
    EXPECT_EQ(text("desc/desc"), "A charge on the road that blows up under the first creep.");
    host.touchUp(1, at);
    EXPECT_FALSE(desc->isVisible());
}

TEST_F(BoxMenuTest, ALockedItemCannotBeChosen) {
    mg::ModelUser* user = BaseController::shared()->getUser();
    ASSERT_TRUE(user && user->system_bonus_upgrade);
    user->system_bonus_upgrade->models.at("bonusitem_dynamite")->unlock = false;
    start();
    EXPECT_TRUE(box->getChildByPath("item1/lock")->isVisible());
    EXPECT_FALSE(box->getChildByPath("item1/count")->isVisible());
    EXPECT_FALSE(box->getChildByPath("item3/lock")->isVisible());
    tapBox("open_box");
    tapBox("item1");
    EXPECT_EQ(box->getStateId(), BoxMenu::state_open);
    EXPECT_FALSE(box->isItemSelected());
}

// A box that is always open: "close" is not its callback, and close() takes back the choice only.
TEST_F(BoxMenuTest, AnAlwaysOpenBoxNeverCloses) {
    engine::testkit::TempDir dir;
    dir.write("ini/gamescene/box_open.xml", R"(<node><paramcollection><alwaysopen value="yes"/>
        <openonstart value="yes"/></paramcollection></node>)");
    engine::FileSystem::shared().addSearchPath(dir.path(), true);
    UserData::shared()->bonusitem_add(2, 1);
    IntrusivePtr<BoxMenu> open = BoxMenu::create(nullptr, "ini/gamescene/box_open.xml");
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->getAlwaysOpen());
    EXPECT_EQ(open->getStateId(), BoxMenu::state_open);
    EXPECT_FALSE(open->get_callback_by_description("close"));
    open->onItem(2);
    EXPECT_EQ(open->getStateId(), BoxMenu::state_wait);
    EXPECT_TRUE(open->isItemSelected());
    open->close();
    EXPECT_EQ(open->getStateId(), BoxMenu::state_open);
    EXPECT_FALSE(open->isItemSelected());
    open->close();
    EXPECT_EQ(open->getStateId(), BoxMenu::state_open);
    // The plain callbacks still answer.
    EXPECT_TRUE(open->get_callback_by_description("open"));
    EXPECT_TRUE(open->get_callback_by_description("item2"));
    EXPECT_FALSE(open->get_callback_by_description("item"));
    EXPECT_FALSE(open->get_callback_by_description("item_stub"));
}

// Bad data: a missing box file, a broken or wrong item table, an item without a name.
TEST_F(BoxMenuTest, BadDataIsLoggedAndPlacesNothing) {
    engine::testkit::TempDir dir;
    engine::FileSystem& files = engine::FileSystem::shared();
    files.addSearchPath(dir.path(), true);
    const std::vector<std::string> paths = files.searchPaths();
    const struct {
        const char* table;
        std::vector<std::string> names;
        const char* logged;
    } cases[] = {
        {nullptr, {"bonusitem_dynamite", "bonusitem_ice", "bonusitem_laser"}, "no ini/gamescene/none.xml"},
        {"<bonusitems><a default=\"1\"/><b", {}, "ini/bonusitems.xml does not parse"},
        {R"(<bonusitems><a default="2"/><b default="9"/><c default="x"/><d/></bonusitems>)", {"", "a", "", ""},
         "the item b has the number '9', not one of 1..4"},
        {R"(<bonusitems><a default="1"/><b default="1"/></bonusitems>)", {"a", ""}, "the number 1 is taken by a"},
    };
    for (const auto& c : cases) {
        if (c.table) dir.write("ini/bonusitems.xml", c.table);
        // The file system looks the name up again.
        files.setSearchPaths(paths);
        engine::testkit::LogCapture log;
        IntrusivePtr<BoxMenu> broken = BoxMenu::create(nullptr, "ini/gamescene/none.xml");
        ASSERT_TRUE(broken) << (c.table ? c.table : "-");
        EXPECT_EQ(broken->getItemNames(), c.names) << (c.table ? c.table : "-");
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        EXPECT_EQ(broken->getStateId(), BoxMenu::state_close);
        EXPECT_FALSE(broken->createItem(engine::Vec2(10, 10)));
    }
}

TEST_F(BoxMenuTest, AnItemWithoutANameShowsTheForbiddenMarkAndKeepsItsStock) {
    engine::testkit::TempDir dir;
    // The laser's number is out of range: the box knows no name for item 3.
    dir.write("ini/bonusitems.xml", R"(<bonusitems><bonusitem_dynamite default="1"/><bonusitem_ice default="2"/>
        <bonusitem_laser default="3"/></bonusitems>)");
    engine::FileSystem::shared().addSearchPath(dir.path(), true);
    start();
    setStock(3, 1);
    dir.write("ini/bonusitems.xml", R"(<bonusitems><bonusitem_dynamite default="1"/><bonusitem_ice default="2"/>
        <bonusitem_laser default="7"/></bonusitems>)");
    // Read again, as a new box would.
    IntrusivePtr<BoxMenu> fresh = BoxMenu::create(layer.get(), BoxMenu::kFile);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getItemNames(), (std::vector<std::string>{"bonusitem_dynamite", "bonusitem_ice", ""}));
    fresh->onItem(3);
    ASSERT_EQ(fresh->getSelectedItem(), 3);
    engine::testkit::LogCapture log;
    const size_t marks = interface->children().size();
    EXPECT_FALSE(fresh->createItem(onScreen(road)));
    EXPECT_TRUE(log.contains("the bonus item 3 has no name"));
    EXPECT_EQ(interface->children().size(), marks + 1);
    EXPECT_EQ(UserData::shared()->bonusitem_count(3), 1);
    EXPECT_EQ(unitsNamed("bonusitem_laser"), 0u);
}

// --- the heroes' portraits ---

class HeroPortraitTest : public BattleHudTest {
protected:
    void TearDown() override {
        hero = nullptr;
        BattleHudTest::TearDown();
    }
    void startWithHero() {
        Config::shared()->params.set("useDialogs", "yes");
        start();
        hero = layer->getGameBoard()->createHero(1, road, -1, {});
        ASSERT_TRUE(hero);
        layer->createHeroMenu();
        icon = interface->getHeroIcon(hero.get());
        ASSERT_TRUE(icon);
        ASSERT_TRUE(icon->getHealthBar());
        ASSERT_TRUE(icon->getResurrectionMenu());
    }
    void kill() {
        hero->setCurrentHealth(0);
        hero->die();
        ASSERT_TRUE(host.stepUntil([&] { return hero->currentStateId() == MachineUnit::state_death; }, 5))
            << hero->currentStateName() << " " << hero->getCurrentHealth();
        host.step();
    }
    void tapResurrect() {
        engine::Node* button = icon->getResurrectionMenu()->childByName("resurrect");
        ASSERT_TRUE(button);
        host.tap(centreOf(button));
    }
    bool dead() const { return hero->currentStateId() == MachineUnit::state_death; }

    IntrusivePtr<Hero> hero;
    HeroIcon* icon = nullptr;
};

TEST_F(HeroPortraitTest, APortraitFollowsDamageDeathAndAPaidRevival) {
    startWithHero();
    const float full = hero->getHealth();
    hero->setCurrentHealth(full);
    EXPECT_FLOAT_EQ(icon->getHealthBar()->percentage(), 100);
    hero->setCurrentHealth(full / 4);
    EXPECT_FLOAT_EQ(icon->getHealthBar()->percentage(), 25);
    EXPECT_TRUE(icon->isEnabled());
    EXPECT_FALSE(icon->getResurrectionMenu()->isVisible());
    // The price is written on the button.
    auto* cost = dynamic_cast<engine::Label*>(icon->getChildByPath("resurrectionmenu/resurrect/resurrectioncost"));
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->string(), "50");

    // Dead: disabled, dimmed, and the revival is offered.
    kill();
    EXPECT_FALSE(icon->isEnabled());
    EXPECT_EQ(icon->engine::ImageMenuItem::normalImage()->opacity(), 128);
    EXPECT_TRUE(icon->getResurrectionMenu()->isVisible());
    // A press of the portrait selects nothing.
    host.tap(centreOf(icon));
    EXPECT_EQ(layer->getSelectedHero(), nullptr);

    // Exactly the price: it is spent and the hero is back at the next frame.
    ScoreCounter::shared()->setMoney(Resource::Crystals, 50, false);
    tapResurrect();
    EXPECT_EQ(money(Resource::Crystals), 0);
    ASSERT_TRUE(host.stepUntil([&] { return !dead(); }, 3));
    host.step();
    EXPECT_TRUE(icon->isEnabled());
    EXPECT_EQ(icon->engine::ImageMenuItem::normalImage()->opacity(), 255);
    EXPECT_FALSE(icon->getResurrectionMenu()->isVisible());
    EXPECT_FLOAT_EQ(icon->getHealthBar()->percentage(), 100);
}

TEST_F(HeroPortraitTest, AHeroBackByItselfCostsNothingWhenThePlayerReturnsFromTheShop) {
    startWithHero();
    kill();
    ScoreCounter::shared()->setMoney(Resource::Crystals, 10, false);
    tapResurrect();
    EXPECT_EQ(money(Resource::Crystals), 10);
    EXPECT_TRUE(icon->isResurrectPending());
    ASSERT_EQ(topWindow(), "1, heroresurrect");
    // Yes: the shop at gold.
    engine::Node* yes = scene->getChildByPath("heroresurrect/menu/yes");
    ASSERT_TRUE(yes);
    host.tap(centreOf(yes));
    host.step(2);
    ASSERT_EQ(topWindow(), "1, shop");
    EXPECT_TRUE(icon->isResurrectPending()) << "back from the dialog, still too little gold";
    // Meanwhile the hero's death runs out by itself, and the player buys gold.
    for (int frame = 0; frame < 60 * 4 && dead(); ++frame) layer->getGameBoard()->update(1 / 60.f);
    ASSERT_FALSE(dead());
    ScoreCounter::shared()->setMoney(Resource::Crystals, 100, false);
    scene->getChildByPath("shop")->removeFromParent();
    host.step(2);
    EXPECT_EQ(money(Resource::Crystals), 100);
    EXPECT_FALSE(icon->isResurrectPending());
}

TEST_F(HeroPortraitTest, ARetryAfterTheShopPaysForAHeroStillDeadAndANoEndsTheOffer) {
    startWithHero();
    kill();
    ScoreCounter::shared()->setMoney(Resource::Crystals, 10, false);
    tapResurrect();
    host.tap(centreOf(scene->getChildByPath("heroresurrect/menu/yes")));
    host.step(2);
    ASSERT_EQ(topWindow(), "1, shop");
    // Back without buying: no second offer.
    scene->getChildByPath("shop")->removeFromParent();
    host.step(2);
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_TRUE(icon->isResurrectPending());
    ASSERT_TRUE(dead());
    // The next time, with the gold bought, the return pays and brings the hero back.
    tapResurrect();
    host.tap(centreOf(scene->getChildByPath("heroresurrect/menu/yes")));
    host.step(2);
    ScoreCounter::shared()->setMoney(Resource::Crystals, 60, false);
    scene->getChildByPath("shop")->removeFromParent();
    host.step(2);
    EXPECT_EQ(money(Resource::Crystals), 10);
    EXPECT_FALSE(icon->isResurrectPending());
    ASSERT_TRUE(host.stepUntil([&] { return !dead(); }, 3));

    // A no ends the offer: gold that comes later pays for nothing.
    kill();
    ScoreCounter::shared()->setMoney(Resource::Crystals, 10, false);
    tapResurrect();
    ASSERT_EQ(topWindow(), "1, heroresurrect");
    host.tap(centreOf(scene->getChildByPath("heroresurrect/menu/no")));
    EXPECT_FALSE(icon->isResurrectPending());
    ScoreCounter::shared()->setMoney(Resource::Crystals, 100, false);
    host.advance(0.5);
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_EQ(money(Resource::Crystals), 100);
    EXPECT_TRUE(dead());
}

TEST_F(HeroPortraitTest, WithoutTheOfferTooLittleGoldDoesNothingAndAHiddenPortraitComesBackWithItsHero) {
    start();
    hero = layer->getGameBoard()->createHero(1, road, -1, {});
    ASSERT_TRUE(hero);
    layer->createHeroMenu();
    icon = interface->getHeroIcon(hero.get());
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->getUseDialog());
    icon->getParamCollection().set("hideOnDeath", "yes");
    kill();
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(icon->getResurrectionMenu()->isVisible());
    ScoreCounter::shared()->setMoney(Resource::Crystals, 10, false);
    icon->resurrect(true);
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_FALSE(icon->isResurrectPending());
    ASSERT_TRUE(host.stepUntil([&] { return !dead(); }, 60 * 4));
    host.step();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->isEnabled());
    // A full health of 0 (broken data) shows an empty bar.
    icon->listenHeroHealth(10, 0);
    EXPECT_FLOAT_EQ(icon->getHealthBar()->percentage(), 0);
}

// Without the bar's picture and without a bar in the file, a hero gets no portrait.
TEST_F(HeroPortraitTest, NoHealthBarNoPortrait) {
    Config::shared()->params.set("resourceGameSceneFolder", "images/none/");
    engine::testkit::LogCapture log;
    EXPECT_FALSE(HeroIcon::create("hero2", GameInterface::kHeroIconFile, nullptr));
    EXPECT_TRUE(log.contains("no health bar for hero2"));
}

}  // namespace
}  // namespace game
