// The action runner: start and first-step timing, order, tags, tombstones, pausing, time scale,
// keep-alive, and nodes that remove themselves from inside their own actions.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

using namespace engine;

namespace {

// The tests drive a real scene through `host.step()`, one frame per count, so the expected numbers
// follow from frames times frame length. At the 1/60 s frame used unless a test calls `setDt`, a
// speed of 60 units per second moves a node one unit per frame.
class ActionRunnerTest : public testkit::SceneTest {
protected:
    // A node on stage.
    Node* staged(const std::string& name = "") {
        // The raw pointer stays valid because the scene holds the node once it is added. A test
        // that removes the node and still needs it must take its own reference first.
        Node* n = Node::create();
        n->setName(name);
        scene->addChild(n);
        return n;
    }
    // The text is captured by value, so a temporary string may be passed. The fixture is captured
    // by pointer, which ties the action to the life of the running test.
    CallFunc* note(const std::string& text) {
        return CallFunc::create([this, text] { log.push_back(text); });
    }

    // Texts in the order in which the `note` actions fired. Tests compare the whole vector, so a
    // missing call, an extra one or a wrong order all fail.
    std::vector<std::string> log;
};

// A game-style interval action that counts its stops; with `halfway` it stops itself at t = 0.5 and
// reports done from then on.
class SelfStopping : public IntervalAction {
public:
    // `stops` is borrowed and written on each stop, so the counter must outlive the action. The
    // result is autoreleased: run it or hold it in a `RefPtr` before the pool drains.
    static SelfStopping* create(float d, int* stops, bool halfway = true) {
        auto* a = new SelfStopping;
        a->initWithDuration(d);
        a->stops_ = stops;
        a->halfway_ = halfway;
        a->autorelease();
        return a;
    }
    void update(float t) override {
        // The `target()` test keeps a later update from counting a second stop, since the base
        // `stop()` has cleared the target by then.
        if (halfway_ && t >= 0.5f && target()) stop();
    }
    // Counts a stop whether it comes from `update`, the runner or an enclosing sequence. A double
    // stop therefore shows up as 2.
    void stop() override {
        ++*stops_;
        IntervalAction::stop();
    }
    // A cleared target counts as done, so an action that stopped itself at half time is not kept
    // until its full duration has passed.
    bool isDone() const override { return !target() || IntervalAction::isDone(); }
    // The clone shares the counter of its original, so stops of both add up in the same int.
    SelfStopping* clone() const override { return create(duration(), stops_, halfway_); }
    SelfStopping* reverse() const override { return clone(); }

private:
    int* stops_ = nullptr;
    bool halfway_ = true;
};

TEST_F(ActionRunnerTest, RunActionStartsAtOnceAndStepsFromTheNextFrame) {
    Node* n = staged();
    n->setPosition(Vec2(30, 0));
    // The reference keeps the action readable after the runner has let it go; the last check reads
    // its target.
    RefPtr<Action> a = n->runAction(MoveTo::create(1, Vec2(90, 0)));
    EXPECT_EQ(a->target(), n) << "started inside runAction";
    EXPECT_EQ(n->position(), Vec2(30, 0)) << "but not stepped inside the caller";
    n->setPosition(Vec2(0, 0));  // the start value was captured already

    // The move still counts from the captured 30 and not from the 0 set since: 30 + 60 * 1/60 =
    // 31.
    host.step();
    EXPECT_NEAR(n->position().x, 30 + 60.0f / 60, 1e-3) << "the first step has this frame's dt";
    // With the step above this makes 59 frames, one short of the full second.
    host.step(58);
    EXPECT_EQ(n->runningActionCount(), 1u) << "frame 59 of a 1 s action";
    host.step();
    EXPECT_EQ(n->runningActionCount(), 0u) << "a 1 s action at 1/60 s ends on frame 60";
    EXPECT_EQ(n->position(), Vec2(90, 0));
    EXPECT_EQ(a->target(), nullptr) << "stopped when done";
}

TEST_F(ActionRunnerTest, TimeScaleReachesTheRunner) {
    Node* n = staged();
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Thirty frames of 1/60 s are half a second, which scale 2 turns into the full second the move
    // needs.
    Director::shared().scheduler().setTimeScale(2);
    host.step(30);
    EXPECT_EQ(n->runningActionCount(), 0u);
    EXPECT_EQ(n->position(), Vec2(60, 0));

    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    // The second move is already started, but each frame now brings it a time of zero, so the node
    // stays where the first move left it.
    Director::shared().scheduler().setTimeScale(0);
    host.step(10);
    EXPECT_EQ(n->position(), Vec2(60, 0)) << "scale 0 freezes actions";
}

TEST_F(ActionRunnerTest, SequenceOfDelaysAndCallsFiresEveryCallInOrderWithALargeFrame) {
    Node* n = staged();
    // The calls fall due at 0.5 s (a), 1 s (b and c), 2 s (d) and 5 s (e).
    n->runAction(Sequence::create({DelayTime::create(0.5f), note("a"), DelayTime::create(0.5f), note("b"), note("c"),
                                   DelayTime::create(1), note("d"), DelayTime::create(3), note("e")}));
    // One 2 s frame passes four calls at once, with "d" exactly on its edge. The next frame
    // reaches 4 s and fires nothing; the third reaches 6 s and passes "e".
    host.setDt(2);
    host.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"})) << "every call whose time passed, in order";
    host.step();
    EXPECT_EQ(log.size(), 4u);
    host.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(ActionRunnerTest, RepeatsOfZeroLengthActionsTerminate) {
    Node* n = staged();
    int calls = 0;
    // A factory, because each use below needs an action object of its own. All of them raise the
    // same counter.
    auto count = [&] { return CallFunc::create([&] { ++calls; }); };

    n->runAction(Repeat::create(count(), 5));
    host.step();
    EXPECT_EQ(calls, 5) << "all iterations in one step";
    EXPECT_EQ(n->runningActionCount(), 0u);

    calls = 0;
    // Both calls take no time, so a repeat that went on while time was left would never return
    // from the step. One pass per step gives 3 * 2 = 6.
    n->runAction(RepeatForever::create(Sequence::create({count(), count()})));
    host.step(3);
    EXPECT_EQ(calls, 6) << "an endless repeat of a zero-length action runs once per step";
    n->stopAllActions();

    calls = 0;
    // Each iteration lasts 0.1 s, so 0.35 s completes three. Three more frames bring the total to
    // 1.4 s, past the 1 s that ten iterations need, and the count stops at 10.
    n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), count()}), 10));
    host.setDt(0.35f);
    host.step();
    EXPECT_EQ(calls, 3) << "a finite repeat finishes every iteration whose time passed";
    host.step(3);
    EXPECT_EQ(calls, 10);

    calls = 0;
    // The frame is still 0.35 s long, room for three iterations, yet each of the four steps
    // completes one.
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), count()})));
    host.step(4);
    EXPECT_EQ(calls, 4) << "an endless repeat finishes at most one iteration per step";
    n->stopAllActions();
}

