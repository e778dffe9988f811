// The scene with a stack of windows: exclusive and shared pushes, the shadows' fades frame by frame,
// closing from the top, windows that leave while the scene is off stage or covered, push modes,
// deferred pushes, resetting the main layer, clearing, and windows opened from XML.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Convert.h"
#include "engine/base/KeyCode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "framework/LayerExt.h"
#include "framework/SmartScene.h"
#include "tests/support/WindowTest.h"

namespace game {
namespace {

using testing_support::journal;
using testing_support::ProbeWindow;
using Lines = std::vector<std::string>;

// Notes the two hooks in the journal.
class HookScene : public SmartScene {
public:
    // The generated create() has to pass its arguments on, since runScene() hands it the main
    // window.
    TDG_CREATE_FUNC(HookScene)
    void onLayerPushed(engine::Layer* layer) override { journal().push_back("pushed " + layer->name()); }
    // The layer's name is read here, so the scene must call this hook while the layer is still
    // alive.
    void onLayerPoped(engine::Layer* layer) override { journal().push_back("poped " + layer->name()); }
};

// Each test runs a scene through the host, moves time on by frames, and reads what the windows
// wrote into the journal. Taking the journal also empties it, so a comparison covers only what
// happened since the last take.
class SmartSceneTest : public testing_support::WindowTest {
protected:
    void TearDown() override {
        // The opacity belongs to the class and outlives a scene. Without this the fade test would
        // leave 100 behind for tests that expect 204.
        SmartScene::setOpacityBackLayer(204);
        mainWindow = nullptr;
        WindowTest::TearDown();
    }

    // A running scene over a main window called "main".
    template <class Scene = SmartScene>
    IntrusivePtr<Scene> runScene() {
        // The fixture keeps its own reference, so the main window can still be asked about its
        // state after a scene has dropped it. A second call in the same test replaces it.
        mainWindow = window("main");
        IntrusivePtr<Scene> scene = Scene::create(mainWindow.get());
        host.run(scene.get());
        // Drops the lines written while the scene started, so a test's first comparison begins
        // with its own pushes.
        takeJournal();
        return scene;
    }

    // Puts another scene over ours, so ours leaves the stage, and takes it away again.
    void coverScene() {
        engine::Director::shared().pushScene(engine::Scene::create());
        // A frame is run after the switch, so that the state and the journal read next already
        // reflect it.
        host.step();
    }
    void uncoverScene() {
        engine::Director::shared().popScene();
        host.step();
    }

    // Counts direct children by name and so includes shadows that are still fading out.
    // getShadows() drops a shadow as soon as its frame closes, which is why the tests look at
    // both.
    static int shadowChildren(const engine::Node* scene) {
        int n = 0;
        for (const engine::Node* child : scene->children()) n += child->name() == "shadow" ? 1 : 0;
        return n;
    }

