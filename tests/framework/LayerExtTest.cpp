// Windows: appearance and on_exit, disappearance, the back key, the close callbacks, the blocking
// layer, and the blur mixin's capture, passes and background handling.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CustomShadersCache.h"
#include "core/IntrusivePtr.h"
#include "engine/base/KeyCode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "framework/LayerBlur.h"
#include "framework/LayerExt.h"
#include "framework/SmartScene.h"
#include "tests/support/WindowTest.h"

namespace game {
namespace {

using testing_support::ProbeWindow;
using Lines = std::vector<std::string>;

class LayerExtTest : public testing_support::WindowTest {
protected:
    void TearDown() override {
        // Members would otherwise be released only when the fixture is destroyed, which is after
        // the base class has torn down. Dropping them here lets the scene and its window go first.
        scene = nullptr;
        mainWindow = nullptr;
        WindowTest::TearDown();
    }

    // The main window takes frame 0 of the scene's stack, so a window pushed by a test sits at
    // index 1 and a blocking layer over it at index 2. Taking the journal discards the main
    // window's own lines, and tests start from an empty one.
    void runScene() {
        mainWindow = window("main");
        scene = SmartScene::create(mainWindow.get());
        host.run(scene.get());
        takeJournal();
    }

    // Counts the back keys that reach the listeners after every window's.
    int* countKeysBelowWindows() {
        engine::KeyboardListener* below = engine::KeyboardListener::create();
        // Adds the comparison as 0 or 1, so keys other than Back leave the count alone.
        below->onReleased = [this](engine::KeyCode key, engine::Event*) { keysBelow += key == engine::KeyCode::Back; };
        engine::Director::shared().dispatcher().addListener(below, 1);
        // Points at the fixture's member, which keeps its value between calls; a test that loops
        // has to reset it.
        return &keysBelow;
    }

    IntrusivePtr<ProbeWindow> mainWindow;
    IntrusivePtr<SmartScene> scene;
    int keysBelow = 0;
};

TEST_F(LayerExtTest, AppearanceRunsOnTheFirstEntryAndOnExitOnEachChangeToNotRunning) {
    IntrusivePtr<engine::Scene> plain = engine::Scene::create();
    host.run(plain.get());
    IntrusivePtr<ProbeWindow> w = window("W");
    plain->addChild(w.get());
    EXPECT_EQ(takeJournal(), (Lines{"W enter", "W appearance"}));
    // Called twice on purpose: the second call finds the window already not running, so it
    // journals the exit but does not run on_exit again.
    w->onExit();
    w->onExit();
    EXPECT_EQ(takeJournal(), (Lines{"W exit", "W on_exit", "W exit"}));
    w->onEnter();
    w->removeFromParent();
    plain->addChild(w.get());
    // Two entries and no further "W appearance": that step belongs to the first entry only, even
    // after the window was removed and added again.
    EXPECT_EQ(takeJournal(), (Lines{"W enter", "W exit", "W on_exit", "W enter"}));
}

TEST_F(LayerExtTest, DisappearanceRunsItsEventOrRemovesTheWindowAtTheNextStep) {
    runScene();
    IntrusivePtr<ProbeWindow> plainClose = window("plain");
    IntrusivePtr<ProbeWindow> eventClose = window("evented", R"(<e name="disappearance"><record mark="fading"/></e>)");
    scene->pushLayer(plainClose.get(), false);
    scene->pushLayer(eventClose.get(), false);

    plainClose->disappearance();
    eventClose->disappearance();
    // Still attached right after the call, since the removal waits for the next step. The caller
    // can go on using the window until then.
    EXPECT_EQ(plainClose->parent(), scene.get());
    host.step();
    EXPECT_EQ(plainClose->parent(), nullptr);
    EXPECT_EQ(eventClose->parent(), scene.get()) << "its event decides how it leaves";
    // The journal also holds lines from the pushes, so the mark is counted instead of comparing
    // the whole list.
    const Lines lines = takeJournal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "fading"), 1);
}

struct BackKeyRow {
    const char* label;
    const char* attribute;  // on the window's element
    engine::KeyCode key;
    // Whether the window is gone one step after the key press.
    bool closes;
};

