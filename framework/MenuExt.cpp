/*
 * Finds which menu item a touch hits by moving the touch point into each candidate's own space.
 */
#include "framework/MenuExt.h"

#include "engine/events/Touch.h"

namespace game {

engine::MenuItem* MenuExt::getItemForTouch(const engine::Touch* touch, const engine::Camera* camera) {
    if (!touch) return nullptr;
    const engine::Vec2 world = camera ? camera->worldPoint(touch->location()) : touch->location();
    const auto& items = children();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<engine::MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // In the item's own space its bounds are a plain rectangle from the origin, so scaled or
        // rotated items need no special case.
        const engine::Vec2 local = item->worldToNodeTransform().apply(world);
        const engine::Size& size = item->contentSize();
        if (engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

}  // namespace game
