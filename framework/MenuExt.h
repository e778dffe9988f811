#pragma once
// A menu with the node mixin: type names "menu" and "menuext". Of overlapping items, the one added
// last (drawn on top) takes the touch.

#include "engine/menu/Menu.h"
#include "framework/NodeExt.h"

namespace game {

class MenuExt : public engine::Menu, public NodeExt {
public:
    TDG_CREATE_FUNC(MenuExt)
    MenuExt() = default;
    bool init() override { return engine::Menu::init() && NodeExt::init(); }

    // The visible, enabled item under the touch, trying the children from the last to the first;
    // null when none is hit.
    engine::MenuItem* getItemForTouch(const engine::Touch* touch, const engine::Camera* camera);
    engine::MenuItem* itemForTouch(const engine::Touch* touch, const engine::Camera* camera) override {
        return getItemForTouch(touch, camera);
    }

    const char* kindName() const override { return "MenuExt"; }
};

}  // namespace game
