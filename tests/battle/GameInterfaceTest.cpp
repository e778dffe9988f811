// The battle interface on the sample's second level, through touches on the screen: the game speed
// buttons, the next-wave icons (the first waits for its tap, later ones pay for the time saved),
// the skill buttons with their cooldowns and aims, the tutorials the level shows, the touch records,
// and the developer keys.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/TutorialManager.h"
#include "board/BoardHooks.h"
#include "core/Config.h"
#include "core/DebugIDs.h"
#include "engine/scene/Director.h"
#include "framework/Macros.h"
#include "engine/testkit/LogCapture.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

using mg::Resource;

class GameInterfaceTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        loadSamplePlayer();
        UserData::shared()->clear();
        GameInterface::resetSkipTutorialPresses();
        ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
    }
    void TearDown() override {
        interface = nullptr;
        layer = nullptr;
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }
    // The sample's second level, started: its first wave is announced and waits for its icon.
    void start(bool tutorials) {
        if (!tutorials) TutorialManager::shared()->setEnabled(false);
        scene = GameScene::create(LevelDescriptor(1, GameMode::normal));
        ASSERT_TRUE(scene);
        host.run(scene.get());
        layer = scene->getGameLayer();
        ASSERT_TRUE(layer);
        interface = layer->getInterface();
        ASSERT_TRUE(interface);
        host.step(3);
        ASSERT_EQ(interface->getTouchMode(), GameInterface::TouchMode::normal);
    }
    engine::Vec2 onScreen(const engine::Vec2& field) const {
        return layer->getObjectsNode()->convertToWorldSpace(field);
    }
    void tapField(const engine::Vec2& field) { host.tap(onScreen(field)); }
    // The middle of the node on the screen.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    void tapButton(const std::string& path) {
        engine::Node* node = interface->getChildByPath(path);
        ASSERT_TRUE(node) << path;
        host.tap(centreOf(node));
    }
    // The board's units of the player's side, pending ones included.
    size_t others() const {
        size_t count = 0;
        for (const GameBoard::PartyUnits* units : {&layer->getGameBoard()->getAllUnits(), &layer->getGameBoard()->getPendingUnits()})
            if (auto it = units->find(GameBoard::UnitParty::others); it != units->end()) count += it->second.size();
        return count;
    }
    static float timeScale() { return engine::Director::shared().scheduler().timeScale(); }
    static int money(Resource::Id resource) { return ScoreCounter::shared()->getMoney(Resource(resource)); }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
    IntrusivePtr<GameInterface> interface;
    // A point of the level's ground road, and one far from every road.
    const engine::Vec2 road{400, 500};
    const engine::Vec2 offRoad{470, 350};
};

