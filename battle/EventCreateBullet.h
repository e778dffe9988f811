#pragma once
// "createbullet": the unit whose event list runs fires a bullet of the unit file "path" from its
// position + "offset" ("XxY") at its first target, else at a random opposing unit within "radius"
// (10000): a creep picks a unit that is not a creep, any other unit a creep. With no target,
// "on_no_target" says what happens: "discard" fires nothing, "outside_screen" fires in a random
// direction to the distance of the screen's diagonal, anything else ("self", the default) fires at
// the unit itself. The bullet's poison takes "poitonRate" and "poitonTime" (0). "target" is read and
// changes nothing. Nothing on a node that is not a unit on a board.

#include <string>

#include "engine/base/Types.h"
#include "framework/EventBase.h"

namespace game {

class EventCreateBullet : public EventBase {
public:
    TDG_CREATE_FUNC(EventCreateBullet)
    EventCreateBullet() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::string path;
    std::string target = "any";
    std::string onNoTarget = "self";
    engine::Vec2 offset;
    float radius = 10000;
    float poisonRate = 0;
    float poisonTime = 0;
};

}  // namespace game
