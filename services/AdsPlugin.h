#pragma once
// The one way out for the game's analytics events: each event goes to the analytics services linked
// for statistics, in their order, unless the per-service whitelist keeps it from one. The senders of
// the individual services book themselves here; a linked service without a sender receives nothing.
//
// Advertisements (interstitials and rewarded videos) are shown through the same object; they join
// it with the ad networks. Engine thread only.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Convert.h"
#include "core/Singlton.h"
#include "framework/ParamCollection.h"

namespace game {

class AdsPlugin : public Singlton<AdsPlugin> {
public:
    enum class Type { interstitial = 0, rewardedVideo = 1, statistic = 2 };
    enum class Service { none = 0, chartboost, flurry, amplitude, firebase, facebook, appodeal, tenjin, admob };

    using StatisticSender = std::function<void(const ParamCollection& event)>;

    // Reads the whitelist from the setting "statisticEventsWhitelist": items joined by ';', each a
    // service name, ':' and the event names it may receive joined by ','
    // ("amplitude:level_finish,ads_video_result;firebase:gp_signed"). A service without an item
    // receives every event.
    void onCreate() override;

    // Appends the service to the type's list; duplicates stay.
    void use(Type type, Service service);

    // Replaces the sender of a service.
    void setStatisticSender(Service service, StatisticSender sender);

    // The event's name is its "event" entry. Nothing leaves the game when the setting "useStatistic"
    // was off at the first event; the setting is read only then. Never fails towards the caller.
    void sendStatistic_(const ParamCollection& params);

    // The whitelist test alone.
    bool isEventAllowed(Service service, const std::string& event) const;

private:
    std::map<Type, std::vector<Service>> services;
    std::map<Service, std::set<std::string>> statisticWhitelist;
    std::map<Service, StatisticSender> statisticSenders;
    int useStatistic = -1;  // unread, then 0 or 1
};

// "interstitial", "rewardedVideo", "statistic"; "unknown" for any other value.
template <> std::string toStr<AdsPlugin::Type>(const AdsPlugin::Type& type);
// The exact lower-case service name; any other text is none.
template <> AdsPlugin::Service strTo<AdsPlugin::Service>(const std::string& text);

}  // namespace game