TEST_F(GameInterfaceTest, TheSpeedButtonCyclesTheGameSpeed) {
    start(false);
    EXPECT_EQ(timeScale(), 1.0f);
    // The visible button always leads to the next speed; x8 wraps to x1.
    for (const int rate : {2, 4, 8, 1}) {
        for (const int shown : {1, 2, 4, 8})
            EXPECT_EQ(interface->getChildByPath("menu/rate_x" + std::to_string(shown))->isVisible(), shown == rate)
                << "before x" << rate << ", button x" << shown;
        tapButton("menu/rate_x" + std::to_string(rate));
        EXPECT_EQ(interface->getSpeedRate(), rate);
        EXPECT_EQ(timeScale(), static_cast<float>(rate));
    }
    // Leaving the level sets the speed back.
    interface->menuFastModeEnabled(4);
    scene->closeLevel();
    host.step(3);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(GameInterfaceTest, AWaveStartsAtATapOnItsIconAndEarlyPaysForTheTimeSaved) {
    start(false);
    GameBoard* board = layer->getGameBoard();
    // The first wave waits for its icon: a full timer, no countdown of its own.
    ASSERT_EQ(interface->getWaveIcons().size(), 1u);
    WaveIcon* first = interface->getWaveIcons().front().get();
    EXPECT_EQ(first->name(), "waveicon");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getProgressBar()->percentage(), 100.0f);
    host.advance(3);
    EXPECT_EQ(board->getWaveGenerator().getWaveIndex(), 0u);
    const int before = money(Resource::Level);
    host.tap(first->position());
    host.step();
    EXPECT_TRUE(interface->getWaveIcons().empty());
    EXPECT_TRUE(board->isGameStarted());
    // Nothing saved: no countdown.
    EXPECT_EQ(money(Resource::Level), before);

    // The next wave's icon shows 5 s after it is announced (the level's wave cooldown) and runs its
    // 10 s delay; a tap at once saves about half of it.
    ASSERT_TRUE(host.stepUntil([&] { return !interface->getWaveIcons().empty(); }, 60 * 120));
    WaveIcon* next = interface->getWaveIcons().front().get();
    EXPECT_EQ(next->getDuration(), 10.0f);
    EXPECT_EQ(next->getThreshold(), 5.0f);
    EXPECT_FALSE(next->isVisible());
    ASSERT_TRUE(host.stepUntil([&] { return next->isVisible(); }, 60 * 10));
    const int waiting = money(Resource::Level);
    const engine::Vec2 at = next->position();
    host.tap(at);
    EXPECT_NEAR(money(Resource::Level) - waiting, 49, 1);
    EXPECT_TRUE(interface->getWaveIcons().empty());
}

TEST_F(GameInterfaceTest, ASkillIsUsableAfterItsCooldownAndAimedOnARoad) {
    start(false);
    MenuItemCooldown* desant = interface->getDesantButton();
    MenuItemCooldown* bomb = interface->getBombButton();
    ASSERT_TRUE(desant);
    ASSERT_TRUE(bomb);
    // The first wave starts both cooldowns: 20 s and 30 s in the sample's skill table.
    EXPECT_TRUE(desant->isRunning());
    EXPECT_FALSE(desant->isEnabled());
    tapButton("menu/desant");
    EXPECT_EQ(interface->getSelectedSkillButton(), nullptr);
    host.advance(19);
    EXPECT_FALSE(desant->isEnabled());
    host.advance(1.1);
    EXPECT_TRUE(desant->isEnabled());
    EXPECT_FALSE(bomb->isEnabled());

    // Armed by a press, disarmed by a second one.
    tapButton("menu/desant");
    EXPECT_EQ(interface->getSelectedSkillButton(), desant);
    EXPECT_TRUE(desant->isCancelShown());
    host.step();
    EXPECT_EQ(interface->getTouchMode(), GameInterface::TouchMode::skillParatroopers);
    tapButton("menu/desant");
    host.step();
    EXPECT_EQ(interface->getTouchMode(), GameInterface::TouchMode::normal);
    EXPECT_EQ(interface->getSelectedSkillButton(), nullptr);
    EXPECT_FALSE(desant->isCancelShown());

    // Aimed on the road: two paratroopers land there and the cooldown starts again.
    tapButton("menu/desant");
    host.step();
    const size_t units = others();
    tapField(road);
    EXPECT_EQ(others(), units + 2);
    EXPECT_FALSE(desant->isEnabled());
    EXPECT_TRUE(desant->isRunning());
    host.step();
    EXPECT_EQ(interface->getTouchMode(), GameInterface::TouchMode::normal);

    // The air strike aimed off every road shows the forbidden mark and stays armed.
    host.advance(10);
    ASSERT_TRUE(bomb->isEnabled());
    tapButton("menu/bomb");
    host.step();
    ASSERT_EQ(interface->getTouchMode(), GameInterface::TouchMode::skillAirStrike);
    const size_t children = interface->children().size();
    tapField(offRoad);
    EXPECT_EQ(interface->children().size(), children + 1);
    host.step();
    EXPECT_EQ(interface->getTouchMode(), GameInterface::TouchMode::skillAirStrike);
    EXPECT_TRUE(bomb->isEnabled());
    tapField(road);
    EXPECT_FALSE(bomb->isEnabled());
    host.step();
    EXPECT_EQ(interface->getTouchMode(), GameInterface::TouchMode::normal);
    // The mark goes by itself.
    host.advance(1);
    EXPECT_EQ(interface->children().size(), children);
}

