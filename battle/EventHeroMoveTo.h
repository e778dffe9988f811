#pragma once
// "heromove": the hero of the node name "hero" walks to "to" ("XxY"). The event's target node gives
// the battlefield layer (the layer of a battle scene, or the layer itself); the hero is the first of
// the board's heroes of that name, else a hero of that name on that board. Nothing without a layer
// or a hero.

#include <string>

#include "engine/base/Types.h"
#include "framework/EventBase.h"

namespace game {

class EventHeroMoveTo : public EventBase {
public:
    TDG_CREATE_FUNC(EventHeroMoveTo)
    EventHeroMoveTo() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::string hero;
    engine::Vec2 to;
};

}  // namespace game
