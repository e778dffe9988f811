/*
 * Answers whether a badge of a given kind is due by reading player data and the entries of
 * NotificationSources. hasNotification dispatches to one test per kind, and each test works from
 * current values, with nothing kept between calls. An entry that is not filled is tested before it
 * is called, since calling an empty std::function throws.
 */
#include "widgets/Notifier.h"

#include <vector>

#include "core/LogOnce.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/ModelUser.h"
#include "player/mg/Resource.h"
#include "widgets/NotificationSources.h"

namespace game {

namespace {

// Levels 1 to 5 exist; a tower at the last one has nothing left to buy.
constexpr int kLastLabLevelWithAnUpgrade = 4;

}  // namespace

template <>
NotificationType strTo<NotificationType>(const std::string& text) {
    if (text == "laboratory") return NotificationType::laboratory;
    if (text == "league") return NotificationType::league;
    if (text == "bonusitem_upgrade") return NotificationType::bonusitem_upgrade;
    return NotificationType::none;
}

bool Notifier::hasNotification(NotificationType type) const {
    switch (type) {
        case NotificationType::laboratory: return hasNotificationLab();
        case NotificationType::league: return hasNotificationLeague();
        case NotificationType::bonusitem_upgrade: return hasNotificationBonusItemUpgrade();
        case NotificationType::none: break;
    }
    return false;
}

bool Notifier::hasNotificationLab() const {
    const NotificationSources& sources = NotificationSources::current();
    if (!sources.fetchTowers || !sources.getCostLab) return false;
    std::vector<std::string> towers;
    sources.fetchTowers(towers);
    // Compared as signed numbers: a balance below zero affords nothing.
    const int gold = ScoreCounter::shared()->getMoney(mg::Resource::Crystals);
    for (const std::string& tower : towers) {
        const int level = UserData::shared()->tower_upgradeLevel(tower);
        // Level 4 still asks for the price of level 5; a tower at level 5 is passed over.
        if (level > kLastLabLevelWithAnUpgrade) continue;
        if (level < 0) {
            // Only a damaged store holds one; there is no such price to compare.
            log_once("notifier: tower '%s' has the laboratory level %d; not counted", tower.c_str(), level);
            continue;
        }
        // The price wanted is that of the next level: a tower at level 2 asks for level 3.
        const int cost = sources.getCostLab(tower, static_cast<unsigned>(level + 1));
        // A price equal to the balance counts, and one affordable tower settles the answer.
        if (cost <= gold) return true;
    }
    return false;
}

bool Notifier::hasNotificationLeague() const {
    const NotificationSources& sources = NotificationSources::current();
    if (!sources.isLeagueAvailable || !sources.isLeagueAvailable()) return false;
    const int state = sources.leagueState ? sources.leagueState() : 0;
    // Only state 1 looks at the viewed flag, and an unfilled entry there counts as not viewed. Any
    // other state, including the 0 used when leagueState is unfilled, is due once the league is
    // available.
    if (state == 1) return !(sources.isCurrentLeagueViewed && sources.isCurrentLeagueViewed());
    return true;
}

bool Notifier::hasNotificationBonusItemUpgrade() const {
    const mg::ModelUser* user = BaseController::shared()->getUser();
    // The order matters: each pointer is tested before the next step goes through it.
    return user && user->system_bonus_upgrade && user->system_bonus_upgrade->can_spend_resources();
}

}  // namespace game