// Thousands of nodes that run an action and lose it again, and nodes that go, leave the runner
// answering for the nodes that still run one: their actions step and stop with them.
TEST_F(ActionRunnerTest, NodesComingAndGoingByTheThousandLeaveTheOthersActionsInPlace) {
    Node* keeper = staged("keeper");
    int stops = 0;
    // At 100 s and without the self-stop, this action cannot end within the two frames stepped
    // below, so a counted stop must come from the node leaving.
    keeper->runAction(SelfStopping::create(100, &stops, false));
    for (int i = 0; i < 3000; ++i) {
        RefPtr<Node> passer(Node::create());
        scene->addChild(passer.get());
        passer->runAction(DelayTime::create(1));
        // Odd passers lose their action before they leave; even ones leave with it still running.
        // The runner has to forget the node in both cases.
        if (i % 2) passer->stopAllActions();
        passer->removeFromParent();
    }
    // Drops the references the pool still holds, so the passers are gone before the next frames
    // are stepped.
    AutoreleasePool::bottom().drain();
    host.step(2);
    EXPECT_EQ(keeper->runningActionCount(), 1u);
    EXPECT_EQ(stops, 0);
    // Keeps the node alive across its removal. The count is read after both the removal and the
    // release, so a stop made by each of them would show as 2.
    RefPtr<Node> hold(keeper);
    keeper->removeFromParent();
    hold = nullptr;
    EXPECT_EQ(stops, 1) << "the keeper's action stops when the keeper leaves";
}

