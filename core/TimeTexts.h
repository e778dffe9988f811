#pragma once
// Durations as the player reads them, the seconds since a stored local time stamp, and the current
// calendar time in whole seconds.

#include <cstdint>
#include <string>

namespace game {

// One or two units, the lower ones dropped rather than rounded: "59 sec", "2 min 5 sec", "2 hr 1 min",
// "1 day 1 hr" (3659 seconds is "1 hr"). Negative input counts as 0.
std::string formatTimeDuration(int64_t seconds);

// Clock style: "1:01:01:01" from one day on, "01:01:01" from one hour on, else "00:59". Negative
// input counts as 0.
std::string formatTimeDurationShort(int64_t seconds);

// The user-data value under the key is a local time stamp "seconds-minutes-hours-dayOfYear" (the
// day counted from 0). The result is the time from that stamp to now in local time. The stamp holds
// no year: a stamp day after today's is taken to be in the previous year. A clock set back before
// the stamp gives 0, and so do an absent key and a text that is not a stamp.
int getElapsedTimeFromPreviosLaunch(const std::string& key);

// The engine clock's calendar time, in whole seconds since the epoch.
int64_t nowSeconds();

}  // namespace game
