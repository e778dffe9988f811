// The core library reports switches of the test mode through a sink it cannot fill itself (it sits
// below the services); the analytics service fills it when the game library loads.

#include "core/DebugIDs.h"
#include "services/AdsPlugin.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSinkInstalled =
    (setTestModeStatisticSink([](const ParamCollection& event) { AdsPlugin::shared()->sendStatistic_(event); }), true);

}  // namespace

}  // namespace game
