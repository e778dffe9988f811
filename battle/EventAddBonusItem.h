#pragma once
// "addbonusitem": "count" pieces of the bonus item of index "item" join the player's stock, and the
// player's state is saved. Without "item" or "count", for an index no item has, or for a count
// below 1, the event grants nothing (logged once).

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventAddBonusItem : public EventBase {
public:
    TDG_CREATE_FUNC(EventAddBonusItem)
    EventAddBonusItem() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    int item = 0;
    int count = 0;
    bool hasItem = false;
    bool hasCount = false;
};

}  // namespace game