TEST_F(GameInterfaceTest, AHerosPortraitSelectsItForAMoveAndItsSkillButtonKeepsItsCooldown) {
    start(false);
    host.tap(interface->getWaveIcons().front()->position());
    GameBoard* board = layer->getGameBoard();
    ASSERT_TRUE(host.stepUntil([&] { return board->isGameStarted(); }, 10));
    // The Captain joins the field; the board asks for the hero menu.
    IntrusivePtr<Hero> hero = board->createHero(1, road, -1, {});
    ASSERT_TRUE(hero);
    layer->createHeroMenu();
    HeroIcon* icon = interface->getHeroIcon(hero.get());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name(), "hero1");
    EXPECT_EQ(icon->position(), engine::Vec2(60, 200));
    // Its war cry's button: the cooldown of the hero's level of the skill (level 0: 30 s), running
    // since the game has started.
    ASSERT_EQ(interface->getHeroSkillButtons(hero.get()).size(), 1u);
    MenuItemCooldown* warcry = interface->getHeroSkillButtons(hero.get()).front().get();
    EXPECT_EQ(warcry->name(), "heroskill1");
    EXPECT_EQ(warcry->position(), engine::Vec2(140, 200));
    EXPECT_TRUE(warcry->isRunning());
    EXPECT_FALSE(warcry->isEnabled());
    // The menu is made once per hero.
    layer->createHeroMenu();
    EXPECT_EQ(interface->getHeroSkillButtons(hero.get()).size(), 1u);

    // The portrait selects the hero; the next tap moves it there.
    host.tap(centreOf(icon));
    EXPECT_EQ(layer->getSelectedHero(), hero.get());
    host.step();
    EXPECT_EQ(interface->getTouchMode(), GameInterface::TouchMode::hero);
    const engine::Vec2 target(600, 500);
    tapField(target);
    EXPECT_EQ(hero->getBasePosition(), target);
    // A drag of more than 100 on the screen scrolls and moves nothing.
    host.drag(2, onScreen(engine::Vec2(300, 500)), onScreen(engine::Vec2(300, 500)) + engine::Vec2(150, 0), 5);
    EXPECT_EQ(hero->getBasePosition(), target);
    // A second press of the portrait lets the hero go.
    host.tap(centreOf(icon));
    host.step();
    EXPECT_EQ(interface->getTouchMode(), GameInterface::TouchMode::normal);

    // A dead hero's button stops; back to life it starts a fresh cooldown.
    interface->onHeroDead(hero.get());
    EXPECT_FALSE(warcry->isEnabled());
    EXPECT_EQ(warcry->getProgress()->percentage(), 0.0f);
    interface->onHeroResurrected(hero.get());
    host.advance(30.5);
    ASSERT_TRUE(warcry->isEnabled());
    // The war cry needs no target: a press starts it and its cooldown.
    tapButton("menu/heroskill1");
    EXPECT_FALSE(warcry->isEnabled());
    EXPECT_EQ(interface->getSelectedSkillButton(), nullptr);
    host.step();
    EXPECT_EQ(interface->getTouchMode(), GameInterface::TouchMode::normal);
}

