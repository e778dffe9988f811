#pragma once
// Events that run and stop the owner's stored actions on a target.
//
//   <action action="pulse" state="run"/>   <runaction action="pulse"/>   <stopaction action="pulse"/>
//   <stopallactions target="icon"/>        (also spelt "stopallaction")
//
// A run starts a fresh clone of the stored action, tagged with the stored action's object id, so a
// stop of the same stored action stops exactly the clones its runs started.

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventAction : public EventBase {
public:
    TDG_CREATE_FUNC(EventAction)
    EventAction() = default;

    void execute(NodeExt* owner) override;
    // "action" (a stored action's name) and "state" ("run" or "stop"; anything else does nothing).
    void setParam(const std::string& name, const std::string& value) override;
    // "action".
    std::string getParam(const std::string& name) override;

protected:
    std::string actionName;
    std::string state;
};

class EventRunAction : public EventAction {
public:
    TDG_CREATE_FUNC(EventRunAction)
    EventRunAction() { state = "run"; }
};

class EventStopAction : public EventAction {
public:
    TDG_CREATE_FUNC(EventStopAction)
    EventStopAction() { state = "stop"; }
};

// Stops every action of the target.
class EventStopAllAction : public EventAction {
public:
    TDG_CREATE_FUNC(EventStopAllAction)
    EventStopAllAction() = default;

    void execute(NodeExt* owner) override;
};

}  // namespace game
