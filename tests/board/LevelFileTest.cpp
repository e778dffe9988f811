// A level file read through the board's loader: what the board, the layer and the counters hold
// afterwards, by mode, with the parts that are missing or wrong; the level's background; the file a
// swapped level names.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameBoard.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "player/ABTestHook.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "tests/support/BattleTest.h"

namespace game {
namespace {

using testing_support::AnalyticsRecorder;
using testing_support::BattleTest;
using testing_support::journal;

// The A/B service's stand-in: the values by name, each element applies, a fixed health rate.
class Variants : public ABTestHook {
public:
    using Values = std::map<std::string, std::string>;
    explicit Variants(Values values, float rate = 1) : values_(std::move(values)), rate_(rate) {
        ABTestHook::install(this);
    }
    ~Variants() override { ABTestHook::install(nullptr); }
    bool isCorrectXmlNode(const pugi::xml_node& element) const override {
        const std::string wanted = element.attribute("abtests").value();
        return wanted.empty() || wanted == "Look:" + getStringValue("Look");
    }
    std::string getStringValue(const std::string& name) const override {
        auto it = values_.find(name);
        return it == values_.end() ? std::string() : it->second;
    }
    float getLevelHpRate(const LevelDescriptor&) const override { return rate_; }

private:
    std::map<std::string, std::string> values_;
    float rate_;
};

std::string routeText(const TripleRoute& r) {
    std::string out = std::to_string(r.layer) + (r.onlyForHero ? " hero" : "") + (r.hideWaveIcon ? " hidden" : "");
    for (const auto* line : {&r.main, &r.left, &r.right}) {
        out += " |";
        for (const engine::Vec2& p : *line) out += " " + pointToStr(p);
    }
    return out;
}

class LevelFileTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        board = makeBoard();
    }
    int money(mg::Resource::Id id) const { return ScoreCounter::shared()->getMoney(mg::Resource(id)); }
};

