#pragma once
// "createeffect": the battlefield layer shows the shot effect "description" from the unit whose event
// list runs to itself. Nothing on a node that is not a unit on a board, or without a description.

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventCreateEffect : public EventBase {
public:
    TDG_CREATE_FUNC(EventCreateEffect)
    EventCreateEffect() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::string description;
};

}  // namespace game
