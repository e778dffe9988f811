// A unit's own step and its movement: the skills that hold it, the timed damage its observers hear
// of every frame, turning towards a target, the z-order from the position, and a route taken from
// where the unit stands.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/BattleTest.h"

namespace game {
namespace {

using testing_support::BattleTest;

class UnitStepTest : public BattleTest {};

TEST_F(UnitStepTest, TimedDamageIsHeardEveryFrameAndAHoldingSkillEndsTheStep) {
    board = makeBoard();
    IntrusivePtr<Unit> unit = fromXml(R"(name="burning" health="100")",
                                      R"(<events><e name="on_move"><record mark="moves"/></e></events>
                                         <machine_unit><transitions><sleep move="move"/></transitions></machine_unit>)",
                                      board.get());
    // Burning at 10 per second for 2 seconds.
    unit->getEffect().fireTimeLeft = 2;
    unit->getEffect().fireRateReceived = 10;
    int heard = 0;
    unit->observerHealth.add(1, [&heard](float, float) { ++heard; });
    unit->update(0.5f);
    unit->update(0.5f);
    EXPECT_FLOAT_EQ(unit->getCurrentHealth(), 90);
    EXPECT_EQ(heard, 2);
    unit->getEffect().fireTimeLeft = 0;
    unit->update(0.5f);
    EXPECT_EQ(heard, 3);  // also with nothing to take

    // A skill that holds the unit (a run of two seconds that stops it) freezes the rest of its step:
    // the machine does not take its queued "move" while the run lasts.
    IntrusivePtr<Unit> held = fromXml(R"(name="held")",
                                      R"(<skills><runeventsbytime frequence="0" stopunit="yes" stopduration="2"/></skills>
                                         <machine_unit><transitions><sleep move="move"/><stop move="move"/></transitions></machine_unit>)",
                                      board.get());
    held->getMover().setRoute({engine::Vec2(0, 0), engine::Vec2(100, 0)});
    held->update(0.1f);
    held->push_event(MachineUnit::event_move);
    held->update(0.1f);
    EXPECT_EQ(held->currentStateName(), "sleep");
}

TEST_F(UnitStepTest, ZOrderFollowsThePositionAndTheSkyStandsAbove) {
    struct Row {
        const char* attributes;
        engine::Vec2 to;
        int z;
    };
    const Row rows[] = {
        {R"(additionalzorder="20")", {0, 10.5f}, 9},
        {R"(additionalzorder="0")", {0, -7.9f}, 7},
        {R"(unitlayer="sky" additionalzorder="5")", {0, 300}, 9005},
    };
    for (const Row& r : rows) {
        IntrusivePtr<Unit> unit = fromXml(r.attributes);
        unit->getMover().setLocation(r.to);
        EXPECT_EQ(unit->localZOrder(), r.z) << r.attributes;
        EXPECT_EQ(unit->position(), r.to);
    }
}

TEST_F(UnitStepTest, TurningRunsTheTurnOrTheRotateEvent) {
    const std::string events = R"(<events>
        <e name="on_turn0"><record mark="turn0"/></e>
        <e name="on_rotate180"><record mark="rotate180"/></e>
        <e name="on_rotate0"><record mark="rotate0"/></e>
      </events>
      <mover><params><thresold value="90"/><allowangles value="0,180"/></params></mover>)";
    board = makeBoard();
    IntrusivePtr<Unit> tower = fromXml(R"(name="tower" unittype="tower" radius="500")", events, board.get());
    IntrusivePtr<Unit> left = fromXml(R"(name="left")", "", board.get());
    left->setPosition(engine::Vec2(-50, 0));
    IntrusivePtr<Unit> right = fromXml(R"(name="right")", "", board.get());
    right->setPosition(engine::Vec2(50, 0));
    takeJournal();
    tower->capture_targets({right});
    tower->update(0.1f);
    tower->capture_targets({left});
    tower->update(0.1f);
    tower->update(0.1f);  // the same angle: nothing more
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"turn0", "rotate180"}));

    // A creep that stands (velocity 0) never turns.
    IntrusivePtr<Unit> creep = fromXml(R"(name="creep" velocity="0")", events, board.get());
    creep->capture_targets({left});
    creep->update(0.1f);
    creep->getMover().setLocation(engine::Vec2(-100, 0));
    EXPECT_EQ(creep->getAngle(), -1);
    EXPECT_TRUE(takeJournal().empty());
}

TEST_F(UnitStepTest, AButtonPushesAnEventIntoTheMachine) {
    IntrusivePtr<Unit> unit = fromXml(R"(name="walker")", R"(<machine_unit><transitions><sleep move="move"/></transitions></machine_unit>
                                         <events><e name="hello"><record mark="hello"/></e></events>)");
    unit->getMover().setRoute({{0, 0}, {10, 0}});
    NodeExt::MenuCallback push = unit->get_callback_by_description("push_event:move");
    ASSERT_TRUE(push);
    push(nullptr);
    EXPECT_EQ(unit->currentStateName(), "sleep");  // pushed, not processed
    unit->update(0.1f);
    EXPECT_EQ(unit->currentStateName(), "move");
    // The node framework's own descriptions still work; an unknown one gives nothing.
    takeJournal();
    unit->get_callback_by_description("runevent:hello")(nullptr);
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"hello"});
    EXPECT_FALSE(unit->get_callback_by_description("fly_away"));
}

TEST_F(UnitStepTest, ARouteIsTakenFromWhereTheUnitStands) {
    IntrusivePtr<Unit> unit = fromXml(R"(velocity="100")");
    unit->setPosition(engine::Vec2(42, 1));
    unit->moveByRoute({{0, 0}, {40, 0}, {80, 0}, {120, 0}});
    EXPECT_EQ(unit->getMover().getRoute(), (std::vector<engine::Vec2>{{42, 1}, {80, 0}, {120, 0}}));
    EXPECT_EQ(unit->position(), engine::Vec2(42, 1));
}

}  // namespace
}  // namespace game
