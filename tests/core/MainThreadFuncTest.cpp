// The main-thread queue: posting order, jobs that post, jobs that wait for posting threads, and many
// threads at once. These tests also run under ThreadSanitizer (label "tsan").

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/IntrusivePtr.h"
#include "core/MainThreadFunc.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Drives a MainThreadFunc queue from the test thread, which is also the engine thread because
// host.step() runs the frames on it. Jobs enter through push_back, from worker threads, from the
// test body or from a running job, and come out when a frame is stepped. They leave their marks in
// plain variables such as ran, so the order of the marks is the order of execution. Workers are
// joined before the final results are read. The last test uses the shared instance in place of the
// fixture's queue.
class MainThreadFuncTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        queue = IntrusivePtr<MainThreadFunc>::adopt(new MainThreadFunc);
        // This instance is made with new and not through shared(), which would run the hook
        // itself, so the fixture has to call it.
        queue->onCreate();
    }
    void TearDown() override {
        queue = nullptr;
        EngineTest::TearDown();
    }

    // Runs on the engine thread only, so the record needs no lock.
    std::function<void()> record(const std::string& name) {
        // The name is copied into the job, which may run after the caller's string is gone.
        return [this, name] { ran.push_back(name); };
    }

    IntrusivePtr<MainThreadFunc> queue;
    std::vector<std::string> ran;
};

TEST_F(MainThreadFuncTest, WorkerPostsRunInTheNextFrameInOrder) {
    std::thread worker([&] {
        queue->push_back(record("A"));
        queue->push_back(record("B"));
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    host.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
    host.step();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(MainThreadFuncTest, AJobPostedByAJobRunsInTheSameFrameAfterTheQueuedOnes) {
    // A runs first and puts X behind the waiting B; X then puts Y at the end, and the same pass
    // goes on until Y has run.
    queue->push_back([this] {
        ran.push_back("A");
        queue->push_back([this] {
            ran.push_back("X");
            queue->push_back(record("Y"));
        });
    });
    queue->push_back(record("B"));
    EXPECT_TRUE(ran.empty());  // a main-thread post outside a pass waits for the frame too
    host.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "X", "Y"}));
}

TEST_F(MainThreadFuncTest, AJobMayWaitForAThreadThatPosts) {
    const std::thread::id engineThread = std::this_thread::get_id();
    std::thread::id ranOn;
    queue->push_back([&] {
        ran.push_back("waiting job");
        // The worker's post must get through while this job runs.
        std::thread worker([&] {
            queue->push_back([&] {
                ranOn = std::this_thread::get_id();
                ran.push_back("worker's job");
            });
        });
        // If the queue kept a lock while running a job, the worker would block in push_back and
        // this join would never return.
        worker.join();
    });
    host.step();
    // Unlike a post made by a job on the engine thread, a worker's post during the pass waits for
    // the next frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"waiting job"}));
    host.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"waiting job", "worker's job"}));
    EXPECT_EQ(ranOn, engineThread);
}

TEST_F(MainThreadFuncTest, ManyThreadsPostingWhileFramesRunLoseNothingAndKeepTheirOrder) {
    constexpr int kThreads = 8;
    constexpr int kPosts = 10'000;
    std::vector<std::vector<int>> seen(kThreads);
    int total = 0;
    bool offThread = false;
    const std::thread::id engineThread = std::this_thread::get_id();

    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPosts; ++i) {
                // Workers only post; the jobs run on the engine thread, so seen, total and
                // offThread need no lock. The values t and i are copied because both change or end
                // before the job runs.
                queue->push_back([&, t, i] {
                    offThread |= std::this_thread::get_id() != engineThread;
                    seen[t].push_back(i);
                    ++total;
                });
            }
        });
    }
    go.store(true);
    const bool done = host.stepUntilWall([&] { return total == kThreads * kPosts; }, std::chrono::seconds(60));
    // Joined before the first ASSERT, which leaves the test on failure: destroying a thread that
    // is still joinable ends the process.
    for (std::thread& w : workers) w.join();
    // One more frame with no poster left: a job that ran twice would lift total above 8 * 10,000 =
    // 80,000.
    host.step();

    ASSERT_TRUE(done) << total << " of " << kThreads * kPosts << " jobs ran";
    EXPECT_EQ(total, kThreads * kPosts);
    EXPECT_FALSE(offThread);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts)) << "thread " << t;
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(MainThreadFuncTest, AnEmptyJobIsDroppedWithALogLine) {
    engine::testkit::LogCapture log;
    queue->push_back(MainThreadFunc::Job());
    queue->push_back(record("after"));
    host.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(log.contains("MainThreadFunc: an empty job was posted; dropped"));
}

TEST_F(MainThreadFuncTest, TheSingletonRunsEveryFrameUnderItsKey) {
    MainThreadFunc* shared = Singlton<MainThreadFunc>::shared();
    EXPECT_TRUE(engine::Director::shared().scheduler().isScheduled(shared, "MainThreadFunc"));
    int runs = 0;
    std::thread([&] { Singlton<MainThreadFunc>::shared()->push_back([&] { ++runs; }); }).join();
    host.step();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace game
