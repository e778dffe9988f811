#pragma once
// The box of bonus items on the battle screen, as far as the battle interface needs it: a menu made
// from its description (a missing file leaves it empty) that the interface enables with itself and
// closes when a skill or a hero is chosen.
//
// Not part of this build yet: the items, their counts, opening the box and placing an item.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/menu/Menu.h"
#include "framework/NodeExt.h"

namespace game {

class GameLayer;

class BoxMenu : public engine::Menu, public NodeExt {
public:
    static constexpr const char* kFile = "ini/gamescene/boxmenu.xml";

    static IntrusivePtr<BoxMenu> create(GameLayer* layer, const std::string& path);
    BoxMenu() = default;

    using engine::Menu::init;
    bool init(GameLayer* layer, const std::string& path);

    // Back to its closed state: nothing while it cannot open.
    void close() {}
    // No item is waiting for its place.
    bool isItemSelected() const { return false; }

    engine::Node* as_node_pointer() override { return this; }
    const char* kindName() const override { return "BoxMenu"; }

private:
    GameLayer* gameLayer = nullptr;
};

}  // namespace game
