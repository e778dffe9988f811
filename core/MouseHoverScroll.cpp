/*
 * Turns pointer moves into a direction and, frame by frame, into a new node position. A move event
 * only stores the direction; the scheduled update applies it, so the node keeps moving while the
 * pointer rests. Button events switch one flag and leave the direction alone, so releasing the
 * button resumes the last one.
 */
#include "core/MouseHoverScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace game {

namespace {

constexpr int kListenerPriority = -9999;
constexpr char kUpdateKey[] = "MouseHoverScroll";

}  // namespace

MouseHoverScroll::MouseHoverScroll() : visibleSize(engine::Director::shared().designSize()) {
    listener = engine::MouseListener::create();
    listener->onMove = [this](engine::MouseEvent* e) { mouseHover(e); };
    listener->onDown = [this](engine::MouseEvent*) { disable(); };
    listener->onUp = [this](engine::MouseEvent*) { enable(); };
    engine::Director::shared().dispatcher().addListener(listener.get(), kListenerPriority);
    engine::Director::shared().scheduler().schedule([this](float dt) { update(dt); }, this, kUpdateKey);
}

MouseHoverScroll::~MouseHoverScroll() {
    // Both callbacks capture this, so they must be unregistered before the object goes.
    engine::Director::shared().scheduler().unschedule(this, kUpdateKey);
    engine::Director::shared().dispatcher().removeListener(listener.get());
}

void MouseHoverScroll::mouseHover(engine::MouseEvent* event) {
    auto axis = [this](float q, float extent) {
        if (!(border > 0)) return 0.f;
        float d = 0;
        // With a border of 100, a pointer at 25 gives 1 - 0.25 = 0.75, which at velocity 300 is
        // 225 points per second.
        if (q < border) d = std::fabs(1 - q / border);
        else if (q > extent - border) d = -std::fabs(1 - (extent - q) / border);
        return std::min(std::clamp(d, -1.f, 1.f), velocity);
    };
    direction.x = axis(event->cursorX(), visibleSize.width);
    direction.y = axis(visibleSize.height - event->cursorY(), visibleSize.height);
}

void MouseHoverScroll::update(float dt) {
    if (!node || !scroller || !enabled) return;
    const engine::Vec2 position = node->position() + direction * (dt * velocity);
    scroller->node = node;
    node->setPosition(scroller->fitPosition(position, visibleSize));
}

}  // namespace game
