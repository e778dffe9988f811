#pragma once
// Install-age and first-play markers kept in the user data, and the few lifecycle events they report
// to the metrica sink (which sends nothing on this platform: only the stored markers show).
//
// Keys: "METRICA_EVENT_TIME_INSTALL" (install time, seconds since the epoch),
// "METRICA_EVENT_LAST_SEND_AFTER_DAYS" (the last day mark reported, default -1) and
// "METRICA_EVENT_IS_FIRST_LAUNCH_FOR_LEVEL" (yes/no, default yes). Every call before the user-data
// store exists does nothing. Engine thread only.

#include <cstdint>

#include "framework/ParamCollection.h"

namespace game {

namespace metrica {
// The sink of every metrica event; nothing leaves the game on this platform.
void logEvent(const ParamCollection& params);
}  // namespace metrica

class MetricaEvents {
public:
    static constexpr char kTimeInstall[] = "METRICA_EVENT_TIME_INSTALL";
    static constexpr char kLastSendAfterDays[] = "METRICA_EVENT_LAST_SEND_AFTER_DAYS";
    static constexpr char kFirstLaunchForLevel[] = "METRICA_EVENT_IS_FIRST_LAUNCH_FOR_LEVEL";

    // The one instance, made on the first call and never freed.
    static MetricaEvents& instance();

    void initialize() {}
    // At launch: the install time is stamped once; on the 2nd, 7th, 14th and 30th day since, the day
    // is marked, the store saved and "daysPassed" sent, once per mark. A clock set back counts 0 days.
    void checkonDaysPassed();
    void onDaysPassed(int days);
    // The first level play of an install: the marker is stored as "no", the store is saved and
    // "startPlay" is sent. Later calls do nothing.
    void onStartPlay();
    // A won level ("levelFinish" with "level"); nothing for a lost one.
    void onLevelFinish(int level, bool won);
    void onWatchRewardedVideo(bool done);
    void onWatchInterstitial(bool done);
    void sendMetricaEvent(ParamCollection& params);

private:
    MetricaEvents() = default;

    int64_t launchTime = -1;
    int64_t installTime = -1;
};

}  // namespace game
