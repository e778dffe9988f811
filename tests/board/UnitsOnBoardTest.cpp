// Units the board brings into play besides towers: creeps on a given route, the squad of heroes
// around the base point, the units of active skills dropped near a road (paratroopers that leave
// after their lifetime, the air bomb that only the layer holds) and the units of bonus items with the
// copies their bonus upgrades add; and the board's route searches.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardHooks.h"
#include "board/GameBoard.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "player/BaseController.h"
#include "player/mg/DataStorage.h"
#include "player/mg/ModelUser.h"
#include "player/mg/SystemBonusUpgrade.h"
#include "tests/support/BattleTest.h"
#include "units/Airbomb.h"
#include "units/HeroExp.h"
#include "units/UnitDesant.h"

namespace game {
namespace {

using testing_support::journal;

// A road from (0, 100) to (400, 100), and a sky route far above it.
std::vector<TripleRoute> roads() {
    TripleRoute road;
    road.main = {engine::Vec2(0, 100), engine::Vec2(400, 100)};
    TripleRoute sky;
    sky.layer = static_cast<int>(UnitLayer::sky);
    sky.main = {engine::Vec2(0, 900), engine::Vec2(400, 900)};
    return {road, sky};
}

// The recording layer with decorations of its own.
class DecoratedLayer : public testing_support::RecordingLayer {
public:
    std::vector<engine::Node*> getDecorations(const std::string& name) override {
        journal().push_back("decorations " + name);
        std::vector<engine::Node*> out;
        for (const IntrusivePtr<engine::Node>& node : decorations) out.push_back(node.get());
        return out;
    }
    void createHeroMenu() override { journal().push_back("hero menu"); }

    std::vector<IntrusivePtr<engine::Node>> decorations;
};

class UnitsOnBoardTest : public testing_support::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        dir.write("ini/skills.xml", R"(<skills distance_to_road="40">
  <para><level count="3" lifetime="20"/></para>
  <nolevels/>
</skills>)");
        const char* machine = R"(<machine_unit><transitions><sleep move="move"/><move stop="stop"/><sleep stop="stop"/>
            <stop move="move"/><sleep die="death"/><stop die="death"/><move die="death"/></transitions></machine_unit>)";
        dir.write("ini/units/para.xml", std::string(R"(<unit unittype="desant" radius="40" health="50">)") + machine + "</unit>");
        dir.write("ini/units/nolevels.xml", std::string(R"(<unit unittype="desant">)") + machine + "</unit>");
        dir.write("ini/units/bomb.xml", R"(<unit unittype="airbomb" unitlayer="earth"/>)");
        dir.write("ini/units/runner.xml", R"(<unit unittype="unstoppable"/>)");
        dir.write("ini/units/flag.xml", R"(<unit unittype="other" unitlayer="sky"/>)");
        dir.write("ini/units/walker.xml", std::string(R"(<unit unittype="creep" velocity="10">)") + machine + "</unit>");
        for (int i = 1; i <= 3; ++i)
            dir.write("ini/units/hero/hero" + std::to_string(i) + ".xml",
                      std::string(R"(<unit unittype="hero" health="100" damage="10">)") + machine + "</unit>");
        engine::FileSystem::shared().setSearchPaths({dir.path(), "battle", "bonus_upgrades", "metagame"});
        savedHeroes = GameBoard::heroesOnLevel;
        savedBlessed = BoardHooks::shared().blessedHeroIndex;
        BoardHooks::shared().blessedHeroIndex = nullptr;
        BaseController::screens().dispatchTutorial = [](const std::string& event) { journal().push_back("tutorial " + event); };
    }
    void TearDown() override {
        GameBoard::heroesOnLevel = savedHeroes;
        BoardHooks::shared().blessedHeroIndex = savedBlessed;
        BattleTest::TearDown();
    }
    IntrusivePtr<GameBoard> roadBoard() {
        layer = std::make_unique<DecoratedLayer>();
        IntrusivePtr<GameBoard> made = makeBoard();
        made->setCreepsRoutes(roads());
        return made;
    }
    DecoratedLayer& decorated() { return static_cast<DecoratedLayer&>(*layer); }
    void addBasePoint(const engine::Vec2& at) {
        IntrusivePtr<engine::Node> node = engine::Node::create();
        node->setPosition(at);
        decorated().decorations.push_back(node);
    }
    const GameBoard::Units& party(GameBoard& b, GameBoard::UnitParty p) {
        static const GameBoard::Units none;
        auto it = b.getAllUnits().find(p);
        return it != b.getAllUnits().end() ? it->second : none;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    engine::testkit::TempDir dir;
    std::vector<unsigned> savedHeroes;
    std::function<int()> savedBlessed;
};

