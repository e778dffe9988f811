#pragma once
// Whether a kind of badge is due right now: the laboratory (a tower upgrade is affordable), the
// league (open and not yet looked at) or the bonus-item upgrades (a step is affordable). Stateless;
// the badges on the menu and map buttons (NotificationIcon) ask it once a second. Engine thread only.

#include <string>

#include "core/Convert.h"
#include "core/Singlton.h"

namespace game {

// The kinds as written in XML; the values are fixed.
enum class NotificationType : int {
    none = 0,
    laboratory = 1,
    league = 2,
    bonusitem_upgrade = 4,
};

// "laboratory", "league", "bonusitem_upgrade" (case-sensitive); every other text is none.
template <> NotificationType strTo<NotificationType>(const std::string& text);

class Notifier : public Singlton<Notifier> {
public:
    // none, and any value outside the table, is never due.
    bool hasNotification(NotificationType type) const;

    // Some tower below laboratory level 5 has its next level's price within the player's gold.
    bool hasNotificationLab() const;
    // The league is open, and either its controller is not in state 1 or the current season has not
    // been looked at yet.
    bool hasNotificationLeague() const;
    // Some bonus-item upgrade step can be paid now.
    bool hasNotificationBonusItemUpgrade() const;
};

}  // namespace game
