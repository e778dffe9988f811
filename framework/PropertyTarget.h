#pragma once
// The node whose properties are being set, with the kinds it is: the loader makes one per element and
// hands it to every attribute's row, so no row tests the node's class again. Each kind is looked up
// the first time a row asks for it (a plain node that only gets a position never pays for the label,
// button or scroll-view tests), and the answer is kept for the node's class (CachedCast.h), so later
// nodes of the class pay nothing at all.
//
// Framework-internal: used by the loader and the property setter.

#include <cstdint>

#include "core/Strech.h"
#include "framework/CachedCast.h"
#include "engine/menu/MenuItem.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "framework/NodeExt.h"
#include "framework/PropertyHooks.h"

namespace game {

class PropertyTarget {
public:
    explicit PropertyTarget(engine::Node* node)
        : node_(node), row_(node ? &castRowOf(node) : nullptr), ext_(get<NodeExt, 0>()) {}
    PropertyTarget(const PropertyTarget&) = delete;
    PropertyTarget& operator=(const PropertyTarget&) = delete;

    engine::Node* node() const { return node_; }

    // Asked for at every attribute: found once, with the target.
    NodeExt* ext() { return ext_; }
    TextProperties* text() { return get<TextProperties, 1>(); }
    MenuItemProperties* item() { return get<MenuItemProperties, 2>(); }
    SliderProperties* slider() { return get<SliderProperties, 3>(); }
    ScrollMenuProperties* scrollMenu() { return get<ScrollMenuProperties, 4>(); }
    ScrollMenuItems* scrollMenuItems() { return get<ScrollMenuItems, 5>(); }
    BlurProperties* blur() { return get<BlurProperties, 6>(); }
    StretchReceiver* stretchReceiver() { return get<StretchReceiver, 7>(); }
    engine::Sprite* sprite() { return get<engine::Sprite, 8>(); }
    engine::ProgressTimer* progressTimer() { return get<engine::ProgressTimer, 9>(); }
    engine::ClippingNode* clippingNode() { return get<engine::ClippingNode, 10>(); }
    engine::Label* label() { return get<engine::Label, 11>(); }
    engine::MenuItem* menuItem() { return get<engine::MenuItem, 12>(); }
    engine::ui::Text* widgetText() { return get<engine::ui::Text, 13>(); }
    engine::ui::Button* button() { return get<engine::ui::Button, 14>(); }
    engine::ui::EditBox* editBox() { return get<engine::ui::EditBox, 15>(); }
    engine::ui::TextField* textField() { return get<engine::ui::TextField, 16>(); }
    engine::ui::ImageView* imageView() { return get<engine::ui::ImageView, 17>(); }
    engine::ui::Layout* layout() { return get<engine::ui::Layout, 18>(); }
    engine::ui::ScrollView* scrollView() { return get<engine::ui::ScrollView, 19>(); }
    engine::ui::Slider* uiSlider() { return get<engine::ui::Slider, 20>(); }

    // The game's own kinds with their engine side: the label of a game text, the menu item of a game
    // menu item, the UI slider of a game slider; null for the engine kinds alone.
    engine::Label* gameTextLabel() { return text() ? label() : nullptr; }
    engine::MenuItem* gameMenuItem() { return item() ? menuItem() : nullptr; }
    engine::ui::Slider* gameSlider() { return slider() ? uiSlider() : nullptr; }

private:
    template <class T, int I>
    T* get() {
        return row_ ? castWith<T, I>(*row_, node_) : nullptr;
    }

    engine::Node* node_;
    CastRow* row_;
    NodeExt* ext_;
};

}  // namespace game
