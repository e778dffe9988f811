/*
 * Keeps an ordered list of linked services per advertisement type and, separately, maps from a
 * service to the callbacks that do its work. A request walks the list and looks up each service's
 * callbacks, so linking and registering can happen in either order, and a service with only one of
 * the two is passed over. Rewarded-video answers travel back through observer lists keyed by the
 * watcher's id. onCreate fills the whitelist that sendStatistic_ consults before handing an event
 * to a sender.
 */
#include "services/AdsPlugin.h"

#include <array>

#include "core/Config.h"
#include "core/Constants.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"

namespace game {

namespace {

// The position of a name is the numeric value of its Service enumerator, since strTo casts the
// index: "firebase" stands at 4 and Service::firebase is 4. A new service must take the same place
// in both lists.
constexpr std::array<const char*, 9> kServiceNames = {
    "none", "chartboost", "flurry", "amplitude", "firebase", "facebook", "appodeal", "tenjin", "admob",
};

}  // namespace

template <>
std::string toStr<AdsPlugin::Type>(const AdsPlugin::Type& type) {
    switch (type) {
        case AdsPlugin::Type::interstitial: return "interstitial";
        case AdsPlugin::Type::rewardedVideo: return "rewardedVideo";
        case AdsPlugin::Type::statistic: return "statistic";
    }
    return "unknown";
}

template <>
AdsPlugin::Service strTo<AdsPlugin::Service>(const std::string& text) {
    // Index 0 can be left out because "none" falls through to the same result as an unknown name.
    // "flurry" matches at i = 2 and becomes Service::flurry.
    for (size_t i = 1; i < kServiceNames.size(); ++i)
        if (text == kServiceNames[i]) return static_cast<AdsPlugin::Service>(i);
    return AdsPlugin::Service::none;
}

void AdsPlugin::onCreate() {
    const std::string whitelist = Config::shared()->get("statisticEventsWhitelist");
    // Without the setting the whitelist map stays empty, which isEventAllowed reads as no
    // restriction for any service.
    if (!Config::shared()->params.isExist("statisticEventsWhitelist")) return;
    std::vector<std::string> items;
    split(items, whitelist, ';');
    for (const std::string& item : items) {
        std::vector<std::string> parts;
        split(parts, item, ':');
        // front() and back() below need at least one element.
        if (parts.empty()) continue;
        // The entry is created even if no event names follow, and an entry with an empty set
        // blocks all events of that service, unlike a missing entry. Two items for the same
        // service add up in one set.
        std::set<std::string>& allowed = statisticWhitelist[strTo<Service>(parts.front())];
        std::vector<std::string> events;
        // For "amplitude:level_finish,ads_video_result" the last part is split again, giving two
        // allowed names for amplitude.
        split(events, parts.back(), ',');
        allowed.insert(events.begin(), events.end());
    }
}

// A service linked twice for statistics gets each event twice, because sendStatistic_ calls the
// sender once per list entry.
void AdsPlugin::use(Type type, Service service) { services[type].push_back(service); }

void AdsPlugin::use(Type type, const std::string& serviceName) { use(type, strTo<Service>(serviceName)); }

std::vector<AdsPlugin::Service> AdsPlugin::getServices(Type type) const {
    // find leaves the map unchanged for a type without a list, where operator[] would insert one
    // and could not be used in a const method.
    auto list = services.find(type);
    return list == services.end() ? std::vector<Service>() : list->second;
}

void AdsPlugin::setStatisticSender(Service service, StatisticSender sender) {
    // Storing an empty function silences the service, since sendStatistic_ tests the sender before
    // calling it.
    statisticSenders[service] = std::move(sender);
}

void AdsPlugin::setVideoNetwork(Service service, VideoNetwork network) { videoNetworks[service] = std::move(network); }

void AdsPlugin::setInterstitialNetwork(Service service, InterstitialNetwork network) {
    interstitialNetworks[service] = std::move(network);
}

bool AdsPlugin::isInterstitialAvailabled() const {
    auto list = services.find(Type::interstitial);
    if (list == services.end()) return false;
    for (Service service : list->second) {
        auto network = interstitialNetworks.find(service);
        // The callback is tested before it is called because calling an empty std::function
        // throws.
        if (network != interstitialNetworks.end() && network->second.isInterstitialAvailable &&
            network->second.isInterstitialAvailable())
            return true;
    }
    return false;
}

void AdsPlugin::showInterstitialBanner() {
    auto list = services.find(Type::interstitial);
    if (list == services.end()) return;
    // A copy: a network's show may link services.
    const std::vector<Service> order = list->second;
    for (Service service : order) {
        auto network = interstitialNetworks.find(service);
        // A null pointer stands for a service without a bridge, so the branches below cover a
        // missing bridge and a missing callback in one condition.
        const InterstitialNetwork* bridge = network == interstitialNetworks.end() ? nullptr : &network->second;
        // With the list admob, chartboost and a ready chartboost, both are asked to show. With
        // chartboost first and ready, admob is never reached; with chartboost not ready, the walk
        // moves on to admob.
        if (service == Service::admob || service == Service::appodeal) {
            if (bridge && bridge->showInterstitial) bridge->showInterstitial();
        } else if (service == Service::chartboost) {
            if (bridge && bridge->isInterstitialAvailable && bridge->isInterstitialAvailable()) {
                if (bridge->showInterstitial) bridge->showInterstitial();
                return;
            }
        }
    }
}

namespace {

// Shared by isVideoAvailabled and showVideo so that both consider the same services; a video
// bridge registered for another service is ignored by both.
bool showsVideos(AdsPlugin::Service service) {
    return service == AdsPlugin::Service::chartboost || service == AdsPlugin::Service::admob ||
           service == AdsPlugin::Service::appodeal;
}

}  // namespace

bool AdsPlugin::isVideoAvailabled() const {
    auto list = services.find(Type::rewardedVideo);
    if (list == services.end()) return false;
    for (Service service : list->second) {
        if (!showsVideos(service)) continue;
        auto network = videoNetworks.find(service);
        if (network != videoNetworks.end() && network->second.isRewardedVideoAvailable &&
            network->second.isRewardedVideoAvailable())
            return true;
    }
    return false;
}

void AdsPlugin::watchVideo(int32_t id, const std::string& place, std::function<void(bool watched)> onResult,
                           std::function<void()> onLoadFailed) {
    observerAdLoadFailed.add(id, [this, id, onLoadFailed] {
        // Removing the listeners before the handler lets the handler start a new watch under the
        // same id; removing them afterwards would drop the new listeners too.
        stopWatchingVideo(id);
        if (onLoadFailed) onLoadFailed();
    });
    observerVideoResult.add(id, [this, id, onResult](bool watched) {
        stopWatchingVideo(id);
        if (onResult) onResult(watched);
    });
    // This must come after both add calls: with no video ready, showVideo pushes false before it
    // returns, and a listener added later would miss that answer.
    showVideo(place);
}

void AdsPlugin::stopWatchingVideo(int32_t id) {
    observerAdLoadFailed.remove(id);
    observerVideoResult.remove(id);
}

void AdsPlugin::showVideo(const std::string& place) {
    auto list = services.find(Type::rewardedVideo);
    if (list != services.end()) {
        for (Service service : list->second) {
            if (!showsVideos(service)) continue;
            auto network = videoNetworks.find(service);
            // A network without a bridge, without a query callback or without a ready video passes
            // the turn to the next one in the list.
            if (network == videoNetworks.end() || !network->second.isRewardedVideoAvailable ||
                !network->second.isRewardedVideoAvailable())
                continue;
            if (network->second.showRewardedVideo) network->second.showRewardedVideo();
            return;
        }
    }
    // Every request gets one answer, also without any network.
    engine::logTag("game", "rewarded video for '%s': no network has one ready", place.c_str());
    // The push carries no id, so it reaches each current subscriber, not just the watcher that
    // asked. The handlers run before the message box is opened.
    observerVideoResult.pushevent(false);
    engine::Device::shared().messageBox("Please try again later.", "No ads available");
}

bool AdsPlugin::isEventAllowed(Service service, const std::string& event) const {
    auto it = statisticWhitelist.find(service);
    // With only "firebase:gp_signed" configured, firebase is refused "level_finish" while
    // amplitude, having no entry, is allowed it.
    return it == statisticWhitelist.end() || it->second.count(event) != 0;
}

void AdsPlugin::sendStatistic_(const ParamCollection& params) {
    // The answer is cached for the object's lifetime, so the configuration has to be in place
    // before the first event; a later change has no effect.
    if (useStatistic < 0) useStatistic = Config::shared()->get<bool>("useStatistic") ? 1 : 0;
    if (!useStatistic) return;
    auto list = services.find(Type::statistic);
    if (list == services.end()) return;
    const std::string event = params.get(analytics::paramEventName);
    // A sender may link or unlink services; walk a copy of the list.
    const std::vector<Service> linked = list->second;
    for (Service service : linked) {
        if (!isEventAllowed(service, event)) continue;
        auto sender = statisticSenders.find(service);
        if (sender != statisticSenders.end() && sender->second) sender->second(params);
    }
}

}  // namespace game
