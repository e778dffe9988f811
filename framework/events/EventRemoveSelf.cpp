/*
 * Takes the target node out of its parent when the event runs, and does nothing when no target is
 * found.
 */
#include "framework/events/EventRemoveSelf.h"

#include "framework/Factory.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied =
    (Factory::supply("removeself", Factory::defaultCreator<EventRemoveSelf>()), true);

}  // namespace

std::string EventRemoveSelf::getParam(const std::string&) { return std::string(); }

void EventRemoveSelf::execute(NodeExt* owner) {
    if (engine::Node* target = getTarget(owner)) target->removeFromParentAndCleanup(true);
}

}  // namespace game