TEST_F(GameInterfaceTest, TheFirstLevelOffersToSkipTheTutorials) {
    scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
    ASSERT_TRUE(scene);
    host.run(scene.get());
    host.step(3);
    interface = scene->getGameLayer()->getInterface();
    const LevelDescriptor first(0, GameMode::normal);
    // The button, while the first tutorial has not been shown: the tutorials go off for good.
    engine::Node* button = scene->getChildByPath("disable_tutorial");
    ASSERT_TRUE(button);
    host.tap(button->position());
    EXPECT_FALSE(TutorialManager::shared()->isEnabled());
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(UserData::shared()->level_getComplete(first));

    // The hidden skip: nothing for nine presses, the tenth completes the level with one star and
    // leaves it; later presses do nothing.
    TutorialManager::shared()->setEnabled(true);
    NodeExt::MenuCallback skip = interface->get_callback_by_description("skip_tutorial");
    ASSERT_TRUE(skip);
    for (int press = 1; press <= 9; ++press) skip(nullptr);
    EXPECT_FALSE(UserData::shared()->level_getComplete(first));
    EXPECT_TRUE(TutorialManager::shared()->isEnabled());
    skip(nullptr);
    EXPECT_TRUE(UserData::shared()->level_getComplete(first));
    EXPECT_EQ(UserData::shared()->level_getScores(first), 1);
    EXPECT_FALSE(TutorialManager::shared()->isEnabled());
    UserData::shared()->level_setScores(first, 3);
    for (int press = 0; press < 20; ++press) skip(nullptr);
    EXPECT_EQ(UserData::shared()->level_getScores(first), 3);
}

TEST_F(GameInterfaceTest, TheLevelsTutorialsShowAtTheirEventsAndCloseWithTheirCountsStored) {
    start(true);
    TutorialManager* tutorials = TutorialManager::shared();
    // The first wave's icon opened the hint on the scene.
    ASSERT_TRUE(tutorials->getCurrent());
    EXPECT_EQ(tutorials->getCurrent()->name(), "lvl1_waveicon");
    EXPECT_EQ(tutorials->getCurrent()->parent(), scene.get());
    EXPECT_EQ(TutorialManager::counter("lvl1_waveicon"), 1);

    // Starting the wave closes it; the same event asks for the next one, which comes a second later
    // over the battle.
    host.tap(interface->getWaveIcons().front()->position());
    EXPECT_EQ(TutorialManager::counter("lvl1_waveicon"), 2);
    EXPECT_EQ(tutorials->getPending(), "lvl1_build_tower");
    EXPECT_EQ(TutorialManager::counter("lvl1_build_tower"), 1);
    host.advance(1.1);
    ASSERT_TRUE(tutorials->getCurrent());
    EXPECT_EQ(tutorials->getCurrent()->name(), "lvl1_build_tower");
    EXPECT_EQ(TutorialManager::counter("lvl1_build_tower"), 2);
    EXPECT_GT(scene->getStack().size(), 1u);
    EXPECT_FALSE(interface->getEnabled());
    // A tap closes it and the battle goes on.
    host.tap(engine::Vec2(512, 384));
    EXPECT_FALSE(tutorials->getCurrent());
    EXPECT_EQ(TutorialManager::counter("lvl1_build_tower"), 3);
    host.step(2);
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_TRUE(interface->getEnabled());
    // The counts are in the player's store.
    EXPECT_EQ(UserData::shared()->get<int>("tutoriallvl1_waveicon", 0), 2);
    EXPECT_EQ(UserData::shared()->get<int>("tutoriallvl1_build_tower", 0), 3);
}

