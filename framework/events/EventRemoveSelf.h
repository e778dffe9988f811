#pragma once
// The target leaves its parent, with clean-up:  <removeself/> (the owner) or <removeself target="hint"/>
//
// The list that runs it holds the owner's node until the list ends, so events after it still run
// safely on the removed owner.

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventRemoveSelf : public EventBase {
public:
    TDG_CREATE_FUNC(EventRemoveSelf)
    EventRemoveSelf() = default;

    void execute(NodeExt* owner) override;
    std::string getParam(const std::string& name) override;
};

}  // namespace game
