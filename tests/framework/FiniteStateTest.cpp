// The state machine: scripted event runs over small transition tables (inheritance, hiding entries,
// the inheritance cycle), the order of callbacks and of queued events, freezing, and the inert
// placeholder of by-name lookups.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testkit/EngineTest.h"
#include "framework/FiniteState.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using FiniteState::Machine;
using FiniteState::State;

// The values double as state ids. They run from 0 without gaps because the machine below loops
// from A to E and stateName uses them as an index.
enum S { A = 0, B, C, D, E };
enum Ev { e0 = 0, e1, e2, e3, e4 };

// Answers "?" for an id outside the table, so a wrong id shows up in a trace instead of reading
// past the array.
const char* stateName(int id) {
    static const char* names[] = {"A", "B", "C", "D", "E"};
    return id >= 0 && id < 5 ? names[id] : "?";
}

// Five states and five events; every activation and deactivation is written to the trace.
class TracedMachine : public Machine {
public:
    // The callbacks capture this, so a machine has to stay at the address where it was built; the
    // tests keep it as a local and never copy it.
    TracedMachine() {
        for (int s = A; s <= E; ++s) {
            State* st = add_state(s, [this, s] { trace += std::string("+") + stateName(s); });
            st->set_string_name(stateName(s));
            st->add_onDeactivateCallBack([this, s] { trace += std::string("-") + stateName(s); });
        }
        // Events are registered up front because add_transition refuses an id that names no event.
        for (int e = e0; e <= e4; ++e) add_event(e)->set_string_name("e" + std::to_string(e));
    }
    // Grows over the whole life of the machine: "+X" for an activation, "-X" for a deactivation,
    // without separators.
    std::string trace;
};

class FiniteStateTest : public testing_support::GameTest {};

TEST_F(FiniteStateTest, ScriptedRuns) {
    struct Transition {
        int from, event, to;
    };
    // One run on a fresh machine: its tables, the events pushed, and the trace and state expected
    // afterwards.
    struct Row {
        const char* what;
        std::vector<Transition> transitions;
        std::vector<std::pair<int, int>> inherits;  // (state, falls back on)
        // All are pushed before a single process call, so a row also shows that one call drains
        // the whole queue.
        std::vector<int> events;
        const char* trace;  // after start(A), which writes "+A"
        int final;
    };
    // The first row traced: start(A) writes "+A", e1 moves A to B and writes "-A+B", the next e1
    // finds B's own entry and writes "-B+C", and e2 leads back with "-C+A". In the row for -1, B's
    // own table has a gap at e1, and that gap ends the search before A's transition to C is seen.
    const Row rows[] = {
        {"events apply in order, each from the state the one before reached",
         {{A, e1, B}, {B, e1, C}, {C, e2, A}}, {}, {e1, e1, e2}, "+A-A+B-B+C-C+A", A},
        {"an event without a transition changes nothing", {{A, e1, B}}, {}, {e2, e1, e2}, "+A-A+B", B},
        {"a transition to the state itself re-activates it", {{A, e0, A}}, {}, {e0}, "+A-A+A", A},
        {"a state without an entry falls back on the one it inherits", {{A, e0, B}, {A, e1, C}},
         {{B, A}}, {e0, e1}, "+A-A+B-B+C", C},
        {"an entry of -1 hides the inherited transition",
         // B's table reaches e2, so its entry for e1 exists and is -1.
         {{A, e1, C}, {A, e0, B}, {B, e2, D}}, {{B, A}}, {e0, e1}, "+A-A+B", B},
        {"inheritance is transitive", {{A, e0, B}, {C, e3, E}}, {{B, D}, {D, C}}, {e0, e3}, "+A-A+B-B+E", E},
        {"the inherited states are asked in the order added", {{A, e0, B}, {C, e1, C}, {D, e1, D}},
         {{B, E}, {B, D}, {B, C}}, {e0, e1}, "+A-A+B-B+D", D},
        {"an inheritance circle answers -1", {{A, e0, B}}, {{B, C}, {C, B}}, {e0, e1, e2}, "+A-A+B", B},
        {"an inherited id that names no state is skipped", {{A, e0, B}, {C, e1, D}}, {{B, 42}, {B, C}},
         {e0, e1}, "+A-A+B-B+D", D},
        {"events that name no event are not queued", {{A, e1, B}}, {}, {99, -1, e1}, "+A-A+B", B},
    };
    for (const Row& r : rows) {
        TracedMachine m;
        for (const Transition& t : r.transitions) EXPECT_TRUE(m.state(t.from)->add_transition(t.event, t.to)) << r.what;
        // Parents are added in the order listed, which is also the order in which they are asked.
        for (const auto& [s, parent] : r.inherits) m.state(s)->inherit_transitions(parent);
        m.start(A);
        for (int e : r.events) m.push_event(e);
        m.process();
        EXPECT_EQ(m.trace, r.trace) << r.what;
        // Fatal, unlike the check before it, because the next line dereferences the state.
        ASSERT_NE(m.current_state(), nullptr) << r.what;
        EXPECT_EQ(m.current_state()->get_name(), r.final) << r.what;
    }
}

