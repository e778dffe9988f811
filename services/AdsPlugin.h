#pragma once
// The one way out for the game's analytics events: each event goes to the analytics services linked
// for statistics, in their order, unless the per-service whitelist keeps it from one. The senders of
// the individual services book themselves here; a linked service without a sender receives nothing.
//
// Advertisements (interstitials and rewarded videos) are shown through the same object; they join
// it with the ad networks. Engine thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Convert.h"
#include "core/ObServer.h"
#include "core/Singlton.h"
#include "framework/ParamCollection.h"

namespace game {

class AdsPlugin : public Singlton<AdsPlugin> {
public:
    enum class Type { interstitial = 0, rewardedVideo = 1, statistic = 2 };
    enum class Service { none = 0, chartboost, flurry, amplitude, firebase, facebook, appodeal, tenjin, admob };

    using StatisticSender = std::function<void(const ParamCollection& event)>;
    // What a network's bridge answers and does for rewarded videos.
    struct VideoNetwork {
        std::function<bool()> isRewardedVideoAvailable;
        std::function<void()> showRewardedVideo;
    };
    // What a network's bridge answers for interstitials.
    struct InterstitialNetwork {
        std::function<bool()> isInterstitialAvailable;
        std::function<void()> showInterstitial;
    };

    // A rewarded video ended: true when it was watched to the end (the reward is due), false when
    // not, or at once when none could be shown. Subscribers remove themselves on the first answer.
    ObServer<AdsPlugin, std::function<void(bool)>> observerVideoResult;
    // An interstitial ended (true when it was watched). Screens may listen; nothing raises it yet, since
    // no network reports how an interstitial ended.
    ObServer<AdsPlugin, std::function<void(bool)>> observerInterstitialResult;
    // A network reported that an advertisement failed to load.
    ObServer<AdsPlugin, std::function<void()>> observerAdLoadFailed;

    // Reads the whitelist from the setting "statisticEventsWhitelist": items joined by ';', each a
    // service name, ':' and the event names it may receive joined by ','
    // ("amplitude:level_finish,ads_video_result;firebase:gp_signed"). A service without an item
    // receives every event.
    void onCreate() override;

    // Appends the service to the type's list; duplicates stay.
    void use(Type type, Service service);
    // The same with the service named as strTo<Service> reads it: an unknown name appends none,
    // which nothing acts on.
    void use(Type type, const std::string& serviceName);
    // The type's list in the order the services are tried; empty when none was linked.
    std::vector<Service> getServices(Type type) const;

    // Replaces the sender of a service.
    void setStatisticSender(Service service, StatisticSender sender);
    // Replaces the rewarded-video bridge of a network (chartboost, admob and appodeal show videos).
    void setVideoNetwork(Service service, VideoNetwork network);
    // Replaces the interstitial bridge of a network.
    void setInterstitialNetwork(Service service, InterstitialNetwork network);

    // Some network of the rewarded-video list has a video ready.
    bool isVideoAvailabled() const;
    // Some network of the interstitial list has an interstitial ready.
    bool isInterstitialAvailabled() const;
    // Walks the interstitial list in order: admob and appodeal are asked to show one without asking
    // whether one is ready, and the walk goes on; chartboost shows one only when it has one ready, and
    // then the walk ends. Nothing without a list.
    void showInterstitialBanner();
    // Shows a rewarded video on the first network of the list that has one ready. When none has
    // (also without a list), the result listeners hear false at once and the player reads "Please
    // try again later." under "No ads available".
    void showVideo(const std::string& place);
    // Listens under the id for the one answer to a rewarded video of the placement, then shows it.
    // Whichever comes first, the video's result or a load failure, removes both listeners before its
    // handler runs (an empty handler does nothing). With no video ready the result is false at once.
    void watchVideo(int32_t id, const std::string& place, std::function<void(bool watched)> onResult,
                    std::function<void()> onLoadFailed);
    // Drops both listeners of the id (a watcher gone before the answer).
    void stopWatchingVideo(int32_t id);

    // The event's name is its "event" entry. Nothing leaves the game when the setting "useStatistic"
    // was off at the first event; the setting is read only then. Never fails towards the caller.
    void sendStatistic_(const ParamCollection& params);

    // The whitelist test alone.
    bool isEventAllowed(Service service, const std::string& event) const;

private:
    std::map<Type, std::vector<Service>> services;
    std::map<Service, std::set<std::string>> statisticWhitelist;
    std::map<Service, StatisticSender> statisticSenders;
    std::map<Service, VideoNetwork> videoNetworks;
    std::map<Service, InterstitialNetwork> interstitialNetworks;
    int useStatistic = -1;  // unread, then 0 or 1
};

// "interstitial", "rewardedVideo", "statistic"; "unknown" for any other value.
template <> std::string toStr<AdsPlugin::Type>(const AdsPlugin::Type& type);
// The exact lower-case service name; any other text is none.
template <> AdsPlugin::Service strTo<AdsPlugin::Service>(const std::string& text);

}  // namespace game
