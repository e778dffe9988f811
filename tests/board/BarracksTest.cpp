// The barracks tower on a small board: its soldiers walk out to base points on a circle near the road,
// fill their slots half a second apart and are replaced after the spawn delay when they fall; the
// player's flag moves their gathering point; a sold or upgraded barracks takes its soldiers off the
// board; the soldiers' properties reach the slots they name; the grenade switches on their timed
// skills and they die with their tower; and bad data gives a log line and the default.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/ObServer.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"
#include "tests/support/BattleTest.h"
#include "units/UnitBarracks.h"
#include "units/UnitSkillRunTasksByTime.h"

namespace game {
namespace {

using testing_support::journal;
using Soldier = TowerSpawner::UnitSpawn;

// A road from (0, 100) to (400, 100), every 100.
std::vector<TripleRoute> road() {
    // Only the main route gets points, and they all have y = 100, so the tower that build() puts
    // at (200, 200) has (200, 100) as its nearest road point, 100 away.
    TripleRoute r;
    r.main = {engine::Vec2(0, 100), engine::Vec2(100, 100), engine::Vec2(200, 100), engine::Vec2(300, 100),
              engine::Vec2(400, 100)};
    return {r};
}

// The soldier starts at rest in "stop", and each of the four live states has a "die" transition,
// so a soldier can fall whatever it is doing. "move" has no "seetarget" transition: a walking
// soldier has to stop before it can get ready to fire. The tests compare the state names "stop"
// and "death" literally.
constexpr char kSoldierMachine[] = R"(<machine_unit start_state="stop"><params>
    <state_readyfire charge_volume="1" delay="0.5"/><state_charging duration="0.5"/><state_death duration="0.2"/>
  </params><transitions>
    <stop seetarget="readyfire"/><stop move="move"/><stop die="death"/><move stop="stop"/><move die="death"/>
    <readyfire charge="charging"/><readyfire notarget="stop"/><readyfire move="move"/><readyfire die="death"/>
    <charging ready="readyfire"/><charging move="move"/><charging die="death"/>
  </transitions></machine_unit>)";

// The fixture writes its unit files into a temporary folder, and build() makes the board only when
// there is none. A test can therefore rewrite a file before its first build(), or set the board to
// null to start again with changed data.
class BarracksTest : public testing_support::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Config::shared()->params.set("isometricValue", "1");
        // The tests count on these numbers: damage 5 is what a slot without its own damage
        // property keeps, health 50 is what the second level's 80 replaces, and velocity 100 lets
        // a soldier cover 10 units in a default frame.
        dir.write("ini/units/soldier.xml", std::string(R"(<unit type="tower_spawner_unit" name="soldier" unittype="desant"
            unitlayer="earth" allowtargets="earth" health="50" velocity="100" radius="60" damage="5">)") +
                                               kSoldierMachine + "</unit>");
        dir.write("ini/units/barr1.xml", tower(""));
        // The second level takes everything from the first through its template and changes two
        // things, the soldiers' health and the slot list. Its list replaces the inherited one: the
        // upgrade test expects three soldiers, not five.
        dir.write("ini/units/barr2.xml",
                  R"(<unit type="tower_spawner" template="ini/units/barr1.xml" spawn_unit_health="80"><spawn_units>
              <unit path="ini/units/soldier.xml"/><unit path="ini/units/soldier.xml"/><unit path="ini/units/soldier.xml"/>
            </spawn_units></unit>)");
        // Both events leave a mark in the journal, so a test can tell that the marker came or
        // went. On disappearance the mark is recorded first, then the node removes itself.
        dir.write("ini/flag.xml", R"(<node type="nodeext" name="flag"><events>
            <e name="appearance"><record mark="flag up"/></e>
            <e name="disappearance"><record mark="flag down"/><removeself/></e></events></node>)");
        engine::FileSystem::shared().setSearchPaths({dir.path(), "battle"});
        savedHooks = TowerSpawner::FieldHooks::shared();
    }
    void TearDown() override {
        // The hooks are shared by the whole process, and a test may leave lambdas in them that
        // hold references to its own local variables. Those variables are gone by now, so the
        // saved hooks come back before the base class takes the rest down.
        TowerSpawner::FieldHooks::shared() = savedHooks;
        BattleTest::TearDown();
    }

    // A barracks file of two soldier slots, 2 seconds' spawn delay, radius 130 and a circle of 20,
    // with the attributes added to its root and the body inside it.
    static std::string tower(const std::string& attributes, const std::string& body = std::string(),
                             const std::string& params = std::string()) {
        // The defaults step aside by a plain text search: naming spawn_delay in the attributes
        // drops the default one, which would otherwise appear twice, and a body with spawn_units
        // drops the two standard soldiers. The params are not merged but replace the whole
        // collection, so passing only a spawnRadius also leaves out the spawn point and the
        // marker.
        return R"(<unit type="tower_spawner" name="barr" unittype="tower" unitlayer="earth" maxlevel="2" radius="130"
            can_be_target="no" )" +
               (attributes.find("spawn_delay") == std::string::npos ? std::string(R"(spawn_delay="2" )") : std::string()) +
               attributes + R"(><machine_unit><transitions><sleep die="death"/></transitions></machine_unit>)" + body +
               (body.find("spawn_units") == std::string::npos
                    ? R"(<spawn_units><unit path="ini/units/soldier.xml"/><unit path="ini/units/soldier.xml"/></spawn_units>)"
                    : "") +
               "<paramcollection>" +
               (params.empty() ? R"(<spawnPoint value="0,-20"/><spawnRadius value="20"/><basePointFlagNode value="ini/flag.xml"/>)"
                               : params) +
               "</paramcollection></unit>";
    }

    // Later calls put further towers on the same board. The result is null when the file's type
    // gives something other than a TowerSpawner, so a test that may meet this has to check it.
    IntrusivePtr<TowerSpawner> build(const engine::Vec2& at = engine::Vec2(200, 200)) {
        if (!board) {
            board = makeBoard();
            board->setCreepsRoutes(road());
        }
        IntrusivePtr<Unit> made = board->createTower("barr", nullptr, at, false);
        return IntrusivePtr<TowerSpawner>(dynamic_cast<TowerSpawner*>(made.get()));
    }
    // With the default step, 10 frames are one second: the frequent frames(40) is 4 s, enough to
    // fill two slots and let both soldiers walk to their places.
    void frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) board->update(dt);
    }
    // Units still waiting in the pending lists count as well, so false means that the board holds
    // the unit in neither place.
    bool inAnyParty(const Unit* unit) const {
        for (const auto* lists : {&board->getAllUnits(), &board->getPendingUnits()})
            for (const auto& [party, units] : *lists)
                if (std::find(units.begin(), units.end(), unit) != units.end()) return true;
        return false;
    }
    static std::string joined(const engine::testkit::LogCapture& log) {
        std::string all;
        for (const std::string& line : log.lines()) all += line + "\n";
        return all;
    }
    static bool near(const engine::Vec2& a, const engine::Vec2& b, float within = 1) { return a.distance(b) <= within; }
    // A walker stops within a step of its end; nearer than 10 it is at its base.
    static bool atBase(const engine::Vec2& a, const engine::Vec2& b) { return near(a, b, UnitDesant::kAtBase); }

    engine::testkit::TempDir dir;
    TowerSpawner::FieldHooks savedHooks;
};