    IntrusivePtr<ProbeWindow> mainWindow;
};

// Follows a stack of main, A and B up and down again. Only the top frame is on stage; closing it
// brings the next one back with an enter but no second appearance.
TEST_F(SmartSceneTest, ExclusivePushesDeactivateTheFramesBelowAndClosingBringsThemBack) {
    IntrusivePtr<SmartScene> scene = runScene();
    IntrusivePtr<ProbeWindow> a = window("A");
    IntrusivePtr<ProbeWindow> b = window("B");
    engine::Node* aContent = content(a.get());
    int touchesOnA = 0;
    engine::TouchOneByOneListener* touch = engine::TouchOneByOneListener::create();
    // The counter is raised before the comparison, so the result is true and the listener claims
    // the touch.
    touch->onBegan = [&](engine::Touch*, engine::Event*) { return ++touchesOnA > 0; };
    engine::Director::shared().dispatcher().addListener(touch, a.get());

    scene->pushLayer(a.get(), true);
    // The new window enters before the covered one leaves; the order of the lines is part of the
    // check.
    EXPECT_EQ(takeJournal(), (Lines{"A enter", "A appearance", "main exit", "main on_exit"}));
    scene->pushLayer(b.get(), true);
    EXPECT_EQ(takeJournal(), (Lines{"B enter", "B appearance", "A exit", "A on_exit"}));
    host.step();
    host.tap({500, 400});
    // The same point is tapped again once B is gone and then counts, so this zero comes from A
    // being covered and not from a tap beside it.
    EXPECT_EQ(touchesOnA, 0) << "a covered window hears no touches";

    ASSERT_EQ(scene->getStack().size(), 3u);
    // The main frame has no shadow, so there is one shadow fewer than there are frames.
    ASSERT_EQ(scene->getShadows().size(), 2u);
    // Windows lie two apart to leave a place for the shadow between them: with A at z, B's shadow
    // is at z + 1 and B at z + 2.
    EXPECT_EQ(b->localZOrder(), a->localZOrder() + 2);
    EXPECT_EQ(scene->getShadows()[0]->localZOrder(), a->localZOrder() - 1);
    EXPECT_EQ(scene->getShadows()[1]->localZOrder(), b->localZOrder() - 1);
    EXPECT_FALSE(mainWindow->isOnStage());
    EXPECT_FALSE(a->isOnStage());
    EXPECT_TRUE(b->isOnStage());
    EXPECT_TRUE(host.isDrawn(aContent)) << "covered windows stay visible";

    b->disappearance();
    EXPECT_EQ(b->parent(), scene.get()) << "the removal waits for the next action step";
    host.step();
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(takeJournal(), (Lines{"B exit", "B on_exit", "A enter"})) << "no second appearance";
    EXPECT_TRUE(a->isOnStage());
    EXPECT_FALSE(mainWindow->isOnStage());
    EXPECT_EQ(scene->getStack().size(), 2u);
    EXPECT_EQ(scene->getShadows().size(), 1u);
    host.tap({500, 400});
    EXPECT_EQ(touchesOnA, 1);
    // Longer than the fade of 0.2 s, so B's shadow has left the children while A's remains.
    host.advance(0.25);
    EXPECT_EQ(shadowChildren(scene.get()), 1) << "B's shadow faded out and left";

    a->disappearance();
    host.step();
    EXPECT_EQ(takeJournal(), (Lines{"A exit", "A on_exit", "main enter"}));
    EXPECT_TRUE(mainWindow->isOnStage());
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_TRUE(scene->getShadows().empty());
    host.advance(0.25);
    EXPECT_EQ(shadowChildren(scene.get()), 0);
}

// One fade to a given opacity. Twelve frames in 0.2 s make each frame 1/60 s, and frame k shows
// opacity * k / 12 with the fraction cut off: for 204 that is 17 a frame, and for 100 the fifth
// frame is 41.67, seen as 41.
struct FadeRow {
    int opacity;
    std::vector<int> frames;  // the shadow's opacity after each of the twelve frames of 0.2 s
};

TEST_F(SmartSceneTest, TheShadowFadesInToTheClassWideOpacityAndOutAgainFrameByFrame) {
    const std::vector<FadeRow> rows = {
        {204, {17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204}},
        {100, {8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100}},
    };
    for (const FadeRow& row : rows) {
        SCOPED_TRACE(row.opacity);
        // Set before the push, since the shadow made by that push has to fade to this value.
        SmartScene::setOpacityBackLayer(row.opacity);
        IntrusivePtr<SmartScene> scene = runScene();
        IntrusivePtr<ProbeWindow> a = window("A");
        engine::Node* below = content(mainWindow.get());
        engine::Node* above = content(a.get());
        scene->pushLayer(a.get(), true);
        ASSERT_EQ(scene->getShadows().size(), 1u);
        // An own reference, because the scene lets go of the shadow after the fade out and its
        // opacity and parent are still read then.
        IntrusivePtr<engine::Sprite> shadow = scene->getShadows()[0];
        EXPECT_EQ(shadow->opacity(), 0);
        EXPECT_EQ(shadow->color(), engine::Color3B(0, 0, 0));
        EXPECT_FLOAT_EQ(shadow->scaleX(), 1024.f) << "the unit square covers the screen";
        EXPECT_FLOAT_EQ(shadow->scaleY(), 768.f);
        std::vector<int> seen;
        for (size_t k = 0; k < row.frames.size(); ++k) {
            host.step();
            seen.push_back(shadow->opacity());
        }
        EXPECT_EQ(seen, row.frames);
        // Three more frames show that the fade stops at its target and does not run past it.
        host.step(3);
        EXPECT_EQ(shadow->opacity(), row.opacity);
        EXPECT_TRUE(host.drawOrder(below, shadow.get(), above));

        // Removing the window starts the fade out. The shadow must get darker no more but lose
        // opacity in each of the first eleven frames, staying a child of the scene, and reach zero
        // and leave in the twelfth.
        a->removeFromParent();
        int previous = shadow->opacity();
        for (int k = 1; k < 12; ++k) {
            host.step();
            EXPECT_LT(shadow->opacity(), previous) << "frame " << k;
            previous = shadow->opacity();
            EXPECT_EQ(shadow->parent(), scene.get());
        }
        host.step();
        EXPECT_EQ(shadow->opacity(), 0);
        EXPECT_EQ(shadow->parent(), nullptr) << "gone with the last frame of the fade";
    }
}

// A window pushed without the exclusive flag shares the top frame: both stay on stage and one
// shadow serves them. The frame closes only when its last window has gone.
TEST_F(SmartSceneTest, ASharedPushJoinsTheTopFrameWithoutAShadow) {
    IntrusivePtr<SmartScene> scene = runScene();
    IntrusivePtr<ProbeWindow> a = window("A");
    IntrusivePtr<ProbeWindow> d = window("D");
    scene->pushLayer(a.get(), true);
    scene->pushLayer(d.get(), false);
    ASSERT_EQ(scene->getStack().size(), 2u);
    EXPECT_EQ(scene->getStack()[1], (SmartScene::Frame{a, d}));
    EXPECT_EQ(scene->getShadows().size(), 1u);
    // The distance is two here as well, although no shadow lies between the windows.
    EXPECT_EQ(d->localZOrder(), a->localZOrder() + 2);
    EXPECT_TRUE(a->isOnStage());
    EXPECT_TRUE(d->isOnStage());
    // Lets the shadow finish its fade in, so that the full 204 can be expected after D has left.
    host.advance(0.3);
    takeJournal();

    d->removeFromParent();
    host.advance(0.3);
    // No "main enter" follows, because A still holds the frame.
    EXPECT_EQ(takeJournal(), (Lines{"D exit", "D on_exit"}));
    EXPECT_TRUE(a->isOnStage());
    ASSERT_EQ(scene->getShadows().size(), 1u);
    EXPECT_EQ(scene->getShadows()[0]->opacity(), 204);

    a->removeFromParent();
    // No frame is run in between: removeFromParent() takes effect at once, whereas disappearance()
    // waits for an action step.
    EXPECT_EQ(takeJournal(), (Lines{"A exit", "A on_exit", "main enter"}));
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_TRUE(scene->getShadows().empty());
}

// The frames include the main window's own: 2 means that the pushed window got a frame of its own,
// 1 that it joined the main window's.
struct ModeRow {
    PushLayerMode mode;
    bool exclusive;
    size_t frames;
    size_t shadows;
};

// AsCalled follows the flag, the other two modes win over it. Their rows pass the opposite flag,
// so a mode that was ignored would give the wrong counts.
TEST_F(SmartSceneTest, ThePushModeOverridesTheCallersFlag) {
    const std::vector<ModeRow> rows = {
        {PushLayerModeAsCalled, true, 2, 1},
        {PushLayerModeAsCalled, false, 1, 0},
        {PushLayerModeExclusive, false, 2, 1},
        {PushLayerModeNonExclusive, true, 1, 0},
    };
    for (const ModeRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << ", exclusive " << row.exclusive);
        IntrusivePtr<SmartScene> scene = runScene();
        scene->setPushMode(row.mode);
        scene->pushLayer(window("A").get(), row.exclusive);
        EXPECT_EQ(scene->getStack().size(), row.frames);
        EXPECT_EQ(scene->getShadows().size(), row.shadows);
        // The main window leaves the stage only when the push opened a second frame.
        EXPECT_EQ(mainWindow->isOnStage(), row.frames == 1);
    }
}

// Covering the scene makes the engine take its windows off stage in addition to the scene's own
// handling. B therefore hears exit twice, but its on_exit must run once, and windows that were
// covered already must not run theirs again.
TEST_F(SmartSceneTest, LeavingTheStageRunsEachWindowsOnExitOnce) {
    IntrusivePtr<SmartScene> scene = runScene();
    IntrusivePtr<ProbeWindow> a = window("A");
    IntrusivePtr<ProbeWindow> b = window("B");
    scene->pushLayer(a.get(), true);
    scene->pushLayer(b.get(), true);
    takeJournal();

    coverScene();
    const Lines left = takeJournal();
    EXPECT_EQ(std::count(left.begin(), left.end(), "B exit"), 2) << "the scene's own and the engine's";
    EXPECT_EQ(std::count(left.begin(), left.end(), "B on_exit"), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), "A on_exit"), 0) << "A was already covered";
    EXPECT_EQ(std::count(left.begin(), left.end(), "main on_exit"), 0);

    uncoverScene();
    // Only the top frame comes back with the scene. The frames below stay deactivated, and B is
    // not announced as if it were new.
    EXPECT_TRUE(b->isOnStage());
    EXPECT_FALSE(a->isOnStage());
    EXPECT_FALSE(mainWindow->isOnStage());
    const Lines back = takeJournal();
    EXPECT_EQ(std::count(back.begin(), back.end(), "B appearance"), 0);
    EXPECT_EQ(std::count(back.begin(), back.end(), "B on_exit"), 0);
}