TEST_F(LayerExtTest, TheBackKeyClosesAWindowThatAsksForItAndGoesNoFurther) {
    const std::vector<BackKeyRow> rows = {
        {"asked for", R"(dispatchbackbutton="yes")", engine::KeyCode::Back, true},
        {"by macro", R"(dispatchbackbutton="##back##")", engine::KeyCode::Back, true},
        {"not asked for", R"(dispatchbackbutton="no")", engine::KeyCode::Back, false},
        {"default", "", engine::KeyCode::Back, false},
        {"another key", R"(dispatchbackbutton="yes")", engine::KeyCode::Backspace, false},
    };
    // Set before the windows are loaded, because the ##back## in an attribute is replaced by the
    // macro's value on loading.
    xmlLoader::macros::set("back", "yes");
    for (const BackKeyRow& row : rows) {
        SCOPED_TRACE(row.label);
        runScene();
        int* below = countKeysBelowWindows();
        *below = 0;
        pugi::xml_document doc;
        const std::string text = std::string("<node type=\"layerext\" name=\"w\" ") + row.attribute + "/>";
        ASSERT_TRUE(doc.load_string(text.c_str()));
        // Loaded from XML and not built by hand, so that the attribute takes the same path as in a
        // real layout.
        IntrusivePtr<LayerExt> w = dynamic_pointer_cast<LayerExt>(xmlLoader::load_node(doc.document_element()));
        ASSERT_TRUE(w);
        scene->pushLayer(w.get(), true);
        host.press(row.key);
        host.step();
        EXPECT_EQ(w->parent() == nullptr, row.closes);
        // Exactly one of two things happens to a Back key: the window closes and swallows it, or
        // it passes on and is counted. Backspace gives 0 because the counter ignores it.
        EXPECT_EQ(*below, row.key == engine::KeyCode::Back && !row.closes ? 1 : 0);
        // Removes this row's counter. Left in place, it would count alongside the next row's
        // listener, and a single key would add 2.
        engine::Director::shared().dispatcher().removeAllListeners();
    }
}

TEST_F(LayerExtTest, CloseAndDisappearanceAreTheWindowsOwnCallbacks) {
    runScene();
    // Descriptions are matched exactly: a capital letter or a trailing space makes "close"
    // unknown.
    const std::vector<std::pair<std::string, bool>> rows = {
        {"close", true}, {"disappearance", true}, {"Close", false}, {"close ", false}, {"runevent:x", false}};
    for (const auto& [description, closes] : rows) {
        SCOPED_TRACE(description);
        IntrusivePtr<ProbeWindow> w = window("w");
        scene->pushLayer(w.get(), true);
        NodeExt::MenuCallback callback = w->get_callback_by_description(description);
        // "runevent:x" yields a callback that does not close the window, so having a callback and
        // closing are checked separately.
        EXPECT_EQ(static_cast<bool>(callback), closes || description == "runevent:x");
        if (callback) callback(nullptr);
        host.step();
        EXPECT_EQ(w->parent() == nullptr, closes);
        // Clears away a window that stayed, so the next one is again pushed directly over the main
        // window.
        if (w->parent()) w->removeFromParent();
    }
    // The callback holds the window weakly.
    NodeExt::MenuCallback late;
    {
        IntrusivePtr<ProbeWindow> gone = window("gone");
        late = gone->get_callback_by_description("close");
    }
    // The window died at the end of the block above. The callback has to notice that and do
    // nothing.
    late(nullptr);
}

TEST_F(LayerExtTest, TheExitListenerRunsOnexitOrElseClosesTheWindow) {
    runScene();
    IntrusivePtr<ProbeWindow> plain = window("plain");
    IntrusivePtr<ProbeWindow> custom = window("custom", R"(<e name="onexit"><record mark="custom onexit"/></e>)");
    LayerExt::setKeyDispatcherBackButton(plain.get());
    LayerExt::setKeyDispatcherBackButton(custom.get());
    LayerExt::setKeyDispatcherBackButton(custom.get());  // once per window
    // Null is accepted and ignored.
    LayerExt::setKeyDispatcherBackButton(nullptr);
    int* below = countKeysBelowWindows();

    scene->pushLayer(plain.get(), true);
    host.press(engine::KeyCode::Back);
    host.step();
    EXPECT_EQ(plain->parent(), nullptr) << "no onexit: the key closes it";

    scene->pushLayer(custom.get(), true);
    // Drops the lines written by the push, so that the comparison below sees only what the key
    // caused.
    takeJournal();
    host.press(engine::KeyCode::Back);
    host.step();
    EXPECT_EQ(custom->parent(), scene.get());
    // A single line, although the window was registered twice: a second listener would have run
    // the event again.
    EXPECT_EQ(takeJournal(), (Lines{"custom onexit"}));
    EXPECT_EQ(*below, 0);
}

TEST_F(LayerExtTest, TheBlockingLayerCoversTheWindowTurnsItsIconAndClosesItselfAfterItsTime) {
    runScene();
    IntrusivePtr<ProbeWindow> w = window("w");
    scene->pushLayer(w.get(), true);
    // Has to come before the first push; it prepares the layer and loads its icon.
    w->initBlockLayer("images/spinner.png");
    w->pushBlockLayer(true, 3);
    ASSERT_EQ(scene->getStack().size(), 3u);
    // The stack is a list of frames, each a list of layers: frame 2 holds just the blocking layer.
    engine::Layer* block = scene->getStack()[2][0].get();
    ASSERT_EQ(block->children().size(), 1u);
    engine::Node* icon = block->children()[0];
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->position(), engine::Vec2(512, 384));
    EXPECT_FALSE(w->isOnStage()) << "the exclusive frame blocks the window";
    // One shadow for each of the two exclusive frames, the window's and the blocking layer's.
    EXPECT_EQ(scene->getShadows().size(), 2u);

    host.advance(0.25);
    // One turn a second: 0.25 s gives 90 degrees, and 0.75 s in total gives 270 below. The
    // tolerance allows for time advancing in whole frames.
    EXPECT_NEAR(icon->rotation(), 90, 0.5);
    host.advance(0.5);
    EXPECT_NEAR(icon->rotation(), 270, 0.5);
    // Just short of the 3 s limit; the next 0.1 s passes it.
    host.advance(2.2);  // 2.95 s
    EXPECT_EQ(block->parent(), scene.get());
    host.advance(0.1);
    EXPECT_EQ(block->parent(), nullptr);
    EXPECT_TRUE(w->isOnStage());
    EXPECT_EQ(scene->getStack().size(), 2u);

    // Hidden icon, and an early close.
    w->pushBlockLayer(false, 3);
    // The second push shows the same layer and icon again, so the pointers taken during the first
    // one still apply.
    EXPECT_FALSE(icon->isVisible());
    w->popBlockLayer();
    EXPECT_EQ(block->parent(), nullptr);
    EXPECT_TRUE(w->isOnStage());
    EXPECT_EQ(scene->getStack().size(), 2u);
}