TEST_F(BarracksTest, TheSoldiersFillTheirSlotsAndWalkToTheCircleNearTheRoad) {
    IntrusivePtr<TowerSpawner> barracks = build();
    ASSERT_TRUE(barracks) << "the file's type makes the tower a barracks";
    // The road's point nearest to the tower; the circle's centre lies that way, within the tower's
    // reach less the circle's (100 < 130 - 20).
    EXPECT_EQ(barracks->getBaseCenter(), engine::Vec2(200, 100));
    // The slots share the circle evenly, starting on its right side. With two slots and a radius
    // of 20 around (200, 100) that gives (220, 100) and (180, 100).
    ASSERT_EQ(barracks->getBasePoints().size(), 2u);
    EXPECT_TRUE(near(barracks->getBasePoints()[0], engine::Vec2(220, 100)));
    EXPECT_TRUE(near(barracks->getBasePoints()[1], engine::Vec2(180, 100)));
    // The file's spawn point is an offset from the tower: (200, 200) plus (0, -20) is (200, 180).
    EXPECT_EQ(barracks->getSpawnPoints(), std::vector<engine::Vec2>{engine::Vec2(200, 180)});
    ASSERT_TRUE(barracks->getFlagNode());
    EXPECT_EQ(barracks->getFlagNode()->position(), engine::Vec2(200, 100));
    const std::vector<std::string> lines = takeJournal();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "flag up"), lines.end());

    // Two empty slots: the shared timer counts 0.2 twice a frame, so the first soldier comes in the
    // second frame (0.6 > 0.5) and the second two frames later.
    frames(1, 0.2f);
    EXPECT_TRUE(barracks->getSoldiers().empty());
    frames(1, 0.2f);
    ASSERT_EQ(barracks->getSoldiers().size(), 1u);
    frames(2, 0.2f);
    ASSERT_EQ(barracks->getSoldiers().size(), 2u);
    // The first fill ends once both slots have had their soldier. From then on an empty slot waits
    // for the spawn delay instead of half a second.
    EXPECT_FALSE(barracks->getFirstFill());
    for (const IntrusivePtr<Soldier>& soldier : barracks->getSoldiers()) {
        EXPECT_EQ(soldier->getBaseTower(), barracks.get());
        EXPECT_TRUE(inAnyParty(soldier.get()));
    }

    // The way from (200, 180) to (220, 100) is about 82 units, less than a second at velocity 100,
    // so 3 s leave a good margin.
    frames(30);
    const std::vector<IntrusivePtr<Soldier>> soldiers = barracks->getSoldiers();
    EXPECT_TRUE(atBase(soldiers[0]->position(), engine::Vec2(220, 100))) << pointToStr(soldiers[0]->position());
    EXPECT_TRUE(atBase(soldiers[1]->position(), engine::Vec2(180, 100))) << pointToStr(soldiers[1]->position());
    EXPECT_EQ(soldiers[0]->currentStateName(), "stop");
    // Arrived at the new base: the marker went.
    EXPECT_FALSE(barracks->getFlagNode());
    // Two soldiers arrive, yet the marker goes once and leaves a single mark.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "flag down"), 1);
}