// While the scene is off stage the removal leaves stack and shadows as they were. The next entry
// finds the window gone, drops its frame and shadow, and activates the main window instead.
TEST_F(SmartSceneTest, AWindowRemovedWhileTheSceneIsOffStageLeavesItsFrameAtTheNextEntry) {
    IntrusivePtr<SmartScene> scene = runScene();
    IntrusivePtr<ProbeWindow> a = window("A");
    scene->pushLayer(a.get(), true);
    host.advance(0.3);
    coverScene();

    a->removeFromParent();
    EXPECT_EQ(scene->getStack().size(), 2u) << "nothing changes while the scene is off stage";
    EXPECT_EQ(scene->getShadows().size(), 1u);

    takeJournal();
    uncoverScene();
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_TRUE(scene->getShadows().empty());
    EXPECT_TRUE(mainWindow->isOnStage());
    // The main window is entered exactly once, with no lines from the window that left earlier.
    EXPECT_EQ(takeJournal(), (Lines{"main enter"}));
    host.advance(0.25);
    EXPECT_EQ(shadowChildren(scene.get()), 0);
}

TEST_F(SmartSceneTest, ACoveredWindowRemovedByCodeGoesWithTheFrameAboveIt) {
    // A covered window is off stage, so its removal reaches no exit callback; closing the window
    // above it must not bring back a frame that is only a name.
    IntrusivePtr<SmartScene> scene = runScene();
    IntrusivePtr<ProbeWindow> a = window("A");
    IntrusivePtr<ProbeWindow> b = window("B");
    scene->pushLayer(a.get(), true);
    scene->pushLayer(b.get(), true);
    a->removeFromParent();
    // The frame of A still counts although A is no longer a child; it is dropped only when B
    // closes.
    EXPECT_EQ(scene->getStack().size(), 3u);

    takeJournal();
    b->removeFromParent();
    // Closing B goes straight back to the main window, and the stack falls from three frames to
    // one.
    EXPECT_EQ(takeJournal(), (Lines{"B exit", "B on_exit", "main enter"}));
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_TRUE(scene->getShadows().empty());
    EXPECT_FALSE(a->isOnStage());
    host.advance(0.25);
    EXPECT_EQ(shadowChildren(scene.get()), 0);
}

