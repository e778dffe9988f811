// Skeleton tracks: play once or looped, queued entries, events within (previous, current], complete on
// each iteration, time scales, unknown names; skins and attachments; bone positions; the draw record.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/skel/Atlas.h"
#include "engine/skel/SkeletonData.h"
#include "engine/skel/SkeletonNode.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

using namespace engine;
using namespace engine::skel;

namespace {

// Shares one loaded skeleton per test, plus the log and the frame number through which the
// listeners report to the test body.
class SkeletonNodeTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so that the engine is set up before any file is loaded. If
        // the ASSERT below fails, the test body is skipped.
        EngineTest::SetUp();
        data = SkeletonData::load("skel/hero.json", Atlas::create("skel/hero.atlas"));
        ASSERT_TRUE(data);
    }
    void TearDown() override {
        // Members are destroyed only after TearDown returns, so the data is released by hand while
        // the engine is still up.
        data = nullptr;
        EngineTest::TearDown();
    }

    // A node whose listeners write "<frame> event:<name> <int> <float> <string>" and
    // "<frame> complete:<animation>" into `log`.
    RefPtr<SkeletonNode> listened() {
        RefPtr<SkeletonNode> n = SkeletonNode::create(data);
        // The listeners capture the fixture, so the node must not be updated after the test has
        // ended. A line reads "24 event:step 1 left on walk"; with an empty string value two
        // spaces stay in a row, as in "6 event:aim 0  on shoot".
        n->setEventListener([this](TrackEntry& e, const SkelEvent& ev) {
            log.push_back(std::to_string(frame) + " event:" + ev.name + " " + std::to_string(ev.intValue) + " " +
                          ev.stringValue + " on " + e.animationName());
        });
        n->setCompleteListener(
            [this](TrackEntry& e) { log.push_back(std::to_string(frame) + " complete:" + e.animationName()); });
        return n;
    }

    RefPtr<SkeletonData> data;
    std::vector<std::string> log;
    // Advanced by the test body, not by the node; the listeners only read it to stamp their lines.
    int frame = 0;
};

