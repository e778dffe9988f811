// Skills by time, by trigger and by the player: a medic's heal cycle and its limits, a sniper's
// aim, shot and lost mark, a hero's active skill, and a trigger skill run once per activation.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/BattleTest.h"
#include "units/UnitActiveSkillRunTasks.h"
#include "units/UnitSkillMedic.h"
#include "units/UnitSkillRunTasksByTrigger.h"
#include "units/UnitSniper.h"

namespace game {
namespace {

using testing_support::BattleTest;
using testing_support::journal;

// The tests drive time by hand in updates of 0.1 s and read the results from unit states, health
// and the journal, where each <record> task leaves its mark.
class UnitSkillsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        board = makeBoard();
    }
    // The maximum health is 100 for every creep, and the health argument sets how wounded it is.
    // The unit is placed and wounded before it joins the board, where the skills look for their
    // targets.
    IntrusivePtr<Unit> creep(const std::string& name, engine::Vec2 at, float health, const std::string& type = "creep") {
        IntrusivePtr<Unit> made =
            fromXml(R"(name=")" + name + R"(" unittype=")" + type + R"(" health="100")", "", board.get());
        made->setPosition(at);
        made->setCurrentHealth(health);
        board->addUnit(made);
        return made;
    }
    // Returns the first skill of the wanted type, or null if the unit has none, so callers check
    // the result. The unit keeps the ownership: the pointer must not be used after the unit is
    // gone.
    template <class T>
    static T* skill(Unit& unit) {
        for (const IntrusivePtr<UnitSkill>& s : unit.getSkills())
            if (auto* found = dynamic_cast<T*>(s.get())) return found;
        return nullptr;
    }
};

// The states and transitions that let a unit walk, be stopped and walk on. The skills under test
// hold their owner by moving it to "stop", so an owner without these transitions could not show
// it.
const char* kWalker = R"(<machine_unit><transitions><sleep move="move"/><move stop="stop"/><stop move="move"/>
    <sleep stop="stop"/></transitions></machine_unit>)";

TEST_F(UnitSkillsTest, AMedicHealsTheWoundedInRangeAndHoldsItsOwnerWhileItHeals) {
    struct Row {
        const char* what;
        const char* attributes;
        std::vector<float> after;  // the health of a, b, c (wounded creeps) and d (a wounded tower)
        bool stops;
    };
    // The starting healths are 90, 70, 10 and 50, and a heal adds 20. The first creep is cut off
    // at its maximum: 90 becomes 100, not 110. A maxtargets of 0 sets no limit, while 2 takes a
    // and b and passes over c, though c is the weakest. The tower d is healed only in the row that
    // asks for its type.
    const Row rows[] = {
        {"every wounded creep, up to the maximum", R"(maxtargets="0")", {100, 90, 30, 50}, true},
        {"at most two, in the board's order", R"(maxtargets="2")", {100, 90, 10, 50}, true},
        {"only the names given", R"(units="c")", {90, 70, 30, 50}, true},
        {"only the types given", R"(unitTypes="tower")", {90, 70, 10, 70}, true},
    };
    for (const Row& r : rows) {
        // Each row needs a new board, or the medic would also find the creeps of the rows before.
        board = makeBoard();
        IntrusivePtr<Unit> a = creep("a", {10, 0}, 90);
        IntrusivePtr<Unit> b = creep("b", {20, 0}, 70);
        IntrusivePtr<Unit> c = creep("c", {30, 0}, 10);
        IntrusivePtr<Unit> d = creep("d", {40, 0}, 50, "tower");
        IntrusivePtr<Unit> far = creep("far", {500, 0}, 10);
        // The period of 0.95 s and the duration of 0.45 s lie between two steps of 0.1 s. Nine
        // updates (0.9 s) are clearly too few and ten are enough, and rounding in the summed time
        // cannot shift the result by a step.
        IntrusivePtr<Unit> medic = fromXml(
            R"(name="medic" unittype="hero" velocity="10")",
            std::string(R"(<skills><medic radius="100" frequence="0.95" health="20" duration="0.45" effect_description="type:medic" )") +
                r.attributes + R"(/></skills><events><e name="on_healing"><record mark="healing"/></e></events>)" + kWalker,
            board.get());
        // The route is long enough for the walk to outlast the test. At velocity 10 the medic
        // covers about 10 units before it heals, so a to d stay within its radius of 100 and "far"
        // stays outside.
        medic->getMover().setRoute({engine::Vec2(0, 0), engine::Vec2(1000, 0)});
        medic->move();
        journal().clear();
        for (int i = 0; i < 9; ++i) medic->update(0.1f);
        EXPECT_EQ(medic->currentStateName(), "move") << r.what << ": nothing before the period";
        medic->update(0.1f);
        EXPECT_EQ(medic->currentStateName(), "stop") << r.what;
        std::vector<float> after{a->getCurrentHealth(), b->getCurrentHealth(), c->getCurrentHealth(),
                                 d->getCurrentHealth()};
        EXPECT_EQ(after, r.after) << r.what;
        EXPECT_FLOAT_EQ(far->getCurrentHealth(), 10) << r.what;
        // The event runs once for a healing cycle, not once for each unit healed: the first row
        // heals three creeps and still records one mark.
        EXPECT_EQ(std::count(journal().begin(), journal().end(), "healing"), 1) << r.what;
        // Held for the duration, then it walks again.
        for (int i = 0; i < 4; ++i) medic->update(0.1f);
        EXPECT_EQ(medic->currentStateName(), "stop") << r.what;
        medic->update(0.1f);
        EXPECT_EQ(medic->currentStateName(), "move") << r.what;
    }
}

