#include "services/MetricaEvents.h"

#include "core/UserDataBase.h"

namespace game {

void metrica::logEvent(const ParamCollection&) {}

MetricaEvents& MetricaEvents::instance() {
    static auto* events = new MetricaEvents;
    return *events;
}

void MetricaEvents::onStartPlay() {
    UserDataBase* store = UserDataBase::shared();
    if (!store || !store->get<bool>(kFirstLaunchForLevel, true)) return;
    store->write<bool>(kFirstLaunchForLevel, false);
    store->save();
    ParamCollection params;
    params.set("event", "startPlay");
    sendMetricaEvent(params);
}

void MetricaEvents::sendMetricaEvent(ParamCollection& params) { metrica::logEvent(params); }

}  // namespace game