TEST_F(ActionRunnerTest, AnActionThatStopsItselfIsStoppedOnce) {
    Node* n = staged();
    int stops = 0;
    RefPtr<Action> a = n->runAction(SelfStopping::create(1, &stops));
    // Forty frames are 0.67 s: past the self-stop at 0.5 s, short of the nominal end at 1 s.
    host.step(40);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(n->runningActionCount(), 0u);

    // One that only reports done is stopped by the runner, once.
    stops = 0;
    RefPtr<Action> b = n->runAction(SelfStopping::create(1, &stops, false));
    host.step(70);
    EXPECT_EQ(stops, 1);

    // Inside a sequence the self-stopped child is not stopped again when the sequence moves on.
    stops = 0;
    // The two durations add up to 1.1 s, or 66 frames, so 70 frames take the sequence past its end
    // even if the first child held its full second.
    n->runAction(Sequence::create({SelfStopping::create(1, &stops), DelayTime::create(0.1f)}));
    host.step(70);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(ActionRunnerTest, ActionsWaitWhileTheirNodeIsOffStageOrPaused) {
    Node* n = staged();
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    host.step(10);
    EXPECT_NEAR(n->position().x, 10, 1e-3);

    // Ten frames pass between exit and enter without moving the node. Afterwards it goes on from
    // 10 to 20, so the missed time is not made up.
    n->onExit();  // a direct exit: the node stays in the tree
    host.step(10);
    EXPECT_NEAR(n->position().x, 10, 1e-3);
    n->onEnter();
    host.step(10);
    EXPECT_NEAR(n->position().x, 20, 1e-3);

    n->pause();
    Action* more = n->runAction(MoveBy::create(1, Vec2(0, 60)));
    host.step(10);
    EXPECT_NEAR(n->position().x, 20, 1e-3);
    EXPECT_EQ(more->target(), n) << "started, waiting";
    // Both moves run again, the old one from x = 20 and the new one from y = 0, each by ten units
    // in ten frames.
    n->resume();
    host.step(10);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    EXPECT_NEAR(n->position().y, 10, 1e-3);

    // An action run on a node that was never added waits for its first enter.
    RefPtr<Node> loose = Node::create();
    // The five frames before the node is added do not count: five frames after `addChild` it
    // stands at 5, not 10.
    loose->runAction(MoveBy::create(1, Vec2(60, 0)));
    host.step(5);
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    scene->addChild(loose);
    host.step(5);
    EXPECT_NEAR(loose->position().x, 5, 1e-3);
}

TEST_F(ActionRunnerTest, TargetsStepInOrderOfTheirFirstActionAndActionsInOrderOfStart) {
    Node* a = staged("a");
    Node* b = staged("b");
    a->runAction(note("a1"));
    b->runAction(note("b1"));
    // Started after "b1" but fires before it: `a` took its place in the order with "a1", and its
    // actions are stepped together.
    a->runAction(note("a2"));
    host.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b1"}));
}

TEST_F(ActionRunnerTest, ActionsStartedDuringATickJoinAfterItAndStoppedOnesAreSkipped) {
    Node* a = staged("a");
    Node* b = staged("b");
    Node* c = staged("c");
    // The call stops itself from repeating by being a plain one-shot, so "a" is absent from the
    // second tick.
    a->runAction(CallFunc::create([&] {
        log.push_back("a");
        b->runAction(note("b-new"));  // b comes later in this tick, yet its new action waits
        c->stopAllActions();          // c's action is tombstoned before its turn
    }));
    // The endless repeat logs "b" in both ticks. This shows that `b` was visited in the first one
    // and that just its new action waited.
    b->runAction(RepeatForever::create(note("b")));
    c->runAction(RepeatForever::create(note("c")));
    host.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    log.clear();
    host.step();
    // Within `b` the older repeat comes before the newly joined action, and `c` stays silent.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b-new"}));
}

TEST_F(ActionRunnerTest, TagsPickTheFirstOrEveryActionWithTheTag) {
    Node* n = staged();
    Action* first = n->runAction(DelayTime::create(5));
    first->setTag(18);
    Action* second = n->runAction(DelayTime::create(5));
    second->setTag(18);
    Action* other = n->runAction(DelayTime::create(5));
    other->setTag(291);
    EXPECT_EQ(n->actionByTag(18), first);
    EXPECT_EQ(n->actionByTag(56858), nullptr);

    // Stops the oldest match and leaves the other one running, which the next lookup by the same
    // tag then finds.
    n->stopActionByTag(18);
    EXPECT_EQ(first->target(), nullptr);
    EXPECT_EQ(n->actionByTag(18), second);
    EXPECT_EQ(n->runningActionCount(), 2u);

    // Two actions carry tag 18 again, so the call below must stop both and leave the one tagged
    // 291.
    n->runAction(DelayTime::create(5))->setTag(18);
    n->stopAllActionsByTag(18);
    EXPECT_EQ(n->runningActionCount(), 1u);
    EXPECT_EQ(n->actionByTag(291), other);

    n->stopAction(other);
    EXPECT_EQ(n->runningActionCount(), 0u);
    EXPECT_EQ(other->target(), nullptr);
}

TEST_F(ActionRunnerTest, CleanupAndDestructionStopTheNodesActions) {
    Node* n = staged();
    RefPtr<Action> a = n->runAction(MoveBy::create(1, Vec2(60, 0)));
    scene->removeChild(n, true);
    EXPECT_EQ(a->target(), nullptr);

    RefPtr<Action> b;
    {
        // At the closing brace `shortLived` lets go first and then the scope drains its pool,
        // which frees the node. `b` is declared outside to outlive both.
        AutoreleaseScope scope;
        RefPtr<Node> shortLived = Node::create();
        b = shortLived->runAction(Blink::create(1, 3));
    }
    EXPECT_EQ(b->target(), nullptr) << "the destructor stops the actions of its node";
    host.step();  // and the runner no longer steps them
}

TEST_F(ActionRunnerTest, NodeRemovesItselfWithCleanupFromItsCallFuncAndRunsNewActionsElsewhere) {
    RefPtr<Scene> other = Scene::create();
    Node* n = staged("n");
    // Three frames of 1/60 s make up the 0.05 s delay, so the call fires in the third. `Hide` is
    // there as a witness: had the sequence gone on, the node would be invisible.
    n->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] {
                                       n->removeFromParentAndCleanup(true);  // the scene held the last reference
                                       other->addChild(n);
                                       n->runAction(MoveBy::create(1, Vec2(60, 0)));
                                       // The switch happens in the next frame, so for the rest of
                                       // this one the node's new parent is not on stage.
                                       Director::shared().replaceScene(other);
                                   }),
                                   Hide::create()}));
    host.step(3);
    EXPECT_EQ(n->parent(), other.get());
    EXPECT_TRUE(n->isVisible()) << "clean-up stopped the rest of the old sequence";
    EXPECT_EQ(n->runningActionCount(), 1u) << "the action run after the clean-up is kept";
    EXPECT_EQ(n->position(), Vec2(0, 0)) << "it waits while its new scene is not running";
    host.step();
    EXPECT_EQ(host.runningScene(), other.get());
    EXPECT_NEAR(n->position().x, 1, 1e-3) << "first step in the frame the new scene runs";

    // The same within one running scene: removed, added to another layer, new action next frame.
    Node* m = Node::create();
    other->addChild(m);
    Node* dest = Node::create();
    other->addChild(dest);
    // The action removes its own node while being stepped, then starts a new one on it. The new
    // action must survive the clean-up of the old, and it joins after this tick, so `m` has not
    // moved yet.
    m->runAction(CallFunc::create([&] {
        m->removeFromParentAndCleanup(true);  // kept alive by the runner until this step returns
        dest->addChild(m);
        m->runAction(MoveBy::create(1, Vec2(0, 60)));
    }));
    host.step();
    EXPECT_EQ(m->parent(), dest);
    EXPECT_EQ(m->position(), Vec2(0, 0));
    host.step();
    EXPECT_NEAR(m->position().y, 1, 1e-3);
}

