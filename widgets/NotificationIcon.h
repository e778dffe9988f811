#pragma once
// A badge on a menu or map button (type name "notification_info"): it names one or more kinds of
// notice ("notification_type" = "league,laboratory"), asks Notifier once a second whether any is
// due, and shows itself while one is. When it turns on or off it runs its event "show" or "hide";
// the decision taken as it first enters the scene runs "show_first" or "hide_first" instead when the
// node has that event, so the XML can skip the animation for a badge that is there from the start.
// A badge starts hidden; one with no kinds stays hidden. Engine thread only.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "framework/NodeExt.h"
#include "widgets/Notifier.h"

namespace game {

class NotificationIcon : public NodeExt_ {
public:
    TDG_CREATE_FUNC(NotificationIcon)
    NotificationIcon() = default;

    // The node and the mixin, then the check every second while in a running scene; hidden.
    bool init() override;

    using NodeExt::setProperty;
    // "notification_type": the value's comma-separated names are added to the kinds (a second such
    // property adds to the list). Other names go to the mixin.
    bool setProperty(const std::string& name, const std::string& value) override;

    // Decides at once, with the "_first" events.
    void onEnter() override;
    // Visible while any kind is due; later kinds are not asked once one is.
    void update(float dt) override;

    const std::vector<NotificationType>& getTypes() const { return types; }
    const char* kindName() const override { return "NotificationIcon"; }

private:
    std::vector<NotificationType> types;
    bool first = true;
};

}  // namespace game
