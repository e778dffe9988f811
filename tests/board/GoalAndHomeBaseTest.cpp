// Goal units and the home base on a small board over the sample's data: a goal unit that gets
// through fulfils the level's goal, one that dies fails it; the home base's health drives the
// player's health counter, and its death, final, loses the level once its death state is over. The
// second sample level places both.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "board/BoardHooks.h"
#include "engine/testkit/LogCapture.h"
#include "player/UserData.h"
#include "tests/support/SampleBattleTest.h"
#include "units/LevelGoalUnit.h"
#include "units/UnitHomebase.h"

namespace game {
namespace {

using testing_support::journal;

// Notes what the layer hears of goals.
class GoalLayer : public testing_support::RecordingLayer {
public:
    void showGoal(const std::string& text) override { journal().push_back("goal shown " + text); }
    void goalFailed() override { journal().push_back("goal failed"); }
    void goalObtained() override { journal().push_back("goal obtained"); }
};

class GoalAndHomeBaseTest : public testing_support::SampleBattleTest {
protected:
    void SetUp() override {
        SampleBattleTest::SetUp();
        board = nullptr;
        layer = std::make_unique<GoalLayer>();
        board = make_intrusive<GameBoard>();
        board->setLayer(layer.get());
        board->setStartHealth(20);
    }
    void TearDown() override {
        BoardHooks::shared().autoPlayerRunning = savedAutoPlayer;
        SampleBattleTest::TearDown();
    }

    // A unit of the kind from the sample's file with the body inside, not yet on a board.
    template <class T>
    static IntrusivePtr<T> made(const std::string& file, const std::string& attributes = {},
                                const std::string& body = {}) {
        const std::string text = "<unit template=\"ini/units/" + file + ".xml\" " + attributes + ">" + body + "</unit>";
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str())) << text;
        IntrusivePtr<T> unit = T::create();
        pugi::xml_node root = doc.document_element();
        unit->load(root);
        return unit;
    }
    static int count(const std::string& line) {
        return static_cast<int>(std::count(journal().begin(), journal().end(), line));
    }
    bool inParty(const IntrusivePtr<Unit>& unit) const {
        const auto& others = board->getAllUnits().at(GameBoard::UnitParty::others);
        return std::find(others.begin(), others.end(), unit) != others.end();
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) board->update(dt);
    }

    std::function<bool()> savedAutoPlayer = BoardHooks::shared().autoPlayerRunning;
};

// The sample's caravan on a short road: put on the board it shows its goal; at the road's end it is
// hidden and its health set to 0, the goal is obtained (90 gold) and its death fails nothing; it is
// not brought back.
TEST_F(GoalAndHomeBaseTest, AGoalUnitThatGetsThroughFulfilsTheGoal) {
    IntrusivePtr<LevelGoalUnit> caravan = made<LevelGoalUnit>("caravan");
    caravan->getMover().setRoute({{0, 100}, {60, 100}});
    caravan->move();
    caravan->setGameBoard(board.get());
    board->addUnit(caravan);
    EXPECT_EQ(count("goal shown Bring the caravan through"), 1);

    frames(30);
    EXPECT_TRUE(caravan->getGoalReached());
    EXPECT_FALSE(caravan->isVisible());
    EXPECT_EQ(count("goal obtained"), 1);
    EXPECT_EQ(count("goal failed"), 0);
    EXPECT_EQ(board->getFinishParams().goal, 2);
    EXPECT_EQ(money(mg::Resource::Level), 90);
    EXPECT_EQ(money(mg::Resource::Health), 20);
    // Its death is over and it is gone.
    EXPECT_FALSE(inParty(caravan));
    EXPECT_EQ(caravan->parent(), nullptr);
    EXPECT_TRUE(board->getDyingUnits().empty());
}

// A walk that ends elsewhere than at the route's end (up to a creep, back to its base) reaches no
// goal; the route's end still does.
TEST_F(GoalAndHomeBaseTest, OnlyTheRoutesEndFulfilsTheGoal) {
    IntrusivePtr<LevelGoalUnit> caravan = made<LevelGoalUnit>("caravan");
    caravan->getMover().setRoute({{0, 100}, {200, 100}});
    caravan->setGameBoard(board.get());
    board->addUnit(caravan);
    caravan->getMover().setRoute({{0, 100}, {20, 100}});
    caravan->move();
    frames(10);
    EXPECT_EQ(caravan->currentStateName(), "stop");
    EXPECT_FALSE(caravan->getGoalReached());
    EXPECT_TRUE(caravan->isVisible());
    EXPECT_EQ(count("goal obtained"), 0);
    caravan->getMover().setRoute({caravan->position(), {200, 100}});
    caravan->move();
    frames(60);
    EXPECT_TRUE(caravan->getGoalReached());
    EXPECT_EQ(count("goal obtained"), 1);
    EXPECT_EQ(board->getFinishParams().goal, 2);
}