// Each row sets up tracks on a fresh node, runs a number of equal updates and compares the whole
// log, so an extra or misplaced callback fails as surely as a missing one.
TEST_F(SkeletonNodeTest, TracksPlayQueueFireEventsAndComplete) {
    struct Row {
        const char* name;
        std::function<void(SkeletonNode&)> setup;
        int frames;
        std::vector<std::string> expected;
        const char* currentAtEnd;  // "" for an empty track
    };
    // At 60 updates a second, a time in seconds times 60 is the frame: shoot lasts 0.5 s and
    // completes on frame 30, walk lasts 0.8 s and completes on frame 48.
    const float dt = 1.0f / 60.0f;
    const Row rows[] = {
        {"play once: events in time order, one complete, then the last pose holds",
         [](SkeletonNode& n) { n.setAnimation(0, "shoot", false); }, 90,
         {"6 event:aim 0  on shoot", "15 event:fire 0  on shoot", "30 complete:shoot"}, "shoot"},
        {"looped: events and complete on every iteration, the end time included",
         [](SkeletonNode& n) { n.setAnimation(0, "walk", true); }, 100,
         {"24 event:step 1 left on walk", "48 event:step 2 right on walk", "48 complete:walk",
          "72 event:step 1 left on walk", "96 event:step 2 right on walk", "96 complete:walk"},
         "walk"},
        {"queued after a play-once entry: starts when it completes, with the time left over",
         [](SkeletonNode& n) {
             // Walk starts at frame 30, where shoot ends, and its first step comes 0.4 s or 24
             // frames later, on frame 54.
             n.setAnimation(0, "shoot", false);
             n.addAnimation(0, "walk", true);
         },
         60, {"6 event:aim 0  on shoot", "15 event:fire 0  on shoot", "30 complete:shoot", "54 event:step 1 left on walk"},
         "walk"},
        {"queued after a looped entry with a delay: the loop plays on through the delay",
         [](SkeletonNode& n) {
             // The delay counts from the end of walk's first iteration: 0.8 + 0.25 = 1.05 s is
             // frame 63. Walk's next step would be on frame 72 and so never fires; idle lasts 1 s
             // and completes on frame 123.
             n.setAnimation(0, "walk", true);
             n.addAnimation(0, "idle", false, 0.25f);
         },
         130, {"24 event:step 1 left on walk", "48 event:step 2 right on walk", "48 complete:walk", "123 complete:idle"},
         "idle"},
        {"a delayed first entry waits before it plays",
         [](SkeletonNode& n) { n.addAnimation(0, "shoot", false, 0.5f); }, 60,
         {"36 event:aim 0  on shoot", "45 event:fire 0  on shoot", "60 complete:shoot"}, "shoot"},
        {"node time scale 2 halves the frames",
         [](SkeletonNode& n) {
             // Walk's 0.4 s step is reached after 0.2 s of real time, on frame 12.
             n.setTimeScale(2);
             n.setAnimation(0, "walk", true);
         },
         24, {"12 event:step 1 left on walk", "24 event:step 2 right on walk", "24 complete:walk"}, "walk"},
        {"entry time scale 0.5 doubles them; it multiplies the node's",
         [](SkeletonNode& n) {
             // 4 * 0.125 = 0.5, so shoot needs 60 frames instead of 30.
             n.setTimeScale(4);
             n.setAnimation(0, "shoot", false)->setTimeScale(0.125f);
         },
         60, {"12 event:aim 0  on shoot", "30 event:fire 0  on shoot", "60 complete:shoot"}, "shoot"},
        {"time scale 0 freezes the track",
         [](SkeletonNode& n) {
             // Updates still arrive but add no time, so the entry stays current without reaching
             // any event.
             n.setTimeScale(0);
             n.setAnimation(0, "shoot", false);
         },
         60, {}, "shoot"},
        {"tracks run side by side in track order",
         [](SkeletonNode& n) {
             // Track 1 is filled before track 0. Hit lasts 0.375 s, which is 22.5 frames, so its
             // event and completion come with the first update past that, frame 23.
             n.setAnimation(1, "shoot", false);
             n.setAnimation(0, "hit", false);
         },
         30, {"6 event:aim 0  on shoot", "15 event:fire 0  on shoot", "23 event:flash 0  on hit", "23 complete:hit",
              "30 complete:shoot"},
         "hit"},
        {"zero length: completes on its first update; looped, once per update",
         [](SkeletonNode& n) {
             // An animation without length could complete endlessly within one update when looped,
             // so it is limited to once. Frame 1 logs both tracks, frames 2 and 3 only the looped
             // one.
             n.setAnimation(0, "blink", true);
             n.setAnimation(1, "blink", false);
         },
         3, {"1 complete:blink", "1 complete:blink", "2 complete:blink", "3 complete:blink"}, "blink"},
        {"an unknown animation plays nothing",
         [](SkeletonNode& n) {
             // These checks run inside the setup step, under the row's trace. A null result is how
             // a caller learns that the name was not found.
             EXPECT_EQ(n.setAnimation(0, "fly", true), nullptr);
             EXPECT_EQ(n.addAnimation(0, "fly", true), nullptr);
         },
         60, {}, ""},
        {"clearing a track ends it and what it had queued",
         [](SkeletonNode& n) {
             n.setAnimation(0, "walk", true);
             n.addAnimation(0, "idle", false);
             n.clearTrack(0);
         },
         60, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log belongs to the fixture and would carry lines over from the row before. Frame 0
        // marks anything fired during setup, before the first update.
        log.clear();
        frame = 0;
        RefPtr<SkeletonNode> node = listened();
        row.setup(*node);
        // The loop variable is the fixture's member, which is how the listeners see the number of
        // the update in progress.
        for (frame = 1; frame <= row.frames; ++frame) node->update(dt);
        EXPECT_EQ(log, row.expected);
        TrackEntry* cur = node->current(0);
        EXPECT_EQ(cur ? cur->animationName() : std::string(), row.currentAtEnd);
    }
}

TEST_F(SkeletonNodeTest, EventsFireOnceWithinPreviousExclusiveCurrentInclusive) {
    RefPtr<SkeletonNode> node = listened();
    TrackEntry* hit = node->setAnimation(0, "hit", false);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->duration(), 0.375f) << "a missing duration is the last event's time";
    frame = 1;
    // 0.25 and 0.125 are exact in binary, so the next step lands on 0.375 without rounding and
    // really tests the inclusive end.
    node->update(0.25f);
    EXPECT_TRUE(log.empty());
    frame = 2;
    node->update(0.125f);  // reaches 0.375 exactly: the event, then complete
    frame = 3;
    // Starts at 0.375, which is now the excluded end of the range, so the event does not fire a
    // second time.
    node->update(0.125f);
    EXPECT_EQ(log, (std::vector<std::string>{"2 event:flash 0  on hit", "2 complete:hit"}));
    EXPECT_EQ(node->current(0), hit) << "a finished entry holds until it is replaced";
    // Track time runs on past the duration, here to 0.25 + 0.125 + 0.125, though the pose holds.
    EXPECT_EQ(hit->trackTime(), 0.5f);

    // One large step through several iterations fires each iteration's events and complete in order.
    log.clear();
    node->setAnimation(0, "walk", true);
    frame = 4;
    // 2.1 s is two iterations of 0.8 s and 0.5 s of a third, which gets past the step at 0.4 s but
    // not the one at 0.8 s.
    node->update(2.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"4 event:step 1 left on walk", "4 event:step 2 right on walk",
                                             "4 complete:walk", "4 event:step 1 left on walk",
                                             "4 event:step 2 right on walk", "4 complete:walk",
                                             "4 event:step 1 left on walk"}));
}

