// The sample's cutscene played by the cutscene event, stepped frame by frame: pushed over the screen
// that played it, its keys applied at each frame, its frame event run, popped at its last frame.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/IntrusivePtr.h"
#include "engine/audio/AudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "framework/EventBase.h"
#include "framework/NodeExt.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

class CutsceneTest : public testing_support::SampleAssetsTest {
protected:
    static IntrusivePtr<EventBase> cutscene(const std::string& path) {
        IntrusivePtr<EventBase> event = EventBase::create("cutscene");
        EXPECT_TRUE(event);
        if (event) event->setParam("path", path);
        return event;
    }
    // The sounds played since the test began, by file name.
    static std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : engine::AudioBackend::shared().events())
            if (e.op == "play") out.push_back(e.path.substr(e.path.rfind('/') + 1));
        return out;
    }
};

TEST_F(CutsceneTest, TheSampleCutscenePlaysFrameByFrameOverTheScreenThatPlayedIt) {
    IntrusivePtr<engine::Scene> screen(engine::Scene::create());
    host.run(screen.get());
    engine::testkit::LogCapture log;
    cutscene("cutscenes/intro.xml")->execute(nullptr);
    EXPECT_EQ(host.runningScene(), screen.get()) << "pushed at the next frame";

    // What the star and the panel show at a frame of the timeline (its keys, in between).
    struct Row {
        int frame;
        engine::Vec2 star;
        float scale;
        float rotation;
        int opacity;
        bool panelVisible;
        int panelOpacity;
    };
    const std::vector<Row> rows = {
        {1, {0, -200 + 200.f / 30}, 0.5f + 1.f / 30, 0, 9, false, 255},
        {15, {0, -100}, 1.0f, 0, 128, false, 255},
        {30, {0, 0}, 1.5f, 0, 255, false, 255},
        {45, {0, 0}, 1.25f, 180, 255, true, 255},
        {60, {0, 0}, 1.0f, 360, 255, true, 255},
        {80, {0, 0}, 1.0f, 360, 255, true, 170},
        {90, {0, 0}, 1.0f, 360, 255, true, 0},
    };
    engine::Node* root = nullptr;
    size_t next = 0;
    for (int frame = 1; frame <= 90; ++frame) {
        host.step();
        if (frame == 1) {
            ASSERT_NE(host.runningScene(), screen.get()) << "the cutscene's scene is on top";
            EXPECT_EQ(engine::Director::shared().sceneCount(), 2u);
            root = host.runningScene()->childByName("intro");
            ASSERT_TRUE(root && dynamic_cast<NodeExt*>(root)) << "built by the node loader";
            EXPECT_EQ(root->position(), engine::Vec2(512, 384)) << "at the centre of the visible area";
        }
        ASSERT_EQ(host.runningScene()->childByName("intro"), root) << frame;
        // The frame event "shine" at frame 30 runs the root's event of that name: its sound.
        EXPECT_EQ(sounds().size(), frame < 30 ? 0u : 1u) << frame;
        if (next < rows.size() && rows[next].frame == frame) {
            const Row& row = rows[next++];
            engine::Node* star = root->childByName("star");
            engine::Node* panel = root->childByName("panel");
            EXPECT_TRUE(star->position().fuzzyEquals(row.star, 1e-3f)) << frame;
            EXPECT_NEAR(star->scaleX(), row.scale, 1e-5f) << frame;
            EXPECT_NEAR(star->scaleY(), row.scale, 1e-5f) << frame;
            EXPECT_NEAR(star->rotation(), row.rotation, 1e-3f) << frame;
            EXPECT_EQ(star->opacity(), row.opacity) << frame;
            EXPECT_EQ(panel->isVisible(), row.panelVisible) << frame;
            EXPECT_EQ(panel->opacity(), row.panelOpacity) << frame;
        }
    }
    EXPECT_EQ(next, rows.size());
    EXPECT_EQ(sounds(), std::vector<std::string>{"Tada.mp3"});
    // The last frame popped the cutscene: the screen that played it runs again.
    host.step();
    EXPECT_EQ(host.runningScene(), screen.get());
    EXPECT_EQ(engine::Director::shared().sceneCount(), 1u);
    EXPECT_FALSE(log.contains("scene archive")) << "nothing of the sample is left out";
}

TEST_F(CutsceneTest, AScenePushedOverTheCutsceneIsNotPoppedByItsEnd) {
    IntrusivePtr<engine::Scene> screen(engine::Scene::create());
    host.run(screen.get());
    cutscene("cutscenes/intro.xml")->execute(nullptr);
    host.step(10);
    IntrusivePtr<engine::Scene> over(engine::Scene::create());
    engine::Director::shared().pushScene(over.get());
    host.step(100);
    EXPECT_EQ(host.runningScene(), over.get());
    EXPECT_EQ(engine::Director::shared().sceneCount(), 3u);
}

}  // namespace
}  // namespace game
