/*
 * Builds typed events as text parameter collections and passes them to AdsPlugin, with send as the
 * common exit.
 */
#include "services/Analytics.h"

#include "core/Constants.h"
#include "core/Convert.h"
#include "services/AdsPlugin.h"

namespace game::analytics {

void send(const ParamCollection& params) { AdsPlugin::shared()->sendStatistic_(params); }

namespace gameplay {

void level_finish(const std::string& level, int levelTime, const std::string& levelMode, int leftHealth,
                  int leftGears, bool firstFinish) {
    ParamCollection params;
    // The name goes under the key that sendStatistic_ reads for its whitelist test; under another
    // key the event would be checked without its name.
    params.set(paramEventName, "level_finish");
    params.set("level", level);
    params.set("level_time", std::to_string(levelTime));
    params.set("level_mode", levelMode);
    params.set("left_health", std::to_string(leftHealth));
    params.set("left_gears", std::to_string(leftGears));
    params.set("first_finish", toStr<bool>(firstFinish));
    send(params);
}

}  // namespace gameplay

}  // namespace game::analytics