TEST_F(UnitSkillsTest, AMedicWithNoWoundedNeverStopsItsOwner) {
    // The creep is in range but at full health, so it must not count as a target.
    creep("whole", {10, 0}, 100);
    IntrusivePtr<Unit> medic = fromXml(R"(name="medic" unittype="hero" velocity="10")",
                                       std::string(R"(<skills><medic radius="100" frequence="0.5" health="20" duration="1"/></skills>)") + kWalker,
                                       board.get());
    medic->getMover().setRoute({engine::Vec2(0, 0), engine::Vec2(1000, 0)});
    medic->move();
    // Three seconds cover several periods of 0.5 s. The state is checked after every step, because
    // a short stop in between would not show at the end.
    for (int i = 0; i < 30; ++i) {
        medic->update(0.1f);
        EXPECT_EQ(medic->currentStateName(), "move") << i;
    }
}

// The phases run from 0 (waiting for the delay) to 1 (aiming), then 2 (cooling) and back to 0.
// With delay 1, prepare 0.5 and colling 2 they take 10, 5 and 20 updates, and one more update at
// the start of aiming picks the target.
TEST_F(UnitSkillsTest, ASniperAimsShootsAndCoolsAndLosesItsMarkWhenItsOwnerMoves) {
    IntrusivePtr<Unit> near = creep("near", {50, 0}, 100);
    IntrusivePtr<Unit> last = creep("last", {60, 0}, 100);
    IntrusivePtr<Unit> owner = fromXml(
        R"(name="sniper" unittype="hero")",
        std::string(R"(<skills><sniper delay="1" prepare="0.5" colling="2" radius="100">
            <effects><positive damage="40"/></effects><aim name="marker" type="node"/></sniper></skills>)") + kWalker,
        board.get());
    UnitSniper* sniper = skill<UnitSniper>(*owner);
    ASSERT_NE(sniper, nullptr);
    for (int i = 0; i < 10; ++i) owner->update(0.1f);
    EXPECT_EQ(sniper->getPhase(), 1);
    owner->update(0.1f);  // takes the last creep in range
    EXPECT_EQ(sniper->getTarget(), last.get());
    ASSERT_NE(sniper->getAimMarker(), nullptr);
    // The marker hangs on the target as a child node, so its parent tells who is being aimed at.
    EXPECT_EQ(sniper->getAimMarker()->parent(), last.get());
    for (int i = 0; i < 5; ++i) owner->update(0.1f);
    // The 40 damage hits the marked creep alone: 100 becomes 60, and the nearer creep keeps its
    // health.
    EXPECT_FLOAT_EQ(last->getCurrentHealth(), 60);
    EXPECT_FLOAT_EQ(near->getCurrentHealth(), 100);
    EXPECT_EQ(sniper->getPhase(), 2);
    for (int i = 0; i < 20; ++i) owner->update(0.1f);
    EXPECT_EQ(sniper->getPhase(), 0);
    // The marker itself is kept for the next shot and is merely taken off its parent, so a
    // detached marker, not a null one, means that nothing is marked.
    EXPECT_EQ(sniper->getAimMarker()->parent(), nullptr);

    // Moving while it aims: the mark goes.
    for (int i = 0; i < 11; ++i) owner->update(0.1f);
    ASSERT_NE(sniper->getTarget(), nullptr);
    owner->getMover().setRoute({engine::Vec2(0, 0), engine::Vec2(1000, 0)});
    owner->move();
    // The sniper notices the movement in its own update, so the mark is dropped here. The phase
    // returns to 0, which means that the delay has to pass again before the next aim.
    owner->update(0.1f);
    EXPECT_EQ(sniper->getTarget(), nullptr);
    EXPECT_EQ(sniper->getAimMarker()->parent(), nullptr);
    EXPECT_EQ(sniper->getPhase(), 0);
}

