/*
 * Limits a wanted scroll position in two stages: the field's size is taken in accumulated scale,
 * then the limits are brought back to the units of the node's parent.
 */
#include "core/ScrollTouchInfo.h"

#include <algorithm>
#include <cmath>

#include "core/LogOnce.h"

namespace game {

engine::Vec2 ScrollTouchInfo::fitPosition(const engine::Vec2& wanted, const engine::Size& visible) const {
    if (!node) return wanted;
    float s = 1;
    for (const engine::Node* n = node.get(); n; n = n->parent()) s *= std::fabs(n->scaleX());
    const engine::Size scaled = node->contentSize() * s;
    float ratio = 1;
    if (s != 0) {
        // One over the ancestors' scale. Own scale 2 under a parent at 0.5 gives s = 1 and ratio =
        // 2, so content 1000 wide in an area of 800 has minX = -400.
        ratio = std::fabs(node->scaleX()) / s;
    } else {
        log_once("ScrollTouchInfo: node \"%s\" or an ancestor has a zero x scale", node->name().c_str());
    }
    const float minX = (std::fabs(visible.width) - std::fabs(scaled.width)) * ratio;
    const float minY = (std::fabs(visible.height) - std::fabs(scaled.height)) * ratio;
    engine::Vec2 p(std::max(minX, std::min(wanted.x, 0.f)), std::max(minY, std::min(wanted.y, 0.f)));
    if (std::fabs(scaled.height) < std::fabs(visible.height)) p.y = minY / 2;
    if (std::fabs(scaled.width) < std::fabs(visible.width)) p.x = minX / 2;
    return p;
}

}  // namespace game
