/*
 * Touch events drop null touches, then retain the rest until destruction, so both loops can skip
 * null checks.
 */
#include "engine/events/Event.h"

namespace engine {

Event::~Event() = default;

TouchEvent::TouchEvent(Phase phase, std::vector<Touch*> touches)
    : Event(Type::Touch), phase_(phase), touches_(std::move(touches)) {
    std::erase(touches_, nullptr);
    for (Touch* t : touches_) t->retain();
}

TouchEvent::~TouchEvent() {
    for (Touch* t : touches_) t->release();
}

}  // namespace engine
