// The battle's "herotestsrive" event opens the hero test drive through the controller's hooks.

#include "battle/GameScene.h"
#include "map/HeroTestDriveLayer.h"
#include "player/BaseController.h"

namespace game {

namespace {

[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().createHeroTestDrive =
         [](engine::Scene* battle, const std::string& hero, bool restart) -> ControllerScreens::Window {
        return HeroTestDriveLayer::create(dynamic_cast<GameScene*>(battle), hero, restart);
    },
     true);

}  // namespace

}  // namespace game
