/*
 * Decides from markers in the user data whether a lifecycle event is due, then builds it and
 * passes it through sendMetricaEvent to the sink. The markers are updated before an event is sent,
 * which keeps repeated launches from reporting it again.
 */
#include "services/MetricaEvents.h"

#include <cstdlib>
#include <string>

#include "core/Convert.h"
#include "core/UserDataBase.h"
#include "engine/base/Clock.h"

namespace game {

void metrica::logEvent(const ParamCollection&) {}

MetricaEvents& MetricaEvents::instance() {
    // The object is never destroyed, so it remains usable while other static objects are torn down
    // at exit.
    static auto* events = new MetricaEvents;
    return *events;
}

void MetricaEvents::checkonDaysPassed() {
    UserDataBase* store = UserDataBase::shared();
    if (!store) return;
    const auto now = static_cast<int64_t>(engine::Clock::current().wallSeconds());
    if (launchTime < 0) launchTime = now;
    if (installTime < 0) {
        // A missing or unreadable value parses as 0 and is treated as not yet stamped.
        installTime = std::strtoll(store->get_string(kTimeInstall, "0").c_str(), nullptr, 10);
        if (installTime <= 0) {
            installTime = launchTime;
            store->write_string(kTimeInstall, std::to_string(installTime));
        }
    }
    const int64_t elapsed = now > installTime ? now - installTime : 0;
    // Division drops the started day: 604799 seconds give 6 and 604800 give 7.
    const int64_t days = elapsed / 86400;
    const int mark = store->get<int>(kLastSendAfterDays, -1);
    // Only the exact day counts: launches on days 6 and 8 send nothing for day 7. A second launch
    // on day 7 finds the mark equal and stops here.
    if (days == mark || (days != 2 && days != 7 && days != 14 && days != 30)) return;
    store->write<int>(kLastSendAfterDays, static_cast<int>(days));
    store->save();
    onDaysPassed(static_cast<int>(days));
}

void MetricaEvents::onDaysPassed(int days) {
    ParamCollection params;
    params.set("event", "daysPassed");
    params.set("count", std::to_string(days));
    sendMetricaEvent(params);
}

void MetricaEvents::onStartPlay() {
    UserDataBase* store = UserDataBase::shared();
    // A missing marker reads as true, so a fresh store counts as a first play.
    if (!store || !store->get<bool>(kFirstLaunchForLevel, true)) return;
    store->write<bool>(kFirstLaunchForLevel, false);
    store->save();
    ParamCollection params;
    params.set("event", "startPlay");
    sendMetricaEvent(params);
}

void MetricaEvents::onLevelFinish(int level, bool won) {
    if (!won) return;
    ParamCollection params;
    params.set("event", "levelFinish");
    params.set("level", std::to_string(level));
    sendMetricaEvent(params);
}

void MetricaEvents::onWatchRewardedVideo(bool done) {
    ParamCollection params;
    params.set("event", "watchRewardedVideo");
    params.set("done", toStr<bool>(done));
    sendMetricaEvent(params);
}

void MetricaEvents::onWatchInterstitial(bool done) {
    ParamCollection params;
    params.set("event", "watchInterstitial");
    params.set("done", toStr<bool>(done));
    sendMetricaEvent(params);
}

void MetricaEvents::sendMetricaEvent(ParamCollection& params) { metrica::logEvent(params); }

}  // namespace game
