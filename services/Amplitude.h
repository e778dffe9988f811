#pragma once
// The product-analytics service's sender. AdsPlugin hands it the events linked for statistics; the
// A/B-test report calls it directly, outside the analytics master switch.

#include <string>

#include "framework/ParamCollection.h"

namespace game::amplitude {

// The event's name is its "event" entry (empty when there is none); every other entry becomes a
// property: a number when the whole text reads as a finite float (an empty text reads 0), else a
// text. Sent through the Java side's client; without one the event is dropped (logged once).
void logEvent(const ParamCollection& params);

// The properties as the compact JSON object that logEvent sends.
std::string propertiesJson(const ParamCollection& params);

}  // namespace game::amplitude
