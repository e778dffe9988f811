#pragma once
// What the game controller opens but the subsystems above it make: their windows, their scenes and
// the few of their services it calls. Each subsystem fills its entries while it registers its types
// (BaseController::screens()). Until an entry is filled, a window opens as an empty LayerExt with
// that window's node name, and a scene switch, a tutorial event or the tester is logged once and
// does nothing.

#include <functional>
#include <string>
#include <vector>

#include "board/FinishLevelParams.h"
#include "core/IntrusivePtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/LayerExt.h"
#include "map/UniversalAward.h"
#include "player/LevelDescriptor.h"
#include "player/mg/Resource.h"

namespace game {

struct ControllerScreens {
    using Window = IntrusivePtr<LayerExt>;
    using SceneHandle = IntrusivePtr<engine::Scene>;

    // --- shops and collection ---
    // ShopLayer::create(resource): the shop, named "shop".
    std::function<Window(mg::Resource)> createShop;
    // The node is a ShopLayer (the tabbed shop carries the name "shop" too).
    std::function<bool(engine::Node*)> isShop;
    // ShopLayer::scrollToItem(name).
    std::function<void(engine::Node* shop, const std::string& item)> scrollShopToItem;
    // Laboratory2::create().
    std::function<Window()> createLaboratory;
    // TowerShopLayer::create() and TowerShopLayer::selectTower(name).
    std::function<Window()> createTowerShop;
    std::function<void(engine::Node* towerShop, const std::string& tower)> selectTower;
    // AdsTheaterLayer::create(type); may make no window.
    std::function<Window(const std::string& type)> createTheater;
    // TowersEquipment::shared()->getEquiped(): the equipped towers, slot 1 first.
    std::function<std::vector<std::string>()> equippedTowers;
    // HeroRoom3::create() set to setModeChoose(): the hero room in which the player picks the hero
    // of the active squad slot. Empty (or an empty result): no room opens.
    std::function<Window()> createHeroRoomToChoose;

    // --- level map, launch and leagues ---
    // LaunchLevelLayer2::create(level) and LaunchLevelWithTowers::create(level), named "choose".
    std::function<Window(const LevelDescriptor&)> createLaunchLevel;
    std::function<Window(const LevelDescriptor&)> createLaunchLevelWithTowers;
    // MapLayer::scene().
    std::function<SceneHandle()> createMapScene;
    // RateUsLayer::isCorrectGameSituationForCreation() and RateUsLayer::create(): the rate-us
    // dialog the level map may push. Empty: no rate-us dialog.
    std::function<bool()> isRateUsSituation;
    std::function<Window()> createRateUs;
    // MapLayer::openShopFromLaboratory() on the node when it is the level map's layer; false when it
    // is none. Empty: false.
    std::function<bool(engine::Node* mapLayer)> openShopFromLaboratory;

    // --- battle scene, HUD and results ---
    // GameScene::create(level): the battle scene, which pays the level's price as it starts.
    std::function<SceneHandle(const LevelDescriptor&)> createGameScene;
    // LevelStatisticLayer::create(scene, result, award, cost, finish record); result 0 defeat,
    // 1 victory, 2 neutral.
    std::function<Window(engine::Scene* battle, int result, const UniversalAward& award, int cost,
                         const FinishLevelParams& finish)>
        createLevelStatistic;
    // HeroTestDriveLayer::create(battle scene, hero, restart): the hero test drive over a battle; the
    // caller pushes it onto the scene. Empty (or an empty result): the test drive does not open.
    std::function<Window(engine::Scene* battle, const std::string& hero, bool restart)> createHeroTestDrive;
    // TutorialManager::dispatch(event) with no node.
    std::function<void(const std::string& event)> dispatchTutorial;

    // --- application shell ---
    // MainGS::scene(flag).
    std::function<SceneHandle(bool)> createTitleScene;
    // LoadLevelScene::create(level); the scene calls BaseController::runSceneLevel once the level is
    // loaded.
    std::function<SceneHandle(const LevelDescriptor&)> createLoadLevelScene;
    // AboutLayer::create() and the title screen's settings dialog (GamePauseLayer with no battle
    // scene, "ini/maings/settings.xml"). Empty: an empty window named "about" or "settings" opens.
    std::function<Window()> createAbout;
    std::function<Window()> createTitleSettings;
    // SettingsLayer::create(): the level map's settings window. Empty (or an empty result): the map
    // pushes nothing.
    std::function<Window()> createSettings;
    // LoadLevelScene::checkContent(loading curtain).
    std::function<void(engine::Scene* loadScene, engine::Node* curtain)> checkLoadingContent;

    // --- developer tools ---
    // testing::Tester::shared()->start(path).
    std::function<void(const std::string& path)> startTester;
    // testing::Tester::shared()->checkLaunch(): true for a scripted launch ("-scenario"). Empty: no
    // launch is scripted.
    std::function<bool()> checkTesterLaunch;
    // testing::CommandNewUser().execute(): the player starts over. Empty: logged, nothing happens.
    std::function<void()> runNewUserCommand;
};

}  // namespace game