TEST_F(BarracksTest, TheFlagMovesTheGatheringPointToTheRouteNearTheTouch) {
    // This observer plays the part of the field. The hooks below store the tower's callback in it
    // under the tower's id, and pushevent() acts as the player's touch. The counter shows whether
    // the tower has given its subscription back.
    ObServer<TowerSpawner, std::function<void(const engine::Vec2&)>> touches;
    int listening = 0;
    IntrusivePtr<engine::Node> objects = engine::Node::create();
    TowerSpawner::FieldHooks& hooks = TowerSpawner::FieldHooks::shared();
    hooks.objectsNode = [&](UnitBoard*) { return objects.get(); };
    hooks.listenTouchPoint = [&](UnitBoard*, int32_t id, std::function<void(const engine::Vec2&)> f) {
        touches.add(id, f);
        ++listening;
        // True promises the tower that a point will be reported, so it stays in the mode and
        // waits. The end of this test returns false to see the mode given up at once.
        return true;
    };
    hooks.stopListeningTouchPoint = [&](UnitBoard*, int32_t id) {
        touches.remove(id);
        --listening;
    };
    IntrusivePtr<TowerSpawner> barracks = build();
    frames(40);
    ASSERT_EQ(barracks->getSoldiers().size(), 2u);

    barracks->activateChangeBasePointMode();
    EXPECT_TRUE(barracks->getModeChangeBasePointActive());
    EXPECT_EQ(listening, 1);
    takeJournal();
    // The tower unsubscribes while this call is still running, since the counter is already 0 when
    // it returns. The callback is thus removed from within its own dispatch.
    touches.pushevent(engine::Vec2(300, 160));
    EXPECT_FALSE(barracks->getModeChangeBasePointActive());
    EXPECT_EQ(listening, 0) << "one point only";
    // Three points must be kept apart here: getBaseCenter() returns the raw touch (300, 160), the
    // marker stands on the road at (300, 100), and the base points lie around a third point,
    // worked out below.
    EXPECT_EQ(barracks->getBaseCenter(), engine::Vec2(300, 160));
    // The marker stands on the road's point nearest to the touch, not at the touch.
    ASSERT_TRUE(barracks->getFlagNode());
    EXPECT_EQ(barracks->getFlagNode()->position(), engine::Vec2(300, 100));
    // The circle's centre: from the tower towards that road point, 110 (the reach less the circle).
    const engine::Vec2 centre = engine::Vec2(200, 200) + engine::Vec2(100, -100).normalized() * 110;
    ASSERT_EQ(barracks->getBasePoints().size(), 2u);
    EXPECT_TRUE(near(barracks->getBasePoints()[0], centre + engine::Vec2(20, 0)));

    frames(30);
    const std::vector<IntrusivePtr<Soldier>> soldiers = barracks->getSoldiers();
    EXPECT_TRUE(atBase(soldiers[0]->position(), centre + engine::Vec2(20, 0))) << pointToStr(soldiers[0]->position());
    EXPECT_TRUE(atBase(soldiers[1]->position(), centre - engine::Vec2(20, 0))) << pointToStr(soldiers[1]->position());
    EXPECT_EQ(soldiers[0]->getBasePosition(), barracks->getBasePoints()[0]);
    EXPECT_FALSE(barracks->getFlagNode()) << "the soldiers arrived";

    // A later touch changes nothing.
    touches.pushevent(engine::Vec2(0, 100));
    EXPECT_EQ(barracks->getBaseCenter(), engine::Vec2(300, 160));

    // A field that reports no point: the tower does not wait for one.
    engine::testkit::LogCapture log;
    hooks.listenTouchPoint = [](UnitBoard*, int32_t, std::function<void(const engine::Vec2&)>) { return false; };
    barracks->activateChangeBasePointMode();
    EXPECT_FALSE(barracks->getModeChangeBasePointActive());
    EXPECT_TRUE(log.contains("reports no touched point"));
}