// Pushes that do nothing, with null or with a window that is already a child, must call no hook.
// Neither may the removal of a child that was not pushed.
TEST_F(SmartSceneTest, TheHooksHearEachPushAndEachClosingOnce) {
    IntrusivePtr<HookScene> scene = runScene<HookScene>();
    IntrusivePtr<ProbeWindow> a = window("A");
    scene->pushLayer(nullptr, true);
    EXPECT_EQ(scene->getStack().size(), 1u);
    scene->pushLayer(a.get(), true);
    scene->pushLayer(a.get(), true);  // already a child: refused
    EXPECT_EQ(scene->getStack().size(), 2u);

    // A child the scene did not push is no window of its stack.
    IntrusivePtr<ProbeWindow> stray = window("stray");
    scene->addChild(stray.get());
    // The scene sees this child leave too and has to tell it from its own windows, or "poped
    // stray" would appear in the journal.
    stray->removeFromParent();

    a->removeFromParent();
    const Lines lines = takeJournal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "pushed A"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "poped A"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "poped stray"), 0);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return startsWith(l, "pushed"); }), 1)
        << "neither the null push nor the refused one called the hook";
}

// The third argument defers the push. A blocker layer takes the new frame at once and puts the
// main window off stage; the real window replaces it when the shadow has finished fading in.
TEST_F(SmartSceneTest, ADeferredPushWaitsBehindABlockerUntilItsShadowHasFadedIn) {
    IntrusivePtr<SmartScene> scene = runScene();
    IntrusivePtr<ProbeWindow> a = window("A");
    scene->pushLayer(a.get(), true, true);
    EXPECT_EQ(a->parent(), nullptr);
    ASSERT_EQ(scene->getStack().size(), 2u);
    ASSERT_EQ(scene->getShadows().size(), 1u);
    // Kept only to compare addresses; the scene replaces this layer later, so it must not be
    // dereferenced then.
    const engine::Layer* blocker = scene->getStack()[1][0].get();
    EXPECT_NE(blocker, a.get());
    IntrusivePtr<engine::Sprite> shadow = scene->getShadows()[0];
    EXPECT_FALSE(mainWindow->isOnStage());

    // The fade takes twelve frames. After eleven the window is still waiting, and the next step
    // brings it in.
    host.step(11);
    EXPECT_EQ(a->parent(), nullptr);
    host.step();
    EXPECT_EQ(a->parent(), scene.get());
    ASSERT_EQ(scene->getStack().size(), 2u);
    EXPECT_EQ(scene->getStack()[1], (SmartScene::Frame{a}));
    ASSERT_EQ(scene->getShadows().size(), 1u);
    EXPECT_EQ(scene->getShadows()[0], shadow) << "the blocker's shadow serves the window";
    EXPECT_EQ(shadow->opacity(), 204);
    EXPECT_TRUE(a->isOnStage());
    EXPECT_FALSE(mainWindow->isOnStage());

    a->removeFromParent();
    // The window closes like one pushed directly, so nothing of the blocker is left to hold the
    // frame.
    EXPECT_TRUE(mainWindow->isOnStage());
    EXPECT_TRUE(scene->getShadows().empty());
}

