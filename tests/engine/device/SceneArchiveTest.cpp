// The scene archive: which files are read and what is left out of them, the tree the engine builds
// without the game's loader, and the timeline stepped frame by frame (channels between their keys,
// events of skipped frames, the end at the last frame).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/Timeline.h"
#include "engine/base/RefPtr.h"
#include "engine/device/SceneArchive.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

namespace engine {
namespace {

// Puts the tree before the timeline. The default tree is root, a, b, with a placed directly in its
// parent and b inside a <children> element; both forms are expected to work.
std::string archive(const std::string& timeline, const std::string& tree = R"(<node name="root"><node name="a"><children><node name="b"/></children></node></node>)") {
    return "<scene_archive>" + tree + timeline + "</scene_archive>";
}

class SceneArchiveTest : public testkit::SceneTest {
protected:
    // Loaded, held and put on the running scene.
    RefPtr<Node> play(const std::string& text) {
        // The RefPtr holds the tree beyond the frame that loaded it, and being on the running
        // scene is what lets host.step() move its timeline. On a failed load nothing is added and
        // the caller gets null.
        RefPtr<Node> root(SceneArchive::loadFromText(text, "test.xml"));
        if (root) scene->addChild(root.get());
        return root;
    }
};

TEST_F(SceneArchiveTest, AnArchiveThatCannotBeUsedGivesNullWithOneLine) {
    struct Row {
        std::string text;
        std::string logged;
    };
    // The first rows fail on the document's shape: an unclosed element, a wrong root, a missing
    // node or a missing timeline. The rest fail on the duration, which has to be present, whole
    // and within 0 to 100000, so 100001 is just too long.
    const std::vector<Row> rows = {
        {"<scene_archive><node/>", "does not parse"},
        {"<scene><node/><timeline duration=\"1\"/></scene>", "needs a <scene_archive> with a <node> and a <timeline>"},
        {"<scene_archive><timeline duration=\"1\"/></scene_archive>", "needs a <scene_archive>"},
        {archive(""), "needs a <scene_archive>"},
        {archive("<timeline/>"), "the timeline's duration is not a whole number of frames from 0 to 100000"},
        {archive("<timeline duration=\"-1\"/>"), "the timeline's duration is not a whole number"},
        {archive("<timeline duration=\"2.5\"/>"), "the timeline's duration is not a whole number"},
        {archive("<timeline duration=\"100001\"/>"), "the timeline's duration is not a whole number"},
    };
    for (const Row& row : rows) {
        // A fresh capture for each row, so that the count of one line below covers this load
        // alone.
        testkit::LogCapture log;
        EXPECT_EQ(SceneArchive::loadFromText(row.text, "test.xml"), nullptr) << row.text;
        EXPECT_TRUE(log.contains("scene archive 'test.xml': " + row.logged)) << row.text;
        EXPECT_EQ(log.lines().size(), 1u) << row.text;
    }
    testkit::LogCapture log;
    EXPECT_EQ(SceneArchive::load("cutscenes/none.xml"), nullptr);
    EXPECT_TRUE(log.contains("scene archive 'cutscenes/none.xml': no such file"));
}

TEST_F(SceneArchiveTest, WhatBreaksTheRulesIsLeftOutAndCountedOnce) {
    testkit::LogCapture log;
    // Bad parts do not make the load fail. The first key loses its scale, rotation and visibility
    // but keeps its position; the key at frame 11 lies past the duration of 10 and the next one
    // has no frame, so both go. Of the events, one has no name and one a negative frame, which
    // leaves "kept".
    RefPtr<Node> root = play(archive(R"(<timeline duration="10" fps="-5">
        <track node="a">
          <key frame="0" position="1,2" scale="x" rotation="1e7" opacity="300" visible="maybe"/>
          <key frame="11" position="5,5"/>
          <key position="5,5"/>
          <key frame="3" position="nan,1"/>
          <other/>
        </track>
        <event frame="2"/>
        <event frame="-1" name="early"/>
        <event frame="4" name="kept"/>
        <loop/>
      </timeline>)"));
    ASSERT_TRUE(root);
    Timeline* timeline = SceneArchive::timelineOf(root.get());
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->fps(), 60.f) << "a bad rate falls back to 60";
    ASSERT_EQ(timeline->tracks().size(), 1u);
    const auto& keys = timeline->tracks()[0].keys;
    // The keys at frames 0 and 3 remain, the second without any value.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(*keys[0].position, Vec2(1, 2));
    EXPECT_FALSE(keys[0].scale || keys[0].rotation || keys[0].visible);
    EXPECT_EQ(*keys[0].opacity, 255.f) << "clamped";
    EXPECT_FALSE(keys[1].position) << "a value that is no number is left out, its key stays";
    ASSERT_EQ(timeline->events().size(), 1u);
    EXPECT_EQ(timeline->events()[0].name, "kept");
    EXPECT_TRUE(log.contains("scene archive 'test.xml': 11 keys, events or values that cannot be used are left out"));
    // However many parts are dropped, the log gets a single line with their number.
    EXPECT_EQ(log.count("scene archive"), 1);
}

TEST_F(SceneArchiveTest, WithoutABuilderTheTreeIsPlainNamedNodes) {
    RefPtr<Node> root = play(archive(R"(<timeline duration="0"/>)"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "root");
    ASSERT_TRUE(root->childByName("a"));
    EXPECT_TRUE(root->childByName("a")->childByName("b"));
    // The timeline belongs to the root; asking one of its children gives null.
    EXPECT_EQ(SceneArchive::timelineOf(root->childByName("a")), nullptr);
}

// At 60 frames a second one step is one frame until setDt() doubles it. The position of b goes
// from (0, 0) to (40, -20) at frame 4 and back by frame 8, visibility switches at its keys, and
// events are raised as their frames are passed.
TEST_F(SceneArchiveTest, TheTimelineAppliesItsKeysFrameByFrameRaisesItsEventsAndEnds) {
    testkit::LogCapture log;
    RefPtr<Node> root = play(archive(R"(<timeline duration="8" fps="60">
        <track node="a/b">
          <key frame="0" position="0,0" visible="no"/>
          <key frame="4" position="40,-20" rotation="90" visible="yes"/>
          <key frame="8" position="0,0" scale="2,3" opacity="0"/>
        </track>
        <track node="a/missing"><key frame="0" position="9,9"/></track>
        <event frame="0" name="begin"/>
        <event frame="5" name="five"/>
        <event frame="5" name="five again"/>
        <event frame="8" name="end"/>
      </timeline>)"));
    ASSERT_TRUE(root);
    // A track whose path finds no node is reported and dropped while the other track still plays.
    EXPECT_TRUE(log.contains("timeline: no node 'a/missing' below 'root'; its track is skipped"));
    // Held: the runner drops the timeline once it is done.
    RefPtr<Timeline> timeline(SceneArchive::timelineOf(root.get()));
    ASSERT_TRUE(timeline);
    std::vector<std::string> raised;
    int ends = 0;
    // Set after loading, yet the event of frame 0 still arrives, because it is raised by the first
    // step and not by the load.
    timeline->setEventListener([&](const std::string& name, int frame) { raised.push_back(std::to_string(frame) + " " + name); });
    timeline->setEndListener([&] { ++ends; });
    Node* b = root->childByName("a")->childByName("b");

    // Frame 0 is on before the first step; rotation and scale hold their first keys until them.
    EXPECT_EQ(timeline->currentFrame(), 0);
    EXPECT_FALSE(b->isVisible());
    // The first rotation key is at frame 4 and the only scale key at frame 8, but their values
    // already apply at frame 0.
    EXPECT_EQ(b->rotation(), 90.f);
    EXPECT_EQ(b->scaleX(), 2.f);
    host.step();
    EXPECT_EQ(timeline->currentFrame(), 1);
    EXPECT_EQ(raised, std::vector<std::string>{"0 begin"});
    // One frame of four on the way to (40, -20) is a quarter of it, (10, -5).
    EXPECT_TRUE(b->position().fuzzyEquals(Vec2(10, -5), 1e-4f));
    // Visibility is not blended: it stays at "no" until the key of frame 4 is reached.
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->opacity(), 0) << "one key: held from the start";
    host.step(3);
    EXPECT_EQ(timeline->currentFrame(), 4);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->position().fuzzyEquals(Vec2(40, -20), 1e-4f));
    // Two frames in one step: both frames' events come, in order.
    host.setDt(2.0f / 60.0f);
    host.step();
    EXPECT_EQ(timeline->currentFrame(), 6);
    EXPECT_EQ(raised, (std::vector<std::string>{"0 begin", "5 five", "5 five again"}));
    // Frame 6 lies halfway between the keys at 4 and 8, so the position is half of (40, -20).
    EXPECT_TRUE(b->position().fuzzyEquals(Vec2(20, -10), 1e-4f));
    EXPECT_EQ(ends, 0);
    // The step is still two frames long and goes from 6 to 8, the last frame: its keys and its
    // event are applied and the end is reported, all in this one step.
    host.step();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timeline->currentFrame(), 8);
    EXPECT_EQ(raised.back(), "8 end");
    EXPECT_EQ(b->position(), Vec2(0, 0));
    EXPECT_EQ(b->scaleY(), 3.f);
    host.step(2);
    EXPECT_EQ(ends, 1) << "once";
    EXPECT_EQ(SceneArchive::timelineOf(root.get()), nullptr) << "done and dropped";
}

TEST_F(SceneArchiveTest, TheInstalledBuilderMakesTheTree) {
    std::string seen;
    // The builder is shared by all loads and this one refers to the local variable seen, so it
    // must not stay installed after the test. It receives the <node> element's text alone, without
    // the archive around it, along with the archive's path.
    SceneArchive::NodeBuilder previous = SceneArchive::setNodeBuilder([&](const std::string& xml, const std::string& path) {
        seen = path + ": " + xml;
        Node* made = Node::create();
        made->setName("built");
        return made;
    });
    RefPtr<Node> root = play(archive(R"(<timeline duration="1"/>)", R"(<node type="x" name="r"/>)"));
    // Put back before the first ASSERT, which would leave the test early and skip the restoring.
    SceneArchive::setNodeBuilder(previous);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "built");
    EXPECT_EQ(seen, R"(test.xml: <node type="x" name="r"/>)");
    // The timeline is attached to whatever node the builder returns, just as with the engine's own
    // tree.
    EXPECT_TRUE(SceneArchive::timelineOf(root.get()));
}

}  // namespace
}  // namespace engine