// A goal unit that dies on its way fails the goal (one life) and leaves for good.
TEST_F(GoalAndHomeBaseTest, AGoalUnitThatDiesFailsTheGoal) {
    IntrusivePtr<LevelGoalUnit> caravan = made<LevelGoalUnit>("caravan");
    caravan->getMover().setRoute({{0, 100}, {900, 100}});
    caravan->move();
    caravan->setGameBoard(board.get());
    board->addUnit(caravan);
    frames(2);
    caravan->setCurrentHealth(0);
    frames(15);
    EXPECT_EQ(count("goal failed"), 1);
    EXPECT_EQ(count("goal obtained"), 0);
    EXPECT_EQ(board->getFinishParams().goal, 1);
    EXPECT_EQ(money(mg::Resource::Health), 19);
    EXPECT_FALSE(caravan->getGoalReached());
    EXPECT_FALSE(inParty(caravan));
    EXPECT_TRUE(board->getDyingUnits().empty());
}

// Whether a goal unit fights everything in its radius or only what comes near its base.
TEST_F(GoalAndHomeBaseTest, AGoalUnitAttacksOnlyWithCanAttack) {
    IntrusivePtr<LevelGoalUnit> guard = made<LevelGoalUnit>("caravan", R"(can_attack="yes")");
    IntrusivePtr<LevelGoalUnit> quiet = made<LevelGoalUnit>("caravan");
    EXPECT_TRUE(guard->getCanAttack());
    EXPECT_FALSE(quiet->getCanAttack());
    IntrusivePtr<Unit> far = unit("scout", {5000, 5000});
    EXPECT_TRUE(guard->checkTargetByRadius(far.get()));
}

// The home base's health, as a share of its maximum (1000), rounded up, is the player's health out
// of the start health (20).
TEST_F(GoalAndHomeBaseTest, TheHomeBaseShowsItsHealthAsThePlayersHealth) {
    IntrusivePtr<UnitHomebase> base = made<UnitHomebase>("homebase");
    base->setGameBoard(board.get());
    EXPECT_TRUE(board->getWaitAfterLose());
    EXPECT_EQ(base->getStartHealth(), 20);
    struct Row {
        float health;
        int shown;
    };
    const Row rows[] = {{1000, 20}, {951, 20}, {950, 19}, {500, 10}, {4, 1}, {0.01f, 1}, {0, 0}, {700, 14}};
    for (const Row& r : rows) {
        base->setCurrentHealth(r.health);
        EXPECT_EQ(money(mg::Resource::Health), r.shown) << r.health;
        EXPECT_EQ(base->getShownHealth(), r.shown) << r.health;
    }
    // A change that shows the same leaves the counter alone, whatever else changed it.
    board->setHealth(3);
    base->setCurrentHealth(699);
    EXPECT_EQ(money(mg::Resource::Health), 3);
}

// A base whose maximum is not above 0 shows the whole start health while it lives, 0 when it does
// not (logged), instead of dividing by it.
TEST_F(GoalAndHomeBaseTest, ABaseWithoutAMaximumShowsTheStartHealthWhileItLives) {
    IntrusivePtr<UnitHomebase> base = made<UnitHomebase>("homebase");
    base->setHealth(0);
    base->setGameBoard(board.get());
    engine::testkit::LogCapture log;
    base->setCurrentHealth(-5);
    EXPECT_EQ(money(mg::Resource::Health), 0);
    base->setCurrentHealth(300);
    EXPECT_EQ(money(mg::Resource::Health), 20);
    EXPECT_TRUE(log.contains("home base"));
}

// While the automatic player runs, the base's health does not change.
TEST_F(GoalAndHomeBaseTest, TheAutomaticPlayerFreezesTheBase) {
    BoardHooks::shared().autoPlayerRunning = [] { return true; };
    IntrusivePtr<UnitHomebase> base = made<UnitHomebase>("homebase");
    base->setGameBoard(board.get());
    EXPECT_TRUE(base->isFrozen());
    const float before = base->getCurrentHealth();
    base->setCurrentHealth(1);
    EXPECT_FLOAT_EQ(base->getCurrentHealth(), before);
    EXPECT_EQ(money(mg::Resource::Health), 20);

    IntrusivePtr<UnitHomebase> built = UnitHomebase::create(board.get(), "ini/units/homebase.xml");
    EXPECT_TRUE(built->isFrozen());
}

