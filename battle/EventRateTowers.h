#pragma once
// "ratetowers": the towers around the unit whose event list runs, within "radius" (0), change. With
// "property" "rate" the pause before each shot is multiplied by "rate" (1), or divided by it with
// "inverted"; a rate of 0 (or below) with "inverted" leaves the pause as it is (logged once). Any
// other property changes nothing. "action" (an action text) plays on a sprite over each tower. The
// unit itself is never among the towers. Nothing on a node that is not a unit on a board.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "framework/EventBase.h"

namespace game {

class EventRateTowers : public EventBase {
public:
    TDG_CREATE_FUNC(EventRateTowers)
    EventRateTowers() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    float radius = 0;
    float rate = 1;
    std::string property;
    bool inverted = false;
    IntrusivePtr<engine::Action> action;
};

}  // namespace game
