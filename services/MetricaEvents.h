#pragma once
// Install-age and first-play markers kept in the user data, and the few lifecycle events they report
// to the metrica sink (which sends nothing on this platform: only the stored markers show).
//
// Keys: "METRICA_EVENT_IS_FIRST_LAUNCH_FOR_LEVEL" (yes/no, default yes). Engine thread only.

#include "framework/ParamCollection.h"

namespace game {

namespace metrica {
// The sink of every metrica event; nothing leaves the game on this platform.
void logEvent(const ParamCollection& params);
}  // namespace metrica

class MetricaEvents {
public:
    static constexpr char kFirstLaunchForLevel[] = "METRICA_EVENT_IS_FIRST_LAUNCH_FOR_LEVEL";

    // The one instance, made on the first call and never freed.
    static MetricaEvents& instance();

    void initialize() {}
    // The first level play of an install: the marker is stored as "no", the store is saved and
    // "startPlay" is sent. Later calls do nothing; so does a call before the store exists.
    void onStartPlay();
    void sendMetricaEvent(ParamCollection& params);

private:
    MetricaEvents() = default;
};

}  // namespace game