TEST_F(UnitsOnBoardTest, ACreepOnAGivenRouteWalksFromThePosition) {
    board = roadBoard();
    takeJournal();
    const std::vector<engine::Vec2> route = {engine::Vec2(0, 100), engine::Vec2(400, 100)};
    IntrusivePtr<Unit> creep = board->createCreep("walker", route, engine::Vec2(200, 100));
    ASSERT_TRUE(creep);
    EXPECT_STREQ(creep->kindName(), "UnitWithFadeEffects");
    EXPECT_EQ(creep->name(), "walker");
    EXPECT_EQ(creep->currentStateName(), "move");
    EXPECT_EQ(creep->position(), engine::Vec2(200, 100));
    EXPECT_EQ(party(*board, GameBoard::UnitParty::creeps).size(), 1u);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"created walker", "add walker"}));
}

TEST_F(UnitsOnBoardTest, TheSquadStandsAroundTheBasePointNearestToARoad) {
    board = roadBoard();
    addBasePoint(engine::Vec2(200, 400));  // 300 from the road
    addBasePoint(engine::Vec2(100, 110));  // 10 from it: kept
    addBasePoint(engine::Vec2(300, 110));  // as near: the first wins
    GameBoard::heroesOnLevel = {0, 2, HeroExp::kNoHero};
    takeJournal();
    board->createHeroes(engine::Vec2());

    ASSERT_EQ(board->getHeroes().size(), 2u);
    IntrusivePtr<Hero> first = board->getHero("hero1");
    IntrusivePtr<Hero> third = board->getHero("hero3");
    ASSERT_TRUE(first && third) << "an unnamed hero file is named after its hero";
    EXPECT_FALSE(board->getHero("hero2"));
    for (const IntrusivePtr<Hero>& hero : board->getHeroes()) {
        EXPECT_NEAR(hero->position().distance(engine::Vec2(100, 110)), 20, 1e-3) << hero->name();
        EXPECT_EQ(hero->currentStateName(), "stop");
    }
    const std::vector<std::string> lines = takeJournal();
    EXPECT_TRUE(has(lines, "tutorial level0_hero_created_hero1"));
    EXPECT_TRUE(has(lines, "created hero3"));
    EXPECT_TRUE(has(lines, "hero menu"));

    // Again: the heroes on the field are not made twice.
    board->createHeroes(engine::Vec2());
    EXPECT_EQ(board->getHeroes().size(), 2u);
}

TEST_F(UnitsOnBoardTest, ASquadOfOneStandsOnTheBasePointAndNoBasePointMeansNoHeroes) {
    board = roadBoard();
    GameBoard::heroesOnLevel = {1};
    board->createHeroes(engine::Vec2(150, 100));
    ASSERT_EQ(board->getHeroes().size(), 1u);
    EXPECT_EQ(board->getHeroes()[0]->position(), engine::Vec2(150, 100));

    // A zero base point without a "base_point" decoration: no hero, no menu, no events.
    IntrusivePtr<GameBoard> other = roadBoard();
    takeJournal();
    other->createHeroes(engine::Vec2());
    EXPECT_TRUE(other->getHeroes().empty());
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"decorations base_point"});
    other = nullptr;
}