TEST_F(LevelFileTest, ANormalLevelFillsTheBoard) {
    Config::shared()->params.set("useBoughtLevelScoresOnEveryLevel", "yes");
    UserData::shared()->write<int>("bought_scoresLevel", 30);
    Variants variants(Variants::Values{}, 1.5f);
    AnalyticsRecorder analytics;
    engine::testkit::LogCapture log;
    board->loadLevel(LevelDescriptor(0, GameMode::normal));

    // Parameters: the bought start score on top; the level's health rate times the A/B one.
    EXPECT_EQ(money(mg::Resource::Level), 150);
    EXPECT_EQ(money(mg::Resource::Health), 15);
    EXPECT_EQ(board->getStartHealth(), 15);
    EXPECT_EQ(std::vector<int>(board->getStarThresholds(), board->getStarThresholds() + 3), (std::vector<int>{5, 10, 14}));
    EXPECT_FLOAT_EQ(board->getHealthRate(), 2);
    const FinishLevelParams& finish = board->getFinishParams();
    EXPECT_EQ(finish.startHealth, 15);
    EXPECT_EQ(finish.healthLeft, 15);
    EXPECT_EQ(finish.stars, 3);

    // Routes by ascending name; the repeated name is logged and the later route ignored; a point
    // without a coordinate reads 0 there.
    std::vector<std::string> routes;
    for (const TripleRoute& r : board->getCreepsRoutes()) routes.push_back(routeText(r));
    EXPECT_EQ(routes, (std::vector<std::string>{
                          "1 | 0.00x0.00 250.00x0.00 250.50x-100.00 | 0.00x10.00 0.00x10.00 | 0.00x-10.00",
                          "1 hero hidden | 1.00x1.00 2.00x2.00 | |",
                          "2 | 0.00x500.00 400.00x500.00 | |",
                      }));
    EXPECT_TRUE(log.contains("duplicate routes by index. index[2]"));

    // The layer had the top element before the places; the place at a taken position made nothing,
    // so its prebuilt tower is not built. post_3 stands at level 3, post at level 1, on their places.
    const std::vector<std::string> steps = takeJournal();
    const std::vector<std::string> expected = {"layer loads 0 level", "place 100.00x50.00", "place 200.00x50.00",
                                               "add post",           "place taken 200.00x50.00", "created post",
                                               "remove post",        "add post",                 "remove post",
                                               "add post",           "place 300.00x50.00",       "add post",
                                               "place taken 300.00x50.00", "created post",       "place 200.00x50.00",
                                               "add mole"};
    EXPECT_EQ(steps, expected);
    ASSERT_EQ(layer->places.size(), 2u);
    EXPECT_EQ(layer->places[0]->def.angles, (std::set<int>{0, 90}));
    EXPECT_TRUE(layer->places[0]->def.active);
    const GameBoard::Units& others = board->getAllUnits().at(GameBoard::UnitParty::others);
    ASSERT_EQ(others.size(), 2u);
    // An upgrade puts the new tower at the end of the party: post_3 was done before post was built.
    EXPECT_EQ(others[0]->getLevel(), 3u);
    EXPECT_EQ(others[0]->getEffectOnShoot(), "post3");
    EXPECT_EQ(others[0]->getRadius(), 100);
    EXPECT_EQ(others[0]->position(), engine::Vec2(200, 50));
    EXPECT_EQ(others[1]->getLevel(), 1u);
    EXPECT_EQ(others[1]->position(), engine::Vec2(300, 50));

    // Event lists of one name add up; the list for another A/B value is left out.
    auto& events = board->getEvents();
    ASSERT_EQ(events.count("startwave1"), 1u);
    EXPECT_EQ(events.at("startwave1").size(), 2u);
    EXPECT_EQ(events.count("variant"), 0u);

    // The unit without a delay entered at once, walking route 0 with the level's own health; the
    // other waits, where it was made, with no route.
    const GameBoard::Units& creeps = board->getAllUnits().at(GameBoard::UnitParty::creeps);
    ASSERT_EQ(creeps.size(), 1u);
    EXPECT_EQ(creeps[0]->currentStateName(), "move");
    EXPECT_EQ(creeps[0]->getHealth(), 33);
    EXPECT_EQ(creeps[0]->getLevel(), 1u);
    EXPECT_EQ(creeps[0]->getGameBoard(), board.get());
    ASSERT_EQ(board->getPreloadedUnits().size(), 1u);
    EXPECT_FLOAT_EQ(board->getPreloadedUnits().front().first, 2.5f);
    EXPECT_EQ(board->getPreloadedUnits().front().second->currentStateName(), "sleep");

    // Loot: two drops over five creeps, at deaths 1 and 2.
    EXPECT_EQ(board->getLootCount(), 2u);
    ASSERT_EQ(board->getLoot().size(), 2u);
    EXPECT_EQ(board->getLoot()[0].getType(), Loot::score);
    EXPECT_EQ(board->getLoot()[0].getScore(), mg::Resource(mg::Resource::Crystals));
    EXPECT_EQ(board->getLoot()[0].getAmount(), 5);
    EXPECT_EQ(board->getLoot()[1].getBonusitem(), "bonusitem1");
    EXPECT_FLOAT_EQ(board->getLoot()[1].getSharedProbability(), 3);
    auto planned = board->getPlannedLoot();
    ASSERT_EQ(planned.size(), 2u);
    EXPECT_EQ(planned.front().first, 1u);
    planned.pop();
    EXPECT_EQ(planned.front().first, 2u);

    // Triggers: a radius of their own or 10.
    ASSERT_EQ(board->getTriggers().size(), 2u);
    EXPECT_FLOAT_EQ(board->getTriggers()[0].getRadius(), 20);
    EXPECT_EQ(board->getTriggers()[0].getPosition(), engine::Vec2(50, 0));
    EXPECT_EQ(board->getTriggers()[0].getEvents().size(), 1u);
    EXPECT_FLOAT_EQ(board->getTriggers()[1].getRadius(), 10);

    // The normal waves, their creeps at the level's health factor (2 x 1.5), not in infinity mode.
    WaveGenerator& waves = board->getWaveGenerator();
    EXPECT_EQ(waves.getWaves().size(), 2u);
    EXPECT_EQ(waves.getCreepsCount(), 5u);
    EXPECT_FLOAT_EQ(waves.getWaves().front().healthRates.front(), 3);
    EXPECT_FLOAT_EQ(waves.getWaves().front().delayOneWave, 4);
    EXPECT_FALSE(waves.isInfinityMode());

    // The prebuilt towers are sent as built and upgraded (with the level left); then the start, and
    // the first start of the level and mode once.
    auto levelEvents = [&analytics] {
        std::vector<std::string> kept;
        for (const std::string& e : analytics.take())
            if (e.find("event:Level") == 0 || e.find("event:Turret") == 0) kept.push_back(e);
        return kept;
    };
    EXPECT_EQ(levelEvents(), (std::vector<std::string>{"event:TurretAtPlace,level:1,mode:normal,tower:post",
                                                       "event:TurretUpgrade,level:1,mode:normal,tower:post",
                                                       "event:TurretUpgrade,level:2,mode:normal,tower:post",
                                                       "event:TurretAtPlace,level:1,mode:normal,tower:post",
                                                       "event:LevelStart,level:1,mode:normal",
                                                       "event:LevelStartFirst,level:1,mode:normal"}));
    IntrusivePtr<GameBoard> again = makeBoard();
    again->loadLevel(LevelDescriptor(0, GameMode::normal));
    EXPECT_EQ(levelEvents().back(), "event:LevelStart,level:1,mode:normal");
    again = nullptr;
}

