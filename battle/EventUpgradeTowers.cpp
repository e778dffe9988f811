/*
 * Takes a tower list and a target level from string parameters, then on execution raises the
 * stored level of each listed tower that is below the target, and saves once after the loop rather
 * than per tower.
 */
#include "battle/EventUpgradeTowers.h"

#include <algorithm>

#include "core/Convert.h"
#include "player/UserData.h"

namespace game {

void EventUpgradeTowers::setParam(const std::string& name, const std::string& value) {
    if (name == "towers") {
        // A repeated "towers" parameter replaces the earlier list instead of extending it.
        towers.clear();
        split(towers, value, ',');
    } else if (name == "level") {
        level = strTo<int>(value);
    } else {
        EventBase::setParam(name, value);
    }
}

std::string EventUpgradeTowers::getParam(const std::string&) { return std::string(); }

void EventUpgradeTowers::execute(NodeExt*) {
    UserData* store = UserData::shared();
    bool raised = false;
    for (const std::string& name : towers) {
        if (name.empty()) continue;
        const int current = store->tower_upgradeLevel(name);
        // A level the player bought is never taken back.
        if (level <= current) continue;
        store->tower_upgradeLevel(name, level);
        raised = true;
    }
    if (raised) store->savePlayer();
}

}  // namespace game
