#pragma once
// What the battle's windows ask of the subsystems above the battle: the hero trial flow of the level
// map, the shops' offer conditions and bonus item shop, and the application's support file. Each
// subsystem fills its entries in its own source file as the library loads; while an entry is empty
// the battle goes on as if there were no trial and no offer.

#include <functional>
#include <string>

#include "core/IntrusivePtr.h"
#include "engine/scene/Scene.h"

namespace game {

class GameScene;

struct BattleHooks {
    static BattleHooks& shared() {
        static BattleHooks hooks;
        return hooks;
    }

    // HeroTestDriveLayer::didLaunched(scene): true when a lost battle is followed by the hero trial
    // window, which then takes over from the result window. Empty: false.
    std::function<bool(GameScene* scene)> heroTrialLaunched;
    // HeroTestDriveLayer::onLevelStatisticLayerDidShowed(scene, victory): the result window is on
    // screen. Empty: nothing.
    std::function<void(GameScene* scene, bool victory)> heroTrialResultShown;
    // Whether the offer of that name ("offer_choose_towers", "offer_choose_heroes") is on offer now,
    // by its conditions. Empty: no offer is.
    std::function<bool(const std::string& offer)> isOfferOnOffer;
    // ItemShop::create(): the bonus item shop, which the bonus-item box pushes onto the scene.
    // Empty: the box opens no shop (logged once).
    std::function<IntrusivePtr<engine::Layer>()> createItemShop;
    // GameApplication::buildSupportUserDataFile(): writes the support file and gives its path.
    // Empty: the support mail goes without a file.
    std::function<std::string()> buildSupportFile;
};

}  // namespace game
