#pragma once
// What the camera action moves: a layer that pans and zooms its content (the battlefield's
// scroller). The scroller lives with the widgets; the actions reach it through this interface.

#include "engine/base/Types.h"

namespace game {

class ScrollTarget {
public:
    virtual ~ScrollTarget() = default;

    // The scale the layer is heading for (the node itself follows at the next frame).
    virtual float getScrollScale() const = 0;
    // Zooms to the scale (clamped) about the anchor, a point in the parent's space.
    virtual void setScroll(float scale, const engine::Vec2& anchor) = 0;
    virtual engine::Vec2 getScrollPosition() const = 0;
    // Taken as it is; the layer clamps it when it moves there.
    virtual void setScrollPosition(const engine::Vec2& position) = 0;
};

}  // namespace game