// All times count from the first push, which runs for 3 s. The moment still shown lies beyond
// those 3 s in the first two rows, so an old countdown left running would be caught.
struct BlockRow {
    const char* label;
    // At 1 s: push again with the second duration (a negative one closes at the next step), or, when
    // it is 0, pop and push for 3 s.
    float second;
    // For the first row: pushed again at 1 s for 5 s, the layer ends at 6 s. It must be there at
    // 4.5 s and gone at 6.05 s.
    double stillShownAt;
    double goneAt;
};

TEST_F(LayerExtTest, APushWhileShownRestartsTheCountdownAndAPopCancelsIt) {
    const std::vector<BlockRow> rows = {
        {"push 3 s, push 5 s at 1 s", 5, 4.5, 6.05},
        {"push 3 s, pop and push 3 s at 1 s", 0, 3.5, 4.05},
        {"push 3 s, push for a negative time at 1 s", -2, 1.0, 1.02},
    };
    for (const BlockRow& row : rows) {
        SCOPED_TRACE(row.label);
        runScene();
        IntrusivePtr<ProbeWindow> w = window("w");
        scene->pushLayer(w.get(), true);
        w->initBlockLayer("images/spinner.png");
        w->pushBlockLayer(true, 3);
        engine::Layer* block = scene->getStack()[2][0].get();
        host.advance(1);
        // 0 is not a duration here but selects the pop-and-push variant.
        if (row.second != 0) {
            w->pushBlockLayer(true, row.second);
        } else {
            w->popBlockLayer();
            w->pushBlockLayer(true, 3);
        }
        EXPECT_EQ(scene->getStack().size(), 3u) << "one frame for the blocking layer";
        EXPECT_EQ(block->children()[0]->runningActionCount(), 1u) << "one turn a second, not two";
        // One second has already passed, hence the subtraction. In the row with the negative time
        // this advances by 0, so the layer is seen still in place right after the push.
        host.advance(row.stillShownAt - 1);
        EXPECT_EQ(block->parent(), scene.get());
        host.advance(row.goneAt - row.stillShownAt);
        EXPECT_EQ(block->parent(), nullptr);
        EXPECT_EQ(scene->getStack().size(), 2u);
        EXPECT_TRUE(w->isOnStage());
    }
}

