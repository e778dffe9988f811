/*
 * Gathers an item index and a count from the event's parameters and, when run, puts that many
 * pieces into the shared player store and saves it. Two flags record which parameters arrived,
 * because both numbers start at 0 and could not show it themselves.
 */
#include "battle/EventAddBonusItem.h"

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "player/UserData.h"

namespace game {

void EventAddBonusItem::setParam(const std::string& name, const std::string& value) {
    if (name == "item") {
        item = strTo<int>(value);
        hasItem = true;
    } else if (name == "count") {
        count = strTo<int>(value);
        hasCount = true;
    } else {
        EventBase::setParam(name, value);
    }
}

std::string EventAddBonusItem::getParam(const std::string&) { return std::string(); }

void EventAddBonusItem::execute(NodeExt*) {
    if (!hasItem || !hasCount) {
        log_once("addbonusitem: without \"item\" and \"count\" nothing is granted");
        return;
    }
    UserData* store = UserData::shared();
    // Both tests come before the store is changed, so a refused grant neither alters the stock nor
    // causes a save.
    if (count <= 0 || store->bonusitem_index_to_name(item).empty()) {
        log_once("addbonusitem: no bonus item %d, or a count of %d; nothing is granted", item, count);
        return;
    }
    store->bonusitem_add(item, count);
    store->savePlayer();
}

}  // namespace game