TEST_F(BarracksTest, ASoldOrUpgradedBarracksTakesItsSoldiersOffTheBoard) {
    dir.write("ini/units/walker.xml", std::string(R"(<unit unittype="creep" health="1000" radius="10" velocity="1">)") +
                                          R"(<machine_unit start_state="move"><transitions><move stop="stop"/>
                                          <stop move="move"/></transitions></machine_unit></unit>)");
    IntrusivePtr<TowerSpawner> barracks = build();
    frames(40);
    // This copy keeps the soldiers alive after the barracks lets go of them, so that they can
    // still be examined once the tower is removed.
    std::vector<IntrusivePtr<Soldier>> soldiers = barracks->getSoldiers();
    ASSERT_EQ(soldiers.size(), 2u);
    // A creep that fights the first soldier.
    IntrusivePtr<Unit> creep = board->createCreep("walker", {engine::Vec2(0, 100), engine::Vec2(400, 100)},
                                                  engine::Vec2(230, 100));
    ASSERT_TRUE(creep);
    // The walker's machine has no firing states, so the fight is set up by hand. The link runs
    // both ways: the creep lists the soldier as a target, and the soldier lists the creep among
    // those that aim at it. Removing the soldier has to clear the creep's side too, or the creep
    // would go on aiming at a unit that is off the board.
    creep->capture_targets({soldiers[0]});
    ASSERT_EQ(soldiers[0]->getTargetFor().count(creep.get()), 1u);

    board->removeTower(barracks, true, false);
    for (const IntrusivePtr<Soldier>& soldier : soldiers) {
        EXPECT_FALSE(inAnyParty(soldier.get())) << "a sold barracks leaves no soldier in a party";
        EXPECT_EQ(soldier->getBaseTower(), nullptr);
        EXPECT_TRUE(soldier->isRemovedFromGameBoard());
        EXPECT_FALSE(soldier->parent()) << "off the field";
    }
    EXPECT_TRUE(creep->getTargets().empty()) << "the creep lost its foe";
    EXPECT_TRUE(barracks->getSoldiers().empty());
    EXPECT_FALSE(barracks->getFlagNode());
    // 3 s is longer than the spawn delay of 2 s, so a replacement would have shown up by now.
    frames(30);
    EXPECT_TRUE(barracks->getSoldiers().empty()) << "a sold barracks sends out no one";

    // An upgrade: the next level's soldiers stand at once, the old ones go.
    IntrusivePtr<TowerSpawner> first = build(engine::Vec2(100, 200));
    frames(40);
    soldiers = first->getSoldiers();
    ASSERT_EQ(soldiers.size(), 2u);
    IntrusivePtr<Unit> next = board->upgradeTower(first, false, false);
    auto* second = dynamic_cast<TowerSpawner*>(next.get());
    ASSERT_TRUE(second);
    // No frame has run since the upgrade, so the new soldiers did not come through the timed first
    // fill.
    EXPECT_EQ(second->getSoldiers().size(), 3u);
    EXPECT_EQ(second->getSpawnPoints(), first->getSpawnPoints());
    // The 80 comes from spawn_unit_health in the second level's file and replaces the 50 of the
    // soldier's own file.
    EXPECT_FLOAT_EQ(second->getSoldiers()[2]->getDefaultHealth(), 80);
    for (const IntrusivePtr<Soldier>& soldier : soldiers) EXPECT_FALSE(inAnyParty(soldier.get()));
}

