// Paratroopers on a small board: one lands, takes the creep that comes near its base, walks up beside
// it, holds it and fights it, and the creep walks on when the paratrooper dies; with no enemy left it
// walks home; a long walk with the teleport ends with a jump; bad attribute values keep the defaults.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "tests/support/BattleTest.h"
#include "units/UnitDesant.h"

namespace game {
namespace {

using testing_support::journal;

std::vector<TripleRoute> road() {
    TripleRoute r;
    r.main = {engine::Vec2(0, 100), engine::Vec2(100, 100), engine::Vec2(200, 100), engine::Vec2(300, 100),
              engine::Vec2(400, 100)};
    return {r};
}

// Lands for half a second, then strikes once a second.
constexpr char kParaMachine[] = R"(<machine_unit start_state="enter"><params>
    <state_enter duration="0.5"/><state_readyfire charge_volume="1" delay="0.5"/><state_charging duration="0.5"/>
    <state_death duration="0.2"/></params><transitions>
    <enter stop="stop"/><enter die="death"/><stop seetarget="readyfire"/><stop move="move"/><stop die="death"/>
    <move stop="stop"/><move die="death"/><readyfire charge="charging"/><readyfire notarget="stop"/>
    <readyfire move="move"/><readyfire die="death"/><charging ready="readyfire"/><charging move="move"/>
    <charging die="death"/></transitions></machine_unit>)";

class DesantTest : public testing_support::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Config::shared()->params.set("isometricValue", "1");
        dir.write("ini/units/para.xml", para(""));
        dir.write("ini/units/walker.xml", R"(<unit name="walker" unittype="creep" health="100" radius="40" velocity="20">
            <machine_unit start_state="move"><transitions><move stop="stop"/><stop move="move"/><move die="death"/>
            <stop die="death"/></transitions></machine_unit></unit>)");
        engine::FileSystem::shared().setSearchPaths({dir.path(), "battle"});
        board = makeBoard();
        board->setCreepsRoutes(road());
        // The player's health keeps the level going (the target pass stops at its end).
        board->setHealth(20);
    }
    static std::string para(const std::string& attributes) {
        return R"(<unit name="para" unittype="desant" unitlayer="earth" allowtargets="earth" health="40" radius="80"
            damage="10" velocity="100" )" +
               (attributes.find("handradius=") == std::string::npos ? std::string(R"(handradius="30" )") : std::string()) +
               attributes + ">" + kParaMachine + R"(<events>
            <e name="teleport_start"><record mark="teleport start"/></e>
            <e name="teleport_finish"><record mark="teleport finish"/></e></events></unit>)";
    }
    IntrusivePtr<UnitDesant> drop(const engine::Vec2& at) {
        IntrusivePtr<UnitDesant> unit = UnitDesant::create(board.get(), "ini/units/para.xml");
        unit->setPosition(at);
        unit->getMover().setLocation(at);
        unit->setBasePosition(at);
        board->addUnit(unit);
        return unit;
    }
    void frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) board->update(dt);
    }

    engine::testkit::TempDir dir;
};

TEST_F(DesantTest, AParatrooperHoldsAndFightsTheCreepNearItsBaseWhichWalksOnWhenItDies) {
    // The creep comes first: while it lives the level goes on, and so does the target pass.
    IntrusivePtr<Unit> creep = board->createCreep("walker", {engine::Vec2(60, 100), engine::Vec2(400, 100)},
                                                  engine::Vec2(60, 100));
    ASSERT_TRUE(creep);
    IntrusivePtr<UnitDesant> paratrooper = drop(engine::Vec2(200, 100));
    EXPECT_EQ(paratrooper->currentStateName(), "enter");
    frames(8);
    EXPECT_EQ(paratrooper->currentStateName(), "stop") << "landed";

    // 80 or more from the base, out of its radius of 80 around the base: untouched.
    frames(10);
    EXPECT_LT(creep->position().x, 120);
    EXPECT_TRUE(paratrooper->getHeldTargets().empty());
    EXPECT_EQ(creep->currentStateName(), "move");

    // Within the radius: held, met on its own side and stopped, and struck.
    frames(40);
    ASSERT_EQ(paratrooper->getHeldTargets().size(), 1u);
    EXPECT_EQ(paratrooper->getHeldTargets()[0], creep);
    EXPECT_EQ(creep->currentStateName(), "stop") << "held in place";
    EXPECT_LE(paratrooper->position().distance(creep->position()), paratrooper->getHandRadius() + 10);
    EXPECT_GT(paratrooper->position().x, creep->position().x) << "it stands on its own side";
    EXPECT_LT(creep->getCurrentHealth(), 100);
    const engine::Vec2 held = creep->position();
    frames(10);
    EXPECT_EQ(creep->position(), held);

    paratrooper->setCurrentHealth(0);
    frames(1);
    EXPECT_EQ(paratrooper->currentStateName(), "death");
    EXPECT_TRUE(paratrooper->getHeldTargets().empty());
    EXPECT_EQ(creep->currentStateName(), "move") << "free again";
    frames(10);
    EXPECT_GT(creep->position().x, held.x);

    // A creep held by a paratrooper that leaves the board walks on too.
    IntrusivePtr<UnitDesant> second = drop(creep->position() + engine::Vec2(30, 0));
    frames(15);
    ASSERT_EQ(second->getHeldTargets().size(), 1u);
    ASSERT_EQ(creep->currentStateName(), "stop");
    board->remove(second, true);
    EXPECT_EQ(creep->currentStateName(), "move");
}