TEST_F(SkeletonNodeTest, SetReplacesAndRecordsTheMixAddQueuesBehindTheLast) {
    RefPtr<SkeletonNode> node = SkeletonNode::create(data);
    node->setDefaultMix(0.1f);
    // A mix belongs to an ordered pair: walk to shoot gets 0.3, while the opposite direction keeps
    // the default.
    node->setMix("walk", "shoot", 0.3f);
    EXPECT_EQ(node->mix("walk", "shoot"), 0.3f);
    EXPECT_EQ(node->mix("shoot", "walk"), 0.1f);

    TrackEntry* walk = node->setAnimation(0, "walk", true);
    // The first entry on an empty track has nothing to blend from, so its mix is 0 and not the
    // default.
    EXPECT_EQ(walk->mixFrom(), "");
    EXPECT_EQ(walk->mixDuration(), 0);
    node->addAnimation(0, "idle", false);
    TrackEntry* shoot = node->setAnimation(0, "shoot", false);
    // The mix comes from walk, the entry that was playing, not from the queued idle, which never
    // started.
    EXPECT_EQ(shoot->mixFrom(), "walk");
    EXPECT_EQ(shoot->mixDuration(), 0.3f);
    EXPECT_FALSE(shoot->loop());
    // The queued idle went with the replaced walk: after shoot completes the track holds shoot.
    node->update(1.0f);
    EXPECT_EQ(node->current(0), shoot);

    TrackEntry* idle = node->addAnimation(0, "idle", true);
    TrackEntry* walkAgain = node->addAnimation(0, "walk", false, 0.5f);
    EXPECT_EQ(node->current(0), shoot) << "queued entries wait";
    // Queued entries take over only inside update, so even one that is due needs this small step.
    node->update(1.0f / 60);
    ASSERT_EQ(node->current(0), idle) << "behind a finished entry the next one starts at once";
    EXPECT_EQ(idle->mixFrom(), "shoot");
    EXPECT_EQ(idle->mixDuration(), 0.1f);
    node->update(1.0f);  // idle's first iteration ends; walk waits its 0.5 s delay
    EXPECT_EQ(node->current(0), idle);
    // Walk is due 1.0 + 0.5 = 1.5 s into idle, which this step reaches.
    node->update(0.5f);
    ASSERT_EQ(node->current(0), walkAgain);
    EXPECT_EQ(walkAgain->delay(), 0.5f);

    node->clearTracks();
    EXPECT_EQ(node->current(0), nullptr);
}

