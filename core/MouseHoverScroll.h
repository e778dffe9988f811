#pragma once
// Scrolls a field while the mouse pointer rests near an edge of the window (desktop builds): the
// nearer the edge, the faster, up to the velocity in points per second. Pressing a mouse button stops
// it until the button is released.
//
// Creating the instance registers its mouse listener (fixed priority -9999) and schedules its update
// every frame on the engine's scheduler; it scrolls once a node and a scroll state are set. Engine
// thread only.

#include "core/IntrusivePtr.h"
#include "core/ScrollTouchInfo.h"
#include "core/Singlton.h"
#include "engine/base/Types.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace game {

class MouseHoverScroll : public Singlton<MouseHoverScroll> {
public:
    // Reads the design resolution of the engine's view as the visible size.
    MouseHoverScroll();
    ~MouseHoverScroll();
    MouseHoverScroll(const MouseHoverScroll&) = delete;
    MouseHoverScroll& operator=(const MouseHoverScroll&) = delete;

    IntrusivePtr<ScrollTouchInfo> getScroller() const { return scroller; }
    void setScroller(const IntrusivePtr<ScrollTouchInfo>& value) { scroller = value; }
    IntrusivePtr<engine::Node> getNode() const { return node; }
    void setNode(const IntrusivePtr<engine::Node>& value) { node = value; }
    float getVelocity() const { return velocity; }
    void setVelocity(float value) { velocity = value; }
    float getBorder() const { return border; }
    void setBorder(float value) { border = value; }
    void enable() { enabled = true; }
    void disable() { enabled = false; }

    // Per axis, for the pointer at q (from the left, and from the bottom: the event counts y from the
    // top) within the extent E of the visible size: |1 - q / border| inside the low edge zone, towards
    // positive; -|1 - (E - q) / border| inside the high one; else 0; at most 1 in size and at most the
    // velocity. No zone when the border is not positive.
    void mouseHover(engine::MouseEvent* event);
    // Moves the node by direction * dt * velocity, clamped by the scroll state's fitPosition over the
    // visible size (the scroll state's node becomes this node). Nothing unless node and scroll state
    // are set and scrolling is enabled.
    void update(float dt);

    const engine::Vec2& getDirection() const { return direction; }

private:
    engine::Vec2 direction;
    engine::Size visibleSize;
    IntrusivePtr<engine::MouseListener> listener;
    bool enabled = true;
    IntrusivePtr<ScrollTouchInfo> scroller;
    IntrusivePtr<engine::Node> node;
    float velocity = 300;
    float border = 100;
};

}  // namespace game
