// The state machine of a unit: the transitions its file declares, run as scripts of events and
// frames over the sample game's units and over small descriptions; the firing cycle's timing; and the
// unit's reactions when it enters a state.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testkit/LogCapture.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/Unit.h"

namespace game {
namespace {

using testing_support::BattleTest;
using testing_support::journal;

// Runs a script over the unit and answers the state after each step, as "step:state" joined by
// blanks. Steps: "see" (the machine is handed the target), "lose" (handed none), "move", "stop",
// "die", "push:NAME" (the event queued, not processed), "+S" (a frame of S seconds).
std::string runScript(Unit& unit, Unit* target, const std::string& script) {
    std::istringstream steps(script);
    std::string step;
    std::string trace;
    while (steps >> step) {
        if (step == "see") unit.capture_target(target);
        else if (step == "lose") unit.capture_target(nullptr);
        else if (step == "move") unit.move();
        else if (step == "stop") unit.stop();
        else if (step == "die") unit.die();
        else if (step.rfind("push:", 0) == 0) unit.push_event(unit.event(step.substr(5))->get_name());
        else if (step[0] == '+') unit.update(std::stof(step.substr(1)));
        else ADD_FAILURE() << "no such step " << step;
        if (!trace.empty()) trace += ' ';
        trace += step + ":" + unit.currentStateName();
    }
    return trace;
}

// --- the sample game's units ---

class SampleMachineTest : public testing_support::BasicSampleAssetsTest<BattleTest> {};

TEST_F(SampleMachineTest, EachKindOfUnitFollowsTheTransitionsOfItsFile) {
    struct Row {
        const char* path;
        bool longRoute;
        const char* script;
        const char* states;
    };
    const Row rows[] = {
        // A tower: aims (cocking 0.2 s), fires its burst of two shots 0.3 s apart, recharges (0.8 s),
        // waits for a target (1 s); a target seen while waiting starts a burst at once; with none it
        // relaxes (0.5 s) back to sleep. Moving and dying are not in its file.
        {"ini/units/crossbow1.xml", false,
         "see +0.25 +0.25 +0.25 +0.25 +0.25 +0.25 +0.5 +0.25 +0.25 see lose +1 +0.25 +0.25 +0.25 die move",
         "see:cocking +0.25:cocking +0.25:readyfire +0.25:readyfire +0.25:readyfire +0.25:charging "
         "+0.25:charging +0.5:charging +0.25:waittarget +0.25:waittarget see:readyfire lose:waittarget "
         "+1:waittarget +0.25:relaxation +0.25:relaxation +0.25:sleep die:sleep move:sleep"},
        // A burst of one shot without delay.
        {"ini/units/catapult3.xml", false, "see +0.5 +0.25 +0.25 +0.25 +0.25",
         "see:cocking +0.5:cocking +0.25:cocking +0.25:readyfire +0.25:readyfire +0.25:charging"},
        // A creep walks, stops and walks on, dies (0.5 s) and then stops for good; it sees nothing.
        {"ini/units/scout.xml", true, "see move +0.25 see stop move die +0.25 +0.5 +0.25",
         "see:sleep move:move +0.25:move see:move stop:stop move:move die:death +0.25:death +0.5:death "
         "+0.25:stop"},
        // A creep without a route stops as soon as it is told to move; one at the end of its short
        // route stops there.
        {"ini/units/wasp.xml", false, "move", "move:stop"},
        {"ini/units/brute.xml", false, "push:die +0.25 +0.5 +0.25", "push:die:sleep +0.25:death +0.5:death +0.25:stop"},
        // A hero strikes what it sees (one blow, 0.7 s apart, 0.7 s of charging), stands when it has
        // nothing, walks where it is sent and dies in 1 s.
        {"ini/units/hero/hero1.xml", true,
         "see +0.25 +0.5 +0.25 +0.5 +0.25 lose move see stop die +1 +0.25",
         "see:readyfire +0.25:readyfire +0.5:readyfire +0.25:charging +0.5:charging +0.25:readyfire "
         "lose:stop move:move see:move stop:stop die:death +1:death +0.25:stop"},
        // It dies from a recharge too.
        {"ini/units/hero/hero1.xml", false, "see +0.25 +0.5 +0.25 die +1 +0.1",
         "see:readyfire +0.25:readyfire +0.5:readyfire +0.25:charging die:death +1:death +0.1:stop"},
        // A paratrooper lands first (0.8 s), then fights where it stands; it may be sent off even
        // while it recharges.
        {"ini/units/paratrooper.xml", true, "+0.5 +0.5 +0.1 see +0.25 +0.5 +0.25 lose move die +0.6 +0.1",
         "+0.5:enter +0.5:enter +0.1:stop see:readyfire +0.25:readyfire +0.5:readyfire +0.25:charging "
         "lose:charging move:move die:death +0.6:death +0.1:stop"},
    };
    IntrusivePtr<Unit> target = fromXml(R"(name="target")");
    for (const Row& r : rows) {
        engine::testkit::LogCapture log;
        IntrusivePtr<Unit> unit = Unit::create(nullptr, r.path);
        ASSERT_TRUE(unit) << r.path;
        // Every unit starts asleep but the one whose file starts it landing.
        const bool lands = std::string(r.path) == "ini/units/paratrooper.xml";
        EXPECT_EQ(unit->currentStateName(), lands ? "enter" : "sleep") << r.path;
        if (r.longRoute) unit->getMover().setRoute({{0, 0}, {1000, 0}});
        EXPECT_EQ(runScript(*unit, target.get(), r.script), r.states) << r.path;
        EXPECT_TRUE(log.lines().empty()) << r.path << ": " << log.lines().front();
    }

    // A creep at the end of a short route stops there by itself.
    IntrusivePtr<Unit> scout = Unit::create(nullptr, "ini/units/scout.xml");
    scout->getMover().setRoute({{0, 0}, {10, 0}});
    EXPECT_EQ(runScript(*scout, nullptr, "move +0.25"), "move:move +0.25:stop");
    EXPECT_TRUE(scout->getMoveFinished());
}

// --- descriptions written for the test ---

class MachineUnitTest : public BattleTest {
protected:
    // The unit's frames of dt seconds, each answered as the marks its events wrote during it,
    // "-" for none.
    static std::vector<std::string> frames(Unit& unit, int count, float dt) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            journal().clear();
            unit.update(dt);
            std::string marks;
            for (const std::string& m : journal()) marks += (marks.empty() ? "" : ",") + m;
            out.push_back(marks.empty() ? "-" : marks);
        }
        return out;
    }
};