TEST_F(LayerExtTest, WithoutItsInitialisationOrOutsideASmartSceneTheBlockingLayerDoesNothing) {
    engine::testkit::LogCapture log;
    runScene();
    IntrusivePtr<ProbeWindow> w = window("w");
    scene->pushLayer(w.get(), true);
    w->pushBlockLayer(true, 3);
    // Nothing was pushed, so the pop has nothing to take off and must leave the window's own frame
    // alone.
    w->popBlockLayer();
    EXPECT_TRUE(log.contains("'w' pushes its blocking layer before initBlockLayer"));
    EXPECT_EQ(scene->getStack().size(), 2u);

    IntrusivePtr<engine::Scene> plain = engine::Scene::create();
    IntrusivePtr<ProbeWindow> lone = window("lone");
    plain->addChild(lone.get());
    host.run(plain.get());
    // A missing icon is reported at initialisation, not at the push.
    lone->initBlockLayer("images/no_such_icon.png");
    EXPECT_TRUE(log.contains("no block icon 'images/no_such_icon.png'"));
    lone->pushBlockLayer(true, 3);
    // Only the window itself: in a scene that is no SmartScene the push adds nothing.
    EXPECT_EQ(plain->children().size(), 1u);
}

// --- blur ---

// A window with the blur mixin, blurred while it is not running.
class BlurWindow : public LayerExt, public LayerBlur {
public:
    TDG_CREATE_FUNC(BlurWindow)
    bool init() override { return LayerExt::init() && LayerBlur::init(); }
    // Off stage covers both a window below an exclusive frame and one that has not entered a
    // scene.
    bool isBlurActive() override { return !isOnStage(); }
    // Goes straight to LayerExt's visit. Calling the override below would lead back into
    // visitWithBlur while blur is in use.
    void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override {
        LayerExt::visit(renderer, transform, flags);
    }
    // Without blur the window takes the ordinary path and the mixin has no part in the frame.
    void visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override {
        if (getIsUseBlur()) visitWithBlur(renderer, transform, flags);
        else LayerExt::visit(renderer, transform, flags);
    }
    using LayerBlur::getRenderTexture;
};

class LayerBlurTest : public LayerExtTest {
protected:
    // What the covered window's content and the texture's sprite drew in the last frame.
    struct Frame {
        // Render targets in drawing order: 0 is the screen, another value the object id of a
        // render texture. An empty list means the node was not drawn.
        std::vector<int32_t> content;
        std::vector<int32_t> sprite;
    };
    Frame lastFrame(engine::Node* contentNode, BlurWindow* w) const {
        Frame f{host.targetsOf(contentNode), {}};
        // Without a texture there is no sprite to ask, so its list stays empty.
        if (w->getRenderTexture()) f.sprite = host.targetsOf(w->getRenderTexture()->sprite());
        return f;
    }
};

TEST_F(LayerBlurTest, ACoveredWindowIsCapturedBlurredNineTimesThenFrozen) {
    runScene();
    IntrusivePtr<BlurWindow> w = BlurWindow::create();
    engine::Node* inside = content(w.get());
    scene->pushLayer(w.get(), true);
    // Turning blur on creates the texture at once and gives its sprite the shader, before any
    // frame is drawn.
    w->setIsUseBlur(true);
    ASSERT_TRUE(w->getIsUseBlur());
    engine::RenderTexture* texture = w->getRenderTexture();
    ASSERT_TRUE(texture);
    const int32_t rt = texture->objectId();
    EXPECT_EQ(texture->sprite()->shaderProgram(), CustomShadersCache::shared()->program("shaders/bloor").get());

    host.step();
    EXPECT_EQ(host.targetsOf(inside), (std::vector<int32_t>{0})) << "live while running";

    // The exclusive push takes the window off stage, and that alone makes the blur active from the
    // next frame on.
    scene->pushLayer(window("over").get(), true);
    host.step();
    // First covered frame: the content is drawn into the texture and not to the screen, which
    // shows the texture's sprite instead.
    EXPECT_EQ(host.targetsOf(inside), (std::vector<int32_t>{rt})) << "captured into the texture";
    EXPECT_EQ(host.targetsOf(texture->sprite()), (std::vector<int32_t>{0}));
    // In each of these frames the sprite is drawn into its own texture and then to the screen, so
    // every pass works on the result of the one before. The content itself is not drawn again.
    for (int frame = 2; frame <= 9; ++frame) {
        host.step();
        SCOPED_TRACE(frame);
        EXPECT_FALSE(host.isDrawn(inside));
        EXPECT_EQ(host.targetsOf(texture->sprite()), (std::vector<int32_t>{rt, 0})) << "a pass, then the picture";
    }
    // The passes are over: from here on a covered window costs one sprite a frame.
    host.step(3);
    EXPECT_FALSE(host.isDrawn(inside));
    EXPECT_EQ(host.targetsOf(texture->sprite()), (std::vector<int32_t>{0})) << "frozen";

    scene->getStack().back()[0]->removeFromParent();
    // Back on stage, the window draws its content to the screen again, with blur still switched
    // on.
    host.step();
    EXPECT_EQ(host.targetsOf(inside), (std::vector<int32_t>{0}));
}

