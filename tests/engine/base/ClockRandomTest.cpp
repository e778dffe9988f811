// The seedable random sources and the simulated clock: crand() follows the C library's rand(), the
// steady time is the simulated time floored to milliseconds, and local time applies the offset.

#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/testkit/EngineTest.h"

using namespace engine;

namespace {

class ClockRandomTest : public testkit::EngineTest {};

// The first draws of crand() against rand(), both seeded the same way.
void expectSameAsRand(const char* what) {
    for (int i = 0; i < 200; ++i) {
        int c = Random::shared().crand();
        ASSERT_EQ(c, std::rand()) << what << ", draw " << i;
        ASSERT_GE(c, 0);
        ASSERT_LE(c, Random::kCRandMax);
    }
}

TEST_F(ClockRandomTest, CrandGivesTheSequenceOfRandAfterTheSameSeed) {
    // The engine's start seeds crand with the run's seed (5489 in tests).
    std::srand(5489);
    expectSameAsRand("seed of the engine's start");

    // 0 and 1 are the same seed to the C library; the largest seed must not be cut down.
    for (uint32_t seed : {0u, 1u, 2u, 42u, 5489u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
        Random::shared().csrand(seed);
        std::srand(seed);
        expectSameAsRand(("seed " + std::to_string(seed)).c_str());
    }

    // Draws from the shared mt19937 do not move crand's state, and seeding it does not reseed crand.
    Random::shared().csrand(7);
    std::srand(7);
    Random::shared().next();
    Random::shared().seed(99);
    expectSameAsRand("after draws from the other source");
}

TEST_F(ClockRandomTest, SteadyMillisIsTheSimulatedTimeFlooredToMilliseconds) {
    struct Row {
        double advance;  // seconds added to what the previous rows advanced
        int64_t millis;
    };
    const Row rows[] = {
        {0.0, 0},
        {0.0009, 0},           // under a millisecond: still 0, not rounded up
        {0.0010, 1},           // 0.0019 s
        {1.0 / 60.0, 18},      // 0.018567 s
        {0.9814, 999},         // 0.999967 s
        {0.00004, 1000},       // 1.000007 s
    };
    SimClock& clock = SimClock::shared();
    for (const Row& row : rows) {
        clock.advance(row.advance);
        EXPECT_EQ(clock.steadyMillis(), row.millis) << "after " << clock.simulatedSeconds() << " s";
    }
    // Setting the wall time moves neither the simulated nor the steady time.
    clock.set(kEpoch + 86400);
    EXPECT_EQ(clock.steadyMillis(), 1000);
    EXPECT_DOUBLE_EQ(clock.wallSeconds(), kEpoch + 86400);
}

TEST_F(ClockRandomTest, LocalTimeAppliesTheTimeZoneOffset) {
    struct Row {
        int64_t epoch, offset;
        LocalTime want;
    };
    // 1,700,000,000 is Tuesday 2023-11-14 22:13:20 UTC; 1,704,067,199 is Sunday 2023-12-31 23:59:59 UTC.
    const Row rows[] = {
        {1'700'000'000, 0, {2023, 317, 22, 13, 20, 2}},
        {1'700'000'000, 3600, {2023, 317, 23, 13, 20, 2}},
        {1'700'000'000, 7200, {2023, 318, 0, 13, 20, 3}},       // past midnight: the next day
        {1'700'000'000, 19800, {2023, 318, 3, 43, 20, 3}},      // +5:30
        {1'700'000'000, -82800, {2023, 316, 23, 13, 20, 1}},    // -23:00: the day before
        {1'704'067'199, 0, {2023, 364, 23, 59, 59, 0}},
        {1'704'067'199, 1, {2024, 0, 0, 0, 0, 1}},              // into the next year
    };
    Clock& clock = Clock::current();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.epoch << " at offset " << row.offset);
        clock.setTimeZoneOffset(row.offset);
        LocalTime t = clock.localTime(row.epoch);
        EXPECT_EQ(t.year, row.want.year);
        EXPECT_EQ(t.yday, row.want.yday);
        EXPECT_EQ(t.hour, row.want.hour);
        EXPECT_EQ(t.min, row.want.min);
        EXPECT_EQ(t.sec, row.want.sec);
        EXPECT_EQ(t.wday, row.want.wday);
    }

    // Without an argument it reads the current clock's wall time, whole seconds only.
    clock.setTimeZoneOffset(7200);
    SimClock::shared().advance(0.75);
    LocalTime now = clock.localTime();
    EXPECT_EQ(now.yday, 318);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.sec, 20);
}

}  // namespace
