// Touch delivery: one-by-one before all-at-once, claims and swallowing, priorities, front-most order,
// who hears (invisible yes, off stage no), changes during a dispatch, and keep-alive.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Joins the ids with commas in the order given: touches 0 and 1 become "0,1", a lone touch 1
// becomes "1", and an empty list gives an empty string.
std::string ids(const std::vector<Touch*>& touches) {
    std::string s;
    for (Touch* t : touches) s += (s.empty() ? "" : ",") + std::to_string(t->id());
    return s;
}

class TouchDispatchTest : public testkit::SceneTest {
protected:
    void TearDown() override {
        // Drops the loose nodes before the base teardown. Left to the member's destructor they
        // would live until the fixture itself is destroyed, which is after TearDown.
        held.clear();
        SceneTest::TearDown();
    }

public:  // the table rows build their scenes with these
    EventDispatcher& dispatcher() { return Director::shared().dispatcher(); }

    // Decides what onBegan returns. Refusing a touch means hearing none of its later phases; Hit
    // decides touch by touch.
    enum Claim { Never, Always, Hit };
    // Logs "<name>:<phase>". A Hit listener claims touches inside its node's content rect.
    TouchOneByOneListener* oneByOne(const std::string& name, Claim claim = Always, bool swallow = false) {
        auto* l = TouchOneByOneListener::create();
        l->setSwallowTouches(swallow);
        // Logs before deciding, so a refused touch still leaves a ":began" entry and the tables
        // can show who was asked. The listener is captured as a plain pointer, because a counted
        // reference stored in its own callback would keep it alive for good.
        l->onBegan = [this, name, claim, l](Touch* t, Event*) {
            log.push_back(name + ":began");
            if (claim != Hit) return claim == Always;
            // Hit needs a listener that is bound to a node, since the node is used without a
            // check; a fixed-priority listener can't use it.
            Node* n = l->node();
            // In node space the content starts at the origin, so the rectangle needs the size
            // alone. The size is read at touch time and may be set after registration.
            Vec2 p = n->convertTouchToNodeSpace(t);
            return Rect(0, 0, n->contentSize().width, n->contentSize().height).containsPoint(p);
        };
        l->onMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }
    // Logs "<name>:<phase>:<touch ids>".
    TouchAllAtOnceListener* allAtOnce(const std::string& name) {
        auto* l = TouchAllAtOnceListener::create();
        // One call can carry several touches, so the ids go into the entry to show which ones were
        // delivered together.
        l->onBegan = [this, name](const std::vector<Touch*>& t, Event*) { log.push_back(name + ":began:" + ids(t)); };
        l->onMoved = [this, name](const std::vector<Touch*>& t, Event*) { log.push_back(name + ":moved:" + ids(t)); };
        l->onEnded = [this, name](const std::vector<Touch*>& t, Event*) { log.push_back(name + ":ended:" + ids(t)); };
        l->onCancelled = [this, name](const std::vector<Touch*>& t, Event*) {
            log.push_back(name + ":cancelled:" + ids(t));
        };
        return l;
    }
    // The returned pointer is borrowed: the parent holds the node, and it may dangle once the node
    // is removed.
    Node* child(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    // Node and listener share the name, so a log entry identifies both. By default the listener
    // claims every touch and swallows none.
    Node* listening(Node* parent, const std::string& name, int z = 0, Claim claim = Always, bool swallow = false) {
        Node* n = child(parent, name, z);
        dispatcher().addListener(oneByOne(name, claim, swallow), n);
        return n;
    }

    std::vector<RefPtr<Node>> held;  // nodes no parent lists
    Log log;
};

// One scenario: build adds nodes and listeners to a fresh scene, input drives the host, and the
// complete log must equal expected.
struct Row {
    const char* name;
    std::function<void(TouchDispatchTest&, Scene*)> build;
    std::function<void(testkit::TestHost&)> input;
    Log expected;
};

// A tap is a touch down and up with no move between, with id 0 as the expected logs show.
void tapAt(testkit::TestHost& h) { h.tap(Vec2(50, 50)); }

TEST_F(TouchDispatchTest, DeliveryTable) {
    const Row rows[] = {
        {"one-by-one listeners hear a touch before all-at-once ones, whatever their priority",
         [](TouchDispatchTest& t, Scene* s) {
             // Even -9999 doesn't lift it over the node: priority orders listeners within a kind,
             // and the one-by-one kind is served first in both phases.
             t.dispatcher().addListener(t.allAtOnce("all"), -9999);
             t.listening(s, "node");
         },
         tapAt, {"node:began", "all:began:0", "node:ended", "all:ended:0"}},
        {"a swallowing claim takes the touch from every later listener",
         [](TouchDispatchTest& t, Scene* s) {
             t.listening(s, "back");
             // Added after "back", so it is asked first. Its claim with swallowing also withholds
             // the ended phase from the others.
             t.listening(s, "front", 0, Always, true);
             t.dispatcher().addListener(t.allAtOnce("all"), 1);
         },
         tapAt, {"front:began", "front:ended"}},
        {"a claim that does not swallow leaves the touch to later listeners",
         [](TouchDispatchTest& t, Scene* s) {
             t.listening(s, "back");
             t.listening(s, "front");
             t.dispatcher().addListener(t.allAtOnce("all"), 1);
         },
         tapAt, {"front:began", "back:began", "all:began:0", "front:ended", "back:ended", "all:ended:0"}},
        {"only claiming listeners hear the later phases",
         [](TouchDispatchTest& t, Scene* s) {
             t.listening(s, "claims");
             // Asked first as the later sibling. Its refusal passes the touch on but costs it the
             // moved and ended calls.
             t.listening(s, "refuses", 0, Never);
         },
         [](testkit::TestHost& h) { h.drag(3, Vec2(10, 10), Vec2(20, 10), 1); },
         {"refuses:began", "claims:began", "claims:moved", "claims:ended"}},
        {"a refused touch goes on to the next one-by-one listener, which may swallow it",
         [](TouchDispatchTest& t, Scene* s) {
             t.listening(s, "back", 0, Always, true);
             // Swallowing takes effect through a claim. This one refuses, so "back" is asked next,
             // claims, and keeps the touch from "all".
             t.listening(s, "front", 0, Never, true);
             t.dispatcher().addListener(t.allAtOnce("all"), 1);
         },
         tapAt, {"front:began", "back:began", "back:ended"}},
        {"scene-graph order: global z, then local z and arrival, the parent after its z < 0 children",
         [](TouchDispatchTest& t, Scene* s) {
             // Everyone refuses, so the touch visits the whole graph and the log shows the full
             // order, front-most first. Under p that is z 5, then c2 before c1 because it arrived
             // later, then p itself, then z -1.
             Node* p = t.listening(s, "p", 0, Never);
             t.listening(p, "c1", 0, Never);
             t.listening(p, "c2", 0, Never);
             t.listening(p, "under", -1, Never);
             t.listening(p, "over", 5, Never);
             Node* g = t.listening(s, "first-child-of-scene", 0, Never);
             g->setGlobalZOrder(10);
         },
         tapAt, {"first-child-of-scene:began", "over:began", "c2:began", "c1:began", "p:began", "under:began"}},
        {"a content node that only points at its parent counts as the parent's last child",
         [](TouchDispatchTest& t, Scene* s) {
             Node* p = t.listening(s, "p", 0, Never);
             t.listening(p, "listed", 3, Never);
             RefPtr<Node> content = Node::create();
             // Sets the upward link without addChild, so p does not list this node. It still comes
             // before "listed", whose z is 3, because it counts as the last child.
             content->setParent(p);
             t.dispatcher().addListener(t.oneByOne("content", Never), content);
             // The local reference ends when build returns, before the input runs. Without this
             // entry nothing here would be sure to keep the node alive.
             t.held.push_back(content);
             Node* inside = t.child(content, "inside");
             t.dispatcher().addListener(t.oneByOne("inside", Never), inside);
             // Called by hand because no addChild has put the node on stage, and off-stage
             // listeners hear nothing. It comes last, once "inside" is attached.
             content->onEnter();
         },
         tapAt, {"inside:began", "content:began", "listed:began", "p:began"}},
        {"fixed priorities below 0 come before the scene graph and those above 0 after it",
         [](TouchDispatchTest& t, Scene* s) {
             // Registered out of order on purpose, so the expected sequence can come from the
             // priorities alone; the two listeners at 1 tie and keep their order of addition.
             t.dispatcher().addListener(t.oneByOne("fixed5", Never), 5);
             t.dispatcher().addListener(t.oneByOne("fixed-250", Never), -250);
             t.listening(s, "node", 0, Never);
             t.dispatcher().addListener(t.oneByOne("fixed-9999", Never), -9999);
             t.dispatcher().addListener(t.oneByOne("fixed1", Never), 1);
             t.dispatcher().addListener(t.oneByOne("fixed1-later", Never), 1);
         },
         tapAt, {"fixed-9999:began", "fixed-250:began", "node:began", "fixed1:began", "fixed1-later:began",
                 "fixed5:began"}},
        {"invisible nodes still receive",
         [](TouchDispatchTest& t, Scene* s) {
             Node* p = t.child(s, "p");
             // Hides the parent, not the listening node, so the row covers visibility lost through
             // an ancestor.
             p->setVisible(false);
             t.listening(p, "hidden");
         },
         tapAt, {"hidden:began", "hidden:ended"}},
        {"off-stage, paused and disabled listeners, and nodes outside the running scene, hear nothing",
         [](TouchDispatchTest& t, Scene* s) {
             // Every node up to "loose" is silent for a different reason. "live" is the control:
             // it claims without swallowing, so a listener reached by mistake would still add its
             // entry.
             t.listening(s, "exited")->onExit();
             t.listening(s, "paused")->pause();
             Node* d = t.child(s, "disabled");
             auto* l = t.oneByOne("disabled");
             l->setEnabled(false);
             t.dispatcher().addListener(l, d);
             RefPtr<Node> loose = Node::create();
             t.held.push_back(loose);
             t.dispatcher().addListener(t.oneByOne("loose"), loose);
             loose->onEnter();  // on stage as far as it knows, but not in the running scene
             t.listening(s, "live");
         },
         tapAt, {"live:began", "live:ended"}},
        {"stopPropagation stops every remaining listener",
         [](TouchDispatchTest& t, Scene* s) {
             t.listening(s, "back");
             Node* front = t.child(s, "front");
             auto* l = TouchOneByOneListener::create();
             // Returns false, so neither a claim nor swallowing can explain the silence of "back"
             // and "all"; stopPropagation has to do it, across both kinds of listener.
             l->onBegan = [&t](Touch*, Event* e) {
                 t.log.push_back("front:began");
                 e->stopPropagation();
                 return false;
             };
             t.dispatcher().addListener(l, front);
             t.dispatcher().addListener(t.allAtOnce("all"), 1);
         },
         [](testkit::TestHost& h) { h.touchDown(0, Vec2(1, 1)); }, {"front:began"}},
        {"multi-touch: a swallowed touch is left out of the all-at-once call",
         [](TouchDispatchTest& t, Scene* s) {
             // Touch 0 at (50, 50) lies inside the 100 by 100 button and is swallowed; touch 1 at
             // (500, 500) misses. The button is asked about both, hence two "button:began"
             // entries, while "all" gets id 1 alone in all three phases.
             Node* button = t.listening(s, "button", 0, Hit, true);
             button->setContentSize(Size(100, 100));
             t.dispatcher().addListener(t.allAtOnce("all"), 1);
         },
         [](testkit::TestHost& h) {
             h.touches({{0, Vec2(50, 50)}, {1, Vec2(500, 500)}}, TouchEvent::Phase::Began);
             h.touches({{0, Vec2(60, 50)}, {1, Vec2(510, 500)}}, TouchEvent::Phase::Moved);
             h.touches({{0, Vec2(60, 50)}, {1, Vec2(510, 500)}}, TouchEvent::Phase::Ended);
         },
         {"button:began", "button:began", "all:began:1", "button:moved", "all:moved:1", "button:ended",
          "all:ended:1"}},
        {"a cancelled touch ends the claim",
         [](TouchDispatchTest& t, Scene* s) {
             Node* n = t.child(s, "once");
             auto* l = t.oneByOne("once");
             // Replaces the claim callback and keeps the logging ones. exchange returns true once
             // and false from then on, so the second touch down is refused.
             l->onBegan = [&t, first = true](Touch*, Event*) mutable {
                 t.log.push_back("once:began");
                 return std::exchange(first, false);  // claims the first touch only
             };
             t.dispatcher().addListener(l, n);
         },
         [](testkit::TestHost& h) {
             h.touchDown(4, Vec2(5, 5));
             h.touchCancel(4);
             h.touchDown(4, Vec2(5, 5));
             // Same id as the cancelled touch. Had the old claim outlived the cancel, this move
             // and the up would add "once:moved" and "once:ended".
             h.touchMove(4, Vec2(6, 6));
             h.touchUp(4, Vec2(6, 6));
         },
         {"once:began", "once:cancelled", "once:began"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        scene = Scene::create();
        Director::shared().replaceScene(scene);
        // Steps a frame after replaceScene so that build works on a scene that is already running.
        host.step();
        row.build(*this, scene.get());
        row.input(host);
        EXPECT_EQ(log, row.expected);
        // Fixed-priority listeners belong to no node, so changing the scene would not remove them
        // and they would log into the next row.
        dispatcher().removeAllListeners();
        held.clear();
    }
}

TEST_F(TouchDispatchTest, ListenersAddedDuringADispatchHearTheNextEventAndRemovedOnesAreSkipped) {
    Node* front = child(scene, "front");
    // With z -1 it is asked after "front", so it is still waiting its turn when the callback below
    // removes its listener.
    Node* back = listening(scene, "back", -1, Never);
    TouchOneByOneListener* late = oneByOne("late", Never);
    auto* l = TouchOneByOneListener::create();
    l->onBegan = [&](Touch*, Event*) {
        log.push_back("front:began");
        // The check keeps the second tap from registering it again. Adding and removing both
        // happen while the dispatcher is walking its listeners.
        if (!late->isRegistered()) dispatcher().addListener(late, -1);
        dispatcher().removeListenersFor(back);
        return false;
    };
    // Nothing registers this listener until the first tap reaches the callback, so the test holds
    // a reference to it until then.
    RefPtr<TouchOneByOneListener> keepLate = late;
    dispatcher().addListener(l, front);
    host.tap(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"front:began"}));
    log.clear();
    host.tap(Vec2(1, 1));
    // Now registered at -1, it comes before the scene graph. "back" is missing from both logs: its
    // listener went during the first tap, before its turn.
    EXPECT_EQ(log, (Log{"late:began", "front:began"}));
}

TEST_F(TouchDispatchTest, AListenerMayDestroyItsOwnNodeInsideItsCallback) {
    Node* n;
    {
        // Closing the scope drops the reference left over from create(), so the removal in the
        // callback really is the last release.
        AutoreleaseScope scope;
        n = child(scene, "n");  // the scene holds the only reference
    }
    auto* l = TouchOneByOneListener::create();
    bool ended = false;
    l->onBegan = [&, n](Touch*, Event*) {
        // Drops the last reference to the node while its own listener is running. The callback
        // then still claims the touch, and the ended phase must find nobody to call.
        n->removeFromParentAndCleanup(true);
        return true;
    };
    l->onEnded = [&](Touch*, Event*) { ended = true; };
    // Watches without owning; a counted pointer here would keep the node alive and defeat the
    // test.
    WeakPtr<Node> watch(n);
    dispatcher().addListener(l, n);
    host.tap(Vec2(1, 1));
    EXPECT_TRUE(watch.expired()) << "released once the callback returned";
    EXPECT_FALSE(ended) << "its listener went with it";
}

TEST_F(TouchDispatchTest, ADestroyedNodeTakesItsListenersWithIt) {
    WeakPtr<EventListener> watch;
    {
        AutoreleaseScope scope;
        // Destroyed before the scope, being declared after it. At the closing brace the local
        // reference goes first, then the autoreleased ones, so nothing but a leaked registration
        // could keep the listener alive.
        RefPtr<Node> n = Node::create();
        scene->addChild(n);
        auto* l = oneByOne("n");
        watch = l;
        dispatcher().addListener(l, n);
        scene->removeChild(n);
    }
    EXPECT_TRUE(watch.expired());
    host.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatchTest, MisuseIsLoggedAndIgnored) {
    testkit::LogCapture capture;
    auto* l = oneByOne("l");
    dispatcher().addListener(l, 0);
    EXPECT_FALSE(l->isRegistered());
    // A null node must leave the listener unregistered too, or the call after this one could not
    // give it priority -1.
    dispatcher().addListener(l, static_cast<Node*>(nullptr));
    dispatcher().addListener(l, -1);
    // The second registration is refused, not treated as a change of priority, so the value stays
    // -1.
    dispatcher().addListener(l, -2);
    EXPECT_EQ(l->fixedPriority(), -1);
    EXPECT_TRUE(capture.contains("a fixed priority must not be 0"));
    EXPECT_TRUE(capture.contains("the listener is already registered"));
    // The listener is still registered at -1 and claims everything, so the empty log below can
    // only come from the switch.
    dispatcher().setEnabled(false);
    host.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty()) << "a disabled dispatcher delivers nothing";
}

}  // namespace
