// Keyboard, mouse and custom events, and the test host's application-delegate calls.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// SceneTest supplies the scene and the host that feeds input. Callbacks append to log, and tests
// compare the whole vector, so a missing, extra or misordered call fails.
class KeyMouseCustomTest : public testkit::SceneTest {
protected:
    EventDispatcher& dispatcher() { return Director::shared().dispatcher(); }

    // A window-like node with a keyboard listener that logs and, with `consumeBack`, stops the back key.
    Node* window(const std::string& name, bool consumeBack) {
        Node* n = Node::create();
        scene->addChild(n);
        auto* l = KeyboardListener::create();
        // name and consumeBack are captured by value because the callback runs after window() has
        // returned. The entry is logged before propagation stops, so the window that consumes the
        // key still shows up.
        l->onReleased = [this, name, consumeBack](KeyCode k, Event* e) {
            log.push_back(name + ":" + std::to_string(static_cast<int>(k)));
            if (consumeBack && k == KeyCode::Back) e->stopPropagation();
        };
        // Bound to the node, not to a number, so its turn follows the scene graph: among siblings
        // of equal z the one added last hears first, here dialog, then shop, then map.
        dispatcher().addListener(l, n);
        return n;
    }

    Log log;
};

TEST_F(KeyMouseCustomTest, TheBackKeyStopsAtTheTopWindowThatConsumesIt) {
    auto* shortcut = KeyboardListener::create();
    shortcut->onReleased = [&](KeyCode k, Event*) { log.push_back("shortcut:" + std::to_string(static_cast<int>(k))); };
    // A priority below 0 runs ahead of the windows. This listener doesn't stop the event, so they
    // get their turn after it.
    dispatcher().addListener(shortcut, -250);
    window("map", true);
    Node* shop = window("shop", true);
    Node* dialog = window("dialog", true);

    host.press(KeyCode::Back);
    EXPECT_EQ(log, (Log{"shortcut:6", "dialog:6"})) << "the back key is code 6; lower windows do not hear it";

    log.clear();
    dialog->onExit();  // covered or closed: it stays in the tree but stops listening
    host.press(KeyCode::Back);
    EXPECT_EQ(log, (Log{"shortcut:6", "shop:6"}));

    log.clear();
    // No window stops this key, so it travels from shop down to map. The dialog stays silent
    // because it is still off stage.
    host.press(KeyCode::A);
    EXPECT_EQ(log, (Log{"shortcut:124", "shop:124", "map:124"})) << "other keys pass through";
    (void)shop;
}

TEST_F(KeyMouseCustomTest, KeyDownAndUpReachTheirOwnCallbacks) {
    auto* l = KeyboardListener::create();
    l->onPressed = [&](KeyCode k, Event* e) {
        log.push_back("down:" + std::to_string(static_cast<int>(k)));
        EXPECT_TRUE(static_cast<KeyEvent*>(e)->isPressed());
    };
    l->onReleased = [&](KeyCode k, Event*) { log.push_back("up:" + std::to_string(static_cast<int>(k))); };
    dispatcher().addListener(l, 1);
    host.keyDown(KeyCode::F5);
    host.keyUp(KeyCode::F5);
    EXPECT_EQ(log, (Log{"down:51", "up:51"}));
}

