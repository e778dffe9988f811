#pragma once
// What the notification badges and the rules node read of the subsystems above the widgets: the
// tower information table, the league controller and the tower-selling window. Each subsystem fills
// its entries while it registers its types. Until an entry is filled it answers as if the subsystem
// had nothing to offer: no towers, no league, no product to sell.

#include <functional>
#include <string>
#include <vector>

namespace game {

struct NotificationSources {
    // --- units: the tower information table ---
    // qxTowersInfo::fetch: appends the names of the table's towers (no empty names), ordered.
    std::function<void(std::vector<std::string>& names)> fetchTowers;
    // qxTowersInfo::getCostLab: the gold price of the tower's laboratory level (counted from 1);
    // 0 for a tower not in the table, 999 past the end of its price list.
    std::function<int(const std::string& tower, unsigned level)> getCostLab;

    // --- level map, launch and leagues: the league controller ---
    // ControllerLeague::isAvailabled.
    std::function<bool()> isLeagueAvailable;
    // ControllerLeague::shared()->getState(): 0 before any season, then 1 or 2.
    std::function<int()> leagueState;
    // ControllerLeague::shared()->isViewedCurrentLeague().
    std::function<bool()> isCurrentLeagueViewed;

    // --- shops and collection: the tower-selling window ---
    // WindowSellTower::getCurrentProductToSell: the product offered for gold now; empty for none.
    std::function<std::string()> currentProductToSell;

    // The one set of entries.
    static NotificationSources& current() {
        static NotificationSources sources;
        return sources;
    }
};

}  // namespace game
