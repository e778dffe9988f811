/*
 * Checks how the director queues scene changes, ends, and reports sizes and coordinates. Scenes
 * write their enter, exit and cleanup calls to a log owned by the fixture, reached through a
 * global pointer. The switching tests make a request, run one frame and then compare that log and
 * the director's state. Calling runFrame directly instead of stepping the host lets a test read
 * whether the director wants to go on.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"

using namespace engine;

namespace {

// The scenes write through this pointer without a null check, so it must be set before a
// NamedScene enters and stay set until the last one has been cleaned up.
std::vector<std::string>* g_log = nullptr;

class NamedScene : public Scene {
public:
    // The result is autoreleased: a test that needs the scene for longer holds it in a RefPtr or
    // hands it to the director.
    static NamedScene* make(const std::string& name) {
        auto* s = new NamedScene;
        s->setName(name);
        s->autorelease();
        return s;
    }
    void onEnter() override {
        g_log->push_back("enter:" + name());
        Scene::onEnter();
    }
    void onExit() override {
        g_log->push_back("exit:" + name());
        Scene::onExit();
    }
    void cleanup() override {
        g_log->push_back("cleanup:" + name());
        Scene::cleanup();
    }
};

class DirectorTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // The base goes first because a scene may still be running and log its exit during
        // teardown. Clearing the pointer before that would make those calls write through null.
        EngineTest::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

// A dash stands for no running scene, which lets the first step be compared like the others.
std::string runningName() {
    Scene* s = Director::shared().runningScene();
    return s ? s->name() : "-";
}

// One request together with what must hold before and after the frame that applies it. The count
// includes scenes waiting beneath the running one.
struct Step {
    std::function<void()> request;
    std::string runningBefore;  // still the old scene in the frame of the request
    std::vector<std::string> calls;
    std::string runningAfter;   // after the next frame
    size_t count;
};

TEST_F(DirectorTest, SceneSwitchesTakeEffectAtTheNextFrameInOrder) {
    Director& d = Director::shared();
    // The steps form one continuous story on the same director, so each depends on the stack left
    // by the one before. Reordering them changes the expected values.
    const Step steps[] = {
        {[&] { d.runWithScene(NamedScene::make("a")); }, "-", {"enter:a"}, "a", 1},
        {[&] { d.replaceScene(NamedScene::make("b")); }, "a", {"exit:a", "cleanup:a", "enter:b"}, "b", 1},
        {[&] { d.pushScene(NamedScene::make("c")); }, "b", {"exit:b", "enter:c"}, "c", 2},
        {[&] { d.popScene(); }, "c", {"exit:c", "cleanup:c", "enter:b"}, "b", 1},
        {[&] {
             // Two requests in one frame are both applied, in order. d is pushed over b and
             // entered, then e replaces it, so d gets enter, exit and cleanup within one step. b
             // stays beneath, hence a count of 2.
             d.pushScene(NamedScene::make("d"));
             d.replaceScene(NamedScene::make("e"));
         }, "b", {"exit:b", "enter:d", "exit:d", "cleanup:d", "enter:e"}, "e", 2},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        log.clear();
        s.request();
        EXPECT_EQ(runningName(), s.runningBefore);
        // Until the next frame the request shows only as a pending scene; after the step it must
        // be null again.
        EXPECT_NE(d.pendingScene(), nullptr);
        host.step();
        EXPECT_EQ(log, s.calls);
        EXPECT_EQ(runningName(), s.runningAfter);
        EXPECT_EQ(d.sceneCount(), s.count);
        EXPECT_EQ(d.pendingScene(), nullptr);
    }
}

TEST_F(DirectorTest, PopOfTheLastSceneEndsTheDirector) {
    Director& d = Director::shared();
    host.run(NamedScene::make("only"));
    log.clear();
    d.popScene();
    EXPECT_TRUE(d.runFrame(host.dt()) == false);
    EXPECT_TRUE(d.hasEnded());
    EXPECT_EQ(log, (std::vector<std::string>{"exit:only", "cleanup:only"}));
    EXPECT_EQ(d.sceneCount(), 0u);
}

TEST_F(DirectorTest, EndTakesEffectAtTheEndOfTheFrameWithItsCode) {
    Director& d = Director::shared();
    RefPtr<NamedScene> s = NamedScene::make("s");
    host.run(s);
    int ticks = 0;
    s->schedule([&](float) {
        ++ticks;
        // end() is called in the middle of the tick. The frame's own runFrame then returns false,
        // and the next call returns false without ticking, so ticks stays at 1.
        d.end(7);
    }, "ender");
    EXPECT_FALSE(d.runFrame(host.dt()));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(d.exitCode(), 7);
    EXPECT_FALSE(d.runFrame(host.dt())) << "an ended director runs no more frames";
    EXPECT_EQ(ticks, 1);
}

// The host's last step: between frames the scene tree goes at once, queued scenes with it, and
// nothing of it is left for the destruction of static objects.
TEST_F(DirectorTest, EndNowTearsTheTreeDownBetweenFrames) {
    Director& d = Director::shared();
    // Weak pointers observe the scenes without keeping them alive, so expired() shows that the
    // director let go of its references.
    WeakPtr<NamedScene> running, queued;
    {
        // The inner block ends the test's own strong references before endNow(); otherwise neither
        // scene could expire.
        RefPtr<NamedScene> first = NamedScene::make("first");
        running = first.get();
        host.run(first);
        RefPtr<NamedScene> next = NamedScene::make("next");
        queued = next.get();
        d.replaceScene(next);
    }
    log.clear();
    d.endNow();
    EXPECT_EQ(log, (std::vector<std::string>{"exit:first", "cleanup:first"})) << "the queued scene never ran";
    EXPECT_TRUE(d.hasEnded());
    EXPECT_EQ(d.sceneCount(), 0u);
    EXPECT_TRUE(running.expired());
    EXPECT_TRUE(queued.expired());
    d.endNow();
    EXPECT_EQ(log.size(), 2u) << "an ended director has nothing more to end";
}

TEST_F(DirectorTest, NoViewMeansZeroSizes) {
    Director& d = Director::shared();
    EXPECT_EQ(d.designSize(), Size(1024, 768));
    EXPECT_EQ(Scene::create()->contentSize(), Size(1024, 768));
    // A fresh scene is created after the view is removed, because the check is about the size a
    // scene receives at creation.
    d.setView(nullptr);
    EXPECT_EQ(d.designSize(), Size::Zero);
    EXPECT_EQ(d.visibleSize(), Size::Zero);
    EXPECT_EQ(Scene::create()->contentSize(), Size::Zero);
}

TEST_F(DirectorTest, StoppedAnimationOnlyAdvancesTheClock) {
    Director& d = Director::shared();
    RefPtr<NamedScene> s = NamedScene::make("s");
    host.run(s);
    // The scene still runs in the fixture's closing frame, after this body has returned: the
    // counter must outlive the body.
    auto ticks = std::make_shared<int>(0);
    s->schedule([ticks](float) { ++*ticks; }, "t");
    double before = Clock::current().wallSeconds();
    d.stopAnimation();
    // Sixty steps add up to one second of wall time while the timer stays silent. The tolerance
    // absorbs rounding in the sum.
    host.step(60);
    EXPECT_EQ(*ticks, 0);
    EXPECT_NEAR(Clock::current().wallSeconds() - before, 1.0, 1e-4);
    d.startAnimation();
    host.step();
    EXPECT_EQ(*ticks, 1);
}

TEST_F(DirectorTest, ViewPointsHaveYFromTheTop) {
    // With a design height of 768, y = 8 from the top becomes 768 - 8 = 760 from the bottom, and x
    // is unchanged. The next line runs the same pair backwards.
    EXPECT_EQ(Director::shared().convertToGL({10, 8}), Vec2(10, 760));
    EXPECT_EQ(Director::shared().convertToView({10, 760}), Vec2(10, 8));
}

}  // namespace
