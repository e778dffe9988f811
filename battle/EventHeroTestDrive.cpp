/*
 * Opens a hero's test drive as a layer on the node's scene, through a factory function kept by
 * BaseController. This code therefore names no concrete screen class, and must allow for a factory
 * that is not set.
 */
#include "battle/EventHeroTestDrive.h"

#include "core/Config.h"
#include "core/LogOnce.h"
#include "framework/NodeExt.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"

namespace game {

void EventHeroTestDrive::setParam(const std::string& name, const std::string& value) {
    if (name == "hero") hero = value;
    else EventBase::setParam(name, value);
}

std::string EventHeroTestDrive::getParam(const std::string& name) { return name == "hero" ? hero : std::string(); }

void EventHeroTestDrive::execute(NodeExt* node) {
    if (!node || !Config::shared()->get<bool>("useHero")) return;
    SmartScene* scene = node->getSmartScene();
    if (!scene) return;
    // The scene must outlast both the factory call and the push.
    const IntrusivePtr<SmartScene> keep(scene);
    const auto& make = BaseController::screens().createHeroTestDrive;
    if (!make) {
        log_once("herotestsrive: the hero test drive is not part of this build");
        return;
    }
    // A factory that returns null opens nothing.
    if (IntrusivePtr<LayerExt> layer = make(scene, hero, false)) scene->pushLayer(layer.get(), true, false, false);
}

}  // namespace game