TEST_F(BarracksTest, AFallenSoldierIsReplacedAfterTheSpawnDelay) {
    IntrusivePtr<TowerSpawner> barracks = build();
    frames(40);
    std::vector<IntrusivePtr<Soldier>> soldiers = barracks->getSoldiers();
    ASSERT_EQ(soldiers.size(), 2u);
    soldiers[0]->setCurrentHealth(0);
    // One frame of 0.1 s is shorter than the 0.2 s of the death state: the slot is freed when the
    // soldier starts to die, not when its death has played out.
    frames(1);
    ASSERT_EQ(barracks->getSoldiers().size(), 1u);
    EXPECT_EQ(barracks->getSpawnUnits()[0].unit, nullptr);
    // The one left shares the base point of the next slot to fill (one soldier filled: the second).
    EXPECT_EQ(soldiers[1]->getBasePosition(), barracks->getBasePoints()[1]);

    frames(19);  // 1.9 s of the 2 s
    EXPECT_EQ(barracks->getSoldiers().size(), 1u);
    // A single empty slot adds one step of 0.1 to the timer each frame, where the two empty slots
    // of the first fill added two. These two frames take it past 2 s.
    frames(2);
    ASSERT_EQ(barracks->getSoldiers().size(), 2u);
    // The slot gets a new soldier, not the old one revived. Comparing addresses is reliable here
    // because the local list still holds the fallen soldier, so its memory cannot be reused.
    EXPECT_NE(barracks->getSpawnUnits()[0].unit, soldiers[0]);
}

TEST_F(BarracksTest, SoldierPropertiesReachTheSlotsTheyName) {
    engine::testkit::LogCapture log;
    IntrusivePtr<TowerSpawner> barracks = build();
    frames(40);
    const std::vector<IntrusivePtr<Soldier>> soldiers = barracks->getSoldiers();
    ASSERT_EQ(soldiers.size(), 2u);

    // The number before the colon is the slot, counted from 0, and the one after it is the value.
    // "1:7" gives the second soldier damage 7 and leaves the first with the 5 from its file.
    barracks->setProperty("spawn_unit_damage", "1:7");
    EXPECT_FLOAT_EQ(soldiers[0]->getEffect().damage, 5);
    EXPECT_FLOAT_EQ(soldiers[1]->getEffect().damage, 7);
    // A tower of two has slots 0 and 1. Slot 7 is logged and the value dropped, without touching a
    // soldier or adding slots.
    barracks->setProperty("spawn_unit_damage", "7:3");
    EXPECT_TRUE(log.contains("names slot '7'")) << joined(log);
    EXPECT_FLOAT_EQ(soldiers[1]->getEffect().damage, 7);
    // Without a slot before a colon the value goes to every soldier. It is also stored, which the
    // slot added below relies on.
    barracks->setProperty("spawn_unit_handradius", "25");
    EXPECT_FLOAT_EQ(soldiers[0]->getHandRadius(), 25);
    EXPECT_FLOAT_EQ(soldiers[1]->getHandRadius(), 25);

    // Slot 3 on a tower of two: slots 2 (no file, never filled) and 3 (filled at once) are added.
    barracks->setProperty("skill_barracks_unit", "index:3,path:ini/units/soldier.xml");
    ASSERT_EQ(barracks->getSpawnUnits().size(), 4u);
    EXPECT_EQ(barracks->getSpawnUnits()[2].path, "");
    EXPECT_FALSE(barracks->getSpawnUnits()[2].unit);
    ASSERT_TRUE(barracks->getSpawnUnits()[3].unit);
    EXPECT_FLOAT_EQ(barracks->getSpawnUnits()[3].unit->getHandRadius(), 25) << "stored properties reach newcomers";
    // Base points are counted by slots, not by soldiers, so slot 2 has its place on the circle
    // although nobody will stand there.
    EXPECT_EQ(barracks->getBasePoints().size(), 4u);
    // 4 s is twice the spawn delay, yet a slot without a file must stay empty.
    frames(40);
    EXPECT_FALSE(barracks->getSpawnUnits()[2].unit);

    // The index is in turn no number, negative, too large and absent. Each must be refused before
    // the slot list grows; the last one shows that a good path alone is not enough.
    for (const char* bad : {"index:x,path:ini/units/soldier.xml", "index:-1", "index:99", "path:ini/units/soldier.xml"}) {
        SCOPED_TRACE(bad);
        barracks->setProperty("skill_barracks_unit", bad);
        EXPECT_EQ(barracks->getSpawnUnits().size(), 4u);
    }
    EXPECT_TRUE(log.contains("names no slot")) << joined(log);
}

