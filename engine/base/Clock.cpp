/*
 * Supplies the time, either simulated or from the machine. Callers go through Clock::current,
 * which returns the installed clock or else the shared SimClock. The simulated clock holds a
 * starting epoch and the elapsed seconds, and its wall time is their sum.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {
std::atomic<Clock*> g_clock{nullptr};
}

Clock& Clock::current() {
    Clock* c = g_clock.load();
    return c ? *c : SimClock::shared();
}

void Clock::install(Clock* clock) { g_clock.store(clock); }

LocalTime Clock::localTime(int64_t epoch) const {
    // Shifting the epoch and then converting as UTC keeps the machine's own time zone out of the
    // result. Epoch 0 with an offset of 3600 gives hour 1.
    time_t t = static_cast<time_t>(epoch + timeZoneOffset());
    std::tm tm{};
    gmtime_r(&t, &tm);
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.yday = tm.tm_yday;
    lt.hour = tm.tm_hour;
    lt.min = tm.tm_min;
    lt.sec = tm.tm_sec;
    lt.wday = tm.tm_wday;
    return lt;
}

double realWallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

SimClock& SimClock::shared() {
    static auto* c = [] {
        auto* s = new SimClock;
        // Runs once, at first use; floor makes the simulation start on a whole second.
        s->reset(std::floor(realWallSeconds()));
        return s;
    }();
    return *c;
}

int64_t SimClock::steadyMillis() const { return static_cast<int64_t>(std::floor(elapsed_.load() * 1000.0)); }

void SimClock::set(double epoch) {
    // Keeps the simulated time; the wall time becomes `epoch` now.
    epoch_.store(epoch - elapsed_.load());
}

void SimClock::advance(double seconds) { elapsed_.store(elapsed_.load() + seconds); }

void SimClock::reset(double epoch) {
    epoch_.store(epoch);
    elapsed_.store(0);
}

SystemClock& SystemClock::shared() {
    static auto* c = new SystemClock;
    return *c;
}

double SystemClock::wallSeconds() const { return realWallSeconds(); }

int64_t SystemClock::wallMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::steadyMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