// Events that write their names, and the firing cycle without aiming.
const char* const kBurstEvents = R"(<events>
    <e name="on_shoot0"><record mark="shot0"/></e>
    <e name="on_shoot1"><record mark="shot1"/></e>
    <e name="on_shoot2"><record mark="shot2"/></e>
    <e name="on_charging"><record mark="charging"/></e>
    <e name="on_waittarget"><record mark="waittarget"/></e>
  </events>)";
const char* const kBurstTransitions = R"(<transitions>
    <sleep seetarget="readyfire"/>
    <readyfire charge="charging"/>
    <readyfire notarget="waittarget"/>
    <waittarget seetarget="readyfire"/>
    <charging ready="readyfire"/>
  </transitions>)";

std::string burstUnit(const std::string& readyfire, const std::string& machineAttributes = std::string()) {
    return std::string(kBurstEvents) + "<machine_unit " + machineAttributes + "><params>" + readyfire +
           R"(<state_charging duration="1"/><state_waittarget duration="5"/></params>)" + kBurstTransitions +
           "</machine_unit>";
}

TEST_F(MachineUnitTest, ABurstFiresItsShotsADelayApartThenCharges) {
    IntrusivePtr<Unit> target = fromXml(R"(name="target")");
    IntrusivePtr<Unit> tower = fromXml(R"(name="tower")", burstUnit(R"(<state_readyfire charge_volume="3" delay="0.5"/>)"));
    tower->capture_target(target.get());
    ASSERT_EQ(tower->currentStateName(), "readyfire");
    // Frames of 0.25 s: the shots leave 0, 0.5 and 1.0 s after the burst began; "charge" is pushed
    // 1.5 s after it began and taken at the next frame.
    EXPECT_EQ(frames(*tower, 7, 0.25f),
              (std::vector<std::string>{"shot0", "shot1", "-", "shot2", "-", "-", "charging"}));
    EXPECT_EQ(tower->getShotsLeft(), 0);
    // The end of charging refills the burst.
    frames(*tower, 3, 0.25f);
    EXPECT_EQ(tower->currentStateName(), "charging");
    EXPECT_EQ(tower->getShotsLeft(), 3);
    EXPECT_EQ(frames(*tower, 1, 0.25f), std::vector<std::string>{"shot0"});
}