TEST_F(UnitsOnBoardTest, OnlyTheLeaguesBlessedHeroOfTheSquadIsBlessed) {
    BoardHooks::shared().blessedHeroIndex = [] { return 2; };
    // The index counts from 1 and holds in every battle, not only in a league's.
    for (GameMode mode : {GameMode::normal, GameMode::league}) {
        board = roadBoard();
        board->setLevel(LevelDescriptor(0, mode));
        IntrusivePtr<Hero> second = board->createHero(1, engine::Vec2(100, 100), 1, {});
        IntrusivePtr<Hero> first = board->createHero(0, engine::Vec2(120, 100), 1, {});
        IntrusivePtr<Hero> byName = board->createHero("hero2", engine::Vec2(140, 100));
        ASSERT_TRUE(second && first && byName);
        EXPECT_FLOAT_EQ(second->getCurrentHealth(), 200);
        EXPECT_FLOAT_EQ(second->getEffect().damage, 20);
        EXPECT_FLOAT_EQ(first->getCurrentHealth(), 100);
        EXPECT_FLOAT_EQ(byName->getCurrentHealth(), 100) << "heroes made by name are never blessed";
        EXPECT_EQ(board->getHeroes().size(), 2u) << "nor kept among the squad";
        EXPECT_EQ(second->getLevel(), 1u);
    }
    // Without a league to ask, no hero is blessed.
    BoardHooks::shared().blessedHeroIndex = nullptr;
    board = roadBoard();
    IntrusivePtr<Hero> plain = board->createHero(1, engine::Vec2(100, 100), 1, {});
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->getCurrentHealth(), 100);
}

TEST_F(UnitsOnBoardTest, ParatroopersDropNearARoadAndLeaveAfterTheirLifetime) {
    board = roadBoard();
    // The skill's first level: three units for 20 s, whatever the caller asks.
    IntrusivePtr<Unit> last = board->createActiveSkillUnit("para", engine::Vec2(200, 120), 5, 1);
    ASSERT_TRUE(last);
    const GameBoard::Units& others = party(*board, GameBoard::UnitParty::others);
    ASSERT_EQ(others.size(), 3u);
    EXPECT_EQ(board->getTimedSkillUnits().size(), 3u);
    for (const IntrusivePtr<Unit>& unit : others) {
        // A quarter of the radius around the point.
        EXPECT_NEAR(unit->position().distance(engine::Vec2(200, 120)), 10, 1e-3);
        EXPECT_EQ(static_cast<UnitDesant*>(unit.get())->getBasePosition(), unit->position());
    }
    EXPECT_EQ(last, others.back());

    // 20 s of battle time: the three expire, one a frame.
    for (int i = 0; i < 19; ++i) board->updateSkills(1);
    EXPECT_EQ(board->getTimedSkillUnits().size(), 3u);
    board->updateSkills(1);
    EXPECT_EQ(board->getTimedSkillUnits().size(), 2u);
    EXPECT_EQ(others.size(), 2u);
    EXPECT_EQ(board->getDyingUnits().size(), 1u);
    // The two behind it were not counted down in that frame: they leave in the next two.
    EXPECT_FLOAT_EQ(board->getTimedSkillUnits().back().second, 1);
    board->updateSkills(1);
    EXPECT_EQ(board->getTimedSkillUnits().size(), 1u);
    board->updateSkills(1);
    EXPECT_TRUE(board->getTimedSkillUnits().empty());
    EXPECT_TRUE(others.empty());
}

TEST_F(UnitsOnBoardTest, ASkillAwayFromEveryRoadOrWithoutUnitsMakesNothing) {
    board = roadBoard();
    // 60 from the road, beyond the distance to road of 40: no pass makes a unit.
    EXPECT_FALSE(board->createActiveSkillUnit("para", engine::Vec2(200, 160), 5, 1));
    EXPECT_FALSE(board->createActiveSkillUnit("", engine::Vec2(200, 100), 5, 1));
    // A skill entry without levels counts as none: the caller's count and lifetime hold.
    EXPECT_FALSE(board->createActiveSkillUnit("nolevels", engine::Vec2(200, 100), 5, 0));
    ASSERT_TRUE(board->createActiveSkillUnit("nolevels", engine::Vec2(200, 100), 7, 2));
    EXPECT_EQ(board->getTimedSkillUnits().size(), 2u);
    EXPECT_FLOAT_EQ(board->getTimedSkillUnits().front().second, 7);
    EXPECT_EQ(party(*board, GameBoard::UnitParty::others).size(), 2u);
    // A count no battle could hold is cut to a hundred units.
    engine::testkit::LogCapture log;
    board->createActiveSkillUnit("nolevels", engine::Vec2(200, 100), 7, 1000000000);
    EXPECT_EQ(party(*board, GameBoard::UnitParty::others).size(), 102u);
    EXPECT_TRUE(log.contains("the skill nolevels asks for 1000000000 units; 100 are made"));
}

