/*
 * Fills the controller's process-wide screen table with lambdas, so that opening a window or scene
 * adds a line to the fixture's journal and yields a bare, named layer or scene. SetUp prepares the
 * search paths and the table; started() then loads the game data and the user, and runScene()
 * gives the windows a stage. Afterwards the journal tells what was asked for and in which order,
 * while pushed() tells what stands on the scene. The lambdas hold a pointer to the fixture, so the
 * table may not keep them longer than the test; releaseSharedState() in the base puts the old
 * entries back.
 */
#pragma once
// What the game controller tests share: the fixtures folder "controller" (over the metagame data and
// the player files), a journal that the stand-ins for the windows and scenes of the subsystems above
// write (the kit puts back the entries the library filled at the end), and a running SmartScene.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/files/FileSystem.h"
#include "framework/LayerExt.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/ControllerScreens.h"
#include "player/LevelParams.h"
#include "player/mg/DataStorage.h"
#include "tests/support/PlayerTest.h"

namespace game::testing_support {

// The shop window as the controller sees it: it records where it was asked to scroll.
class StubShop : public LayerExt {
public:
    TDG_CREATE_FUNC(StubShop)
    std::vector<std::string> scrolls;
};

class ControllerTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Must follow the base's SetUp, which sets the paths to "player" alone and would drop the
        // other two folders.
        engine::FileSystem::shared().setSearchPaths({"controller", "metagame", "player"});
        installScreens();
    }
    static void loadData() {
        mg::DataStorage::shared()->initialize_xml(engine::FileSystem::shared().readText("data/data.xml"));
    }
    // The controller with its model loaded, as the start-up job leaves it.
    static BaseController* started() {
        // The static store is filled first, so that the game data is in place when the user is
        // loaded.
        loadData();
        BaseController* controller = BaseController::shared();
        controller->loadUser();
        return controller;
    }

    IntrusivePtr<SmartScene> runScene(const std::string& name) {
        IntrusivePtr<SmartScene> scene = SmartScene::create(static_cast<engine::Layer*>(nullptr));
        // Named before it runs, so that anything that happens on entering already sees the name.
        scene->setName(name);
        host.run(scene.get());
        return scene;
    }
    // The journal lines for levels are built with this too, so a test can form the expected line
    // from the same descriptor.
    static std::string levelName(const LevelDescriptor& level) {
        return level.toString(LevelDescriptor::OneBased | LevelDescriptor::ModeFirst, '_');
    }
    // The windows pushed onto the scene, bottom first.
    static std::vector<std::string> pushed(const SmartScene& scene) {
        std::vector<std::string> names;
        const auto& stack = scene.getStack();
        // Entry 0 is left out: a stack of [base], [shop], [choose] gives "shop", "choose", and a
        // stack of one entry or none gives an empty list.
        for (size_t i = 1; i < stack.size(); ++i)
            for (const auto& layer : stack[i]) names.push_back(layer->name());
        return names;
    }

    void installScreens() {
        ControllerScreens& s = BaseController::screens();
        // The entries below capture this helper by value, since the local is gone once
        // installScreens() returns.
        auto window = [this](const std::string& name, const std::string& entry) {
            journal.push_back(entry);
            IntrusivePtr<LayerExt> layer = LayerExt::create();
            layer->setName(name);
            return layer;
        };
        s.createShop = [this](mg::Resource resource) {
            journal.push_back("shop " + ::game::toStr<mg::Resource>(resource));
            IntrusivePtr<StubShop> shop = StubShop::create();
            shop->setName("shop");
            return IntrusivePtr<LayerExt>(shop);
        };
        s.isShop = [](engine::Node* node) { return dynamic_cast<StubShop*>(node) != nullptr; };
        // The cast is unchecked, so the node has to be a shop made by createShop. The item is
        // noted twice: on the shop, to tell which window scrolled, and in the journal, to tell
        // when.
        s.scrollShopToItem = [this](engine::Node* shop, const std::string& item) {
            static_cast<StubShop*>(shop)->scrolls.push_back(item);
            journal.push_back("scroll " + item);
        };
        s.createLaboratory = [window] { return window("laboratory", "laboratory"); };
        s.createTowerShop = [window] { return window("towershop", "towershop"); };
        s.selectTower = [this](engine::Node*, const std::string& tower) { journal.push_back("select " + tower); };
        s.createTheater = [window](const std::string& type) { return window("theater", "theater " + type); };
        s.equippedTowers = [] { return std::vector<std::string>{"minigun", "firegun", "icegun"}; };
        // Both launch entries return a window named "choose", so pushed() can't tell them apart;
        // only the journal line does.
        s.createLaunchLevel = [window](const LevelDescriptor& level) { return window("choose", "launch " + levelName(level)); };
        s.createLaunchLevelWithTowers = [window](const LevelDescriptor& level) {
            return window("choose", "launch with towers " + levelName(level));
        };
        s.createLevelStatistic = [this](engine::Scene*, int result, const UniversalAward& award, int cost,
                                        const FinishLevelParams&) {
            // The journal line holds just the result and the cost, so the award is kept aside for
            // the test to compare; a later result overwrites it.
            lastAward = award;
            journal.push_back("result " + std::to_string(result) + " cost " + std::to_string(cost));
            IntrusivePtr<LayerExt> layer = LayerExt::create();
            layer->setName("levelstatistic");
            return layer;
        };
        s.dispatchTutorial = [this](const std::string& event) { journal.push_back("tutorial " + event); };
        // Makes the scene without running it; that is left to the caller.
        auto scene = [this](const std::string& name, const std::string& entry) {
            journal.push_back(entry);
            IntrusivePtr<SmartScene> made = SmartScene::create(static_cast<engine::Layer*>(nullptr));
            made->setName(name);
            return IntrusivePtr<engine::Scene>(made);
        };
        s.createMapScene = [scene] { return scene("map", "map scene"); };
        s.createTitleScene = [scene](bool flag) { return scene("title", flag ? "title scene yes" : "title scene no"); };
        s.createLoadLevelScene = [scene](const LevelDescriptor& level) { return scene("loading", "loading " + levelName(level)); };
        // Reads the curtain's name, so the curtain may not be null here.
        s.checkLoadingContent = [this](engine::Scene*, engine::Node* curtain) { journal.push_back("check " + curtain->name()); };
        // As the battle scene does while it is made: the level's price is paid.
        s.createGameScene = [scene](const LevelDescriptor& level) {
            LevelParams::shared()->onLevelStarted(level);
            return scene("battle", "battle " + levelName(level));
        };
        s.startTester = [this](const std::string& path) { journal.push_back("tester " + path); };
    }

    // Inside the fixture this name means the member, not the process-wide journal() function that
    // RecordEvent writes to.
    std::vector<std::string> journal;
    UniversalAward lastAward;
};

}  // namespace game::testing_support
