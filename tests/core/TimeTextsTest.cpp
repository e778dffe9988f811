// Durations shown to the player, and the seconds since a stored local time stamp, across a new year
// and with damaged or absent stamps.

#include <string>

#include <gtest/gtest.h>

#include "core/TimeTexts.h"
#include "core/UserDataBase.h"
#include "engine/base/Clock.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

TEST(TimeTexts, Durations) {
    struct Row {
        long long seconds;
        const char* text;
    };
    const Row rows[] = {
        {59, "59 sec"},        {0, "0 sec"},         {-30, "0 sec"},          {60, "1 min"},
        {120, "2 min"},        {125, "2 min 5 sec"}, {3600, "1 hr"},          {3659, "1 hr"},
        {3660, "1 hr 1 min"},  {7260, "2 hr 1 min"}, {86400, "1 day"},        {89999, "1 day"},
        {90000, "1 day 1 hr"}, {172800 + 7200 + 59, "2 day 2 hr"},
    };
    for (const Row& r : rows) EXPECT_EQ(formatTimeDuration(r.seconds), r.text) << r.seconds;
}

TEST(TimeTexts, ShortDurations) {
    struct Row {
        long long seconds;
        const char* text;
    };
    const Row rows[] = {
        {59, "00:59"}, {-5, "00:00"}, {3599, "59:59"}, {3661, "01:01:01"}, {86399, "23:59:59"},
        {90061, "1:01:01:01"}, {12 * 86400, "12:00:00:00"},
    };
    for (const Row& r : rows) EXPECT_EQ(formatTimeDurationShort(r.seconds), r.text) << r.seconds;
}

// The facade's role: the store that getElapsedTimeFromPreviosLaunch reads.
struct Facade : UserDataBase {
    Facade() { _instance = this; }
};

class ElapsedTimeTest : public testing_support::GameTest {
protected:
    void at(double epoch) { engine::SimClock::shared().set(epoch); }
    Facade store;
};

TEST_F(ElapsedTimeTest, CountsFromTheStampInLocalTime) {
    at(1'700'000'000);  // 14 Nov 2023 22:13:20 UTC, day 317
    store.write_string("stamp", "20-13-22-317");
    EXPECT_EQ(getElapsedTimeFromPreviosLaunch("stamp"), 0);
    store.write_string("stamp", "0-0-20-316");
    EXPECT_EQ(getElapsedTimeFromPreviosLaunch("stamp"), 86400 + 2 * 3600 + 13 * 60 + 20);
    // Local time: the same instant is 02:13:20 the next day four hours east.
    engine::Clock::current().setTimeZoneOffset(4 * 3600);
    store.write_string("stamp", "20-13-2-318");
    EXPECT_EQ(getElapsedTimeFromPreviosLaunch("stamp"), 0);
}

TEST_F(ElapsedTimeTest, AStampFromLastYearWrapsTheYear) {
    struct Row {
        double now;
        const char* stamp;
        int elapsed;
    };
    const Row rows[] = {
        // 1 Jan 2024 00:01:00; 31 Dec 2023 23:59:00 is day 364 of a common year.
        {1'704'067'260, "0-59-23-364", 120},
        // 1 Jan 2025 00:01:00; 31 Dec 2024 is day 365 of a leap year.
        {1'735'689'660, "0-59-23-365", 120},
        // 2 Jan 2024 00:00:00 from 30 Dec 2023 12:00:00.
        {1'704'153'600, "0-0-12-363", 2 * 86400 + 12 * 3600},
    };
    for (const Row& r : rows) {
        at(r.now);
        store.write_string("stamp", r.stamp);
        EXPECT_EQ(getElapsedTimeFromPreviosLaunch("stamp"), r.elapsed) << r.stamp;
    }
}

TEST_F(ElapsedTimeTest, ClockSetBackAbsentOrDamagedStampGivesZero) {
    at(1'700'000'000);
    engine::testkit::LogCapture log;
    // Later today: the clock was set back.
    store.write_string("stamp", "0-0-23-317");
    EXPECT_EQ(getElapsedTimeFromPreviosLaunch("stamp"), 0);
    EXPECT_EQ(getElapsedTimeFromPreviosLaunch("absent"), 0);
    const char* damaged[] = {"12-5", "a-b-c-d", "1-2-3-", "1-2-3-x"};
    for (const char* text : damaged) {
        store.write_string("stamp", text);
        EXPECT_EQ(getElapsedTimeFromPreviosLaunch("stamp"), 0) << text;
    }
    EXPECT_TRUE(log.contains("is not a time stamp"));
    // Numbers beyond the int range cannot overflow the sum.
    store.write_string("stamp", "99999999999-99999999999-99999999999--99999999999");
    EXPECT_GE(getElapsedTimeFromPreviosLaunch("stamp"), 0);
}

}  // namespace
}  // namespace game
