/*
 * Checks when nodes enter, exit and are cleaned up, how that pauses their timers, and how siblings
 * are ordered. Probe nodes append each lifecycle call and timer tick to a log owned by the
 * fixture, reached through a global pointer. A test changes the tree below the running scene,
 * steps the host where timers matter, and compares the whole log or its last entry. Tests that
 * start ticking clear the log when earlier entries would get in the way.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

using namespace engine;

namespace {

// Set for the length of one test by the fixture. Probes use it unchecked, so none may enter, exit
// or tick while it is null.
std::vector<std::string>* g_log = nullptr;

// Logs its lifecycle calls; its keyed timer logs "tick:<name>" while it runs.
class Probe : public Node {
public:
    static Probe* make(const std::string& name) {
        auto* p = new Probe;
        p->setName(name);
        p->autorelease();
        return p;
    }
    void onEnter() override {
        // Logging comes before the base call, and the base call enters the children. That is why a
        // parent appears ahead of its child, as in enter:p, enter:c.
        g_log->push_back("enter:" + name());
        Node::onEnter();
    }
    void onExit() override {
        g_log->push_back("exit:" + name());
        Node::onExit();
    }
    void cleanup() override {
        g_log->push_back("cleanup:" + name());
        Node::cleanup();
    }
    void startTicking() {
        // Scheduling through the node makes it the timer's target, so the timer pauses and resumes
        // along with the node.
        schedule([this](float) { g_log->push_back("tick:" + name()); }, "tick");
    }
    // Starts as true even while the probe is off stage, so the override can disagree with the real
    // stage state in both directions.
    bool runningOverride = true;
    bool isRunning() const override { return runningOverride; }
};

class LifecycleTest : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // Probes left in the scene can still log while the base tears it down, so the pointer is
        // cleared last.
        SceneTest::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

struct Row {
    const char* name;
    std::function<void(Scene*)> act;
    std::vector<std::string> expected;
};

TEST_F(LifecycleTest, EnterExitAndCleanupCalls) {
    // The rows share one running scene. Each starts with an empty log and must leave nothing that
    // affects the next.
    const Row rows[] = {
        {"adding to an on-stage parent enters the child at once",
         [](Scene* s) {
             Probe* p = Probe::make("p");
             p->addChild(Probe::make("c"));
             s->addChild(p);
         },
         {"enter:p", "enter:c"}},
        {"adding to an off-stage parent enters nothing",
         [](Scene*) {
             Probe* p = Probe::make("p");
             p->addChild(Probe::make("c"));
         },
         {}},
        {"removal with clean-up",
         [](Scene* s) {
             Probe* p = Probe::make("p");
             s->addChild(p);
             // With clean-up requested, exit still comes first, so cleanup runs on a node that has
             // already left the stage.
             s->removeChild(p, true);
         },
         {"enter:p", "exit:p", "cleanup:p"}},
        {"removal without clean-up",
         [](Scene* s) {
             Probe* p = Probe::make("p");
             s->addChild(p);
             // Passing false takes the node off stage but leaves out the cleanup call.
             p->removeFromParentAndCleanup(false);
         },
         {"enter:p", "exit:p"}},
        {"direct exit and enter on a child that stays in the tree",
         [](Scene* s) {
             Probe* p = Probe::make("p");
             s->addChild(p);
             // Both exits are logged because the probe writes before the base decides whether
             // there is anything to do. The node remains a child of the scene throughout.
             p->onExit();
             p->onExit();
             p->onEnter();
         },
         {"enter:p", "exit:p", "exit:p", "enter:p"}},
        {"removing all children works on a snapshot, in order",
         [](Scene* s) {
             s->addChild(Probe::make("a"));
             s->addChild(Probe::make("b"));
             s->removeAllChildrenWithCleanup(false);
         },
         {"enter:a", "enter:b", "exit:a", "exit:b"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Also drops the exit and cleanup entries that emptying the scene produced at the end of
        // the previous row.
        log.clear();
        r.act(scene.get());
        EXPECT_EQ(log, r.expected);
        scene->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(LifecycleTest, PausingFollowsTheStageFlagNotACounter) {
    Probe* p = Probe::make("p");
    scene->addChild(p);
    p->startTicking();
    host.step();
    // Removes the first enter and tick, so that a tick logged from here on would show that pausing
    // failed.
    log.clear();

    p->onExit();
    // If pausing were counted, this second exit would need a second enter to undo it. The single
    // onEnter() below is enough to bring the tick back.
    p->onExit();
    host.step();
    EXPECT_EQ(log, (std::vector<std::string>{"exit:p", "exit:p"})) << "an exited node's timers are paused";
    EXPECT_FALSE(p->isOnStage());

    log.clear();
    p->onEnter();  // one enter undoes two exits
    host.step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter:p", "tick:p"}));
}

TEST_F(LifecycleTest, ExitCallbackRunsOnEveryExitAndEnterCallbackAtTheEndOfEnter) {
    Probe* p = Probe::make("p");
    int exits = 0;
    p->setOnExitCallback([&] { ++exits; });
    // The callback's entry comes after enter:p because the probe logs first and the callback runs
    // from within Node::onEnter().
    p->setOnEnterCallback([&] { log.push_back("enter-callback"); });
    scene->addChild(p);
    p->onExit();
    p->onEnter();
    // This is the second counted exit, after the direct one. It also takes the node off stage
    // before exits, captured by reference, goes out of scope.
    scene->removeChild(p);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter:p", "enter-callback", "exit:p", "enter:p", "enter-callback",
                                             "exit:p", "cleanup:p"}));
}

TEST_F(LifecycleTest, OverriddenIsRunningDoesNotChangeThePausing) {
    Probe* p = Probe::make("p");
    // isRunning() now says false although the node is on stage. The tick must still arrive, which
    // shows that pausing goes by the stage flag and not by this virtual.
    p->runningOverride = false;
    scene->addChild(p);
    p->startTicking();
    host.step();
    EXPECT_EQ(log.back(), "tick:p");
    EXPECT_TRUE(p->isOnStage());
}

TEST_F(LifecycleTest, TimersScheduledOffStageWaitForTheEnter) {
    // No parent owns the probe during the two frames below, so the test holds a reference itself.
    RefPtr<Probe> p = Probe::make("p");
    p->startTicking();
    host.step(2);
    EXPECT_TRUE(log.empty());
    scene->addChild(p);
    host.step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter:p", "tick:p"}));
}

TEST_F(LifecycleTest, TimersScheduledOnAPausedNodeWaitForItsResume) {
    Probe* p = Probe::make("p");
    scene->addChild(p);
    // The node is on stage but paused by hand, so a timer added now has to take over the target's
    // paused state.
    p->pause();
    p->startTicking();
    host.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter:p"}));
    p->resume();
    host.step();
    EXPECT_EQ(log.back(), "tick:p");
}

TEST_F(LifecycleTest, DrawOrderOfManyInterleavedSiblingsIsByZThenArrival) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 300; ++i) {
        Node* n = Node::create();
        // 7919 leaves remainder 2 when divided by 13, so z runs 0, 2, 4 up to 12, then 1, 3 and so
        // on. The 300 nodes fall into 13 groups of 23 or 24 equal values, never adjacent on
        // arrival.
        scene->addChild(n, (i * 7919) % 13);
        nodes.push_back(n);
    }
    const auto& order = scene->drawOrder();
    ASSERT_EQ(order.size(), nodes.size());
    for (size_t i = 1; i < order.size(); ++i) {
        int za = order[i - 1]->localZOrder(), zb = order[i]->localZOrder();
        ASSERT_LE(za, zb);
        if (za == zb) {
            // A node's position in nodes is its arrival number, so comparing the two iterators
            // compares arrival times.
            auto pa = std::find(nodes.begin(), nodes.end(), order[i - 1]);
            auto pb = std::find(nodes.begin(), nodes.end(), order[i]);
            ASSERT_LT(pa, pb) << "equal z keeps arrival order";
        }
    }
}

TEST_F(LifecycleTest, NodeRemovesItselfFromItsOwnCallbackAndJoinsAnotherScene) {
    RefPtr<Scene> other = Scene::create();
    Probe* p = Probe::make("p");
    scene->addChild(p);
    p->schedule(
        [p, other](float) {
            // Removal with clean-up happens while the node's own timer is being called, so the
            // scheduler has to cope with the entry going away during the call.
            p->removeFromParentAndCleanup(true);
            other->addChild(p);
            // Scheduled after the clean-up, so it isn't swept away with the old timers. It waits,
            // since the other scene isn't on stage yet.
            p->schedule([](float) { g_log->push_back("second"); }, "again");
        },
        "move");
    host.step();
    EXPECT_EQ(p->parent(), other.get());
    EXPECT_FALSE(p->isOnStage()) << "the other scene is not running";
    // The next frame makes the other scene run, which enters the node and releases the waiting
    // timer in that same step.
    Director::shared().replaceScene(other);
    host.step();
    EXPECT_EQ(log.back(), "second");
}

TEST_F(LifecycleTest, MisuseIsLoggedAndIgnored) {
    Probe* p = Probe::make("p");
    scene->addChild(p);
    RefPtr<Node> other = Node::create();
    {
        // A capture of its own keeps this count apart from the messages provoked further down.
        testkit::LogCapture capture;
        other->addChild(p);  // already has a parent
        EXPECT_EQ(capture.count("addChild: node already has a parent"), 1);
    }
    EXPECT_EQ(p->parent(), scene.get());
    EXPECT_EQ(other->childCount(), 0u);
    // The refused call must leave the first parent's list as it was, with the node in it exactly
    // once.
    EXPECT_EQ(scene->children(), (std::vector<Node*>{p}));

    testkit::LogCapture capture;
    other->addChild(other.get());
    other->addChild(nullptr);
    EXPECT_TRUE(capture.contains("addChild: a node cannot be its own child"));
    EXPECT_TRUE(capture.contains("addChild: null child"));
    EXPECT_EQ(other->childCount(), 0u);
    EXPECT_EQ(other->parent(), nullptr);
}

TEST_F(LifecycleTest, ChildOrderIsArrivalOrderAndDrawOrderFollowsZ) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(a, 2);
    scene->addChild(b, -1);
    scene->addChild(c, 2);
    EXPECT_EQ(scene->children(), (std::vector<Node*>{a, b, c}));
    EXPECT_EQ(scene->drawOrder(), (std::vector<Node*>{b, a, c}));
    // The z values are now a 0, b -1 and c 2, so the draw order is still b, a, c.
    a->setLocalZOrder(0);
    EXPECT_EQ(scene->children(), (std::vector<Node*>{a, b, c})) << "a z change does not move the child";
    EXPECT_EQ(scene->drawOrder(), (std::vector<Node*>{b, a, c}));
    c->setLocalZOrder(-5);
    EXPECT_EQ(scene->drawOrder(), (std::vector<Node*>{c, b, a}));
    // Only this call carries the z order over into the child list; until then the list keeps
    // arrival order.
    scene->sortChildren();
    EXPECT_EQ(scene->children(), (std::vector<Node*>{c, b, a}));
}

}  // namespace