TEST_F(ActionRunnerTest, TheTargetStaysAliveThroughItsOwnActionsStep) {
    Node* n = staged();
    bool secondRan = false;
    // Two witnesses set the same flag: a later child of this sequence and a separate action on the
    // same node. Either one running after the removal fails the test.
    n->runAction(Sequence::create({RemoveSelf::create(), CallFunc::create([&] { secondRan = true; })}));
    n->runAction(CallFunc::create([&] { secondRan = true; }));
    host.step();  // the removal frees the node only after its step returns (checked by the sanitizers)
    EXPECT_FALSE(secondRan) << "clean-up stopped the node's other actions";
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(ActionRunnerTest, MisuseIsLoggedAndIgnored) {
    testkit::LogCapture capture;
    Node* n = staged();
    Node* m = staged();
    Action* a = n->runAction(DelayTime::create(1));
    // The second node gets nothing and the action stays with its first owner, so the misuse does
    // not disturb the running one.
    m->runAction(a);
    EXPECT_EQ(a->target(), n) << "an action runs on one node at a time";
    EXPECT_EQ(m->runningActionCount(), 0u);
    n->runAction(nullptr);
    EXPECT_EQ(n->runningActionCount(), 1u);
    EXPECT_TRUE(capture.contains("runAction: the action is already running"));
    EXPECT_TRUE(capture.contains("runAction: null action"));
}

}  // namespace
