/*
 * Carries out the events that start and stop a node's stored actions. Static initialisation puts
 * the tag names in the factory, setParam takes the XML attributes, and execute looks the action up
 * on the owner but runs or stops it on the target. Run and stop share one execute, and the state
 * string alone decides between them.
 */
#include "framework/events/EventAction.h"

#include "engine/actions/Action.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied = [] {
    Factory::supply("action", Factory::defaultCreator<EventAction>());
    Factory::supply("runaction", Factory::defaultCreator<EventRunAction>());
    Factory::supply("stopaction", Factory::defaultCreator<EventStopAction>());
    Factory::supply("stopallaction", Factory::defaultCreator<EventStopAllAction>());
    Factory::supply("stopallactions", Factory::defaultCreator<EventStopAllAction>());
    return true;
}();

}  // namespace

void EventAction::setParam(const std::string& name, const std::string& value) {
    // The run and stop subclasses preset state in their constructors, so a "state" attribute given
    // to them replaces the preset.
    if (name == "action") actionName = value;
    else if (name == "state") state = value;
    else EventBase::setParam(name, value);
}

std::string EventAction::getParam(const std::string& name) { return name == "action" ? actionName : std::string(); }

void EventAction::execute(NodeExt* owner) {
    if (!owner) return;
    IntrusivePtr<engine::Action> action = owner->getAction(actionName);
    engine::Node* target = getTarget(owner);
    if (!action || !target) return;
    if (state == "run") {
        // Running a clone leaves the stored action free to be started again while earlier clones
        // still play.
        engine::Action* clone = action->clone();
        if (!clone) return;
        clone->setTag(action->objectId());
        target->runAction(clone);
    } else if (state == "stop") {
        // Every clone a run started, not only the first.
        target->stopAllActionsByTag(action->objectId());
    }
}

void EventStopAllAction::execute(NodeExt* owner) {
    if (engine::Node* target = getTarget(owner)) target->stopAllActions();
}

}  // namespace game
