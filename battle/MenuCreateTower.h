#pragma once
// The build menu: opens over a tapped active tower place with one button per equipped tower the
// player has in the collection. A first tap on a tower button selects it (a confirm button over it,
// the tower's description and its range); a tap on the confirm button builds it on the selected place.
// With the setting "instanttowerbuild" the first tap builds. A tower the player cannot afford has a
// twin button whose name ends in "_un"; the gold observer switches between the two while the menu is
// open.
//
// Files: "ini/gamescene/menucreatetower.xml" (items "confirm" and "confirm_un", children "preview"
// and "desc" with the labels "name", "text", "dmg", "rng", "spd", parameters "pos_0", "pos_1", ...
// for the buttons, events "appearance", "disappearance", "onclick", "onclickby_" + tower,
// "onconfirm"), and "ini/gamescene/menucreatetower_item.xml", loaded once per equipped tower with the
// macro "tower" set: its children become the menu's items (each button with a child label "cost").
// While it loads, the menu file sees the macros "tower_name_1", ... (the playable towers) and
// "slot_1", ... (the equipped ones). Engine thread only.

#include <list>
#include <map>
#include <string>

#include "core/IntrusivePtr.h"
#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"
#include "widgets/ScrollMenu.h"

namespace game {

class GameLayer;

class MenuCreateTower : public ScrollMenu {
public:
    static constexpr const char* kFolder = "ini/gamescene";
    static constexpr const char* kFile = "menucreatetower.xml";
    static constexpr const char* kItemFile = "ini/gamescene/menucreatetower_item.xml";
    // Prices of this much or more show as this.
    static constexpr unsigned kMaxShownCost = 999;

    static IntrusivePtr<MenuCreateTower> create(GameLayer* layer);

    using ScrollMenu::init;
    // Builds the menu from its files and leaves it hidden; true.
    bool init(GameLayer* layer);
    ~MenuCreateTower() override;

    void appearance();
    void disappearance();
    // The tapped place's position on the field; the next frame moves the menu over it on the screen.
    void setClickPoint(const engine::Vec2& point);

    // A tower button was tapped: affordable is true for a button of the affordable set.
    void onActivate(engine::Object* sender, bool affordable);
    // The confirm button ("confirm": affordable true, "confirm_un": false); also the instant build.
    void confirmSelect(engine::Object* sender, bool affordable);
    void onChangeMoney(int gold);

    void changeCost();
    void buildDescription();
    void hideConfirmButton();

    // The button only closes the menu from now on, and shows the lock image when it is a game menu
    // item.
    void setBlockButton(engine::MenuItem* item);
    void onBlocked(engine::Object* sender);
    // Locks the tower's buttons (its name and name + "_un") where they exist.
    void addExludedTower(const std::string& name);
    void removeExludedTower(const std::string&) {}
    void setExcludedTowers(const std::list<std::string>&) {}
    void setActived(bool) {}

    // Follows the place on the screen while the field scrolls or zooms.
    void update(float dt) override;

    bool isClosed() const { return closed; }
    const std::string& getSelectedTower() const { return selectedTower; }
    engine::MenuItem* getConfirmButton() const { return confirmButton.get(); }
    engine::MenuItem* getUnaffordableConfirmButton() const { return confirmButtonUn.get(); }
    const std::map<std::string, IntrusivePtr<engine::MenuItem>>& getButtons() const { return buttons; }
    const std::map<std::string, IntrusivePtr<engine::MenuItem>>& getUnaffordableButtons() const { return buttonsUn; }
    const engine::Vec2& getClickPoint() const { return clickPoint; }

    const char* kindName() const override { return "MenuCreateTower"; }

private:
    void loadTowerItems(const std::vector<std::string>& equipped);
    void sortItems();
    int gold() const;

    engine::WeakPtr<GameLayer> gameLayer;
    bool closed = true;
    bool firstAppearance = true;
    std::string selectedTower;
    IntrusivePtr<engine::MenuItem> confirmButton;
    IntrusivePtr<engine::MenuItem> confirmButtonUn;
    IntrusivePtr<engine::MenuItem> selectedButton;
    IntrusivePtr<engine::Node> preview;
    IntrusivePtr<engine::Node> desc;
    IntrusivePtr<engine::Node> descName, descText, descDmg, descRng, descSpd;
    std::map<std::string, IntrusivePtr<engine::MenuItem>> buttons;
    std::map<std::string, IntrusivePtr<engine::MenuItem>> buttonsUn;
    engine::Vec2 clickPoint;
    bool observing = false;
};

}  // namespace game
