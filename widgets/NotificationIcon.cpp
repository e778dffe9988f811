/*
 * Turns the answers for a list of kinds into the node's visibility and into events on a change.
 * The timer set in init and the entry into the scene both end in update, which compares the new
 * answer with the present visibility. Kinds are gathered beforehand by setProperty.
 */
#include "widgets/NotificationIcon.h"

#include "core/Convert.h"
#include "core/IntrusivePtr.h"

namespace game {

namespace {

constexpr char kScheduleKey[] = "notification_icon";
constexpr float kInterval = 1.0f;

}  // namespace

bool NotificationIcon::init() {
    if (!NodeExt_::init()) return false;
    schedule([this](float dt) { update(dt); }, kScheduleKey, kInterval);
    setVisible(false);
    return true;
}

bool NotificationIcon::setProperty(const std::string& name, const std::string& value) {
    if (name != "notification_type") return NodeExt::setProperty(name, value);
    std::vector<std::string> names;
    split(names, value, ',');
    for (const std::string& kind : names) types.push_back(strTo<NotificationType>(kind));
    return true;
}

void NotificationIcon::onEnter() {
    NodeExt_::onEnter();
    // The events may take the badge off the screen; it stays whole until the decision is done.
    IntrusivePtr<engine::Node> keep(this);
    update(0);
    // Cleared after the update above, which still reads it to choose the "_first" event.
    first = false;
}

void NotificationIcon::update(float) {
    const bool was = isVisible();
    bool due = false;
    for (NotificationType kind : types) {
        if (due) break;
        due = Notifier::shared()->hasNotification(kind);
    }
    setVisible(due);
    if (due == was) return;
    const std::string event = due ? "show" : "hide";
    // The plain event runs when the "_first" one reports false; after the first decision only the
    // plain one is tried.
    if (!first || !runEvent(event + "_first")) runEvent(event);
}

}  // namespace game
