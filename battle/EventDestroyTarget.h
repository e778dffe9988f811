#pragma once
// "destroytarget": up to "count" (0) units around the unit whose event list runs, within "radius"
// (0), that it may attack by type, die (their health goes to 0 and the death pass pays their
// bounty). "allowunits" (names, comma-separated; empty: any) limits the choice; "gears" (0) are paid
// for each; "action" (an action text) plays on a sprite where each stood. Nothing on a node that is
// not a unit on a board.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "framework/EventBase.h"

namespace game {

class EventDestroyTarget : public EventBase {
public:
    TDG_CREATE_FUNC(EventDestroyTarget)
    EventDestroyTarget() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    float radius = 0;
    int count = 0;
    int gears = 0;
    std::vector<std::string> allowUnits;
    IntrusivePtr<engine::Action> action;
};

}  // namespace game
