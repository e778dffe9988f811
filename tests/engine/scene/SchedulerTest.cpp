/*
 * Checks when the scheduler calls timers, updates and posted functions, and in which order. Most
 * timing cases sit in a table: each row sets up its callbacks, the host runs a fixed number of
 * frames, and the frame numbers recorded are compared with the expected ones. Frames are 1/60
 * second, so times turn into frame counts by multiplying by 60. Targets are often plain local
 * objects, so they have to be unscheduled before they go out of scope.
 */
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"

using namespace engine;

namespace {

class SchedulerTest : public testkit::EngineTest {
protected:
    Scheduler& sched() { return Director::shared().scheduler(); }
};

// A target that is not an engine object.
struct PlainTarget {
    int value = 0;
};

// Callbacks capture this struct by reference, and it refers in turn to locals of the table loop.
// Entries must therefore be gone before the loop body ends.
struct Ctx {
    Scheduler& s;
    std::vector<uint64_t>& fired;  // frame numbers of the calls
    std::vector<float>& args;
    // A reference and not a copy, so a callback reads the frame in progress at the time of its
    // call.
    const uint64_t& frame;         // the frame being run, from 1
    PlainTarget plain;
    RefPtr<Node> node;
};

struct Row {
    const char* name;
    float timeScale;
    int frames;
    std::function<void(Ctx&)> setup;
    std::vector<uint64_t> expected;
};

TEST_F(SchedulerTest, FramesOnWhichCallbacksFire) {
    const Row rows[] = {
        {"every tick", 1, 3, [](Ctx& c) {
             c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k");
         }, {1, 2, 3}},
        {"one second interval at 1/60", 1, 180, [](Ctx& c) {
             // A lone value is the interval: one second is 60 frames, giving calls on 60, 120 and
             // 180.
             c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", {1.0f});
         }, {60, 120, 180}},
        {"delay then every tick, three calls", 1, 40, [](Ctx& c) {
             // The values are interval, delay and count. The 0.5 second delay ends on frame 30,
             // then interval 0 means every tick until three calls are made.
             c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", {0, 0.5f, 3});
         }, {30, 31, 32}},
        {"delay then interval", 1, 100, [](Ctx& c) {
             // The delay of 0.25 seconds replaces the first interval: 15 frames, then steps of 30
             // give 15, 45 and 75. The next call, on 105, lies beyond the run.
             c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", {0.5f, 0.25f});
         }, {15, 45, 75}},
        {"count ends the entry", 1, 200, [](Ctx& c) {
             c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", {0.5f, 0, 2});
         }, {30, 60}},
        {"scheduleOnce", 1, 100, [](Ctx& c) {
             c.s.scheduleOnce([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", 1.0f);
         }, {60}},
        {"time scale 25: an interval below dt fires once per tick", 25, 4, [](Ctx& c) {
             // A scaled tick is 25/60, about 0.417 seconds, which holds four whole intervals of
             // 0.1. Still only one call is made per tick, with no catching up.
             c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", {0.1f});
         }, {1, 2, 3, 4}},
        {"time scale 0 freezes timers", 0, 120, [](Ctx& c) {
             c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", {0.5f});
         }, {}},
        {"time scale 0 still calls updates", 0, 3, [](Ctx& c) {
             // Unlike timers, updates go on at scale 0 and receive a dt of 0. The arguments are
             // kept so the loop can check that.
             c.s.scheduleUpdate(&c.plain, 0, [&c](float dt) {
                 c.fired.push_back(c.frame);
                 c.args.push_back(dt);
             });
         }, {1, 2, 3}},
        {"pause and resume of a target", 1, 6, [](Ctx& c) {
             c.s.schedule([&c](float) {
                 c.fired.push_back(c.frame);
                 // The call on frame 2 is recorded before the pause, so the silence starts with
                 // frame 3.
                 if (c.frame == 2) c.s.pauseTarget(&c.plain);
             }, &c.plain, "k");
             // Uses the node as its target, since a timer on the paused target could never run to
             // resume it. On frame 4 the other timer's turn has already passed, so its calls start
             // again on 5.
             c.s.schedule([&c](float) {
                 if (c.frame == 4) c.s.resumeTarget(&c.plain);
             }, c.node.get(), "resumer");
         }, {1, 2, 5, 6}},
        {"replacing the same key restarts its time in place", 1, 90, [](Ctx& c) {
             c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", {1.0f});
             c.s.scheduleOnce([&c](float) {
                 // The replacement happens on frame 15 and counts from there: 15 + 30 = 45, then
                 // 75. Had the old entry survived, it would have fired on frame 60.
                 c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", {0.5f});
             }, c.node.get(), "replacer", 0.25f);
         }, {45, 75}},
        {"unscheduling itself", 1, 5, [](Ctx& c) {
             c.s.schedule([&c](float) {
                 c.fired.push_back(c.frame);
                 c.s.unschedule(&c.plain, "k");
             }, &c.plain, "k");
         }, {1}},
        {"rescheduling its own key from its last call", 1, 5, [](Ctx& c) {
             c.s.scheduleOnce([&c](float) {
                 c.fired.push_back(c.frame);
                 // The same key is taken again while its last call is still running. Ending the
                 // old entry must not remove the new one, which fires on the following frame.
                 c.s.scheduleOnce([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "k", 0);
             }, &c.plain, "k", 0.01f);
         }, {1, 2}},
        {"an entry added during a tick runs from the next", 1, 3, [](Ctx& c) {
             // 0.01 seconds is shorter than one frame, so this fires on frame 1. The entry it adds
             // isn't visited in that same tick and starts on 2.
             c.s.scheduleOnce([&c](float) {
                 c.s.schedule([&c](float) { c.fired.push_back(c.frame); }, &c.plain, "late");
             }, &c.plain, "k", 0.01f);
         }, {2, 3}},
        {"a node destroyed inside its own callback", 1, 3, [](Ctx& c) {
             // The raw pointer serves as target without adding a reference here, which leaves
             // c.node the owner that the callback lets go.
             Node* raw = c.node.get();
             c.s.schedule([&c](float) {
                 c.fired.push_back(c.frame);
                 c.node = nullptr;  // the last owner lets go while the call runs
             }, raw, "k");
         }, {1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<uint64_t> fired;
        std::vector<float> args;
        uint64_t frame = 0;
        // adopt() takes over the reference that new created instead of adding one, so resetting
        // c.node can destroy the node.
        Ctx c{sched(), fired, args, frame, {}, RefPtr<Node>::adopt(new Node)};
        sched().setTimeScale(r.timeScale);
        r.setup(c);
        for (int i = 0; i < r.frames; ++i) {
            // Set before the step, so callbacks record the number of the frame they run in,
            // counting from 1.
            frame = static_cast<uint64_t>(i + 1);
            host.step();
        }
        EXPECT_EQ(fired, r.expected);
        for (float a : args) EXPECT_EQ(a, 0.f);
        sched().unscheduleAll(&c.plain);
        // The node is null after the row that destroys it inside its callback.
        if (c.node) sched().unscheduleAll(c.node.get());
        sched().setTimeScale(1);
    }
}

// Thousands of targets scheduled and unscheduled again leave the scheduler answering for the ones
// still scheduled: unscheduleAll still finds their update entry and their timers.
TEST_F(SchedulerTest, TargetsComingAndGoingByTheThousandLeaveTheOthersEntriesInPlace) {
    PlainTarget kept;
    int updates = 0, timers = 0;
    sched().scheduleUpdate(&kept, 0, [&](float) { ++updates; });
    sched().schedule([&](float) { ++timers; }, &kept, "tick", {0.f});
    {
        // The vector gets its full size at once, so the addresses used as targets stay put. All
        // are unscheduled before the block destroys them.
        std::vector<PlainTarget> passers(3000);
        for (PlainTarget& p : passers) sched().scheduleUpdate(&p, 0, [](float) {});
        for (PlainTarget& p : passers) sched().unscheduleAll(&p);
    }
    host.step(2);
    // Both counts must be above zero first; otherwise their standing still later would prove
    // nothing.
    const int updatesBefore = updates, timersBefore = timers;
    EXPECT_GT(updatesBefore, 0);
    EXPECT_GT(timersBefore, 0);
    sched().unscheduleAll(&kept);
    host.step(3);
    EXPECT_EQ(updates, updatesBefore) << "the update entry went with unscheduleAll";
    EXPECT_EQ(timers, timersBefore) << "the timer went with unscheduleAll";
}

TEST_F(SchedulerTest, IntervalCallbacksGetTheTimeSinceThePreviousCall) {
    PlainTarget t;
    std::vector<float> args;
    sched().schedule([&](float e) { args.push_back(e); }, &t, "k", {0.5f});
    host.step(60);
    // Sixty frames are one second, which holds two intervals of 0.5.
    ASSERT_EQ(args.size(), 2u);
    EXPECT_NEAR(args[0], 0.5, 1e-3);
    EXPECT_NEAR(args[1], 0.5, 1e-3);
    sched().unscheduleAll(&t);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInSchedulingOrderBeforeKeyedTimers) {
    std::vector<std::string> order;
    PlainTarget a, b, c, d;
    // Scheduled ahead of everything else, yet expected last: keyed timers run after all updates,
    // whatever the order of scheduling.
    sched().schedule([&](float) { order.push_back("timer"); }, &d, "k");
    sched().scheduleUpdate(&a, 5, [&](float) { order.push_back("a5"); });
    sched().scheduleUpdate(&b, -1, [&](float) { order.push_back("b-1"); });
    sched().scheduleUpdate(&c, 5, [&](float) { order.push_back("c5"); });
    sched().post([&] { order.push_back("post"); });
    host.step();
    EXPECT_EQ(order, (std::vector<std::string>{"post", "b-1", "a5", "c5", "timer"}));
    order.clear();
    // A target has a single update entry, so this replaces the one at priority 5. At -2 it now
    // runs ahead of b at -1, and a5 no longer appears.
    sched().scheduleUpdate(&a, -2, [&](float) { order.push_back("a-2"); });  // moves to its new slot
    host.step();
    EXPECT_EQ(order, (std::vector<std::string>{"a-2", "b-1", "c5", "timer"}));
    for (auto* t : {&a, &b, &c, &d}) sched().unscheduleAll(t);
}

TEST_F(SchedulerTest, PostsFromTwoThreadsRunInOrderInTheNextFrame) {
    std::vector<int> seen;
    auto poster = [&](int base) {
        // v is copied into each function, because i has moved on by the time the posts run. Only
        // the vector is shared, and it is touched when the frame drains the queue, not on the
        // posting threads.
        for (int i = 0; i < 200; ++i) sched().post([&seen, v = base + i] { seen.push_back(v); });
    };
    std::thread t1(poster, 0), t2(poster, 1000);
    t1.join();
    t2.join();
    EXPECT_TRUE(seen.empty()) << "posts never run inline";
    // A post made while draining waits for the following frame.
    sched().post([&] { sched().post([&] { seen.push_back(-1); }); });
    host.step();
    ASSERT_EQ(seen.size(), 400u);
    std::vector<int> first, second;
    // The two threads may interleave in any way, so only the order within each is checked. Values
    // below 1000 came from the first.
    for (int v : seen) (v < 1000 ? first : second).push_back(v);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
    host.step();
    EXPECT_EQ(seen.back(), -1);
}

TEST_F(SchedulerTest, PausedDirectorSkipsTheTickButDraws) {
    PlainTarget t;
    int calls = 0;
    sched().schedule([&](float) { ++calls; }, &t, "k");
    // Pauses the director as a whole, not the target: the host keeps stepping, but no timer call
    // is made until resume().
    Director::shared().pause();
    host.step(3);
    EXPECT_EQ(calls, 0);
    Director::shared().resume();
    host.step();
    EXPECT_EQ(calls, 1);
    // The target is a local, so its timer is removed before the address stops being valid.
    sched().unscheduleAll(&t);
}

}  // namespace