TEST_F(FiniteStateTest, TheCircleGuardAnswersMinusOneFromEitherSide) {
    TracedMachine m;
    m.state(A)->inherit_transitions(B);
    m.state(B)->inherit_transitions(A);
    // The shortest circle: a state that inherits from itself.
    m.state(C)->inherit_transitions(C);
    // Asked directly, a state returns the target id and the machine does not move, so no start is
    // needed. A has no entry for e0 and asks B, which would ask A again; the guard ends that walk
    // with -1 instead of endless recursion.
    EXPECT_EQ(m.state(A)->process(*m.event(e0)), -1);
    EXPECT_EQ(m.state(B)->process(*m.event(e3)), -1);
    EXPECT_EQ(m.state(C)->process(*m.event(e1)), -1);
    // Reached through the circle, a real transition is still found.
    ASSERT_TRUE(m.state(B)->add_transition(e2, D));
    EXPECT_EQ(m.state(A)->process(*m.event(e2)), D);
}

TEST_F(FiniteStateTest, TheFirstTransitionForAnEventWins) {
    TracedMachine m;
    State* a = m.state(A);
    EXPECT_TRUE(a->add_transition(e3, B));
    // The return value is the only sign of a refused duplicate; the entry for B stays as it was.
    EXPECT_FALSE(a->add_transition(e3, C));
    EXPECT_EQ(a->process(*m.event(e3)), B);
    // Ids that name nothing add nothing.
    EXPECT_FALSE(a->add_transition(7, C));
    EXPECT_FALSE(a->add_transition(-1, C));
    EXPECT_FALSE(a->add_transition(e1, 9));
    // The refused target 9 left no entry behind for e1.
    EXPECT_EQ(a->process(*m.event(e1)), -1);
    // Cleared, the state takes a new table and forgets what it inherited.
    a->inherit_transitions(B);
    ASSERT_TRUE(m.state(B)->add_transition(e0, D));
    a->crear_transactions();
    // With the link to B still in place this would answer D.
    EXPECT_EQ(a->process(*m.event(e0)), -1);
    // Accepted this time, which shows that the old entry for e3 went with the clearing.
    EXPECT_TRUE(a->add_transition(e3, C));
    EXPECT_EQ(a->process(*m.event(e3)), C);
}

TEST_F(FiniteStateTest, TheOldStateIsStillCurrentWhileItDeactivates) {
    TracedMachine m;
    std::vector<std::string> seen;
    // Reads the current state at the moment of the call, so each line pairs a callback with the
    // state the machine reports just then.
    auto record = [&](const char* when) {
        seen.push_back(std::string(when) + ":" + (m.current_state() ? m.current_state()->get_string_name() : "none"));
    };
    m.state(A)->add_onDeactivateCallBack([&] { record("-A"); });
    m.state(B)->add_onActivateCallBack([&] { record("+B"); });
    m.state(B)->add_onDeactivateCallBack([&] { record("-B"); });
    m.state(C)->add_onActivateCallBack([&] { record("+C"); });
    ASSERT_TRUE(m.state(B)->add_transition(e1, C));

    m.start(A);
    // start on a running machine is a full change of state: A deactivates while still current,
    // then B becomes current and activates.
    m.start(B);  // through start
    m.push_event(e1);
    m.process();  // through process
    EXPECT_EQ(seen, (std::vector<std::string>{"-A:A", "+B:B", "-B:B", "+C:C"}));
}

TEST_F(FiniteStateTest, EventsPushedByCallbacksWaitForTheNextProcess) {
    TracedMachine m;
    ASSERT_TRUE(m.state(A)->add_transition(e0, B));
    ASSERT_TRUE(m.state(B)->add_transition(e1, C));
    // Queued while process is already working through e0. The first call therefore ends in B and
    // only the second reaches C, so a callback that keeps pushing events cannot hold one process
    // call forever.
    m.state(B)->add_onActivateCallBack([&] { m.push_event(e1); });
    m.start(A);
    m.push_event(e0);
    m.process();
    EXPECT_EQ(m.current_state()->get_name(), B);
    m.process();
    EXPECT_EQ(m.current_state()->get_name(), C);
}

TEST_F(FiniteStateTest, AFrozenMachineKeepsQueueingAndCatchesUpWhenActivated) {
    TracedMachine m;
    ASSERT_TRUE(m.state(A)->add_transition(e0, B));
    ASSERT_TRUE(m.state(B)->add_transition(e1, C));
    m.start(A);
    m.setActive(false);
    m.push_event(e0);
    m.push_event(e1);
    // Does nothing while frozen, and leaves both events in the queue.
    m.process();
    EXPECT_EQ(m.current_state()->get_name(), A);
    m.setActive(true);
    // No process call stands in between: setActive(true) itself works off the queue, from A
    // through B to C.
    EXPECT_EQ(m.current_state()->get_name(), C);
    EXPECT_EQ(m.trace, "+A-A+B-B+C");
}

