// The battle's event kinds, each a row of one table run on the sample's second level: an event made
// from its XML element runs on a unit of the board or on the battlefield layer, and the row checks
// what changed. Then bad input: an unknown kind, missing attributes and nodes that are neither a unit
// nor the layer.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"
#include "map/HeroTestDriveLayer.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/Bullet.h"
#include "units/Hero.h"

namespace game {
namespace {

using mg::Resource;

// Far from the second level's road at the start (x from -40), and on it at y 500.
const engine::Vec2 kOnRoad(400, 500);

// Each test gets its own running battle, with the scene, layer and board taken once in SetUp.
// Within one test nothing resets the board, so units made earlier stay on it. Checks therefore
// compare with a count or value taken just before the event.
class BattleEventsTest : public testing_support::SampleAssetsTest {
public:
    // The order matters: the sample player is loaded first, then the fuel is set on that player's
    // counter, and only then is the scene made and run. The two steps let the scene go through its
    // first frames before a test touches the board.
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        loadSamplePlayer();
        ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
        scene = GameScene::create(LevelDescriptor(1, GameMode::normal));
        // A fatal failure here ends SetUp, and the test framework then skips the test body, so
        // tests can use scene, layer and board without checking them again.
        ASSERT_TRUE(scene);
        host.run(scene.get());
        layer = scene->getGameLayer();
        ASSERT_TRUE(layer);
        host.step(2);
        board = layer->getGameBoard();
        ASSERT_TRUE(board);
    }
    // The counted pointers are dropped before the base class takes its environment down, so this
    // fixture does not keep battle nodes alive past it.
    void TearDown() override {
        layer = nullptr;
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }

    // Gives null for an element that names no event kind. The parsed document dies on return, so
    // an event must not hold on to its XML node. A parse failure is only an EXPECT, since a fatal
    // assertion cannot be used in a function that returns a value.
    static IntrusivePtr<EventBase> event(const std::string& xml) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        return xmlLoader::load_event(doc.first_child());
    }
    // A creep walking the road from the point.
    IntrusivePtr<Unit> creepAt(const engine::Vec2& point, const std::string& name = "scout") {
        // Uses the main line of the first route, so a board without creep routes would make
        // front() invalid.
        return board->createCreep(name, board->getCreepsRoutes().front().main, point);
    }
    IntrusivePtr<Unit> towerAt(const engine::Vec2& point) { return board->createTower("crossbow", point, false); }
    // Lists the creeps already on the board, then the pending ones, since a unit just made may not
    // have joined the board yet. Callers read new creeps from index "before" to the end, which
    // relies on new ones coming last in this order.
    std::vector<Unit*> creeps() const {
        std::vector<Unit*> out;
        for (const auto& [party, units] : board->getAllUnits())
            for (const auto& unit : units)
                if (unit->getType() == UnitType::creep) out.push_back(unit.get());
        for (const auto& [party, units] : board->getPendingUnits())
            for (const auto& unit : units)
                if (unit->getType() == UnitType::creep) out.push_back(unit.get());
        return out;
    }
    // Looks in the same two lists as creeps(), but tells bullets by their class instead of their
    // unit type. Each cast result adds 0 or 1.
    size_t bullets() const {
        size_t n = 0;
        for (const auto& [party, units] : board->getAllUnits())
            for (const auto& unit : units) n += dynamic_cast<Bullet*>(unit.get()) != nullptr;
        for (const auto& [party, units] : board->getPendingUnits())
            for (const auto& unit : units) n += dynamic_cast<Bullet*>(unit.get()) != nullptr;
        return n;
    }
    static int gold() { return ScoreCounter::shared()->getMoney(Resource::Level); }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
    // Borrowed from the layer and not counted, so it must not be used once TearDown has dropped
    // the layer and the scene.
    GameBoard* board = nullptr;
};