// The same file in each mode, and files with parts missing: which elements the board takes.
TEST_F(LevelFileTest, EachModeTakesItsElementsAndMissingPartsAreLogged) {
    struct Row {
        LevelDescriptor level;
        int score, health;
        size_t waves, creepsNow, waiting;
        bool infinity;
        std::vector<std::string> logged;
    };
    const Row rows[] = {
        // The hard level has no units of its own: it takes "units".
        {LevelDescriptor(0, GameMode::hard), 90, 5, 1, 1, 1, false, {}},
        {LevelDescriptor(0, GameMode::survival), 300, 3, 3, 1, 1, true, {}},
        {LevelDescriptor(0, GameMode::league), 300, 3, 3, 1, 1, true, {}},
        // Parameters on the top element; nothing else.
        {LevelDescriptor(1, GameMode::normal), 7, 2, 0, 0, 0, false,
         {"routesXml Node not found", "placesXml Node not found", "wavesXml Node not found"}},
        // Broken, and missing: an empty level.
        {LevelDescriptor(2, GameMode::normal), 0, 0, 0, 0, 0, false, {"cannot parce file ini/maps/map2.xml"}},
        {LevelDescriptor(7, GameMode::normal), 0, 0, 0, 0, 0, false, {"cannot parce file ini/maps/map7.xml"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level.toString(LevelDescriptor::ZeroBased, '_') + " " + toStr<GameMode>(row.level.getMode()));
        IntrusivePtr<GameBoard> b = makeBoard();
        engine::testkit::LogCapture log;
        b->loadLevel(row.level);
        EXPECT_EQ(money(mg::Resource::Level), row.score);
        EXPECT_EQ(money(mg::Resource::Health), row.health);
        EXPECT_EQ(b->getWaveGenerator().getWaves().size(), row.waves);
        EXPECT_EQ(b->getWaveGenerator().isInfinityMode(), row.infinity);
        // Both parties exist once a level is loaded.
        EXPECT_EQ(b->getAllUnits().at(GameBoard::UnitParty::creeps).size(), row.creepsNow);
        EXPECT_EQ(b->getAllUnits().count(GameBoard::UnitParty::others), 1u);
        EXPECT_EQ(b->getPreloadedUnits().size(), row.waiting);
        for (const std::string& line : row.logged) EXPECT_TRUE(log.contains(line)) << line;
        if (row.waves == 0) {
            EXPECT_TRUE(b->getCreepsRoutes().empty());
        }
        takeJournal();
    }
}

TEST_F(LevelFileTest, AnEventListOfAnotherVariantIsNotLoaded) {
    Variants variants(Variants::Values{{"Look", "b"}});
    board->loadLevel(LevelDescriptor(0, GameMode::normal));
    ASSERT_EQ(board->getEvents().count("variant"), 1u);
    takeJournal();
    board->runEvent("variant");
    board->runEvent("nosuchlist");
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"variant b"}));
}

TEST_F(LevelFileTest, TheBackgroundIsTheLastPassingVariantElseTheAttributeElseTheDefault) {
    {
        Variants variants(Variants::Values{{"Look", "b"}});
        EXPECT_EQ(GameBoard::getLevelBackground(LevelDescriptor(0, GameMode::normal)), "images/maps/b.jpg");
    }
    {
        Variants variants(Variants::Values{{"Look", "c"}});
        EXPECT_EQ(GameBoard::getLevelBackground(LevelDescriptor(0, GameMode::normal)), "images/maps/a.jpg");
    }
    EXPECT_EQ(GameBoard::getLevelBackground(LevelDescriptor(1, GameMode::normal)), "images/maps/map2.jpg");
    EXPECT_EQ(GameBoard::getLevelBackground(LevelDescriptor(7, GameMode::survival)), "images/maps/survival_8.jpg");
}

// A swap value is an index path: a partner that is no number names the first level, never a path.
TEST_F(LevelFileTest, ASwappedLevelNamesNoFileOutsideTheMapsFolder) {
    Variants variants(Variants::Values{{"SwapLevels", "3:../x,4:/etc/passwd"}});
    for (uint64_t index : {2u, 3u}) {
        const std::string file = GameBoard::levelToFile(LevelDescriptor(index, GameMode::normal), true);
        EXPECT_EQ(file, "map0.xml");
        EXPECT_EQ(file.find('/'), std::string::npos);
    }
}