// The base dies: the player's health is 0 at once, the base keeps a high health through its death
// and is never brought back ("on_ressurection" does not run); the level is lost only once its death
// state is over.
TEST_F(GoalAndHomeBaseTest, TheBasesDeathIsFinalAndLosesTheLevelAfterItsDeathState) {
    IntrusivePtr<UnitHomebase> base =
        made<UnitHomebase>("homebase", "", R"(<events><e name="on_ressurection"><record mark="base back"/></e>
            <e name="on_die_finish"><record mark="base fallen"/></e></events>)");
    base->setGameBoard(board.get());
    board->addUnit(base);
    base->setCurrentHealth(0);
    board->update(0.1f);
    EXPECT_TRUE(base->isDead());
    EXPECT_EQ(base->currentStateName(), "death");
    EXPECT_FLOAT_EQ(base->getCurrentHealth(), 99999);
    EXPECT_EQ(money(mg::Resource::Health), 0);
    // Later hits change nothing.
    base->setCurrentHealth(10);
    EXPECT_FLOAT_EQ(base->getCurrentHealth(), 99999);

    // 1.5 s of death: the level waits.
    for (int frame = 0; frame < 14; ++frame) {
        board->update(0.1f);
        EXPECT_FALSE(board->isGameFinished()) << frame;
        EXPECT_TRUE(board->getWaitAfterLose()) << frame;
    }
    frames(5);
    EXPECT_EQ(count("base fallen"), 1);
    EXPECT_FALSE(board->getWaitAfterLose());
    EXPECT_TRUE(board->isGameFinished());
    EXPECT_EQ(board->getFinishParams().healthLeft, 0);
    EXPECT_FALSE(UserData::shared()->level_getComplete(board->getLevel()));
    EXPECT_EQ(count("base back"), 0);
    EXPECT_FALSE(inParty(base));
}

// The second sample level: its home base is on the board from the start, with the level's health;
// its caravan waits to set off along the road.
TEST_F(GoalAndHomeBaseTest, TheSecondSampleLevelHasAHomeBaseAndACaravan) {
    board = nullptr;
    layer = std::make_unique<GoalLayer>();
    board = make_intrusive<GameBoard>();
    board->setLayer(layer.get());
    engine::testkit::LogCapture log;
    board->loadLevel(LevelDescriptor(1, GameMode::normal));
    const auto& others = board->getAllUnits().at(GameBoard::UnitParty::others);
    ASSERT_EQ(others.size(), 1u);
    auto* base = dynamic_cast<UnitHomebase*>(others.front().get());
    ASSERT_TRUE(base);
    EXPECT_EQ(base->getStartHealth(), 20);
    EXPECT_TRUE(board->getWaitAfterLose());
    EXPECT_EQ(base->position(), engine::Vec2(1000, 60));
    ASSERT_EQ(board->getPreloadedUnits().size(), 1u);
    auto* caravan = dynamic_cast<LevelGoalUnit*>(board->getPreloadedUnits().front().second.get());
    ASSERT_TRUE(caravan);
    EXPECT_EQ(caravan->currentStateName(), "move");
    for (const std::string& line : log.lines()) {
        if (line.find("unknown property 'delay'") != std::string::npos) continue;
        EXPECT_TRUE(line.find("unknown") == std::string::npos && line.find("no unit") == std::string::npos) << line;
    }
    // The caravan sets off after 20 s and shows the goal.
    journal().clear();
    frames(201);
    EXPECT_EQ(count("goal shown Bring the caravan through"), 1);
    EXPECT_TRUE(board->getPreloadedUnits().empty());
}

// Missing unit files give the kinds with every default and a log line; they still do their part.
TEST_F(GoalAndHomeBaseTest, MissingFilesGiveUnitsWithTheirDefaults) {
    engine::testkit::LogCapture log;
    IntrusivePtr<UnitHomebase> base = UnitHomebase::create(board.get(), "ini/units/no_base.xml");
    IntrusivePtr<LevelGoalUnit> goal = LevelGoalUnit::create(board.get(), "ini/units/no_goal.xml");
    IntrusivePtr<Hero> hero = Hero::create(board.get(), "ini/units/hero/no_hero.xml");
    ASSERT_TRUE(base && goal && hero);
    EXPECT_TRUE(log.contains("no_base.xml"));
    EXPECT_TRUE(log.contains("no_goal.xml"));
    EXPECT_TRUE(log.contains("no_hero.xml"));
    base->setGameBoard(board.get());
    base->setCurrentHealth(0.5f);
    EXPECT_EQ(money(mg::Resource::Health), 10);
    goal->setGameBoard(board.get());
    goal->on_movefinish();
    EXPECT_EQ(board->getFinishParams().goal, 2);
    hero->initSkills({}, -1);
    hero->activateSkill();
    EXPECT_TRUE(hero->getActiveSkills().empty());
}

// A level unit of a type that makes no unit is logged and a plain unit stands in.
TEST_F(GoalAndHomeBaseTest, ALevelUnitOfAnUnknownTypeIsAPlainUnit) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<units><unit name="scout" type="dragon" delay="1"/><unit name="scout" type="node" delay="1"/></units>)"));
    engine::testkit::LogCapture log;
    std::list<std::pair<float, IntrusivePtr<Unit>>> list;
    board->loadUnits(list, doc.document_element(), {});
    ASSERT_EQ(list.size(), 2u);
    for (const auto& [delay, made] : list) {
        ASSERT_TRUE(made);
        EXPECT_STREQ(made->kindName(), "Unit");
        EXPECT_EQ(made->name(), "scout");
    }
    EXPECT_TRUE(log.contains("dragon"));
    EXPECT_TRUE(log.contains("'node'"));
}

}  // namespace
}  // namespace game