TEST_F(GameInterfaceTest, ATouchThatEndsWhileTheInterfaceIsOffLeavesNoRecord) {
    start(false);
    // Begun on a tower place while enabled, ended after the interface went off.
    const engine::Vec2 place = layer->getTowerPlace(0)->position();
    host.touchDown(1, onScreen(place));
    EXPECT_EQ(interface->getActiveTouchCalls(), 1);
    EXPECT_EQ(interface->getTouchRecords(), 1u);
    EXPECT_TRUE(interface->isScrolling());
    interface->setEnabled(false);
    host.touchUp(1, onScreen(place));
    EXPECT_EQ(interface->getActiveTouchCalls(), 0);
    EXPECT_EQ(interface->getTouchRecords(), 0u);
    EXPECT_FALSE(interface->isScrolling());
    // Nothing was tapped.
    EXPECT_EQ(layer->getSelectedTowerPlaces(), nullptr);
    interface->setEnabled(true);

    // A touch that moves 49.9 field units is a tap on the place; one of 50 is not, but the
    // observers hear where every touch ended.
    std::vector<engine::Vec2> ended;
    interface->touchPointObserver.add(1, [&](const engine::Vec2& p) { ended.push_back(p); });
    for (const auto& [move, tapped] : {std::pair{49.9f, true}, std::pair{50.0f, false}}) {
        layer->resetSelectedPlace();
        const engine::Vec2 start = place - engine::Vec2(move / 2, 0);
        host.touchDown(3, onScreen(start));
        host.touchUp(3, onScreen(start + engine::Vec2(move, 0)));
        EXPECT_EQ(layer->getSelectedTowerPlaces() != nullptr, tapped) << move;
        ASSERT_FALSE(ended.empty());
        EXPECT_NEAR(ended.back().x, start.x + move, 0.01f) << move;
        layer->closeMenuCreateTower();
        layer->closeMenuDig();
    }
    EXPECT_EQ(ended.size(), 2u);
    interface->touchPointObserver.remove(1);
}

TEST_F(GameInterfaceTest, AutoplayStartsOnlyForAPlayerWhoCompletedEnoughLevels) {
    start(false);
    GameBoard* board = layer->getGameBoard();
    NodeExt::MenuCallback on = interface->get_callback_by_description("autoplay:on");
    NodeExt::MenuCallback off = interface->get_callback_by_description("autoplay:off");
    ASSERT_TRUE(on);
    ASSERT_TRUE(off);
    Config::shared()->params.set("autoplay_after_level", "3");
    on(nullptr);
    EXPECT_FALSE(board->isAutoGameplay());
    EXPECT_EQ(Macros::get("level"), "3");
    // Enough levels: the bot plays, the switch shows its other side.
    struct Bot : BoardBot {
        void update(float) override {}
    };
    const auto kept = BoardHooks::shared().createAutoGameplay;
    BoardHooks::shared().createAutoGameplay = [](GameBoard*) { return std::make_shared<Bot>(); };
    IntrusivePtr<engine::Node> autoplay = engine::Node::create(), autoplayOff = engine::Node::create();
    autoplay->setName("autoplay");
    autoplayOff->setName("autoplay_off");
    interface->getMenu()->addChild(autoplay.get());
    interface->getMenu()->addChild(autoplayOff.get());
    Config::shared()->params.set("autoplay_after_level", "0");
    on(nullptr);
    EXPECT_TRUE(board->isAutoGameplay());
    EXPECT_FALSE(autoplay->isVisible());
    EXPECT_TRUE(autoplayOff->isVisible());
    off(nullptr);
    EXPECT_FALSE(board->isAutoGameplay());
    EXPECT_TRUE(autoplay->isVisible());
    EXPECT_FALSE(autoplayOff->isVisible());
    BoardHooks::shared().createAutoGameplay = kept;
}

TEST_F(GameInterfaceTest, DeveloperKeysNeedATestDeviceInTestModeAndTheBackKeyAlwaysPauses) {
    Config::shared()->params.set("allowAllDevicesToTest", "yes");
    ASSERT_TRUE(isTestDevice());
    setTestModeActive(false);
    start(false);
    const int gold = money(Resource::Level);
    host.press(engine::KeyCode::F5);
    host.press(engine::KeyCode::Digit4);
    EXPECT_EQ(money(Resource::Level), gold);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(interface->getChildByPath("devMenuLevelNumber"));

    setTestModeActive(true);
    host.press(engine::KeyCode::F5);
    host.press(engine::KeyCode::F6);
    EXPECT_EQ(money(Resource::Level), gold + 1000);
    for (const auto& [key, scale] : {std::pair{engine::KeyCode::Digit4, 4.0f}, std::pair{engine::KeyCode::Digit9, 0.1f},
                                     std::pair{engine::KeyCode::F9, 99.0f}, std::pair{engine::KeyCode::Digit1, 1.0f}}) {
        host.press(key);
        EXPECT_EQ(timeScale(), scale) << static_cast<int>(key);
    }

    // The back key pauses whatever the device.
    Config::shared()->params.set("allowAllDevicesToTest", "no");
    host.press(engine::KeyCode::Back);
    EXPECT_TRUE(scene->getPauseLayer());
    setTestModeActive(false);
}

