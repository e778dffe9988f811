/*
 * Checks that a LogCapture records the lines logged while it lives, that nested captures both see
 * the inner lines, and that lines from several threads are all kept.
 */
#include "engine/testkit/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::testkit::LogCapture;

TEST(LogCaptureTest, NestedCapturesSeeTheirLinesAndThePreviousSinkReturns) {
    std::vector<std::string> outside;
    // This sink stands for whatever was installed before; it must stay silent while outer lives
    // and receive lines again once outer is gone.
    Log::setSink([&](LogLevel, const std::string& tag, const std::string& line) { outside.push_back(tag + ":" + line); });
    {
        LogCapture outer;
        engine::log("before inner");
        {
            LogCapture inner;
            engine::logTag("game", "during inner %d", 7);
            EXPECT_EQ(inner.lines(), std::vector<std::string>{"during inner 7"});
            EXPECT_EQ(inner.count("inner"), 1);
            EXPECT_FALSE(inner.contains("before"));
        }
        engine::log("after inner");
        EXPECT_EQ(outer.lines(), (std::vector<std::string>{"before inner", "during inner 7", "after inner"}));
        EXPECT_EQ(outer.count("inner"), 3);
    }
    engine::log("outside again");
    EXPECT_EQ(outside, std::vector<std::string>{"engine:outside again"});
    // The sink refers to the local vector, so it is taken out before that vector is destroyed.
    Log::setSink({});
}

TEST(LogCaptureTest, LinesFromManyThreadsAreAllKept) {
    LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) engine::log("worker %d line %d", t, i);
        });
    }
    // All workers are joined before the count, so 4 x 500 = 2000 lines are due.
    for (auto& t : threads) t.join();
    EXPECT_EQ(log.lines().size(), 2000u);
    EXPECT_EQ(log.count("worker 3 "), 500);
}

}  // namespace
