#pragma once
// Runs a named event of the target:  <runevent event="blink" target="../icon"/>
//
// A target that does not hold the event does nothing. Events that run each other in a circle stop
// after kMaxNesting nested runs, or after kMaxCascade runs in all from one outermost run, logged
// once.

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventRunEvent : public EventBase {
public:
    TDG_CREATE_FUNC(EventRunEvent)
    EventRunEvent() = default;

    static constexpr int kMaxNesting = 64;
    static constexpr int kMaxCascade = 10000;

    void execute(NodeExt* owner) override;
    // "event".
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::string eventName;
};

}  // namespace game