TEST_F(UnitsOnBoardTest, AnAirStrikeGoesToTheLayerAloneAndOtherKindsJoinTheBoard) {
    board = roadBoard();
    takeJournal();
    IntrusivePtr<Unit> bomb = board->createActiveSkillUnit("bomb", engine::Vec2(200, 100), 0, 3);
    ASSERT_TRUE(bomb);
    EXPECT_STREQ(bomb->kindName(), "Airbomb");
    EXPECT_EQ(bomb->name(), "bomb");
    EXPECT_EQ(static_cast<Airbomb*>(bomb.get())->getTargetPoint(), engine::Vec2(200, 100));
    EXPECT_TRUE(party(*board, GameBoard::UnitParty::others).empty());
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"add bomb"}) << "once, for the first of the three";
    EXPECT_EQ(bomb->localZOrder(), 9999) << "above every unit";

    IntrusivePtr<Unit> runner = board->createActiveSkillUnit("runner", engine::Vec2(200, 100), 0, 1);
    ASSERT_TRUE(runner);
    EXPECT_STREQ(runner->kindName(), "UnitUnstoppable");
    EXPECT_EQ(party(*board, GameBoard::UnitParty::others).size(), 1u);
    EXPECT_TRUE(board->getTimedSkillUnits().empty()) << "only paratroopers are timed";
    layer->field->removeAllChildren();
}

TEST_F(UnitsOnBoardTest, ABonusItemsCopiesSnapToTheNearestEarthRoute) {
    mg::DataStorage::shared()->initialize_xml(engine::FileSystem::shared().readText("data/data.xml"));
    BaseController::shared()->loadUser();
    dir.write("ini/units/bonusitem_laser.xml", R"(<unit unittype="other"/>)");
    board = roadBoard();
    // Without the laser's second step: one unit.
    IntrusivePtr<Unit> one = board->createBonusItem(engine::Vec2(200, 110), "bonusitem_laser");
    ASSERT_TRUE(one);
    EXPECT_EQ(party(*board, GameBoard::UnitParty::others).size(), 1u);

    mg::ModelUser* user = BaseController::shared()->getUser();
    ASSERT_TRUE(user && user->system_bonus_upgrade);
    user->system_bonus_upgrade->models.at("bonusitem_laser")->level = 2;
    ASSERT_EQ(user->system_bonus_upgrade->get_add_count("bonusitem_laser"), 2);
    IntrusivePtr<Unit> first = board->createBonusItem(engine::Vec2(200, 110), "bonusitem_laser");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->position(), engine::Vec2(200, 110));
    const GameBoard::Units& others = party(*board, GameBoard::UnitParty::others);
    ASSERT_EQ(others.size(), 4u);
    for (size_t i = 2; i < 4; ++i) {
        // The point's coordinates scaled by 0.8 to 1.2 each, then put on the road.
        EXPECT_FLOAT_EQ(others[i]->position().y, 100);
        EXPECT_GE(others[i]->position().x, 160);
        EXPECT_LE(others[i]->position().x, 240);
    }
    // Away from every road of its layer (a sky unit on the earth road): nothing.
    EXPECT_FALSE(board->createBonusItem(engine::Vec2(200, 100), "flag"));
}

TEST_F(UnitsOnBoardTest, RouteSearches) {
    board = roadBoard();
    std::vector<TripleRoute> routes = roads();
    TripleRoute heroRoad;
    heroRoad.onlyForHero = true;
    heroRoad.main = {engine::Vec2(0, 105), engine::Vec2(400, 105)};
    routes.push_back(heroRoad);
    board->setCreepsRoutes(routes);

    // The layer is not looked at; the distance ends as the best found.
    float distance = 50;
    TripleRoute found = board->getRoute(2, engine::Vec2(200, 110), distance, false);
    EXPECT_TRUE(found.onlyForHero);
    EXPECT_FLOAT_EQ(distance, 5);
    distance = 50;
    found = board->getRoute(2, engine::Vec2(200, 110), distance, true);
    EXPECT_FALSE(found.onlyForHero);
    EXPECT_EQ(found.main.size(), 2u);
    EXPECT_FLOAT_EQ(distance, 10);
    distance = 5;
    EXPECT_TRUE(board->getRoute(1, engine::Vec2(200, 500), distance, false).main.empty());
    EXPECT_FLOAT_EQ(distance, 5);

    engine::Vec2 nearest(-1, -1);
    EXPECT_FLOAT_EQ(board->getNearestRoutePoint(2, engine::Vec2(50, 850), nearest), 50);
    EXPECT_EQ(nearest, engine::Vec2(50, 900));
    nearest = engine::Vec2(-1, -1);
    EXPECT_EQ(board->getNearestRoutePoint(4, engine::Vec2(50, 850), nearest), std::numeric_limits<float>::max());
    EXPECT_EQ(nearest, engine::Vec2(-1, -1));
}

