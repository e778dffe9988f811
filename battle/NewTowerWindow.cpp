/*
 * Picks out the towers whose stored shown value is still 0 though their level is above it, lists
 * them in a popup and then stores 1 for them, so the next check passes them by. hasNew tells
 * whether there is anything to list, init fills the window and marks the towers last, and onExit
 * asks for a follow-up window. The steps share their state through the user data, which is read
 * afresh on each call.
 */
#include "battle/NewTowerWindow.h"

#include <list>

#include "battle/GameScene.h"
#include "core/LogOnce.h"
#include "engine/scene/Director.h"
#include "framework/Macros.h"
#include "framework/XmlLoader.h"
#include "player/UserData.h"
#include "units/qxTowersInfo.h"

namespace game {

namespace {

std::list<std::string> towerNames() {
    std::list<std::string> names;
    qxTowersInfo::shared()->fetch(names);
    return names;
}

int shownLevel(const std::string& name) { return UserData::shared()->get<int>(NewTowerWindow::kShownKey + name, 0); }

// Available (level above the shown value) and never announced.
bool isNewTower(const std::string& name) {
    const int shown = shownLevel(name);
    return shown == 0 && UserData::shared()->tower_upgradeLevel(name) > shown;
}

}  // namespace

IntrusivePtr<NewTowerWindow> NewTowerWindow::create(Mode mode) { return createInitialised<NewTowerWindow>(mode); }

bool NewTowerWindow::hasNew(Mode mode) {
    if (mode != NewTowers) return false;
    for (const std::string& name : towerNames())
        if (isNewTower(name)) return true;
    return false;
}

void NewTowerWindow::markViewed(Mode mode) {
    UserData* data = UserData::shared();
    for (const std::string& name : towerNames()) {
        const int shown = shownLevel(name);
        const int level = data->tower_upgradeLevel(name);
        if (mode == NewTowers) {
            // A tower at level 0 is left unmarked, so it can still be announced once it becomes
            // available.
            if (level >= 1 && shown == 0) data->write<int>(kShownKey + name, 1);
        } else if (shown > 0) {
            // Only a tower already announced follows its level; one still at 0 stays new.
            data->write<int>(kShownKey + name, level);
        }
    }
}

bool NewTowerWindow::init(Mode value) {
    if (!LayerExt::init()) return false;
    mode = value;
    NodeExt::load(kFile);
    setDisapparanceOnBackButton(true);

    // Counted before markViewed runs: afterwards isNewTower is false for these towers and the list
    // would be empty.
    int count = 0;
    if (mode == NewTowers)
        for (const std::string& name : towerNames())
            if (isNewTower(name)) addTower(name, count++);

    runEvent(mode == NewTowers ? "set_mode_new_towers" : "set_mode_new_upgrades");
    // With two towers listed this runs "show_2", with none "show_0".
    runEvent("show_" + std::to_string(count));
    markViewed(getMode());
    return true;
}

void NewTowerWindow::addTower(const std::string& name, int index) {
    engine::Node* towers = getChildByPath("towers");
    if (!towers) {
        log_once("NewTowerWindow: no child \"towers\" in %s; tower %s is not listed", kFile, name.c_str());
        return;
    }
    // The entry's macros hold for its own file only: each name gets its earlier value back after it.
    const std::string level = mode == NewTowers ? "1" : std::to_string(UserData::shared()->tower_upgradeLevel(name));
    const Macros::Temporal macros{{"index", std::to_string(index)}, {"towerlevel", level}, {"towername", name}};
    if (IntrusivePtr<engine::Node> item = xmlLoader::load_node(kItemFile)) towers->addChild(item.get());
}

void NewTowerWindow::onExit() {
    LayerExt::onExit();
    if (mode != NewTowers) return;
    // Posted, so nothing is pushed while this layer is still leaving; the task captures nothing,
    // so the window may be gone by then.
    engine::Director::shared().scheduler().post([] {
        if (!hasNew(NewUpgrades)) return;
        auto* scene = dynamic_cast<GameScene*>(engine::Director::shared().runningScene());
        if (!scene) return;
        if (IntrusivePtr<NewTowerWindow> window = create(NewUpgrades)) scene->pushLayer(window.get(), true, false, false);
    });
}

}  // namespace game
