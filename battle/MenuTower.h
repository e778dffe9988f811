#pragma once
// The tower menu: opens over a built tower to upgrade it to its next level, sell it or, for a
// barracks tower, move its soldiers' gathering flag. A first tap on "upgrade" or "sell" shows the
// confirm button over it; a tap on the confirm button acts. With the setting "instanttowerbuild"
// the first tap acts. "upgrade_un" stands in for "upgrade" while the gold is short, and "lock" for
// both when the battle's level cap stops the tower. The gold observer switches them while the menu
// is open.
//
// File: "ini/gamescene/menutower.xml" (items "upgrade", "upgrade_un", "sell", "confirm",
// "confirm_un", "lock", "flag"; the price labels "cost" of "upgrade", "upgrade_un" and "sell"; child
// "desc" with the labels "name", "text", "dmg", "rng", "spd"; events "appearance", "disappearance",
// "onclick", "on_sale"). The A/B value "DisableSellTower" (a level index n) hides "sell" before the
// level with primary index n. Engine thread only.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"
#include "units/Unit.h"
#include "widgets/ScrollMenu.h"

namespace game {

class GameLayer;

class MenuTower : public ScrollMenu {
public:
    static constexpr const char* kFolder = "ini/gamescene";
    static constexpr const char* kFile = "menutower.xml";

    static IntrusivePtr<MenuTower> create(GameLayer* layer);

    using ScrollMenu::init;
    // Builds the menu from its file and leaves it hidden; true.
    bool init(GameLayer* layer);
    ~MenuTower() override;

    // The tower the menu acts on (the previous one is let go): the prices, the position and the
    // description of its level. A null tower only clears the binding.
    void setUnit(const IntrusivePtr<Unit>& tower);
    Unit* getUnit() const { return tower.get(); }

    void appearance();
    void disappearance();

    // "upgrade" (affordable true) and "upgrade_un" (false).
    void activateUpgrade(engine::Object* sender, bool affordable);
    void activateSell(engine::Object* sender, bool affordable);
    void confirmUpgrade(engine::Object* sender, bool affordable);
    void confirmSell(engine::Object* sender, bool affordable);
    void lockClick(engine::Object* sender);
    void flagClick(engine::Object* sender);
    void onChangeMoney(int gold);

    void checkLockedUpgrade();
    void buildDescription(unsigned level);
    void hideConfirmButton() {}
    void showConfirmButton() {}

    // Follows the tower on the screen, keeping every item inside the screen's height.
    void update(float dt) override;

    bool isClosed() const { return closed; }
    bool isSellConfirmationShown() const { return sellConfirmShown; }
    bool isUpgradeConfirmationShown() const { return upgradeConfirmShown; }
    engine::MenuItem* getButton(const std::string& name) { return getMenuItemByName(name); }

    const char* kindName() const override { return "MenuTower"; }

private:
    unsigned upgradePrice() const;
    void hideConfirmButtons();

    engine::WeakPtr<GameLayer> gameLayer;
    IntrusivePtr<Unit> tower;
    bool closed = true;
    IntrusivePtr<engine::MenuItem> upgradeButton;
    IntrusivePtr<engine::MenuItem> upgradeButtonUn;
    IntrusivePtr<engine::MenuItem> sellButton;
    IntrusivePtr<engine::MenuItem> confirmButton;
    IntrusivePtr<engine::MenuItem> confirmButtonUn;
    IntrusivePtr<engine::MenuItem> lockButton;
    IntrusivePtr<engine::MenuItem> flagButton;
    bool sellConfirmShown = false;
    bool upgradeConfirmShown = false;
    IntrusivePtr<engine::Node> desc;
    IntrusivePtr<engine::Node> descName, descText, descDmg, descRng, descSpd;
    std::vector<IntrusivePtr<engine::MenuItem>> itemsOnScreen;
    bool observing = false;
};

}  // namespace game