TEST_F(UnitsOnBoardTest, AParatrooperWalksAlongTheRoutesToItsNewBase) {
    board = roadBoard();
    TripleRoute along;
    along.main = {engine::Vec2(0, 100), engine::Vec2(100, 100), engine::Vec2(200, 100), engine::Vec2(300, 100),
                  engine::Vec2(400, 100)};
    TripleRoute down;
    down.main = {engine::Vec2(400, 100), engine::Vec2(400, 200), engine::Vec2(400, 300), engine::Vec2(400, 400)};
    board->setCreepsRoutes({along, down});
    IntrusivePtr<UnitDesant> para = UnitDesant::create(board.get(), "ini/units/para.xml");
    ASSERT_TRUE(para);
    para->setPosition(engine::Vec2(100, 100));
    para->setBasePosition(engine::Vec2(100, 100));

    // Farther than 50 from every road: no path; the unit stays and keeps its base.
    EXPECT_FALSE(para->moveTo(engine::Vec2(250, 300)));
    EXPECT_EQ(para->getBasePosition(), engine::Vec2(100, 100));
    EXPECT_EQ(para->currentStateName(), "sleep");

    // Reached only through the second road: along the first to where they meet, then down.
    ASSERT_TRUE(para->moveTo(engine::Vec2(400, 380)));
    EXPECT_EQ(para->getBasePosition(), engine::Vec2(400, 380));
    EXPECT_EQ(para->currentStateName(), "move");
    const std::vector<engine::Vec2> expected = {
        engine::Vec2(100, 100), engine::Vec2(100, 100), engine::Vec2(200, 100), engine::Vec2(300, 100),
        engine::Vec2(400, 100), engine::Vec2(400, 100), engine::Vec2(400, 200), engine::Vec2(400, 300),
        engine::Vec2(400, 380)};
    EXPECT_EQ(para->getMover().getRoute(), expected);
    EXPECT_FLOAT_EQ(UnitDesant::getRouteLength(expected), 580);
}

TEST_F(UnitsOnBoardTest, AHeroKeepsTheSkillsItsSkillLevelsEarn) {
    dir.write("ini/units/hero/hero9.xml", R"(<unit unittype="hero" health="100" damage="10" critical="0.1"><skills>
  <skillcounter damage="3" timeactive="6" skilltype="shield" skillvalue="0.5" unitskill="0" unitskilllevel="1"/>
  <rateparameter parameter="health" rate="2" add="10" unitskill="1" unitskilllevel="0"/>
  <rateparameter parameter="damage" rate="1.5" add="0.5"/>
  <rateparameter parameter="critical" rate="2" add="0.05"/>
  <rateparameter parameter="armor" rate="3" unitskill="7" unitskilllevel="1"/>
</skills></unit>)");
    board = roadBoard();
    // Skill 0 at level 1, skill 1 at 0: every skill stays (the one asking for skill 7, which the
    // hero has not, is kept as it is) and the rates apply.
    IntrusivePtr<Hero> strong = board->createHero(8, engine::Vec2(100, 100), 4, {1, 0});
    ASSERT_TRUE(strong);
    EXPECT_EQ(strong->getLevel(), 4u);
    EXPECT_EQ(strong->getSkills().size(), 5u);
    EXPECT_FLOAT_EQ(strong->getHealth(), 210);
    EXPECT_FLOAT_EQ(strong->getEffect().damage, 20);
    EXPECT_FLOAT_EQ(strong->getCriticalChance(), 0.25f);
    // Skill 0 at level 0: the counter that needs it at 1 goes; skill 1 at 2: so does the health rate.
    IntrusivePtr<Hero> weak = board->createHero("hero9", engine::Vec2(120, 100));
    ASSERT_TRUE(weak);
    weak->initSkills({0, 2}, 1);
    EXPECT_EQ(weak->getSkills().size(), 3u);
    EXPECT_FLOAT_EQ(weak->getHealth(), 100);
}

}  // namespace
}  // namespace game
