#include "app/LoadLevelScene.h"

#include <string>
#include <vector>

#include "core/Convert.h"
#include "core/UserDataKeys.h"
#include "engine/base/Random.h"
#include "player/BaseController.h"
#include "player/UserData.h"
#include "shops/TowersEquipment.h"

namespace game {

namespace {

constexpr char kFinishKey[] = "LoadLevelScene_finish";
constexpr char kUnlockAllHeroes[] = "unlock_allheroes";

LoadLevelScene* instance = nullptr;

[[maybe_unused]] const bool kRegistered = [] {
    ControllerScreens& screens = BaseController::screens();
    screens.createLoadLevelScene = [](const LevelDescriptor& level) {
        return IntrusivePtr<engine::Scene>(LoadLevelScene::create(level));
    };
    screens.checkLoadingContent = [](engine::Scene* scene, engine::Node* curtain) {
        if (auto* loading = dynamic_cast<LoadLevelScene*>(scene)) loading->checkContent(curtain);
    };
    return true;
}();

// The hero is the player's: every hero was awarded, or this one was bought.
bool heroAvailable(const std::string& hero) {
    const UserData* data = UserData::shared();
    return data->get<bool>(kUnlockAllHeroes, false) || data->get<bool>(userkeys::kHeroBought + hero, false);
}

// Content about something the player does not have yet is worth showing.
bool worthShowing(const std::string& name) {
    if (startsWith(name, "hero")) return !heroAvailable(name);
    return !TowersEquipment::shared()->isPurchased(name) && UserData::shared()->tower_upgradeLevel(name) == 0;
}

}  // namespace

LoadLevelScene::LoadLevelScene() : level(0, GameMode::normal) {
    setName("LoadLevelScene");
    instance = this;
}

LoadLevelScene::~LoadLevelScene() {
    if (instance == this) instance = nullptr;
}

LoadLevelScene* LoadLevelScene::getInstance() { return instance; }

bool LoadLevelScene::init() {
    IntrusivePtr<engine::Layer> main(engine::Layer::create());
    if (!main) return false;
    main->setName("mainlayer");
    return SmartScene::init(main.get()) && NodeExt::init();
}

bool LoadLevelScene::init(const LevelDescriptor& loaded) {
    if (!init()) return false;
    level = loaded;
    // Node timers wait while the node is off stage, so this runs once the scene is running.
    scheduleOnce([this](float) { onLoadingFinished(); }, kFinishKey, 0.0f);
    return true;
}

void LoadLevelScene::onLoadingFinished() {
    if (finished) return;
    finished = true;
    BaseController::shared()->runSceneLevel(level);
}

void LoadLevelScene::checkContent(engine::Node* curtain) {
    auto* ext = dynamic_cast<NodeExt*>(curtain);
    engine::Node* content = ext ? ext->getChildByPath("content") : nullptr;
    if (!content || content->children().empty()) return;
    while (content->children().size() > 1) {
        const auto& children = content->children();
        engine::Node* child = children[engine::Random::shared().next() % children.size()];
        if (worthShowing(child->name())) {
            child->setVisible(true);
            return;
        }
        child->removeFromParentAndCleanup(true);
    }
    content->children().front()->setVisible(true);
}

}  // namespace game