TEST_F(BarracksTest, BadDataGivesALogLineAndTheDefault) {
    // Each case puts its text in place of the first level's file and expects a piece of a log
    // line; the description names the case when a check fails.
    struct Case {
        const char* what;
        std::string file;
        const char* logged;
    };
    const std::string noSoldier = R"(<spawn_units><unit path="ini/units/nobody.xml"/></spawn_units>)";
    const std::string plainSoldier = R"(<spawn_units><unit path="ini/units/plain.xml"/></spawn_units>)";
    const std::string brokenSoldier = R"(<spawn_units><unit path="ini/units/broken.xml"/></spawn_units>)";
    const std::string nodeSoldier = R"(<spawn_units><unit path="ini/units/node.xml"/></spawn_units>)";
    // These files fail in different ways: the first names no type, the second has a type that
    // makes a node but no soldier, and the third breaks off inside its tag. The file nobody.xml is
    // deliberately never written.
    dir.write("ini/units/plain.xml", R"(<unit unittype="desant"/>)");
    dir.write("ini/units/node.xml", R"(<node type="nodeext"/>)");
    dir.write("ini/units/broken.xml", R"(<unit type="tower_spawner_unit" )");
    const Case cases[] = {
        {"a missing soldier file", tower("", noSoldier), "does not load"},
        {"a broken soldier file", tower("", brokenSoldier), "cannot parse node file 'ini/units/broken.xml'"},
        {"a soldier file without a type", tower("", plainSoldier), "plain.xml does not load"},
        {"a soldier file of another type", tower("", nodeSoldier), "is no barracks soldier"},
        {"a spawn delay that is no number", tower(R"(spawn_delay="soon")"), "spawn_delay=\"soon\""},
        {"a circle radius that is no number", tower("", "", R"(<spawnRadius value="wide"/>)"), "spawnRadius \"wide\""},
        {"a missing marker file", tower("", "", R"(<basePointFlagNode value="ini/nowhere.xml"/>)"), "the marker file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testkit::LogCapture log;
        dir.write("ini/units/barr1.xml", c.file);
        // Every case writes to the same path, so a parsed document left in the cache would give
        // this case the data of the one before. Clearing the board as well makes build() start
        // from an empty one.
        xmlLoader::purgeDocumentCache();
        board = nullptr;
        IntrusivePtr<TowerSpawner> barracks = build();
        ASSERT_TRUE(barracks);
        // A single slot gains 0.1 a frame and passes the half second of the first fill after about
        // six frames, so ten give it time to try its soldier file.
        frames(10);
        EXPECT_TRUE(log.contains(c.logged)) << joined(log);
    }
    // The defaults: no soldier without a soldier file, 5 seconds, the point circle, no marker.
    dir.write("ini/units/barr1.xml", tower(R"(spawn_delay="soon")", noSoldier, R"(<spawnRadius value="wide"/>)"));
    xmlLoader::purgeDocumentCache();
    board = nullptr;
    IntrusivePtr<TowerSpawner> barracks = build();
    frames(10);
    EXPECT_TRUE(barracks->getSoldiers().empty());
    EXPECT_FLOAT_EQ(barracks->getSpawnDelay(), 5);
    EXPECT_FALSE(barracks->getFlagNode());
    // The slot keeps its base point even though its soldier does not load. With a radius of 0 that
    // point falls on the circle's centre.
    ASSERT_EQ(barracks->getBasePoints().size(), 1u);
    EXPECT_EQ(barracks->getBasePoints()[0], engine::Vec2(200, 100));

    // A tower file whose type makes no unit: a plain tower, logged.
    engine::testkit::LogCapture log;
    dir.write("ini/units/barr1.xml", R"(<unit type="nosuchtype" unittype="tower"/>)");
    xmlLoader::purgeDocumentCache();
    // The board is called directly because build() would turn this plain unit into null.
    IntrusivePtr<Unit> plain = board->createTower("barr", nullptr, engine::Vec2(50, 200), false);
    ASSERT_TRUE(plain);
    EXPECT_STREQ(plain->kindName(), "Unit");
    EXPECT_TRUE(log.contains("makes no unit")) << joined(log);
}

TEST_F(BarracksTest, TheGrenadeSwitchesOnTheSoldiersSkillsAndTheSoldiersDieWithTheirTower) {
    // The skill starts switched off, so it can only be found active later if the barracks property
    // reached the soldier.
    dir.write("ini/units/grenadier.xml", std::string(R"(<unit type="tower_spawner_unit" unittype="desant" unitlayer="earth"
        health="50" velocity="100" radius="60"><skills><runeventsbytime frequence="2" active="no"/></skills>)") +
                                             kSoldierMachine + "</unit>");
    dir.write("ini/units/barr1.xml",
              tower("", R"(<spawn_units><unit path="ini/units/grenadier.xml"/>
                    <unit path="ini/units/grenadier.xml"/></spawn_units>)") );
    IntrusivePtr<TowerSpawner> barracks = build();
    frames(40);
    std::vector<IntrusivePtr<Soldier>> soldiers = barracks->getSoldiers();
    ASSERT_EQ(soldiers.size(), 2u);
    // The cast gives null for a skill of another class, which counts as off. A soldier with no
    // skill at all makes at(0) throw and fails the test.
    auto switchedOn = [](const Soldier& soldier) {
        auto* skill = dynamic_cast<UnitSkillRunTasksByTime*>(soldier.getSkills().at(0).get());
        return skill && skill->isActive();
    };
    EXPECT_FALSE(switchedOn(*soldiers[0]));
    barracks->setProperty("skill_barracks_granade", "yes");
    EXPECT_TRUE(switchedOn(*soldiers[0]) && switchedOn(*soldiers[1])) << "the standing soldiers too";
    // A soldier spawned later gets it at once.
    soldiers[1]->setCurrentHealth(0);
    // 3 s cover the spawn delay of 2 s, so slot 1 holds a newcomer that was not there when the
    // property was set.
    frames(30);
    ASSERT_EQ(barracks->getSoldiers().size(), 2u);
    EXPECT_TRUE(switchedOn(*barracks->getSoldiers()[1]));

    // The list is read again because slot 1 has a new soldier; the old copy still holds the fallen
    // one.
    soldiers = barracks->getSoldiers();
    barracks->die();
    // No frame has run since die(), so the tower passes its death on to the soldiers within that
    // call.
    for (const IntrusivePtr<Soldier>& soldier : soldiers) EXPECT_EQ(soldier->currentStateName(), "death");
    // This is long enough for both things checked below: the 0.2 s death state ends and the
    // soldiers leave the board, and the 2 s delay runs out without a replacement.
    frames(30);
    for (const IntrusivePtr<Soldier>& soldier : soldiers) EXPECT_FALSE(inAnyParty(soldier.get()));
    // A slot may be empty or still point at its dead soldier; only an unknown soldier would mean
    // that the tower went on spawning.
    for (const TowerSpawner::SpawnUnit& slot : barracks->getSpawnUnits())
        EXPECT_TRUE(!slot.unit || slot.unit == soldiers[0] || slot.unit == soldiers[1]) << "a dying barracks sends out no one";
}

}  // namespace
}  // namespace game
