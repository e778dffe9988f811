#include "battle/GameScene.h"

#include "player/BaseController.h"
#include "player/LevelParams.h"

namespace game {

namespace {

constexpr char kSceneFile[] = "ini/gamescene/scene.xml";

[[maybe_unused]] const bool kRegistered = (BaseController::screens().createGameScene =
                                               [](const LevelDescriptor& level) {
                                                   return IntrusivePtr<engine::Scene>(GameScene::create(level));
                                               },
                                           true);

}  // namespace

GameScene::GameScene() : level(0, GameMode::normal) { setName("gameScene"); }

bool GameScene::init() { return SmartScene::init(static_cast<engine::Layer*>(nullptr)) && NodeExt::init(); }

bool GameScene::init(const LevelDescriptor& played) {
    if (!init()) return false;
    level = played;
    NodeExt::load(kSceneFile);
    runLevel();
    return true;
}

void GameScene::runLevel() { LevelParams::shared()->onLevelStarted(level); }

}  // namespace game
