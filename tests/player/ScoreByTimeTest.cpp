// Fuel regeneration: the countdown in the resource Time, units credited when it runs out, a full
// tank holding it, time away from the game credited at the next start or return (also across the
// new year), a delay longer than the countdown limit, and a missing "ini/fuel.xml".

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "player/ScoreByTime.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "tests/support/PlayerTest.h"

namespace game {
namespace {

using mg::Resource;

// 2023-12-31 23:59:00 UTC (the tests' time zone offset is 0).
constexpr double kNewYearsEve = 1704067140;

class ScoreByTimeTest : public testing_support::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"fuel", "player"});
    }
    static ScoreCounter* counter() { return ScoreCounter::shared(); }
    static int fuel() { return counter()->getMoney(Resource::Fuel); }
    static int countdown() { return counter()->getMoney(Resource::Time); }
    static void set(int fuelValue, int countdownValue) {
        counter()->setMoney(Resource::Fuel, fuelValue, true);
        counter()->setMoney(Resource::Time, countdownValue, true);
    }
};

TEST_F(ScoreByTimeTest, AFirstStartFillsTheTank) {
    ScoreByTime* timer = ScoreByTime::shared();
    EXPECT_EQ(timer->getMaxFuel(), 10);
    EXPECT_EQ(fuel(), 10);
    EXPECT_EQ(countdown(), 300);
    EXPECT_FALSE(UserData::shared()->get_string("score_timer").empty());
    EXPECT_EQ(UserData::shared()->get_string("scores_3"), "10");
}

TEST_F(ScoreByTimeTest, ACountdownThatRunsOutCreditsFuel) {
    ScoreByTime::shared();
    struct Row {
        int fuel;
        int countdown;  // the value Time takes
        int fuelAfter;
        int countdownAfter;
    };
    const Row rows[] = {
        {3, 0, 4, 300},
        {3, -880, 6, 20},
        {9, -880, 10, 20},
        {10, -5, 10, 295},
        // A countdown far beyond the delay is taken for broken: it restarts and credits a unit.
        {3, 10001, 4, 300},
        {3, 10000, 3, 10000},
    };
    for (const Row& row : rows) {
        counter()->setMoney(Resource::Fuel, row.fuel, true);
        counter()->setMoney(Resource::Time, row.countdown, true);
        EXPECT_EQ(fuel(), row.fuelAfter) << row.countdown;
        EXPECT_EQ(countdown(), row.countdownAfter) << row.countdown;
    }
}

TEST_F(ScoreByTimeTest, TimeAwayIsCreditedAtTheNextStart) {
    struct Row {
        const char* name;
        double closedAt;
        double openedAt;
        int fuel, countdown;
        int fuelAfter, countdownAfter;
    };
    const Row rows[] = {
        {"1000 s away with 120 s left", 1'700'000'000, 1'700'001'000, 3, 120, 6, 20},
        {"the tank fills and stops", 1'700'000'000, 1'700'001'000, 9, 120, 10, 20},
        {"across the new year", kNewYearsEve, kNewYearsEve + 600, 3, 300, 5, 300},
        {"a clock set back credits nothing", 1'700'000'000, 1'699'999'000, 3, 120, 3, 120},
    };
    ScoreByTime* timer = ScoreByTime::shared();
    for (const Row& row : rows) {
        engine::SimClock::shared().set(row.closedAt);
        set(row.fuel, row.countdown);
        timer->savetime();
        ASSERT_TRUE(UserData::shared()->save(false));
        // Nothing runs while the game is closed.
        engine::SimClock::shared().set(row.openedAt);
        timer->checktime();
        EXPECT_EQ(fuel(), row.fuelAfter) << row.name;
        EXPECT_EQ(countdown(), row.countdownAfter) << row.name;
    }
}

TEST_F(ScoreByTimeTest, AStampThatDoesNotParseCreditsNothingAndIsReplaced) {
    ScoreByTime* timer = ScoreByTime::shared();
    set(3, 120);
    UserData::shared()->write_string("score_timer", "yesterday");
    timer->checktime();
    EXPECT_EQ(fuel(), 3);
    EXPECT_EQ(countdown(), 120);
    EXPECT_NE(UserData::shared()->get_string("score_timer"), "yesterday");
}

TEST_F(ScoreByTimeTest, ThePlayingGameTakesASecondAtATime) {
    ScoreByTime* timer = ScoreByTime::shared();
    set(3, 5);
    // One second per step, and a step whose time only just reaches a second takes none (the
    // scheduler's timing decides which); so 5 seconds are gone after 5 to 7 steps.
    host.advance(4.9);
    EXPECT_EQ(fuel(), 3);
    EXPECT_TRUE(host.stepUntil([] { return fuel() == 4; }, 60 * 3));
    EXPECT_EQ(countdown(), 300);
    EXPECT_GE(timer->getTotalGameTime(), 5);
    // A full tank holds the countdown at its start.
    set(10, 300);
    host.advance(10);
    EXPECT_GE(countdown(), 299);
    EXPECT_LE(countdown(), 300);
    EXPECT_EQ(fuel(), 10);
    timer->savetime();
    EXPECT_EQ(UserData::shared()->get_string("gametime"), std::to_string(timer->getTotalGameTime()));
}

TEST_F(ScoreByTimeTest, TheMaximumCanBeOverridden) {
    UserData::shared()->write_string("max_fuel_value", "15");
    ScoreByTime* timer = ScoreByTime::shared();
    EXPECT_EQ(timer->getMaxFuel(), 15);
    UserData::shared()->write_string("max_fuel_value", "12");
    timer->checkMaxValue();
    EXPECT_EQ(timer->getMaxFuel(), 12);
}

TEST_F(ScoreByTimeTest, ADelayAboveTheCountdownLimitStartsWithoutRecursion) {
    engine::FileSystem::shared().setSearchPaths({"fuel_long", "player"});
    ScoreByTime::shared();
    EXPECT_EQ(countdown(), 20000);
    EXPECT_EQ(fuel(), 5);
}

TEST_F(ScoreByTimeTest, WithoutItsFileTheTankIsAlwaysFull) {
    engine::FileSystem::shared().setSearchPaths({"player"});
    ScoreByTime* timer = ScoreByTime::shared();
    EXPECT_EQ(timer->getMaxFuel(), 0);
    set(2, 0);
    host.advance(3);
    EXPECT_EQ(fuel(), 2);
}

}  // namespace
}  // namespace game
