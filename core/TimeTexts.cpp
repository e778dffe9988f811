/*
 * Turns counts of seconds into text for the player and measures the time since a stored local time
 * stamp. The formatters split the number by whole division, so a remainder is cut off and not
 * rounded. The elapsed time goes from the user data through parseStamp to a field-by-field
 * difference with the engine clock, and ends clamped to 0..INT_MAX. A missing store or unusable
 * text ends that path early with 0.
 */
#include "core/TimeTexts.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/LogOnce.h"
#include "core/UserDataBase.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace game {

namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Four decimal numbers joined by '-' ("7-42-13-358"), each clamped to the int range so that edited
// or damaged text cannot overflow the sum.
bool parseStamp(const std::string& text, int64_t (&out)[4]) {
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != '-') return false;
            ++p;
        }
        char* end = nullptr;
        // On overflow strtoll stops at the long long limits, which the clamp below narrows to int.
        // end == p means that no digits were found, as in "7--".
        const long long v = std::strtoll(p, &end, 10);
        if (end == p) return false;
        out[i] = std::clamp<long long>(v, INT_MIN, INT_MAX);
        p = end;
    }
    return true;
}

}  // namespace

std::string formatTimeDuration(int64_t seconds) {
    const int64_t s = std::max<int64_t>(seconds, 0);
    const auto n = [](int64_t v) { return static_cast<long long>(v); };
    if (s >= kDay) {
        const int64_t r = s % kDay;
        // Less than an hour beyond the days leaves no second unit: 86400 + 3599 seconds reads "1
        // day", without minutes.
        if (r < kHour) return engine::format("%lld day", n(s / kDay));
        return engine::format("%lld day %lld hr", n(s / kDay), n(r / kHour));
    }
    if (s >= kHour) {
        const int64_t r = s % kHour;
        if (r < kMinute) return engine::format("%lld hr", n(s / kHour));
        return engine::format("%lld hr %lld min", n(s / kHour), n(r / kMinute));
    }
    if (s >= kMinute) {
        if (s % kMinute == 0) return engine::format("%lld min", n(s / kMinute));
        return engine::format("%lld min %lld sec", n(s / kMinute), n(s % kMinute));
    }
    return engine::format("%lld sec", n(s));
}

std::string formatTimeDurationShort(int64_t seconds) {
    const auto s = static_cast<long long>(std::max<int64_t>(seconds, 0));
    const long long sec = s % kMinute;
    const long long min = s / kMinute % 60;
    const long long hr = s / kHour % 24;
    if (s >= kDay) return engine::format("%lld:%02lld:%02lld:%02lld", s / kDay, hr, min, sec);
    if (s >= kHour) return engine::format("%02lld:%02lld:%02lld", hr, min, sec);
    return engine::format("%02lld:%02lld", s / kMinute, sec);
}

int getElapsedTimeFromPreviosLaunch(const std::string& key) {
    UserDataBase* store = UserDataBase::shared();
    if (!store) {
        log_once("elapsed time of '%s': no user data yet; 0", key.c_str());
        return 0;
    }
    const std::string text = store->get_string(key);
    if (text.empty()) return 0;
    int64_t stamp[4];
    if (!parseStamp(text, stamp)) {
        log_once("elapsed time of '%s': '%s' is not a time stamp; 0", key.c_str(), text.c_str());
        return 0;
    }
    const engine::LocalTime now = engine::Clock::current().localTime();
    // Single fields may go negative, as the larger units make up for them. From "30-59-23-9" to
    // 00:00:10 on day 10: -20 - 3540 - 82800 + 86400 = 40 seconds.
    int64_t elapsed = (now.sec - stamp[0]) + (now.min - stamp[1]) * kMinute + (now.hour - stamp[2]) * kHour +
                      (now.yday - stamp[3]) * kDay;
    // Only the day of the year is stored, so a stamp from late last year looks later than today.
    if (elapsed < 0 && stamp[3] > now.yday) elapsed += kDay * (isLeapYear(now.year - 1) ? 366 : 365);
    // Across a new year, day 364 of a 365-day year to day 0 at the same time comes to -364 + 365 =
    // 1 day, so 86400.
    return static_cast<int>(std::clamp<int64_t>(elapsed, 0, INT_MAX));
}

int64_t nowSeconds() { return static_cast<int64_t>(engine::Clock::current().wallSeconds()); }

}  // namespace game
