#pragma once
// The popup that greets the player at the start of a battle when a tower has become available
// since it was last shown: it lists the new towers from "ini/gamescene/new_towers.xml", one entry
// of "ini/gamescene/new_tower_item.xml" each under its child "towers", and closes on the back key.
//
// Per tower the user data keeps "tower_new_level_shown_" + name (0 until announced); opening the
// window marks the listed towers as shown, so each tower appears once. The towers are those of the
// tower table, in its order. The mode of new upgrades lists nothing and is never asked for.
// Engine thread only.

#include <string>

#include "core/IntrusivePtr.h"
#include "framework/LayerExt.h"

namespace game {

class NewTowerWindow : public LayerExt {
public:
    enum Mode : int { NewTowers = 0, NewUpgrades = 1 };

    static constexpr const char* kFile = "ini/gamescene/new_towers.xml";
    static constexpr const char* kItemFile = "ini/gamescene/new_tower_item.xml";
    static constexpr const char* kShownKey = "tower_new_level_shown_";

    // Null when init fails.
    static IntrusivePtr<NewTowerWindow> create(Mode mode);

    // New towers: some tower is available and has never been shown. New upgrades: never.
    static bool hasNew(Mode mode);
    // Writes the shown values of the mode to the user data (saved with its next save).
    static void markViewed(Mode mode);

    using LayerExt::init;
    bool init(Mode mode);
    // One entry under "towers", with the macros "index", "towerlevel" and "towername" set for it.
    void addTower(const std::string& name, int index);
    Mode getMode() const { return static_cast<Mode>(mode); }

    // The base behaviour; a window of new towers then asks, on the next frame, for the window of
    // new upgrades over the running battle.
    void onExit() override;

    const char* kindName() const override { return "NewTowerWindow"; }

private:
    int mode = NewTowers;
};

}  // namespace game