// The old windows must go and each must be reported once, whether or not the scene is on stage at
// the time.
TEST_F(SmartSceneTest, ResettingTheMainLayerDropsEveryWindow) {
    {
        SCOPED_TRACE("while the scene runs");
        IntrusivePtr<HookScene> scene = runScene<HookScene>();
        IntrusivePtr<ProbeWindow> shared = window("N");
        // N shares the main window's frame, so the reset has to look inside that frame too and not
        // only at the frames above.
        scene->pushLayer(shared.get(), false);
        scene->pushLayer(window("A").get(), true);
        scene->pushLayer(window("B").get(), true);
        const size_t children = scene->children().size();
        scene->resetMainLayer(mainWindow.get());
        EXPECT_EQ(scene->children().size(), children) << "the same layer again changes nothing";

        IntrusivePtr<ProbeWindow> next = window("next");
        takeJournal();
        scene->resetMainLayer(next.get());
        const Lines lines = takeJournal();
        for (const char* name : {"poped B", "poped A", "poped N"})
            EXPECT_EQ(std::count(lines.begin(), lines.end(), name), 1) << name;
        EXPECT_EQ(scene->getMainLayer(), next.get());
        ASSERT_EQ(scene->getStack().size(), 1u);
        EXPECT_EQ(scene->getStack()[0], (SmartScene::Frame{next}));
        // The list is empty at once, but the shadows are still children until their fade is over;
        // hence the wait before the children are compared.
        EXPECT_TRUE(scene->getShadows().empty());
        EXPECT_TRUE(next->isOnStage());
        host.advance(0.25);
        EXPECT_EQ(scene->children(), (std::vector<engine::Node*>{next.get()}));
    }
    {
        SCOPED_TRACE("while the scene is off stage");
        // Off stage a removed window does not update the stack by itself, as the removal test
        // above shows, so here the reset has to clear the stack and call the hooks on its own.
        IntrusivePtr<HookScene> scene = runScene<HookScene>();
        IntrusivePtr<ProbeWindow> a = window("A");
        IntrusivePtr<ProbeWindow> b = window("B");
        scene->pushLayer(a.get(), true);
        scene->pushLayer(b.get(), true);
        coverScene();
        takeJournal();
        IntrusivePtr<ProbeWindow> next = window("next");
        scene->resetMainLayer(next.get());
        const Lines lines = takeJournal();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "poped A"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "poped B"), 1);
        EXPECT_EQ(a->parent(), nullptr);
        EXPECT_EQ(b->parent(), nullptr);
        EXPECT_EQ(scene->getStack().size(), 1u);
        EXPECT_TRUE(scene->getShadows().empty());
        uncoverScene();
        EXPECT_TRUE(next->isOnStage());
    }
}