TEST_F(LayerBlurTest, TheBackgroundReleasesTheTextureAndTheForegroundCapturesOnTheFourthFrame) {
    runScene();
    IntrusivePtr<BlurWindow> w = BlurWindow::create();
    engine::Node* inside = content(w.get());
    scene->pushLayer(w.get(), true);
    w->setIsUseBlur(true);
    scene->pushLayer(window("over").get(), true);
    // Nine frames of capture and passes and a few more, so the picture is already frozen when the
    // background event comes.
    host.step(12);

    engine::testkit::LogCapture log;
    host.dispatchCustom(LayerBlur::kBackgroundEvent);
    EXPECT_TRUE(log.contains("!!! release render texture"));
    EXPECT_FALSE(w->getRenderTexture());
    // Only the texture is given up; the setting stays on, which lets the foreground event build a
    // new one.
    EXPECT_TRUE(w->getIsUseBlur());
    host.step();
    EXPECT_EQ(host.targetsOf(inside), (std::vector<int32_t>{0})) << "live without a texture";

    host.dispatchCustom(LayerBlur::kForegroundEvent);
    EXPECT_TRUE(log.contains("!!! reset render texture"));
    ASSERT_TRUE(w->getRenderTexture());
    // Read again because this is a new texture, and the capture below is recognised by its id.
    const int32_t rt = w->getRenderTexture()->objectId();
    // For three frames the window shows only the sprite on the screen, with no capture and no
    // pass. The capture waits for the fourth.
    for (int frame = 1; frame <= 3; ++frame) {
        host.step();
        SCOPED_TRACE(frame);
        EXPECT_FALSE(host.isDrawn(inside));
        EXPECT_EQ(host.targetsOf(w->getRenderTexture()->sprite()), (std::vector<int32_t>{0}));
    }
    host.step();
    EXPECT_EQ(host.targetsOf(inside), (std::vector<int32_t>{rt}));
}

TEST_F(LayerBlurTest, TurningBlurOnTwiceTurnsItOff) {
    IntrusivePtr<BlurWindow> w = BlurWindow::create();
    w->setIsUseBlur(true);
    EXPECT_TRUE(w->getIsUseBlur());
    // A second true acts as a switch back, so setting the property twice is not the same as
    // setting it once. The texture goes with it.
    w->setIsUseBlur(true);
    EXPECT_FALSE(w->getIsUseBlur()) << "as a template and its element both saying useblur=yes";
    EXPECT_FALSE(w->getRenderTexture());
    xmlLoader::setProperty(w.get(), "useblur", "yes");
    EXPECT_TRUE(w->getIsUseBlur()) << "the property table reaches the mixin";
    // False, in contrast, simply turns blur off.
    w->setIsUseBlur(false);
    EXPECT_FALSE(w->getIsUseBlur());
}

// The shader cache remembers a failed build for the process, so this one runs in a process of its
// own, as every test does under CTest.
TEST_F(LayerBlurTest, WithoutTheBlurShaderBlurStaysOffAndTheWindowDrawsLive) {
    runScene();
    IntrusivePtr<BlurWindow> w = BlurWindow::create();
    engine::Node* inside = content(w.get());
    scene->pushLayer(w.get(), true);
    // Changed after the scene and window are built but before blur is turned on, because that is
    // when the shader is looked up.
    engine::FileSystem::shared().setSearchPaths({"loader"});
    w->setIsUseBlur(true);
    EXPECT_FALSE(w->getIsUseBlur());
    scene->pushLayer(window("over").get(), true);
    host.step();
    // Covered by an exclusive window and still drawn straight to the screen: a failed shader costs
    // the effect, not the window's picture.
    EXPECT_EQ(host.targetsOf(inside), (std::vector<int32_t>{0}));
}

}  // namespace
}  // namespace game