TEST_F(MachineUnitTest, ABurstCutShortKeepsItsShotsForTheNextTarget) {
    IntrusivePtr<Unit> target = fromXml(R"(name="target")");
    IntrusivePtr<Unit> tower = fromXml(R"(name="tower")", burstUnit(R"(<state_readyfire charge_volume="3" delay="0.5"/>)"));
    tower->capture_target(target.get());
    EXPECT_EQ(frames(*tower, 2, 0.25f), (std::vector<std::string>{"shot0", "shot1"}));
    journal().clear();
    tower->capture_target(nullptr);
    EXPECT_EQ(tower->currentStateName(), "waittarget");
    EXPECT_EQ(journal(), std::vector<std::string>{"waittarget"});
    tower->capture_target(target.get());
    EXPECT_EQ(tower->currentStateName(), "readyfire");
    EXPECT_EQ(frames(*tower, 3, 0.25f), (std::vector<std::string>{"shot2", "-", "charging"}));
}

TEST_F(MachineUnitTest, WhatABurstNeedsAndWhenItEnds) {
    struct Row {
        const char* readyfire;
        const char* machineAttributes;
        std::vector<std::string> frames;
        const char* stateAfter;
    };
    const Row rows[] = {
        // Started in readyfire by the file, with no target: "notarget" at the first frame, no shot.
        {R"(<state_readyfire charge_volume="3" delay="0.5"/>)", R"(start_state="readyfire")",
         {"-", "waittarget"}, "waittarget"},
        // A burst that needs no target is fired at nothing.
        {R"(<state_readyfire charge_volume="2" delay="0.25" havetarget="no"/>)", R"(start_state="readyfire")",
         {"shot0", "shot1", "-", "charging"}, "charging"},
        // A burst of no shots charges at once.
        {R"(<state_readyfire havetarget="no"/>)", R"(start_state="readyfire")", {"-", "charging"}, "charging"},
        // A burst of fewer than no shots has none, and a delay that is no number is none (both logged).
        {R"(<state_readyfire charge_volume="-2" havetarget="no"/>)", R"(start_state="readyfire")", {"-", "charging"},
         "charging"},
        {R"(<state_readyfire charge_volume="2" delay="nan" havetarget="no"/>)", R"(start_state="readyfire")",
         {"shot0", "shot1", "-", "charging"}, "charging"},
        // Without a delay one shot leaves each frame.
        {R"(<state_readyfire charge_volume="3" havetarget="false"/>)", R"(start_state="readyfire")",
         {"shot0", "shot1", "shot2", "-", "charging"}, "charging"},
    };
    for (const Row& r : rows) {
        engine::testkit::LogCapture log;
        IntrusivePtr<Unit> unit = fromXml(R"(name="u")", burstUnit(r.readyfire, r.machineAttributes));
        EXPECT_EQ(frames(*unit, static_cast<int>(r.frames.size()), 0.25f), r.frames) << r.readyfire;
        EXPECT_EQ(unit->currentStateName(), r.stateAfter) << r.readyfire;
        const bool bad = std::string(r.readyfire).find("-2") != std::string::npos ||
                         std::string(r.readyfire).find("nan") != std::string::npos;
        EXPECT_EQ(log.count("machine_unit"), bad ? 1 : 0) << r.readyfire;
    }
}