// Callbacks run in the middle of an update and may change the tracks or give up the node itself.
// The update has to cope with its entry being replaced, its tracks emptied and its last outside
// reference dropped.
TEST_F(SkeletonNodeTest, ListenersMayReplaceClearOrDropTheNode) {
    RefPtr<Scene> scene = Scene::create();
    host.run(scene);
    RefPtr<SkeletonNode> node = SkeletonNode::create(data);
    scene->addChild(node);
    // Captures the test's variable by reference. A counted copy stored inside the node's own
    // listener would keep the node alive through itself.
    node->setCompleteListener([&](TrackEntry& e) {
        // The call replaces the entry e stands for, so e must not be read after it.
        if (e.animationName() == "shoot") node->setAnimation(0, "idle", true);
        else if (e.animationName() == "idle") node->clearTracks();
    });
    node->setEventListener([&](TrackEntry&, const SkelEvent& ev) {
        if (ev.name == "flash") {
            // Drops the scene's reference; the next line drops the test's own.
            node->removeFromParent();
            node = nullptr;  // the last outside reference
        }
    });
    node->setAnimation(0, "shoot", false);
    // Shoot completes at 0.5 s, and the remaining 0.1 s is not handed to the idle that the
    // listener sets.
    node->update(0.6f);
    ASSERT_NE(node->current(0), nullptr);
    EXPECT_EQ(node->current(0)->animationName(), "idle");
    EXPECT_EQ(node->current(0)->trackTime(), 0) << "a replacement made by a listener starts next update";
    node->update(1.5f);
    EXPECT_EQ(node->current(0), nullptr);

    // The listener empties the RefPtr during the update, so the calls go through a bare pointer.
    // It must not be used after update returns, as the node may be gone by then.
    SkeletonNode* raw = node.get();
    raw->setAnimation(0, "hit", false);
    raw->update(1.0f);
    EXPECT_EQ(node, nullptr);
}

TEST_F(SkeletonNodeTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    RefPtr<SkeletonNode> node = SkeletonNode::create(data);
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    testkit::LogCapture logs;
    EXPECT_EQ(node->setAnimation(0, "fly", false), nullptr);
    EXPECT_EQ(node->setAnimation(1, "fly", false), nullptr);
    EXPECT_EQ(node->current(0), walk);
    EXPECT_EQ(node->current(1), nullptr);
    // Two failed calls on different tracks give one line: a name is reported once per node, not
    // once per call.
    EXPECT_EQ(logs.count("unknown animation 'fly'"), 1);
    // Track numbers outside the accepted range give null, just as unknown names do.
    EXPECT_EQ(node->setAnimation(-1, "walk", true), nullptr);
    EXPECT_EQ(node->setAnimation(1000, "walk", true), nullptr);
    EXPECT_EQ(SkeletonNode::create(nullptr), nullptr);
}

