#pragma once
// A journal for game tests and the event that writes to it: <record mark="..."/> appends its mark.
// Tests book the event under "record" with bookRecordEvent(), which also empties the journal.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "framework/EventBase.h"
#include "framework/Factory.h"

namespace game::testing_support {

// Process-wide, so that events, stand-in nodes and the test itself can all write to it.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// <record mark="..."/> writes its mark to the journal.
class RecordEvent : public EventBase {
public:
    TDG_CREATE_FUNC(RecordEvent)
    void setParam(const std::string& name, const std::string& value) override {
        if (name == "mark") mark = value;
        else EventBase::setParam(name, value);
    }
    std::string getParam(const std::string& name) override { return name == "mark" ? mark : std::string(); }
    void execute(NodeExt*) override { journal().push_back(mark); }
    std::string mark;
};

// Empties the journal and makes "record" the given event kind (a RecordEvent unless said otherwise).
template <class Event = RecordEvent>
void bookRecordEvent() {
    journal().clear();
    Factory::shared()->book<Event>("record");
}

}  // namespace game::testing_support