TEST_F(MachineUnitTest, TransitionsAsDeclared) {
    struct Row {
        const char* machine;
        const char* script;
        const char* states;
        bool logged;
    };
    const Row rows[] = {
        // No machine at all: asleep for ever.
        {"", "see +1 move stop die +1 push:move +1", "see:sleep +1:sleep move:sleep stop:sleep die:sleep +1:sleep "
                                                     "push:move:sleep +1:sleep", false},
        // The first transition declared for an event holds, within one element or across two.
        {R"(<transitions><sleep seetarget="cocking"/><sleep seetarget="readyfire"/></transitions>)", "see",
         "see:cocking", false},
        {R"(<transitions><sleep seetarget="cocking"/></transitions><transitions><sleep seetarget="readyfire"/></transitions>)",
         "see", "see:cocking", false},
        // "clear" drops what was declared before (a template's transitions).
        {R"(<transitions><sleep seetarget="cocking"/><cocking ready="sleep"/></transitions>
            <transitions clear="yes"><sleep seetarget="readyfire"/></transitions>)",
         "see push:ready +0.1", "see:readyfire push:ready:readyfire +0.1:readyfire", false},
        // Only the first attribute of an element counts.
        {R"(<transitions><sleep move="move" die="death"/></transitions>)", "die move", "die:sleep move:move", false},
        // Names that are no state or event declare nothing.
        {R"(<transitions><sleep seetarget="aiming"/><sleep fly="move"/><nowhere move="move"/><sleep/></transitions>)",
         "see move", "see:sleep move:sleep", true},
        // A queued event waits for the next frame; "set_state" starts at once.
        {R"(<transitions><sleep move="move"/><move stop="stop"/></transitions>)", "push:move push:stop +0.1",
         "push:move:sleep push:stop:sleep +0.1:stop", false},
        // A death of no duration ends at the first frame.
        {R"(<transitions><sleep die="death"/><death stop="stop"/></transitions>)", "die +0.01 +0.01",
         "die:death +0.01:death +0.01:stop", false},
    };
    for (const Row& r : rows) {
        engine::testkit::LogCapture log;
        const std::string body = std::string(*r.machine ? "<machine_unit>" : "") + r.machine +
                                 (*r.machine ? "</machine_unit>" : "");
        IntrusivePtr<Unit> unit = fromXml(R"(name="u")", body);
        unit->getMover().setRoute({{0, 0}, {1000, 0}});
        EXPECT_EQ(runScript(*unit, unit.get(), r.script), r.states) << r.machine;
        EXPECT_EQ(log.count("machine_unit") > 0, r.logged) << r.machine;
    }
}

TEST_F(MachineUnitTest, EventsAndStatesNamedInTheFile) {
    struct Row {
        const char* attributes;
        const char* loaded;
        const char* afterAFrame;
        bool logged;
    };
    const Row rows[] = {
        {R"(push_event="die")", "sleep", "death", false},  // queued, taken at the frame
        {R"(push_event="explode")", "sleep", "sleep", true},
        {R"(set_state="cocking")", "cocking", "cocking", false},
        {R"(set_state="aiming")", "sleep", "sleep", true},
    };
    for (const Row& r : rows) {
        engine::testkit::LogCapture log;
        IntrusivePtr<Unit> unit = fromXml(std::string(R"(name="u" )") + r.attributes,
                                          R"(<machine_unit><params><state_cocking duration="9"/></params>
                                               <transitions><sleep die="death"/></transitions></machine_unit>)");
        EXPECT_EQ(unit->currentStateName(), r.loaded) << r.attributes;
        unit->update(0.1f);
        EXPECT_EQ(unit->currentStateName(), r.afterAFrame) << r.attributes;
        EXPECT_EQ(log.count("Unit 'u': no "), r.logged ? 1 : 0) << r.attributes;
    }
    engine::testkit::LogCapture log;
    IntrusivePtr<Unit> unit = fromXml(R"(name="u")");
    unit->get_callback_by_description("push_event:fly")(nullptr);
    EXPECT_EQ(log.count("no event 'fly'"), 1);
}

TEST_F(MachineUnitTest, EnteringLastsItsDurationThenStops) {
    IntrusivePtr<Unit> unit = fromXml(R"(name="soldier" set_state="enter")",
                                      R"(<events><e name="on_enter"><record mark="enter"/></e>
                                                 <e name="on_stop"><record mark="stop"/></e></events>
                                         <machine_unit><params><state_enter duration="0.5"/></params>
                                           <transitions><enter stop="stop"/></transitions></machine_unit>)");
    EXPECT_EQ(unit->currentStateName(), "enter");
    // The load starts the state once more, with the loaded events.
    EXPECT_EQ(frames(*unit, 3, 0.25f), (std::vector<std::string>{"-", "-", "stop"}));
    EXPECT_EQ(unit->currentStateName(), "stop");
    // An unknown start state starts nothing, and says so.
    engine::testkit::LogCapture log;
    IntrusivePtr<Unit> other = fromXml(R"(name="u")", R"(<machine_unit start_state="flying"/>)");
    EXPECT_EQ(other->currentStateName(), "sleep");
    EXPECT_EQ(log.count("flying"), 1);
}

TEST_F(MachineUnitTest, ATargetThatIsGoneCountsAsNone) {
    IntrusivePtr<Unit> tower = fromXml(R"(name="tower")", burstUnit(R"(<state_readyfire charge_volume="3" delay="0.5"/>)"));
    {
        IntrusivePtr<Unit> target = fromXml(R"(name="target")");
        tower->capture_target(target.get());
        EXPECT_EQ(tower->get_target(), target.get());
    }
    EXPECT_EQ(tower->get_target(), nullptr);
    EXPECT_EQ(frames(*tower, 2, 0.25f), (std::vector<std::string>{"-", "waittarget"}));
}

