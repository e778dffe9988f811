#include "units/UnitUnstoppable.h"

namespace game {

void UnitUnstoppable::update(float dt) {
    // Held: the mover's reports run events that may let the last other holder go.
    IntrusivePtr<Unit> keep(this);
    if (moving && !getMoveFinished()) getMover().update(dt);
    Unit::update(dt);
}

void UnitUnstoppable::on_move() {
    moving = true;
    Unit::on_move();
}

void UnitUnstoppable::on_movefinish() {
    moving = false;
    Unit::on_movefinish();
}

void UnitUnstoppable::move_update(float) {}

void UnitUnstoppable::moveByRoute(const std::vector<engine::Vec2>& route) {
    Unit::moveByRoute(route);
    push_event(event_move);
}

}  // namespace game