// An attachment name is looked up per slot, first in the current skin and then in the default one.
// A name that neither has for that slot is refused and the slot keeps what it showed.
TEST_F(SkeletonNodeTest, SkinsAndAttachments) {
    RefPtr<SkeletonNode> node = SkeletonNode::create(data);
    EXPECT_EQ(node->skinName(), "default");
    EXPECT_EQ(node->attachment("body"), "body");
    EXPECT_EQ(node->attachment("weapon"), "");

    struct Row {
        const char* slot;
        const char* name;
        bool accepted;
        // What the slot reports afterwards; for a refused name that is its earlier value.
        const char* after;
    };
    EXPECT_FALSE(node->setSkin("blue"));
    EXPECT_EQ(node->skinName(), "default");
    ASSERT_TRUE(node->setSkin("red"));
    // The rows share one node and build on each other, so their order matters: the refused body
    // rows expect body_red because the first row set it.
    const Row rows[] = {
        {"body", "body_red", true, "body_red"},  // the current skin's
        {"weapon", "gun", true, "gun"},          // the default skin's
        {"body", "gun", false, "body_red"},      // another slot's
        {"body", "cape", false, "body_red"},
        {"tail", "body", false, ""},
        {"weapon", "", true, ""},                // hides the slot
        {"body", "body_hit", true, "body_hit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.slot) + "=" + row.name);
        EXPECT_EQ(node->setAttachment(row.slot, row.name), row.accepted);
        EXPECT_EQ(node->attachment(row.slot), row.after);
    }
    // Takes body from body_hit back to the attachment the slot has in the skeleton data.
    node->setToSetupPose();
    EXPECT_EQ(node->attachment("body"), "body");
    EXPECT_EQ(node->skinName(), "red") << "the skin is not part of the pose";
}

TEST_F(SkeletonNodeTest, BonePositionsFollowTheHierarchyAndFlipX) {
    RefPtr<SkeletonNode> node = SkeletonNode::create(data);
    struct Row {
        const char* bone;
        // The expected point without the flip; the loop negates x for the flipped pass.
        Vec2 at;
    };
    // arm: (10, 20), turned 90 degrees counter-clockwise and stretched 2x along its x; bullet sits at
    // (12, 40) in the arm's space.
    const Row rows[] = {{"root", {0, 0}}, {"hip", {0, 20}}, {"arm", {10, 20}}, {"bullet", {-30, 44}}};
    for (bool flip : {false, true}) {
        // The flip mirrors around the node's origin and leaves y alone: the bullet goes from (-30,
        // 44) to (30, 44).
        node->setFlipX(flip);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.bone) + (flip ? " flipped" : ""));
            auto p = node->boneWorldPosition(row.bone);
            // An unknown bone gives an empty optional, and reading through one is undefined, so
            // this check has to end the test.
            ASSERT_TRUE(p.has_value());
            Vec2 want(flip ? -row.at.x : row.at.x, row.at.y);
            EXPECT_TRUE(p->fuzzyEquals(want, 1e-4f)) << p->x << "," << p->y;
        }
    }
    EXPECT_FALSE(node->boneWorldPosition("tail").has_value());
}

TEST_F(SkeletonNodeTest, DrawsOneSkeletonCommandWithTrackNamesAndSkin) {
    RefPtr<Scene> scene = Scene::create();
    host.run(scene);
    // A bare pointer is enough, since the scene holds the node once it is added.
    SkeletonNode* node = SkeletonNode::create(data);
    scene->addChild(node);
    node->setAnimation(0, "walk", true);
    // Track 1 is left empty on purpose: the drawn list is indexed by track, so the gap must keep
    // its place between walk and shoot.
    node->setAnimation(2, "shoot", false);
    node->setSkin("red");
    host.step();
    auto draws = host.drawsOf(node);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, DrawKind::Skeleton);
    EXPECT_EQ(draws[0].animations, (std::vector<std::string>{"walk", "", "shoot"}));
    EXPECT_EQ(draws[0].skin, "red");
    // Searches for part of the path, since what stands before it is not fixed here.
    EXPECT_NE(draws[0].texture.find("skel/hero.png"), std::string::npos);

    // The node does not schedule its own update: time passes only when the owner says so.
    TrackEntry* walk = node->current(0);
    host.step(10);
    EXPECT_EQ(walk->trackTime(), 0);
    node->scheduleUpdate();
    host.step(6);
    // Six steps of 1/60 s make 0.1 s; the tolerance covers the rounding of the repeated additions.
    EXPECT_NEAR(walk->trackTime(), 0.1f, 1e-6);
}

}  // namespace
