#include "framework/events/EventRunEvent.h"

#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied = (Factory::supply("runevent", Factory::defaultCreator<EventRunEvent>()), true);

int nesting = 0;
// The runs since the outermost one began.
int cascade = 0;

struct Nested {
    Nested() { ++nesting; }
    ~Nested() { --nesting; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
};

}  // namespace

void EventRunEvent::setParam(const std::string& name, const std::string& value) {
    if (name == "event") eventName = value;
    else EventBase::setParam(name, value);
}

std::string EventRunEvent::getParam(const std::string&) { return std::string(); }

void EventRunEvent::execute(NodeExt* owner) {
    engine::Node* target = getTarget(owner);
    auto* ext = dynamic_cast<NodeExt*>(target);
    if (!ext) return;
    // Data can make an event run itself: once, and the stack runs out; twice, and the runs double
    // at every level.
    if (nesting == 0) cascade = 0;
    if (nesting >= kMaxNesting) {
        log_once("runevent: '%s' nests more than %d runs deep; the run is cut here", eventName.c_str(), kMaxNesting);
        return;
    }
    if (++cascade > kMaxCascade) {
        log_once("runevent: '%s' is run more than %d times from one event; the rest are cut", eventName.c_str(),
                 kMaxCascade);
        return;
    }
    const IntrusivePtr<engine::Node> keep(target);
    const Nested nested;
    ext->runEvent(eventName);
}

}  // namespace game