// Triggers run once per unit, strictly inside their circle.
TEST_F(LevelFileTest, ATriggerRunsOnceForAUnitInsideItsCircle) {
    board->loadLevel(LevelDescriptor(0, GameMode::normal));
    takeJournal();
    IntrusivePtr<Unit> walker = probe("walker", UnitType::creep, board.get(), engine::Vec2(30, 0));
    board->onMove(walker.get());  // on the edge: distance 20
    EXPECT_TRUE(takeJournal().empty());
    walker->setPosition(engine::Vec2(40, 0));
    board->onMove(walker.get());
    board->onMove(walker.get());
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"trigger"}));
}

// A paid build or upgrade takes the table's price from the battle money, and is refused without it.
TEST_F(LevelFileTest, APaidTowerCostsItsPriceAndIsRefusedWithoutIt) {
    ScoreCounter* score = ScoreCounter::shared();
    const mg::Resource money(mg::Resource::Level);
    score->setMoney(money, 99, false);
    EXPECT_EQ(board->createTower("post", nullptr, engine::Vec2(5, 5), true), nullptr);
    EXPECT_EQ(score->getMoney(money), 99);
    score->setMoney(money, 100, false);
    IntrusivePtr<Unit> tower = board->createTower("post", nullptr, engine::Vec2(5, 5), true);
    ASSERT_TRUE(tower);
    EXPECT_EQ(score->getMoney(money), 0);
    EXPECT_EQ(board->getFinishParams().spentOnTowers, 100);
    EXPECT_EQ(board->upgradeTower(tower, false, true), nullptr);  // 150 for level 2
    score->setMoney(money, 150, false);
    IntrusivePtr<Unit> next = board->upgradeTower(tower, false, true);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getLevel(), 2u);
    EXPECT_EQ(next->getId(), tower->getId());
    EXPECT_EQ(score->getMoney(money), 0);
    EXPECT_EQ(board->getFinishParams().spentOnTowers, 250);
    EXPECT_EQ(board->getAllUnits().at(GameBoard::UnitParty::others), GameBoard::Units{next});
    // A level without its file is neither built nor paid for.
    score->setMoney(money, 100, false);
    IntrusivePtr<Unit> stub = board->createTower("stub", nullptr, engine::Vec2(9, 9), true);
    ASSERT_TRUE(stub);
    EXPECT_EQ(board->upgradeTower(stub, false, true), nullptr);
    EXPECT_EQ(board->createTower("nosuch", nullptr, engine::Vec2(9, 9), true), nullptr);
    EXPECT_EQ(score->getMoney(money), 90);
}

// A board that notes where it is asked to put the heroes.
class HeroNotingBoard : public GameBoard {
public:
    void createHeroes(const engine::Vec2& basePoint) override { journal().push_back("heroes at " + pointToStr(basePoint)); }
};

// Heroes join a league level always, another level with "useHero" from "minLevelHero" on, unless the
// parameters' "exclude" lists "hero" ("heroes" is another entry).
TEST_F(LevelFileTest, HeroesJoinByTheSettingsUnlessTheLevelExcludesThem) {
    struct Row {
        LevelDescriptor level;
        const char* useHero;
        const char* minLevelHero;
        bool heroes;
    };
    const Row rows[] = {
        {LevelDescriptor(0, GameMode::normal), "no", "0", false},
        {LevelDescriptor(0, GameMode::normal), "yes", "0", true},  // exclude="heroes,towers"
        {LevelDescriptor(0, GameMode::normal), "yes", "1", false},
        {LevelDescriptor(0, GameMode::league), "no", "5", true},
        {LevelDescriptor(1, GameMode::normal), "yes", "1", false},  // exclude="towers,hero"
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level.toString(LevelDescriptor::ZeroBased, '_') + " " + toStr<GameMode>(row.level.getMode()) +
                     " " + row.useHero + " " + row.minLevelHero);
        Config::shared()->params.set("useHero", row.useHero);
        Config::shared()->params.set("minLevelHero", row.minLevelHero);
        IntrusivePtr<HeroNotingBoard> b = makeBoard<HeroNotingBoard>();
        takeJournal();
        b->loadLevel(row.level);
        const std::vector<std::string> steps = takeJournal();
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "heroes at 0.00x0.00"), row.heroes ? 1 : 0);
    }
}

}  // namespace
}  // namespace game
