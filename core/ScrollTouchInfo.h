#pragma once
// The scroll state of a screen that moves a large field (the level map, the battle field) under a
// fixed visible area, and the clamp that keeps the area covered by the field.

#include "core/IntrusivePtr.h"
#include "engine/base/Object.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace game {

class ScrollTouchInfo : public engine::Object {
public:
    TDG_CREATE_FUNC(ScrollTouchInfo)
    bool init() { return true; }

    // The wanted position of node, clamped so that its content covers an area of the visible size at
    // the origin: x in [minX, 0] with minX = (visible width - scaled width) * |own x scale| / s, where
    // s is the product of the absolute x scales of the node and its ancestors and the scaled width is
    // the content width * s; y likewise from the heights (with the x scales too: scales are uniform
    // where this is used). An axis on which the content is smaller than the area is centred at
    // minX / 2 (minY / 2). Without a node the position is returned unchanged; a zero scale on the
    // way up counts as 1.
    engine::Vec2 fitPosition(const engine::Vec2& wanted, const engine::Size& visible) const;

    // The scrolled node.
    IntrusivePtr<engine::Node> node;
};

}  // namespace game