TEST_F(FiniteStateTest, NothingHappensBeforeStartOrForUnknownStates) {
    TracedMachine m;
    ASSERT_TRUE(m.state(A)->add_transition(e0, B));
    m.push_event(e0);
    m.process();
    EXPECT_EQ(m.current_state(), nullptr);
    // An id that names no state is ignored, here with no current state yet and below with A
    // running. In the second case A is not even deactivated, so the trace stays "+A".
    m.start(17);
    EXPECT_EQ(m.current_state(), nullptr);
    m.start(A);
    m.start(17);
    EXPECT_EQ(m.current_state()->get_name(), A);
    EXPECT_EQ(m.trace, "+A");
}

TEST_F(FiniteStateTest, CallbacksMayChangeTheirOwnListWhileTheyRun) {
    TracedMachine m;
    int runs = 0;
    State* b = m.state(B);
    // On the first activation this callback adds another one, and the callback after it clears the
    // list. The added one does not run in the same pass, so the count stops at 1, and the next
    // start finds an empty list.
    b->add_onActivateCallBack([&] {
        ++runs;
        b->add_onActivateCallBack([&] { ++runs; });
    });
    b->add_onActivateCallBack([&] { b->clear_onActivateCallBack(); });
    m.start(B);
    EXPECT_EQ(runs, 1);
    m.start(B);
    EXPECT_EQ(runs, 1);  // the list was cleared during the first activation

    int ticks = 0;
    b->set_updateCallback([&](float dt) {
        ticks += static_cast<int>(dt);
        // The callback removes itself while it runs, so 2 is counted and the later 5 is not.
        b->set_updateCallback(nullptr);
    });
    b->update(2.f);
    b->update(5.f);
    EXPECT_EQ(ticks, 2);
}

TEST_F(FiniteStateTest, ByNameLookupsGiveAnInertPlaceholder) {
    TracedMachine m;
    EXPECT_EQ(m.state("C"), m.state(C));
    EXPECT_EQ(m.event("e2"), m.event(e2));
    EXPECT_TRUE(m.is_exist_state("D"));
    EXPECT_FALSE(m.is_exist_event("e9"));

    // An unknown name gives a shared object and not null, so callers may chain calls on the
    // result. is_exist_state is the way to tell whether a state is real.
    State* ghost = m.state("nowhere");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost, m.state("elsewhere"));
    EXPECT_EQ(ghost->get_name(), -1);
    EXPECT_EQ(ghost->get_string_name(), "dummy");
    EXPECT_FALSE(ghost->add_transition(e0, A));
    ghost->inherit_transitions(A);
    ASSERT_TRUE(m.state(A)->add_transition(e1, B));
    // Had the placeholder taken over A's table, this would answer B.
    EXPECT_EQ(ghost->process(*m.event(e1)), -1);
    bool called = false;
    ghost->add_onActivateCallBack([&] { called = true; });
    ghost->set_updateCallback([&](float) { called = true; });
    ghost->onActivate();
    ghost->update(1.f);
    EXPECT_FALSE(called);
    // Renaming has no effect either. The object is shared by every failed lookup, so a name given
    // by one caller would otherwise show up for the others.
    ghost->set_name(3);
    ghost->set_string_name("taken");
    EXPECT_EQ(ghost->get_name(), -1);
    EXPECT_EQ(m.state("taken"), ghost);  // still no state of that name
    EXPECT_FALSE(m.is_exist_state("taken"));

    FiniteState::Event* noEvent = m.event("e9");
    EXPECT_EQ(noEvent->get_name(), -1);
    EXPECT_EQ(noEvent->get_string_name(), "dummy");
    // The placeholder event is no event of the machine: no state answers it.
    EXPECT_EQ(m.state(A)->process(*noEvent), -1);
}

// A game state: its own reactions on top of the callbacks.
class CountingState : public State {
public:
    using State::State;
    // The base call runs the registered callbacks; an override that leaves it out silences them.
    void onActivate() override {
        ++activations;
        State::onActivate();
    }
    int activations = 0;
};

TEST_F(FiniteStateTest, DerivedStatesAreMadeByTheMachine) {
    Machine m;
    int callbacks = 0;
    // The typed form of add_state builds the derived class and returns it as such, so no cast is
    // needed to reach activations.
    CountingState* s = m.add_state<CountingState>(4, [&] { ++callbacks; });
    m.add_state(5);
    m.add_event(0);
    ASSERT_TRUE(m.state(5)->add_transition(0, 4));
    m.start(5);
    m.push_event(0);
    m.process();
    EXPECT_EQ(m.current_state(), s);
    EXPECT_EQ(s->activations, 1);
    EXPECT_EQ(callbacks, 1);
    // Duplicate ids are accepted; lookups find the first.
    State* second = m.add_state(4);
    EXPECT_NE(second, s);
    EXPECT_EQ(m.state(4), s);
}

}  // namespace
}  // namespace game