TEST_F(UnitSkillsTest, AnActiveSkillRunsItsListsOverItsDurationAndHoldsItsOwner) {
    IntrusivePtr<Unit> hero = fromXml(R"(name="hero" unittype="hero")", kWalker, board.get());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<active_skill_run_tasks duration="1" update_frequence="0.3" stop_on_execute="yes">
        <eventlist><record mark="start"/></eventlist><eventlistupdate><record mark="tick"/></eventlistupdate>
        <eventlistonstop><record mark="end"/></eventlistonstop></active_skill_run_tasks>)"));
    // The skill is updated directly below and not through the hero, so nothing but these calls
    // moves its time forward.
    IntrusivePtr<UnitActiveSkillRunTasks> active = UnitActiveSkillRunTasks::create(doc.document_element(), hero.get());
    ASSERT_TRUE(active);
    journal().clear();
    active->activate(hero.get());
    EXPECT_EQ(active->getActivator(), hero.get());
    EXPECT_TRUE(active->execution());
    for (int i = 0; i < 12; ++i) active->update(0.1f, hero.get());
    // The start list runs once, the update list at about 0.3, 0.6 and 0.9 s, and the stop list
    // when the duration of 1 s is over. The loop goes on to 1.2 s, so a further tick or a second
    // end would appear in the journal.
    EXPECT_EQ(journal(), (std::vector<std::string>{"start", "tick", "tick", "tick", "end"}));
    EXPECT_FALSE(active->execution());
}

TEST_F(UnitSkillsTest, ATriggerSkillRunsOncePerActivation) {
    IntrusivePtr<Unit> unit = fromXml(R"(name="u")",
                                      R"(<skills><runeventsbytrigger><eventlist><record mark="run"/></eventlist>
                                         <eventlistonstop><record mark="stop"/></eventlistonstop></runeventsbytrigger></skills>)",
                                      board.get());
    auto* trigger = skill<UnitSkillRunTasksByTrigger>(*unit);
    ASSERT_NE(trigger, nullptr);
    journal().clear();
    // Time alone must not start the skill, so the journal has to stay empty until activate() is
    // called.
    for (int i = 0; i < 5; ++i) unit->update(0.1f);
    EXPECT_TRUE(journal().empty());
    trigger->activate();
    for (int i = 0; i < 5; ++i) unit->update(0.1f);
    // Five updates follow the one activation, yet each list runs once: the activation is used up
    // by the run, and a new run needs a new activate().
    EXPECT_EQ(journal(), (std::vector<std::string>{"run", "stop"}));
}

}  // namespace
}  // namespace game
