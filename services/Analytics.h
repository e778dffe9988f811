#pragma once
// The catalogue of the game's typed analytics events: each operation builds the event's parameter
// collection in its own key order and sends it through AdsPlugin::sendStatistic_ (which applies the
// master switch and the per-service whitelist). Booleans are written "yes"/"no", integers in
// decimal, texts unchanged. Engine thread only.

#include <string>

#include "framework/ParamCollection.h"

namespace game::analytics {

// Passes the collection to AdsPlugin::sendStatistic_.
void send(const ParamCollection& params);

namespace gameplay {

// "level_finish": the level (its index path as stored, joined by "."), the seconds played, the mode's
// name, the health and the battle money left, and whether the level was finished for the first time.
void level_finish(const std::string& level, int levelTime, const std::string& levelMode, int leftHealth,
                  int leftGears, bool firstFinish);

}  // namespace gameplay

}  // namespace game::analytics