// --- the unit's reactions ---

TEST_F(MachineUnitTest, TheUnitsReactionsWhenItEntersAState) {
    const std::string events = R"(<events>
        <e name="on_move"><record mark="on_move"/></e>
        <e name="on_stop"><record mark="on_stop"/></e>
        <e name="on_stop_from_move"><record mark="on_stop_from_move"/></e>
        <e name="on_die"><record mark="on_die"/></e>
        <e name="on_die_fire"><record mark="on_die_fire"/></e>
        <e name="on_die_with_explosion"><record mark="explosion"/></e>
        <e name="on_die_finish"><record mark="on_die_finish"/></e>
        <e name="on_sleep"><record mark="on_sleep"/></e>
        <e name="on_cocking"><record mark="on_cocking"/></e>
        <e name="on_cocking_byangle180"><record mark="cocking180"/></e>
        <e name="on_relaxation"><record mark="on_relaxation"/></e>
        <e name="on_readyfire"><record mark="on_readyfire"/></e>
        <e name="on_waittarget"><record mark="on_waittarget"/></e>
        <e name="on_waittarget_90.00"><record mark="waittarget90"/></e>
      </events>
      <mover><params><thresold value="45"/><allowangles value="0,90,180,270"/></params></mover>
      <machine_unit>
        <transitions>
          <sleep move="move"/><sleep seetarget="cocking"/><sleep die="death"/><move stop="stop"/>
          <move die="death"/><stop move="move"/><stop die="death"/><death stop="stop"/>
          <cocking ready="readyfire"/><readyfire notarget="waittarget"/><waittarget move="move"/>
          <waittarget relax="relaxation"/><relaxation sleep="sleep"/>
        </transitions>
      </machine_unit>)";
    struct Row {
        const char* name;
        std::function<void(Unit&, Unit&)> prepare;
        const char* script;
        std::vector<std::string> marks;
    };
    const Row rows[] = {
        // Walking and standing: from a walk it is "on_stop_from_move".
        {"walk", nullptr, "move stop move", {"on_move", "on_stop_from_move", "on_move"}},
        // With nowhere to go it stops at once.
        {"no route", [](Unit& u, Unit&) { u.getMover().setRoute({}); }, "move", {"on_stop_from_move"}},
        // A dead unit walks and stops without a word.
        {"dead", [](Unit& u, Unit&) { u.setCurrentHealth(0); }, "move stop", {}},
        // Dying burning, or exploding; the end of the death runs its event.
        {"die", nullptr, "die +0.1 +0.1", {"on_die", "on_die_finish"}},
        {"die burning", [](Unit& u, Unit&) { u.getEffect().fireAmount = 3; }, "die", {"on_die_fire"}},
        {"die exploding", [](Unit& u, Unit&) { u.setExplodeOnDeath(true); }, "die", {"on_die", "explosion"}},
        // Aiming turns to the target (on the left: 180); waiting picks a view at random (only 90 is
        // left to pick) and walks off.
        {"aim", nullptr, "see", {"on_cocking", "cocking180"}},
        {"wait",
         [](Unit& u, Unit&) { u.getMover().filterAlowedAngles({90}); },
         "see push:ready +0.1 lose",
         {"on_cocking", "cocking180", "on_readyfire", "on_waittarget", "waittarget90", "on_move"}},
    };
    for (const Row& r : rows) {
        IntrusivePtr<Unit> unit = fromXml(R"(name="u" health="10")", events);
        IntrusivePtr<Unit> target = fromXml(R"(name="t")");
        target->setPosition(engine::Vec2(-100, 0));
        unit->getMover().setRoute({{0, 0}, {1000, 0}});
        // Aiming needs the target among the unit's own targets.
        unit->capture_targets({target});
        unit->capture_target(nullptr);
        unit->start(MachineUnit::state_sleep);
        if (r.prepare) r.prepare(*unit, *target);
        journal().clear();
        runScript(*unit, target.get(), r.script);
        std::vector<std::string> marks;
        for (const std::string& m : journal())
            if (m != "on_sleep") marks.push_back(m);
        EXPECT_EQ(marks, r.marks) << r.name;
    }
    // Dying leaves no health.
    IntrusivePtr<Unit> unit = fromXml(R"(name="u" health="10")", events);
    unit->die();
    EXPECT_EQ(unit->getCurrentHealth(), 0);
}

}  // namespace
}  // namespace game
