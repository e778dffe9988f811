#pragma once
// The dig menu: opens over a tapped closed tower place and offers to open it for the dig price of the
// tower table. A first tap on "dig" (or "dig_un" when the gold is short) shows the confirm button
// ("confirm" or "confirm_un"); a tap on "confirm" pays and opens the place, a tap on "confirm_un"
// reports the shortage to the tutorials. The gold observer switches the buttons while the menu is
// open, and the gold is checked again at the moment the place is opened.
//
// File: "ini/gamescene/menudig.xml" (items "dig", "dig_un", "confirm", "confirm_un", each dig button
// with a child label "cost"; events "appearance", "disappearance", "onclick", "onconfirm", which carry
// the showing and hiding effects). Engine thread only.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"
#include "widgets/ScrollMenu.h"

namespace game {

class GameLayer;

class MenuDig : public ScrollMenu {
public:
    static constexpr const char* kFolder = "ini/gamescene";
    static constexpr const char* kFile = "menudig.xml";

    static IntrusivePtr<MenuDig> create(GameLayer* layer);

    using ScrollMenu::init;
    // Builds the menu from its file and leaves it hidden and disabled; true.
    bool init(GameLayer* layer);
    ~MenuDig() override;

    void appearance();
    void disappearance();
    // The tapped place's position on the field; the menu moves over it at once.
    void setClickPoint(const engine::Vec2& point);

    // "dig" (affordable true) and "dig_un" (false).
    void activate(engine::Object* sender, bool affordable);
    // "confirm" (affordable true) and "confirm_un" (false).
    void confirmSelect(engine::Object* sender, bool affordable);
    void onChangeMoney(int gold);
    void update(float dt) override;

    engine::MenuItem* getDigButton() const { return digButton.get(); }
    engine::MenuItem* getUnaffordableDigButton() const { return digButtonUn.get(); }
    engine::MenuItem* getConfirmButton() const { return confirmButton.get(); }
    engine::MenuItem* getUnaffordableConfirmButton() const { return confirmButtonUn.get(); }
    const engine::Vec2& getClickPoint() const { return clickPoint; }

    const char* kindName() const override { return "MenuDig"; }

private:
    void hideButtons();

    engine::WeakPtr<GameLayer> gameLayer;
    IntrusivePtr<engine::MenuItem> digButton;
    IntrusivePtr<engine::MenuItem> digButtonUn;
    IntrusivePtr<engine::MenuItem> confirmButton;
    IntrusivePtr<engine::MenuItem> confirmButtonUn;
    engine::Vec2 clickPoint;
    bool observing = false;
};

}  // namespace game