// Clearing removes the main layer as well as the windows. No frame is run before the checks, so
// the shadows must go at once, without a fade.
TEST_F(SmartSceneTest, ClearingLeavesNoChildrenAndNoMainLayer) {
    IntrusivePtr<SmartScene> scene = runScene();
    scene->pushLayer(window("A").get(), true);
    scene->pushLayer(window("B").get(), false);
    scene->clearStack();
    EXPECT_TRUE(scene->children().empty());
    EXPECT_EQ(scene->getMainLayer(), nullptr);
    EXPECT_TRUE(scene->getStack().empty());
    EXPECT_TRUE(scene->getShadows().empty());

    // Windows still stack without a main layer.
    IntrusivePtr<ProbeWindow> c = window("C");
    scene->pushLayer(c.get(), true);
    // With the stack empty there is no frame below to deactivate or to bring back, and both push
    // and close must cope with that.
    EXPECT_TRUE(c->isOnStage());
    c->removeFromParent();
    EXPECT_TRUE(scene->getShadows().empty());
}

// Bad settings must not stop a window from opening. The missing image is logged and a shadow is
// still drawn, and a negative duration acts like zero, so both fades finish within one frame.
TEST_F(SmartSceneTest, AMissingShadowImageOrANegativeFadeStillDarkensAndClears) {
    engine::testkit::LogCapture log;
    IntrusivePtr<SmartScene> scene = runScene();
    scene->setShadowResource("images/no_such_shadow.png");
    scene->setDurationShadowFade(-1);
    IntrusivePtr<ProbeWindow> a = window("A");
    scene->pushLayer(a.get(), true);
    EXPECT_TRUE(log.contains("no shadow image 'images/no_such_shadow.png'"));
    ASSERT_EQ(scene->getShadows().size(), 1u);
    IntrusivePtr<engine::Sprite> shadow = scene->getShadows()[0];
    host.step();
    EXPECT_EQ(shadow->opacity(), 204) << "a fade of no length is done at once";
    EXPECT_TRUE(host.isDrawn(shadow.get()));
    a->removeFromParent();
    host.step();
    EXPECT_EQ(shadow->parent(), nullptr);
    EXPECT_TRUE(mainWindow->isOnStage());
}