TEST_F(GameInterfaceTest, ATestDeviceInTestModeGetsTheDeveloperMenuAndWinsWithF1) {
    Config::shared()->params.set("allowAllDevicesToTest", "yes");
    setTestModeActive(true);
    start(false);
    auto* label = dynamic_cast<engine::Label*>(interface->getChildByPath("devMenuLevelNumber"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->string(), "Level #2");
    host.press(engine::KeyCode::F1);
    EXPECT_TRUE(layer->getGameBoard()->isGameFinished());
    setTestModeActive(false);
}

}  // namespace
}  // namespace game

#include "player/LevelParams.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

// A level of the test fixtures, whose data lacks the skill table, the interface's description and
// every image of the interface.
class GameInterfaceBadDataTest : public testing_support::ScreensTest {
protected:
    void TearDown() override {
        scene = nullptr;
        ScreensTest::TearDown();
    }
    IntrusivePtr<GameScene> scene;
};

TEST_F(GameInterfaceBadDataTest, MissingSkillsAndImagesAreLoggedAndAWaveWithADelayStillComes) {
    engine::FileSystem::shared().setSearchPaths({"battle_scene", "callees", "controller", "metagame", "player"});
    started();
    Config::shared()->params.set("useFuel", "no");
    Config::shared()->params.set("resourceGameSceneFolder", "no_such_folder/");
    LevelParams::shared()->loadLevelParams();
    ScoreCounter::shared()->setMoney(Resource::Crystals, 100, true);
    engine::testkit::LogCapture log;
    scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
    ASSERT_TRUE(scene);
    host.run(scene.get());
    host.step(3);
    GameInterface* interface = scene->getGameLayer()->getInterface();
    // No cooldowns and no images: no skill buttons, each said once.
    EXPECT_EQ(log.count("the skill parameters have no cooldown for 'desant'"), 1);
    EXPECT_EQ(log.count("the skill parameters have no cooldown for 'airplane'"), 1);
    EXPECT_EQ(log.count("the desant button cannot be made (images of 'no_such_folder/')"), 1);
    EXPECT_FALSE(interface->getDesantButton());
    EXPECT_FALSE(interface->getBombButton());
    // No icon can be made for the first wave, which waits as for a tap; a later wave, whose icon's
    // timer would have started it, comes by itself after its delay.
    EXPECT_TRUE(interface->getWaveIcons().empty());
    EXPECT_TRUE(log.contains("no next-wave icon could be made; the wave waits for the player"));
    interface->createIconForWave({engine::Vec2(100, 100)}, WaveInfo(), 1, {}, 2);
    EXPECT_TRUE(log.contains("no next-wave icon could be made; the wave starts in 2 s by itself"));
    GameBoard* board = scene->getGameLayer()->getGameBoard();
    host.advance(1.9);
    EXPECT_FALSE(board->isGameStarted());
    EXPECT_TRUE(host.stepUntil([&] { return board->isGameStarted(); }, 20));
    // A callback the interface does not know is the window's.
    EXPECT_FALSE(interface->get_callback_by_description("rate:x3"));
    // The interface still takes taps.
    EXPECT_EQ(interface->getTouchMode(), GameInterface::TouchMode::normal);
}

}  // namespace
}  // namespace game
