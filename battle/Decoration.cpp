/*
 * Keeps a prop's action and starts a clone; null starts nothing.
 */
#include "battle/Decoration.h"

namespace game {

void Decoration::setAction(const IntrusivePtr<engine::Action>& value) {
    action = value;
    if (action) runAction(action->clone());
}

}  // namespace game