// Opens two windows from XML, one through a callback description and one through an event, then
// closes them with the back key. Each press must reach only the window on top.
TEST_F(SmartSceneTest, WindowsOpenedFromXmlStackAndTheBackKeyClosesThemFromTheTop) {
    IntrusivePtr<SmartScene> scene = runScene();
    NodeExt::MenuCallback open = mainWindow->get_callback_by_description("pushlayer:ini/popup.xml");
    ASSERT_TRUE(open);
    open(nullptr);
    ASSERT_EQ(scene->getStack().size(), 2u);
    // Borrowed from the stack, so it can be used only while the popup's frame is there; the second
    // back key ends that.
    auto* popup = dynamic_cast<LayerExt*>(scene->getStack()[1][0].get());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->name(), "popup");

    // The popup opens the inner window through its own event.
    EXPECT_TRUE(popup->runEvent("open_inner"));
    ASSERT_EQ(scene->getStack().size(), 3u);
    EXPECT_EQ(scene->getStack()[2][0]->name(), "inner");
    // One line per frame from the bottom up: its index, then the name of its window.
    EXPECT_EQ(scene->stackLines(), (Lines{"0, main", "1, popup", "2, inner"}));
    // The main window leaves when the popup opens, and the popup when the inner one does. The
    // windows from XML write only their appearance and on_exit lines, so no enter or exit of
    // theirs is expected.
    EXPECT_EQ(takeJournal(),
              (Lines{"popup appearance", "main exit", "main on_exit", "inner appearance", "popup on_exit"}));

    host.step();
    host.press(engine::KeyCode::Back);  // only the inner window is running
    host.step();
    EXPECT_EQ(scene->getStack().size(), 2u);
    EXPECT_TRUE(popup->isOnStage());
    // The popup returns without a second appearance line, as with windows pushed from code.
    EXPECT_EQ(takeJournal(), (Lines{"inner on_exit"}));

    host.press(engine::KeyCode::Back);
    host.step();
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_TRUE(mainWindow->isOnStage());
    EXPECT_EQ(takeJournal(), (Lines{"popup on_exit", "main enter"}));
}

// A request that cannot be met is logged and leaves the scene as it was, be it for want of a
// SmartScene around the caller or of a window in the file.
TEST_F(SmartSceneTest, AWindowAskedForOutsideASmartSceneOrFromAFileWithoutOneIsDropped) {
    engine::testkit::LogCapture log;
    IntrusivePtr<LayerExt> lone = window("lone");
    IntrusivePtr<engine::Scene> plain = engine::Scene::create();
    plain->addChild(lone.get());
    host.run(plain.get());
    // The callable exists even here; the missing SmartScene is noticed only when it runs.
    lone->get_callback_by_description("pushlayer:ini/popup.xml")(nullptr);
    EXPECT_TRUE(log.contains("outside a SmartScene"));
    EXPECT_EQ(plain->children().size(), 1u);

    IntrusivePtr<SmartScene> scene = runScene();
    // A file that builds something other than a window and a file that is missing end in the same
    // message, so the path in it tells them apart.
    mainWindow->get_callback_by_description("pushlayer:ini/not_a_window.xml")(nullptr);
    mainWindow->get_callback_by_description("pushlayer:ini/missing.xml")(nullptr);
    EXPECT_TRUE(log.contains("'ini/not_a_window.xml' does not build a window"));
    EXPECT_TRUE(log.contains("'ini/missing.xml' does not build a window"));
    EXPECT_EQ(scene->getStack().size(), 1u);
}

}  // namespace
}  // namespace game
