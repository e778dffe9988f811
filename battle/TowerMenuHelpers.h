#pragma once
// What the build, dig and tower menus share: callbacks on their items, texts of their labels, the
// "_un" ending of the buttons shown while the gold is short, and the rule that keeps a menu's items
// inside the screen's height.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/menu/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "widgets/qxMenuItem.h"

namespace game::towermenus {

inline constexpr char kUnaffordableSuffix[] = "_un";
// Items keep this far inside the screen's height.
inline constexpr float kScreenMargin = 10;

inline bool endsWithUnaffordable(const std::string& name) {
    return name.size() > 3 && name.compare(name.size() - 3, 3, kUnaffordableSuffix) == 0;
}

// A game menu item plays its sound and runs its events around the callback; a plain engine item
// calls it.
inline void setItemCallback(engine::MenuItem* item, const engine::MenuItem::Callback& callback) {
    if (!item) return;
    if (auto* qx = dynamic_cast<qxMenuItem*>(item)) qx->setCallback(callback);
    else item->setCallback(callback);
}

inline void setLabel(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}

inline void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The vertical shift that brings a box (its lower and upper edge on the screen) back inside the
// margin of a screen of that height: up when below, down when above, else 0.
inline float shiftIntoScreen(float bottom, float top, float height) {
    if (bottom < kScreenMargin) return kScreenMargin - bottom;
    if (top > height - kScreenMargin) return height - kScreenMargin - top;
    return 0;
}

// The description beside the menu: on the right of it, or on the left when the menu stands right of
// the screen's middle.
inline void placeDescription(engine::Node* desc, float x, float screenWidth) {
    if (!desc) return;
    const engine::Vec2 at = desc->position();
    if (x > screenWidth / 2) {
        desc->setPosition(engine::Vec2(-std::fabs(at.x), at.y));
        desc->setAnchorPoint(engine::Vec2(1, 0.5f));
    } else {
        desc->setPosition(engine::Vec2(std::fabs(at.x), at.y));
        desc->setAnchorPoint(engine::Vec2(0, 0.5f));
    }
}

}  // namespace game::towermenus