TEST_F(KeyMouseCustomTest, MouseEventsCarryTheCursorFromTheTopLeft) {
    // The values are copied out during the callback, so the checks below don't depend on how long
    // the event object lives.
    struct Seen {
        MouseEvent::MouseType type;
        MouseButton button;
        float x, y, sx, sy;
    };
    std::vector<Seen> seen;
    auto* l = MouseListener::create();
    auto record = [&](MouseEvent* e) {
        seen.push_back({e->mouseType(), e->button(), e->cursorX(), e->cursorY(), e->scrollX(), e->scrollY()});
    };
    // One recorder fills all four slots, so seen keeps arrival order: index 0 is the move, 1 the
    // down, 2 the up and 3 the scroll.
    l->onDown = l->onUp = l->onMove = l->onScroll = record;
    dispatcher().addListener(l, -9999);

    host.mouseMove(Vec2(100, 700));
    host.mouseDown(Vec2(100, 700), MouseButton::Right);
    host.mouseUp(Vec2(100, 700), MouseButton::Right);
    // Height 0 is the bottom edge, which the event reports as 768 - 0 = 768.
    host.scroll(Vec2(10, 0), 0, -3);
    // An ASSERT, since the indexing below would run past the end if an event were missing.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, MouseEvent::MouseType::Move);
    EXPECT_FLOAT_EQ(seen[0].x, 100);
    EXPECT_FLOAT_EQ(seen[0].y, 68) << "768 - 700: y is counted from the top";
    EXPECT_EQ(seen[1].type, MouseEvent::MouseType::Down);
    EXPECT_EQ(seen[1].button, MouseButton::Right);
    EXPECT_EQ(seen[2].type, MouseEvent::MouseType::Up);
    EXPECT_EQ(seen[3].type, MouseEvent::MouseType::Scroll);
    EXPECT_FLOAT_EQ(seen[3].y, 768);
    EXPECT_FLOAT_EQ(seen[3].sx, 0);
    EXPECT_FLOAT_EQ(seen[3].sy, -3) << "scroll amounts pass through as given";
}

TEST_F(KeyMouseCustomTest, CustomListenersHearTheirNameInOrderOfAddition) {
    int payload = 42;
    dispatcher().addCustomListener("event_renderer_recreated", [&](CustomEvent*) { log.push_back("first"); });
    dispatcher().addCustomListener("other", [&](CustomEvent*) { log.push_back("other"); });
    CustomListener* second =
        dispatcher().addCustomListener("event_renderer_recreated", [&](CustomEvent* e) {
            log.push_back("second");
            EXPECT_EQ(e->userData(), nullptr);
        });
    // Without a priority argument the listener gets 1. Both listeners of this name therefore tie,
    // and order of addition decides.
    EXPECT_EQ(second->fixedPriority(), 1);

    host.rendererRecreated();
    EXPECT_EQ(log, (Log{"first", "second"}));

    log.clear();
    // userData is untyped: the cast holds because the dispatch below passes the address of an int.
    dispatcher().addCustomListener("data", [&](CustomEvent* e) { log.push_back(std::to_string(*static_cast<int*>(e->userData()))); });
    dispatcher().dispatchCustom("data", &payload);
    host.dispatchCustom("other");
    EXPECT_EQ(log, (Log{"42", "other"}));

    log.clear();
    // Removal goes by name and takes both listeners at once; "other" must survive it.
    dispatcher().removeCustomListeners("event_renderer_recreated");
    host.rendererRecreated();
    host.dispatchCustom("other");
    EXPECT_EQ(log, (Log{"other"}));
}

TEST_F(KeyMouseCustomTest, ACustomListenerOnANodeIsSilentOffStage) {
    Node* n = Node::create();
    scene->addChild(n);
    auto* l = CustomListener::create("ping", [&](CustomEvent*) { log.push_back("heard"); });
    dispatcher().addListener(l, n);
    host.dispatchCustom("ping");
    n->onExit();
    host.dispatchCustom("ping");
    n->onEnter();
    // Pausing comes after onEnter, so the third ping is silenced by the pause and not by being off
    // stage. Of four pings, the first and the last are heard.
    n->pause();
    host.dispatchCustom("ping");
    n->resume();
    host.dispatchCustom("ping");
    EXPECT_EQ(log, (Log{"heard", "heard"}));
}

class RecordingApp : public Application {
public:
    bool onLaunch() override { return true; }
    void onEnterBackground() override { calls.push_back("background"); }
    void onEnterForeground() override { calls.push_back("foreground"); }
    void onMemoryWarning() override { calls.push_back("memory"); }
    std::vector<std::string> calls;
};

TEST_F(KeyMouseCustomTest, TheHostCallsTheApplicationDelegate) {
    host.enterBackground();  // no delegate yet: nothing happens
    // Constructing the object is enough to make it the delegate; no registration call follows. The
    // background call above must not turn up in calls.
    RecordingApp app;
    host.enterBackground();
    host.enterForeground();
    host.memoryWarning();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground", "memory"}));
}

}  // namespace
