#pragma once
// Injectable time source. SimClock (the default) is advanced by the host once per frame.

#include <atomic>
#include <cstdint>

namespace engine {

struct LocalTime {
    int year = 1970;  // full year
    int yday = 0;     // day of the year, 0..365
    int hour = 0, min = 0, sec = 0;
    int wday = 4;     // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    static Clock& current();
    // Installs a clock (not owned; it must outlive its use). Null restores the simulated clock.
    static void install(Clock* clock);

    virtual double wallSeconds() const = 0;  // seconds since the epoch
    virtual int64_t wallMillis() const = 0;
    virtual int64_t steadyMillis() const = 0;
    LocalTime localTime() const { return localTime(static_cast<int64_t>(wallSeconds())); }
    virtual LocalTime localTime(int64_t epoch) const;

    void setTimeZoneOffset(int64_t seconds) { tzOffset_.store(seconds); }
    int64_t timeZoneOffset() const { return tzOffset_.load(); }

private:
    std::atomic<int64_t> tzOffset_{0};
};

// Simulated time: starts at an epoch and moves only when advanced (the host does so by unscaled dt).
class SimClock : public Clock {
public:
    static SimClock& shared();

    double wallSeconds() const override { return epoch_.load() + elapsed_.load(); }
    int64_t wallMillis() const override { return static_cast<int64_t>(wallSeconds() * 1000.0); }
    int64_t steadyMillis() const override;

    void set(double epoch);  // engine thread only
    void advance(double seconds);
    double simulatedSeconds() const { return elapsed_.load(); }
    // Starts again at the epoch with no simulated time.
    void reset(double epoch);

private:
    std::atomic<double> epoch_{0};
    std::atomic<double> elapsed_{0};
};

// The machine's clocks.
class SystemClock : public Clock {
public:
    static SystemClock& shared();
    double wallSeconds() const override;
    int64_t wallMillis() const override;
    int64_t steadyMillis() const override;
};

// Real wall time, for defaults such as the simulated clock's starting epoch.
double realWallSeconds();

}  // namespace engine