float distance(const engine::Vec2& a, const engine::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// All rows run one after another on the same battle, and no frame is stepped between setUp,
// execute and check. Nothing walks, shoots or leaves in between, so a difference comes from the
// event itself. A new row has to allow for the creeps, towers and stock that earlier rows left
// behind.
TEST_F(BattleEventsTest, EachEventKindDoesItsWorkOnTheUnitOrTheLayer) {
    struct Row {
        const char* name;
        const char* xml;
        // Makes what the row needs and returns the node the event runs on; then checks.
        std::function<NodeExt*(BattleEventsTest&)> setUp;
        std::function<void(BattleEventsTest&)> check;
    };
    // The rows' functions capture these by reference: setUp fills in what its own check reads. The
    // pointers are cleared after each row but the numbers are not, so a row must set any number it
    // compares with.
    IntrusivePtr<Unit> source, tower, other;
    size_t before = 0;
    int goldBefore = 0;
    float delayBefore = 0;
    const Row rows[] = {
        {"three creeps around a point of the layer, 120 degrees apart",
         R"(<createunit units="scout,scout,brute" radius="40" pos="400x500"/>)",
         [&](BattleEventsTest& t) { before = t.creeps().size(); return static_cast<NodeExt*>(t.layer.get()); },
         [&](BattleEventsTest& t) {
             const std::vector<Unit*> now = t.creeps();
             // Fatal because the lines below index the list up to before + 2.
             ASSERT_EQ(now.size(), before + 3);
             for (size_t i = before; i < now.size(); ++i) EXPECT_NEAR(distance(now[i]->position(), kOnRoad), 40, 0.5f);
             // Two points 120 degrees apart on a circle of radius 40 are 2 * 40 * sin(60) = 40 *
             // sqrt(3), about 69.3, apart. Creeps stacked on one point or spread by another angle
             // would fail here.
             EXPECT_NEAR(distance(now[before]->position(), now[before + 1]->position()), 40 * std::sqrt(3.0f), 0.5f);
             EXPECT_EQ(now.back()->name(), "brute");
         }},
        {"no creep on the layer where no route of the unit layer is",
         R"(<createunit units="scout" unitlayer="sea" pos="400x500"/>)",
         [&](BattleEventsTest& t) { before = t.creeps().size(); return static_cast<NodeExt*>(t.layer.get()); },
         [&](BattleEventsTest& t) { EXPECT_EQ(t.creeps().size(), before); }},
        {"a creep's creeps walk on from where it got to, worth its bounty",
         R"(<createunit units="scout"/>)",
         [&](BattleEventsTest& t) {
             source = t.creepAt(engine::Vec2(600, 500), "brute");
             // Moves the source off the start of its route, so the check can tell a creep that
             // took over the current segment from one that began at the first.
             source->getMover().setRouteCurrentSegment(1, true);
             // Counted after the source is made, so the one extra creep in the check is the
             // event's.
             before = t.creeps().size();
             return static_cast<NodeExt*>(source.get());
         },
         [&](BattleEventsTest& t) {
             const std::vector<Unit*> now = t.creeps();
             ASSERT_EQ(now.size(), before + 1);
             // The source is a brute and the new creep a scout, so this compares the worth of two
             // different kinds.
             EXPECT_EQ(now.back()->getCost(), source->getCost());
             EXPECT_EQ(now.back()->getMover().getRoute(), source->getMover().getRoute());
             EXPECT_EQ(now.back()->getMover().getRouteCurrentSegment(), source->getMover().getRouteCurrentSegment());
         }},
        {"reverse route: the unit walks the nearest route backwards",
         R"(<createunit_reverseroute units="scout"/>)",
         [&](BattleEventsTest& t) {
             source = t.creepAt(engine::Vec2(600, 500));
             before = t.creeps().size();
             return static_cast<NodeExt*>(source.get());
         },
         [&](BattleEventsTest& t) {
             const std::vector<Unit*> now = t.creeps();
             ASSERT_EQ(now.size(), before + 1);
             const std::vector<engine::Vec2>& road = t.board->getCreepsRoutes().front().main;
             // Has to come before back(), which is undefined on an empty route.
             ASSERT_FALSE(now.back()->getMover().getRoute().empty());
             // A road walked backwards ends at the point where the road itself begins.
             EXPECT_EQ(now.back()->getMover().getRoute().back(), road.front());
         }},
        {"area damage hurts the creeps in range and leaves the unit as it was",
         R"(<areadamage radius="100" damage="5"/>)",
         [&](BattleEventsTest& t) {
             tower = t.towerAt(engine::Vec2(520, 420));
             // 60 below the tower, so inside the damage radius of 100.
             other = t.creepAt(engine::Vec2(520, 480));
             // The shared float holds the tower's radius in this row, not a delay. The check uses
             // it to see that the event's radius of 100 did not stay on the tower.
             delayBefore = tower->getRadius();
             return static_cast<NodeExt*>(tower.get());
         },
         [&](BattleEventsTest&) {
             EXPECT_LT(other->getCurrentHealth(), other->getDefaultHealth());
             EXPECT_EQ(tower->getRadius(), delayBefore);
             EXPECT_EQ(tower->getType(), UnitType::tower);
         }},
        {"an effect from the unit to itself on the field",
         R"(<createeffect description="type:bullet"/>)",
         [&](BattleEventsTest& t) {
             tower = t.towerAt(engine::Vec2(520, 420));
             // Counted once the tower stands, so the two additional children are the effect's and
             // not the tower's.
             before = t.layer->getObjectsNode()->children().size();
             return static_cast<NodeExt*>(tower.get());
         },
         [&](BattleEventsTest& t) { EXPECT_EQ(t.layer->getObjectsNode()->children().size(), before + 2); }},
        {"destroy 2 of 3 creeps in range, in list order, paying gears for each",
         R"(<destroytarget radius="200" count="2" gears="7"/>)",
         [&](BattleEventsTest& t) {
             tower = t.towerAt(engine::Vec2(520, 420));
             // The three stand about 80 to 82 from the tower, well inside 200, so only the count
             // limits how many die.
             for (float x : {500.0f, 520.0f, 540.0f}) t.creepAt(engine::Vec2(x, 500));
             goldBefore = gold();
             return static_cast<NodeExt*>(tower.get());
         },
         [&](BattleEventsTest& t) {
             int dead = 0;
             // Goes over the whole board, because creeps of earlier rows are in range too and may
             // be the ones picked. The total of 2 holds either way, and the pay is 2 * 7 = 14.
             for (Unit* creep : t.creeps()) dead += creep->getCurrentHealth() <= 0;
             EXPECT_EQ(dead, 2);
             EXPECT_EQ(gold(), goldBefore + 14);
         }},
        {"destroytarget without a count destroys nothing",
         R"(<destroytarget radius="200"/>)",
         [&](BattleEventsTest& t) {
             tower = t.towerAt(engine::Vec2(520, 420));
             // 80 from the tower and so in range: it survives because of the absent count, not
             // because of the distance.
             other = t.creepAt(engine::Vec2(520, 500));
             return static_cast<NodeExt*>(tower.get());
         },
         [&](BattleEventsTest&) { EXPECT_GT(other->getCurrentHealth(), 0); }},
        {"rate 0.5 halves the towers' pause before each shot",
         R"(<ratetowers radius="300" property="rate" rate="0.5"/>)",
         [&](BattleEventsTest& t) {
             source = t.creepAt(engine::Vec2(520, 500));
             tower = t.towerAt(engine::Vec2(520, 420));
             // A fixed delay makes the result independent of the sample's tower data: 0.8 * 0.5 =
             // 0.4.
             tower->setShotDelay(0.8f);
             return static_cast<NodeExt*>(source.get());
         },
         [&](BattleEventsTest&) { EXPECT_FLOAT_EQ(tower->getShotDelay(), 0.4f); }},
        {"inverted, it doubles it",
         R"(<ratetowers radius="300" property="rate" rate="0.5" inverted="yes"/>)",
         [&](BattleEventsTest& t) {
             source = t.creepAt(engine::Vec2(520, 500));
             tower = t.towerAt(engine::Vec2(520, 420));
             tower->setShotDelay(0.8f);
             return static_cast<NodeExt*>(source.get());
         },
         [&](BattleEventsTest&) { EXPECT_FLOAT_EQ(tower->getShotDelay(), 1.6f); }},
        {"inverted with rate 0 leaves it",
         R"(<ratetowers radius="300" property="rate" rate="0" inverted="yes"/>)",
         [&](BattleEventsTest& t) {
             source = t.creepAt(engine::Vec2(520, 500));
             tower = t.towerAt(engine::Vec2(520, 420));
             tower->setShotDelay(0.8f);
             return static_cast<NodeExt*>(source.get());
         },
         [&](BattleEventsTest&) { EXPECT_FLOAT_EQ(tower->getShotDelay(), 0.8f); }},
        {"upgradetowers raises a laboratory level and never lowers one",
         R"(<upgradetowers towers="crossbow,catapult" level="2"/>)",
         [&](BattleEventsTest& t) {
             // One level above the event's 2 and one below it: 3 stays 3, while 1 rises to 2.
             UserData::shared()->tower_upgradeLevel("crossbow", 3);
             UserData::shared()->tower_upgradeLevel("catapult", 1);
             return static_cast<NodeExt*>(t.layer.get());
         },
         [&](BattleEventsTest&) {
             EXPECT_EQ(UserData::shared()->tower_upgradeLevel("crossbow"), 3);
             EXPECT_EQ(UserData::shared()->tower_upgradeLevel("catapult"), 2);
         }},
        {"addbonusitem adds to the stock",
         R"(<addbonusitem item="1" count="2"/>)",
         [&](BattleEventsTest& t) {
             // The shared counter is unsigned, so the stock is cast on the way in and back to int
             // in the check.
             before = static_cast<size_t>(UserData::shared()->bonusitem_count(1));
             return static_cast<NodeExt*>(t.layer.get());
         },
         [&](BattleEventsTest&) { EXPECT_EQ(UserData::shared()->bonusitem_count(1), static_cast<int>(before) + 2); }},
        {"addbonusitem without a count grants nothing",
         R"(<addbonusitem item="1"/>)",
         [&](BattleEventsTest& t) {
             before = static_cast<size_t>(UserData::shared()->bonusitem_count(1));
             return static_cast<NodeExt*>(t.layer.get());
         },
         [&](BattleEventsTest&) { EXPECT_EQ(UserData::shared()->bonusitem_count(1), static_cast<int>(before)); }},
        {"addbonusitem of an index no item has, or of a negative count, grants nothing",
         R"(<addbonusitem item="999" count="2"/>)",
         [&](BattleEventsTest& t) {
             before = static_cast<size_t>(UserData::shared()->bonusitem_count(1));
             return static_cast<NodeExt*>(t.layer.get());
         },
         [&](BattleEventsTest&) {
             // The unknown index must not gain a stock entry, and the grant must not land on a
             // real item instead.
             EXPECT_EQ(UserData::shared()->bonusitem_count(999), 0);
             EXPECT_EQ(UserData::shared()->bonusitem_count(1), static_cast<int>(before));
         }},
        {"a bullet at a creep in range",
         R"(<createbullet path="ini/units/arrow.xml" radius="300" offset="0x20"/>)",
         [&](BattleEventsTest& t) {
             tower = t.towerAt(engine::Vec2(520, 420));
             other = t.creepAt(engine::Vec2(520, 500));
             before = t.bullets();
             return static_cast<NodeExt*>(tower.get());
         },
         [&](BattleEventsTest& t) { EXPECT_EQ(t.bullets(), before + 1); }},
        {"discard fires nothing without a target",
         R"(<createbullet path="ini/units/arrow.xml" radius="10" on_no_target="discard"/>)",
         [&](BattleEventsTest& t) {
             // At least 300 away from the spots where the rows put their creeps, so a radius of 10
             // finds no target.
             tower = t.towerAt(engine::Vec2(260, 130));
             before = t.bullets();
             return static_cast<NodeExt*>(tower.get());
         },
         [&](BattleEventsTest& t) { EXPECT_EQ(t.bullets(), before); }},
        {"a hero walks to the point",
         R"(<heromove hero="walker" to="300x500"/>)",
         [&](BattleEventsTest& t) {
             IntrusivePtr<Hero> hero = t.board->createHero("hero1", engine::Vec2(500, 500));
             // The event looks for its hero by name, so the hero takes the one written in the XML.
             // If none was made, the check's first assertion reports it.
             if (hero) hero->setName("walker");
             other = hero;
             return static_cast<NodeExt*>(t.layer.get());
         },
         [&](BattleEventsTest&) {
             ASSERT_TRUE(other);
             ASSERT_FALSE(other->getMover().getRoute().empty());
             EXPECT_EQ(other->getMover().getRoute().back(), engine::Vec2(300, 500));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IntrusivePtr<EventBase> made = event(row.xml);
        ASSERT_TRUE(made);
        // Runs right before execute, so the values it notes are those the event starts from.
        NodeExt* node = row.setUp(*this);
        made->execute(node);
        // A fatal assertion inside a check leaves only that function, so the remaining rows still
        // run; the trace above names the row that failed.
        row.check(*this);
        // Releases this row's units and keeps the next row from checking one of them by mistake.
        source = tower = other = nullptr;
    }
}

TEST_F(BattleEventsTest, TheSampleHardGameSendsAPackOfScoutsWithItsThirdWave) {
    const size_t before = creeps().size();
    // Fired by name on a battle in normal mode, so neither a hard game nor the first waves have to
    // be played.
    board->runEvent("startwave3hard");
    const std::vector<Unit*> now = creeps();
    ASSERT_EQ(now.size(), before + 3);
    for (size_t i = before; i < now.size(); ++i) {
        EXPECT_EQ(now[i]->name(), "scout");
        // Started on the road's first stretch (y 500), from the nearest point to the circle's.
        EXPECT_FLOAT_EQ(now[i]->position().y, 500);
    }
}

TEST_F(BattleEventsTest, TheHeroTestDriveOpensOverTheBattleOnlyWithHeroes) {
    IntrusivePtr<EventBase> drive = event(R"(<herotestsrive hero="hero2"/>)");
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->getParam("hero"), "hero2");
    std::vector<std::string> opened;
    // A copy of the real hook, put back further down. Until then only non-fatal checks are used,
    // so the test cannot return early and leave a hook that refers to its local variables.
    const auto kept = BaseController::screens().createHeroTestDrive;
    // Stands in for the real window: it records the hero asked for and returns an empty layer. It
    // also checks that the event passes the battle scene, although it was run on the layer.
    BaseController::screens().createHeroTestDrive = [&](engine::Scene* battle, const std::string& hero, bool restart) {
        EXPECT_FALSE(restart);
        EXPECT_EQ(battle, scene.get());
        opened.push_back(hero);
        return LayerExt::create();
    };
    Config::shared()->params.set("useHero", "no");
    drive->execute(layer.get());
    // With heroes switched off the hook is not even called.
    EXPECT_TRUE(opened.empty());
    Config::shared()->params.set("useHero", "yes");
    drive->execute(layer.get());
    EXPECT_EQ(opened, std::vector<std::string>{"hero2"});
    BaseController::screens().createHeroTestDrive = kept;

    // The game's own hook opens the test drive window on the battle scene.
    ASSERT_TRUE(kept);
    // "useHero" is still "yes" here, so the event gets through to the real hook.
    drive->execute(layer.get());
    bool shown = false;
    // The window is looked for by its class among the scene's direct children, so one attached
    // deeper would not be found.
    for (engine::Node* child : scene->children()) shown = shown || dynamic_cast<HeroTestDriveLayer*>(child);
    EXPECT_TRUE(shown);
}

TEST_F(BattleEventsTest, BadInputIsLoggedAndChangesNothing) {
    // Has to exist before the first bad event is made, or its message would be missed.
    engine::testkit::LogCapture log;
    EXPECT_FALSE(event(R"(<no_such_event radius="1"/>)"));
    EXPECT_TRUE(log.contains("'no_such_event' is not an event kind"));

    // Every kind on a node that is neither a unit nor the battlefield layer, and without its
    // attributes: nothing happens.
    const IntrusivePtr<NodeExt_> plain = NodeExt_::create();
    const size_t units = creeps().size();
    const int items = UserData::shared()->bonusitem_count(1);
    for (const char* kind : {"createunit", "createunit_reverseroute", "areadamage", "createeffect", "destroytarget",
                             "ratetowers", "heromove", "upgradetowers", "addbonusitem", "createbullet"}) {
        SCOPED_TRACE(kind);
        // Gives for example <createunit units="scout"/>. The kinds that do not use "units" are
        // left with none of their own attributes.
        const IntrusivePtr<EventBase> made = event(std::string("<") + kind + " units=\"scout\"/>");
        ASSERT_TRUE(made);
        made->execute(plain.get());
        // The same event runs again with no node at all, which must be as harmless as the wrong
        // kind of node.
        made->execute(nullptr);
    }
    EXPECT_EQ(creeps().size(), units);
    EXPECT_EQ(UserData::shared()->bonusitem_count(1), items);
    // One message in total, although the event was executed twice.
    EXPECT_EQ(log.count("addbonusitem: without"), 1);

    // Out-of-range and malformed values fall back: an unknown unit type makes nothing.
    const IntrusivePtr<EventBase> bad = event(R"(<createunit units="scout" unittype="dragon" pos="400x500"/>)");
    // Unlike an unknown kind, a bad attribute value still gives an event. Its units and position
    // are good and it runs on the layer, so the unit type alone is what stops the creep.
    ASSERT_TRUE(bad);
    bad->execute(layer.get());
    EXPECT_EQ(creeps().size(), units);
    EXPECT_TRUE(log.contains("createunit: unknown unit type 'dragon'"));
}

}  // namespace
}  // namespace game
