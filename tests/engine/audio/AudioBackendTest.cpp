/*
 * Drives the shared audio backend one simulated frame at a time and checks which sounds end, when
 * they end, and what the backend records about them. Each test starts from a reset backend, writes
 * small files for play() to find, and sets a duration for a path where the sound is to end by
 * itself. Each host.step() moves playback on by 1/60 s; the results are then read back through
 * state(), currentTime(), the finish callbacks and the event log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"

namespace engine {
namespace {

using State = AudioBackend::State;

class AudioBackendTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioBackend::shared().reset();
    }
    // Undoes SetUp in reverse: the backend is reset while the engine fixture is still up, and dir_
    // is destroyed only after TearDown has returned.
    void TearDown() override {
        AudioBackend::shared().reset();
        EngineTest::TearDown();
    }
    // A file on disk; the backend never reads what is inside.
    std::string sound(const std::string& name) { return dir_.write(name, "RIFF"); }
    static AudioBackend& audio() { return AudioBackend::shared(); }
    // Signed, so that it can be compared with finishedAt, which starts at -1.
    static int64_t frame() { return static_cast<int64_t>(Director::shared().totalFrames()); }

    testkit::TempDir dir_;
};

// Runs a table of sounds and counts the calls of the finish callback. A natural end is reaching
// the duration or finishNaturally(); stop() and stopAll() also end a sound but must neither call
// back nor log a "finish".
TEST_F(AudioBackendTest, FinishCallbackOnlyOnANaturalEnd) {
    enum class Act { None, Stop, StopAll, FinishNaturally, PauseThenFinishNaturally, PauseForAWhile };
    struct Row {
        const char* name;
        double duration;  // < 0: none set
        bool loop;
        Act act;          // done after 10 frames
        int frames;       // frames run in all
        int finishStep;   // the step (1-based) whose audio step ends the sound; 0 = never
    };
    // At 60 frames a second 0.5 s is 30 steps, so that sound ends in step 30. Paused before step
    // 11 it has played 10 steps; resumed before step 51 it needs 20 more, 51 to 70, hence 30 + 40.
    // finishNaturally() comes before step 11 and takes effect in that step's tick, even on a
    // paused sound.
    const std::vector<Row> rows = {
        {"ends at its duration", 0.5, false, Act::None, 60, 30},
        {"stopped before its end", 0.5, false, Act::Stop, 60, 0},
        {"stopped by stopAll", 0.5, false, Act::StopAll, 60, 0},
        {"no duration never ends", -1, false, Act::None, 600, 0},
        {"a loop wraps and never ends", 0.25, true, Act::None, 300, 0},
        {"finishNaturally ends a loop at the next tick", -1, true, Act::FinishNaturally, 60, 11},
        {"finishNaturally ends a paused sound", 10, false, Act::PauseThenFinishNaturally, 60, 11},
        {"paused time does not count", 0.5, false, Act::PauseForAWhile, 120, 30 + 40},
        {"zero duration ends at the first tick", 0, false, Act::None, 5, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        audio().reset();
        std::string path = sound("s.ogg");
        // Zero is a real duration and is set; only a negative one leaves the path without.
        if (row.duration >= 0) audio().setDurationFor(path, row.duration);
        int id = audio().play(path, row.loop);
        ASSERT_NE(id, AudioBackend::kInvalidId);
        int64_t start = frame();
        std::vector<std::pair<int, std::string>> calls;
        int64_t finishedAt = -1;
        // By the time the callback runs the sound is already over: state() answers Error for its
        // id. The lambda refers to locals of this row, so the steps that may call it have to run
        // inside the loop body.
        audio().setFinishCallback(id, [&](int cid, const std::string& cpath) {
            calls.emplace_back(cid, cpath);
            finishedAt = frame();
            EXPECT_EQ(audio().state(cid), State::Error);
        });
        for (int step = 1; step <= row.frames; ++step) {
            if (step == 11) {
                switch (row.act) {
                    case Act::None: break;
                    case Act::Stop: audio().stop(id); break;
                    case Act::StopAll: audio().stopAll(); break;
                    case Act::FinishNaturally: audio().finishNaturally(id); break;
                    case Act::PauseThenFinishNaturally:
                        audio().pause(id);
                        audio().finishNaturally(id);
                        break;
                    case Act::PauseForAWhile: audio().pause(id); break;
                }
            }
            if (step == 51 && row.act == Act::PauseForAWhile) audio().resume(id);
            host.step();
        }
        if (row.finishStep) {
            // Exactly one call, though most rows keep stepping after the end. The ASSERT also
            // guards calls[0] below.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], std::make_pair(id, path));
            // The frame counter reads start during step 1, so step n ends the sound at start + n -
            // 1; for 0.5 s that is start + 29.
            EXPECT_EQ(finishedAt, start + row.finishStep - 1);
            EXPECT_EQ(audio().events().back().op, "finish");
            EXPECT_EQ(audio().events().back().frame, finishedAt);
        } else {
            EXPECT_TRUE(calls.empty());
            for (const auto& e : audio().events()) EXPECT_NE(e.op, "finish");
        }
        bool stopped = row.act == Act::Stop || row.act == Act::StopAll;
        // Error stands for a sound that is over, whichever way it ended. Playing is left for the
        // row without a duration and for the wrapping loop.
        EXPECT_EQ(audio().state(id), row.finishStep || stopped ? State::Error : State::Playing);
        // Only the wrapping loop gets here: 300 frames are 5 s, or 20 laps of 0.25 s, and the
        // position must stay inside one lap.
        if (row.loop && !row.finishStep) {
            EXPECT_GE(audio().currentTime(id), 0.0);
            EXPECT_LT(audio().currentTime(id), row.duration);
        }
    }
}

// Playback ignores the scheduler's time scale. If it were applied, 59 steps at 25 would count as
// about 24.6 s and end the 1 s sound in step 3; at scale 0 the 60th step would add nothing, yet it
// is the one that must end the sound.
TEST_F(AudioBackendTest, TicksWithUnscaledTime) {
    std::string path = sound("music.ogg");
    audio().setDurationFor(path, 1.0);
    int id = audio().play(path);
    bool finished = false;
    audio().setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    Director::shared().scheduler().setTimeScale(25);
    host.step(59);
    EXPECT_FALSE(finished);
    Director::shared().scheduler().setTimeScale(0);
    host.step();
    EXPECT_TRUE(finished);
}

TEST_F(AudioBackendTest, PauseAndResumeAll) {
    std::string a = sound("a.ogg"), b = sound("b.ogg"), c = sound("c.ogg");
    int ia = audio().play(a), ib = audio().play(b, true), ic = audio().play(c);
    // Paused before any step, so c stays at 0 while a and b play 6 steps, 0.1 s.
    audio().pause(ic);
    host.step(6);
    EXPECT_DOUBLE_EQ(audio().currentTime(ic), 0.0);

    audio().pauseAll();
    for (int id : {ia, ib, ic}) EXPECT_EQ(audio().state(id), State::Paused);
    double ta = audio().currentTime(ia);
    EXPECT_NEAR(ta, 0.1, 1e-6);
    host.step(30);
    EXPECT_DOUBLE_EQ(audio().currentTime(ia), ta);
    // Exactly equal, since a and b went through the same ticks; b loops but has no duration to
    // wrap at.
    EXPECT_DOUBLE_EQ(audio().currentTime(ib), ta);

    audio().resumeAll();
    // resumeAll() takes up c as well, although c was paused by its own pause() call and not by
    // pauseAll().
    for (int id : {ia, ib, ic}) EXPECT_EQ(audio().state(id), State::Playing);
    host.step(6);
    EXPECT_NEAR(audio().currentTime(ia), 0.2, 1e-6);
    EXPECT_NEAR(audio().currentTime(ic), 0.1, 1e-6);

    // Only real changes are logged: c was already paused, so pauseAll paused two sounds.
    std::vector<std::pair<std::string, int>> ops;
    for (const auto& e : audio().events())
        if (e.op == "pause" || e.op == "resume") ops.emplace_back(e.op, e.id);
    // pauseAll() and resumeAll() go through the sounds in the order they were started, so c is
    // resumed last though it was paused first.
    EXPECT_EQ(ops, (std::vector<std::pair<std::string, int>>{
                       {"pause", ic}, {"pause", ia}, {"pause", ib}, {"resume", ia}, {"resume", ib}, {"resume", ic}}));
}

// Ids start at 0 and a play() that fails uses none up: after three failures the next sound still
// gets 1.
TEST_F(AudioBackendTest, IdsCountUpAndMissingFilesGiveMinusOne) {
    std::string a = sound("a.wav");
    testkit::LogCapture logs;
    EXPECT_EQ(audio().play(a), 0);
    EXPECT_EQ(audio().play(dir_.path() + "/nope.wav"), AudioBackend::kInvalidId);
    EXPECT_TRUE(logs.contains("nope.wav"));
    EXPECT_EQ(audio().play(dir_.path()), AudioBackend::kInvalidId);  // a folder is no sound
    EXPECT_EQ(audio().play(""), AudioBackend::kInvalidId);
    EXPECT_EQ(audio().play(a), 1);
    audio().stop(1);
    EXPECT_EQ(audio().play(a), 2);  // ids are never reused
    audio().setDurationFor(a, 0);
    host.step();
    EXPECT_EQ(audio().play(a), 3);

    // No sound, a stopped sound and an id never given out are treated alike: the queries give
    // Error and -1, and the other calls do nothing.
    for (int id : {AudioBackend::kInvalidId, 1, 99}) {
        EXPECT_EQ(audio().state(id), State::Error);
        EXPECT_EQ(audio().currentTime(id), -1.0);
        audio().stop(id);
        audio().pause(id);
        audio().setVolume(id, 0.5f);
    }
    // Calls on unknown ids leave no trace in the log of events.
    int stops = 0;
    for (const auto& e : audio().events()) stops += e.op == "stop";
    // The one stop is that of sound 1 while it was playing; the loop's second stop(1) adds
    // nothing.
    EXPECT_EQ(stops, 1);
}

// The 0.05 s sound lasts three ticks: one at f0, then two more at f0 + 1 and f0 + 2 once the calls
// in between are made. The finish is therefore logged at f0 + 2, and the last of the three closing
// steps adds no entry.
TEST_F(AudioBackendTest, EventLogRecordsEachChange) {
    std::string p = sound("fx.ogg");
    audio().setDurationFor(p, 0.05);
    int64_t f0 = frame();
    int id = audio().play(p, false, 0.8f);
    host.step();
    audio().setVolume(id, 3.0f);  // kept within 0..1
    EXPECT_FLOAT_EQ(audio().volume(id), 1.0f);
    // Changing the loop flag leaves no entry of its own, as the list in want shows. It is switched
    // off again so that the sound can reach its end.
    audio().setLoop(id, true);
    EXPECT_TRUE(audio().isLoop(id));
    audio().setLoop(id, false);
    audio().pause(id);
    audio().resume(id);
    host.step(3);

    struct Expect {
        int64_t frame;
        const char* op;
        bool loop;
        float volume;
    };
    // An entry holds the volume in force after its change: 0.8 from play(), then the clamped 1.0
    // and not the 3.0 passed in.
    const std::vector<Expect> want = {
        {f0, "play", false, 0.8f},     {f0 + 1, "volume", false, 1.0f}, {f0 + 1, "pause", false, 1.0f},
        {f0 + 1, "resume", false, 1.0f}, {f0 + 2, "finish", false, 1.0f},
    };
    const auto& ev = audio().events();
    ASSERT_EQ(ev.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].op);
        EXPECT_EQ(ev[i].frame, want[i].frame);
        EXPECT_EQ(ev[i].op, want[i].op);
        EXPECT_EQ(ev[i].id, id);
        EXPECT_EQ(ev[i].path, p);
        EXPECT_EQ(ev[i].loop, want[i].loop);
        EXPECT_FLOAT_EQ(ev[i].volume, want[i].volume);
    }
}

// Both short sounds last 6 steps, so both are due in the same tick. The callback of a comes first
// and stops b, which must cancel b's own callback; the backend therefore has to bear its sounds
// being stopped and added while it is finishing others.
TEST_F(AudioBackendTest, FinishCallbacksMayPlayAndStopOtherSounds) {
    std::string a = sound("a.ogg"), b = sound("b.ogg"), next = sound("next.ogg");
    audio().setDurationFor(a, 0.1);
    audio().setDurationFor(b, 0.1);
    int ia = audio().play(a), ib = audio().play(b);
    std::vector<std::string> finished;
    int playedNext = AudioBackend::kInvalidId;
    audio().setFinishCallback(ia, [&](int, const std::string&) {
        finished.push_back("a");
        audio().stop(ib);  // ends on the same tick, but a stop is no natural end
        playedNext = audio().play(next);
    });
    audio().setFinishCallback(ib, [&](int, const std::string&) { finished.push_back("b"); });
    host.step(6);
    EXPECT_EQ(finished, std::vector<std::string>{"a"});
    EXPECT_EQ(audio().state(ib), State::Error);
    ASSERT_NE(playedNext, AudioBackend::kInvalidId);
    EXPECT_EQ(audio().state(playedNext), State::Playing);
    // The sound started in the callback has not advanced in the tick that started it.
    host.step();
    EXPECT_NEAR(audio().currentTime(playedNext), 1.0 / 60.0, 1e-6);
}

}  // namespace
}  // namespace engine