TEST_F(DesantTest, WithNoEnemyLeftItWalksHomeFromTenAway) {
    struct Case {
        float away;
        bool walks;
    };
    for (const Case c : {Case{30, true}, Case{10, true}, Case{9, false}}) {
        SCOPED_TRACE(c.away);
        IntrusivePtr<UnitDesant> paratrooper = drop(engine::Vec2(200, 100));
        frames(6);
        paratrooper->setPosition(engine::Vec2(200 + c.away, 100));
        paratrooper->getMover().setLocation(paratrooper->position());
        paratrooper->capture_targets({});
        EXPECT_EQ(paratrooper->currentStateName(), c.walks ? "move" : "stop");
        EXPECT_EQ(paratrooper->isNearestBase(), !c.walks);
        if (c.walks) {
            frames(10);
            EXPECT_LT(paratrooper->position().distance(engine::Vec2(200, 100)), UnitDesant::kAtBase);
        }
        board->remove(paratrooper, true);
    }
}

TEST_F(DesantTest, ALongWalkWithTheTeleportEndsWithAJumpAndRefusesOrdersMeanwhile) {
    dir.write("ini/units/para.xml", para(R"(move_with_teleport="yes")"));
    IntrusivePtr<UnitDesant> paratrooper = drop(engine::Vec2(0, 100));
    frames(6);
    takeJournal();

    // 200 is walked.
    ASSERT_TRUE(paratrooper->moveTo(engine::Vec2(200, 100)));
    EXPECT_EQ(paratrooper->getTeleportPhase(), 0);
    frames(25);
    EXPECT_LT(paratrooper->position().distance(engine::Vec2(200, 100)), UnitDesant::kAtBase);
    EXPECT_TRUE(takeJournal().empty());

    // 400 back: walked for a second, then a jump to the end.
    paratrooper->setPosition(engine::Vec2(0, 100));
    paratrooper->getMover().setLocation(engine::Vec2(0, 100));
    ASSERT_TRUE(paratrooper->moveTo(engine::Vec2(400, 100)));
    EXPECT_EQ(paratrooper->getTeleportPhase(), 1);
    frames(5);
    EXPECT_EQ(paratrooper->getTeleportPhase(), 2);
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"teleport start"});
    EXPECT_FALSE(paratrooper->moveTo(engine::Vec2(100, 100))) << "the jump is pending";
    EXPECT_EQ(paratrooper->getBasePosition(), engine::Vec2(400, 100));
    const float walked = paratrooper->position().x;
    EXPECT_GT(walked, 10);
    EXPECT_LT(walked, 200);
    frames(5);
    EXPECT_EQ(paratrooper->position(), engine::Vec2(400, 100));
    EXPECT_EQ(paratrooper->currentStateName(), "stop");
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"teleport finish"});
    EXPECT_TRUE(paratrooper->moveTo(engine::Vec2(300, 100))) << "orders are taken again";
}

TEST_F(DesantTest, BadValuesKeepTheDefaults) {
    engine::testkit::LogCapture log;
    dir.write("ini/units/para.xml", para(R"(handradius="far" handradiussector="1e99")"));
    IntrusivePtr<UnitDesant> paratrooper = drop(engine::Vec2(200, 100));
    EXPECT_FLOAT_EQ(paratrooper->getHandRadius(), 60);
    EXPECT_FLOAT_EQ(paratrooper->getHandRadiusSector(), 30);
    EXPECT_TRUE(log.contains("handradius=\"far\" is no finite number")) ;
    EXPECT_TRUE(log.contains("handradiussector=\"1e99\" is no finite number"));
    EXPECT_FALSE(paratrooper->getMoveWithTeleport());
    // A point far from every road: no path, the unit stays and keeps its base.
    EXPECT_FALSE(paratrooper->moveTo(engine::Vec2(200, 400)));
    EXPECT_EQ(paratrooper->getBasePosition(), engine::Vec2(200, 100));
}

}  // namespace
}  // namespace game
