// Waves on the board: a waves element read into waves of creeps, each wave announced, started and
// its creeps released after their delays on a route of their layer, with their score and health
// rate; the end of a wave and of all waves.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "board/GameBoard.h"
#include "engine/base/Random.h"
#include "player/ScoreCounter.h"
#include "tests/support/BattleTest.h"

namespace game {
namespace {

using testing_support::AnalyticsRecorder;
using testing_support::BattleTest;

class WaveFlowTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        board = makeBoard();
        TripleRoute route;
        route.main = {{0, 0}, {500, 0}};
        route.left = {{0, 10}, {500, 10}};
        route.right = {{0, -10}, {500, -10}};
        board->setCreepsRoutes({route});
        board->getWaveGenerator().observerOnCreateCreep.add(1, [this](Unit* creep) {
            made.push_back(creep->name() + " " + std::to_string(creep->getCost()) + " " +
                           floatToStr(creep->getHealth()) + " " + creep->getEffectOnShoot());
        });
        board->waveObservers.add(1, [this](int finished) { made.push_back("waves finished " + std::to_string(finished)); });
    }
    // A frame in which the player starts any announced wave at once.
    void step(float dt) {
        board->update(dt);
        board->resumeWaves();
    }
    void load(const std::string& text, bool infinity = false) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text.c_str()));
        board->getWaveGenerator().load(doc.document_element(), infinity, 2);
    }
    std::vector<std::string> made;
};

TEST_F(WaveFlowTest, CreepsLeaveAfterTheirDelaysAndTheWavesEnd) {
    load(R"(<waves rate="1" rateinc="0.5">
              <wave defaultname="rat" defaultscore="7.9" defaulthealthrate="1" defaultdelay="1" count="2"/>
              <wave dev="yes" count="4" defaultname="rat"/>
              <wave defaultname="rat" defaulthealthrate="1">
                <creep score="3" delay="0.5"/>
                <creep name="nowhere" delay="0.5"/>
              </wave>
            </waves>)");
    WaveGenerator& waves = board->getWaveGenerator();
    EXPECT_EQ(waves.getWaves().size(), 2u);  // the developers' wave only under the test harness
    EXPECT_EQ(waves.getCreepsCount(), 4u);
    board->startGame();
    takeJournal();
    const float dt = 0.25f;
    for (int frame = 0; frame < 40; ++frame) step(dt);
    // Score truncated, health times the level's factor and the units rate (x1.5 after the first wave);
    // a name without a file gives a creep of every default (and the loader's line).
    EXPECT_EQ(made, (std::vector<std::string>{"rat 7 20.00 rat", "rat 7 20.00 rat", "waves finished 1",
                                              "rat 3 30.00 rat", "nowhere 0 3.00 ", "waves finished 2"}));
    EXPECT_TRUE(board->isWavesFinished());
    EXPECT_EQ(waves.getWaveIndex(), 2u);
    const std::vector<std::string> journal = takeJournal();
    EXPECT_EQ(journal.front(), "first wave");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "created rat"), 3);
    // The developers' wave took no index.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "wave 0"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "wave 1"), 1);
    // The creeps walk the route's lines.
    const GameBoard::Units& creeps = board->getAllUnits().at(GameBoard::UnitParty::creeps);
    ASSERT_EQ(creeps.size(), 4u);
    for (const auto& creep : creeps) {
        if (creep->name() == "nowhere") continue;
        EXPECT_EQ(creep->currentStateName(), "move");
        EXPECT_GT(creep->position().x, 0);
        EXPECT_NE(creep->getRouteSubType(), RouteSubType::random);
    }
}

TEST_F(WaveFlowTest, InInfinityModeTheWavesNeverRunDry) {
    load(R"(<waves>
              <wave defaultname="rat" count="1"/>
              <wave defaultname="rat" count="1"/>
              <wave defaultname="rat" count="2"/>
            </waves>)", true);
    std::vector<size_t> sizesAfterFirst;
    board->waveObservers.add(2, [&](int finished) {
        if (finished != 1) return;
        for (const WaveInfo& w : board->getWaveGenerator().getWaves()) sizesAfterFirst.push_back(w.size());
    });
    board->startGame();
    for (int frame = 0; frame < 60; ++frame) step(0.5f);
    EXPECT_FALSE(board->isWavesFinished());
    EXPECT_GE(board->getWaveGenerator().getWaveIndex(), 4u);
    // Two waves left, the last twice the first: the new wave copies the last with every creep doubled.
    EXPECT_EQ(sizesAfterFirst, (std::vector<size_t>{1, 2, 4}));
}

// Frame by frame: an empty wave ends one frame after it starts; a negative count reads 0, so the
// wave lists its creeps one child each.
TEST_F(WaveFlowTest, AnEmptyWaveEndsOneFrameAfterItStartsAndANegativeCountReadsZero) {
    load(R"(<waves>
              <wave count="0"/>
              <wave count="-2" defaultname="rat" defaulthealthrate="1" defaultdelay="0.1"><creep/><creep score="4"/></wave>
            </waves>)");
    WaveGenerator& waves = board->getWaveGenerator();
    ASSERT_EQ(waves.getWaves().size(), 2u);
    EXPECT_EQ(waves.getWaves().front().size(), 0u);
    EXPECT_EQ(waves.getWaves().back().size(), 2u);
    board->startGame();
    takeJournal();
    std::vector<std::string> frames;
    for (int frame = 1; frame <= 12; ++frame) {
        made.clear();
        step(0.1f);
        for (const std::string& line : takeJournal())
            if ((line.rfind("wave ", 0) == 0 && line != "wave finished") || line.rfind("created", 0) == 0) frames.push_back(std::to_string(frame) + " " + line);
        for (const std::string& line : made) frames.push_back(std::to_string(frame) + " " + line);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "2 wave 0", "3 waves finished 1",       // announced in 1, started in 2, over in 3
                          "5 wave 1",                             // announced in 4 (no icon: at once)
                          "6 created rat", "6 rat 0 20.00 rat",    // each creep after its own 0.1 s
                          "7 created rat", "7 rat 4 20.00 rat",
                          "8 waves finished 2"}));
    EXPECT_TRUE(board->isWavesFinished());
}

// A creep of a layer that no route serves: nothing is made, nothing breaks, and the wave goes on.
TEST_F(WaveFlowTest, AWaveCreepOfALayerWithoutRoutesCreatesNothing) {
    TripleRoute sky;
    sky.layer = 2;
    sky.main = {{0, 0}, {100, 0}};
    board->setCreepsRoutes({sky});
    for (RouteSubType subType : {RouteSubType::main, RouteSubType::random}) {
        unsigned index = 0;
        RouteSubType chosen = subType;
        EXPECT_TRUE(board->getRandomRoute(1, index, chosen).empty());
        EXPECT_EQ(board->createCreep("rat", subType, 0), nullptr);
    }
    load(R"(<waves><wave defaultname="rat" count="2"/></waves>)");
    board->startGame();
    for (int frame = 0; frame < 10; ++frame) step(0.25f);
    EXPECT_EQ(made, (std::vector<std::string>{"waves finished 1"}));
    EXPECT_TRUE(board->getAllUnits().count(GameBoard::UnitParty::creeps) == 0 ||
                board->getAllUnits().at(GameBoard::UnitParty::creeps).empty());
    EXPECT_TRUE(board->isWavesFinished());
}

// The endless waves of a survival level come from the seeded source: the same seed gives the same
// waves. A last wave of 12 creeps after a first of 10 doubles each creep with chance 0.2.
TEST_F(WaveFlowTest, EndlessWavesAreTheSameFromTheSameSeed) {
    auto grow = [this](uint32_t seed) {
        IntrusivePtr<GameBoard> b = makeBoard();
        pugi::xml_document doc;
        doc.load_string(R"(<waves infinitymodewavestrech="1.5">
                             <wave defaultname="rat" count="1"/>
                             <wave defaultname="rat" count="10"/>
                             <wave defaultname="rat" count="12"/>
                           </waves>)");
        b->getWaveGenerator().load(doc.document_element(), true, 1);
        engine::Random::shared().csrand(seed);
        std::vector<size_t> sizes;
        b->waveObservers.add(1, [&](int) { sizes.push_back(b->getWaveGenerator().getWaves().back().size()); });
        b->startGame();
        for (int frame = 0; frame < 400 && sizes.size() < 4; ++frame) {
            b->update(0.5f);
            b->resumeWaves();
        }
        b->clear();
        return sizes;
    };
    const std::vector<size_t> first = grow(7);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(grow(7), first);
    for (size_t n : first) EXPECT_GE(n, 12u);
    // The first copy: 12 creeps, each doubled with chance 0.2.
    EXPECT_LE(first[0], 24u);
    bool differs = false;
    for (uint32_t seed = 1; seed < 6 && !differs; ++seed) differs = grow(seed) != first;
    EXPECT_TRUE(differs);
}

// The board's side of a wave, in order: the icon on each route the wave uses and the wait for the
// player; the start's event lists, layer call and analytics; a wave on hidden routes starts at once;
// the event before each creep after a wave's first; a preloaded unit enters on its own time meanwhile.
TEST_F(WaveFlowTest, AnnouncedStartedAndFinishedOnTheBoard) {
    TripleRoute earth, hidden, sky;
    earth.main = earth.left = earth.right = {{0, 0}, {500, 0}};
    hidden.main = hidden.left = hidden.right = {{0, 100}, {500, 100}};
    hidden.hideWaveIcon = true;
    sky.layer = 2;
    sky.main = sky.left = sky.right = {{0, 200}, {500, 200}};
    board->setCreepsRoutes({earth, hidden, sky});
    pugi::xml_document events;
    ASSERT_TRUE(events.load_string(R"(<events>
        <l name="startwave1"><record mark="startwave1"/></l>
        <l name="startwave_r-2"><record mark="startwave_r-2"/></l>
        <l name="startwave1normal"><record mark="startwave1normal"/></l>
        <l name="startwave2"><record mark="startwave2"/></l>
        <l name="startwave_r-1"><record mark="startwave_r-1"/></l>
        <l name="startwave2normal"><record mark="startwave2normal"/></l>
        <l name="prepare_route_to_creep_1"><record mark="prepare 1"/></l>
      </events>)"));
    GameBoard::loadEvents(board->getEvents(), events.document_element());
    load(R"(<waves>
              <wave defaultname="rat" defaulthealthrate="1" defaultdelay="0.5" count="1" delayonewave="3"/>
              <wave defaultname="rat" defaulthealthrate="1" defaultdelay="0.5" defaultrouteindex="1" count="2" delayonewave="3"/>
            </waves>)");
    board->addPreloadedUnit(1.0f, probe("late", UnitType::other));
    AnalyticsRecorder analytics;
    board->startGame();
    takeJournal();
    std::vector<std::string> lines;
    auto frame = [&](int n) {
        board->update(0.25f);
        for (const std::string& line : takeJournal())
            if (line != "wave finished" && line.rfind("update ", 0) != 0 && line.rfind("targets ", 0) != 0)
                lines.push_back(std::to_string(n) + " " + line);
    };
    for (int n = 1; n <= 5; ++n) frame(n);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 first wave", "1 icon 0.00x0.00 wave 0 layer 1 names 0 delay 0.00",
                                               "4 add late"}));
    EXPECT_FALSE(board->isGameStarted());
    lines.clear();
    board->resumeWaves();
    for (int n = 6; n <= 16; ++n) frame(n);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "6 startwave1", "6 startwave_r-2", "6 startwave1normal", "6 wave 0",
                         "8 created rat", "8 add rat",
                         // The wave on the hidden route is announced without an icon and starts at once.
                         "11 startwave2", "11 startwave_r-1", "11 startwave2normal", "11 wave 1",
                         "13 created rat", "13 add rat", "13 prepare 1", "15 created rat", "15 add rat"}));
    EXPECT_TRUE(board->isGameStarted());
    std::vector<std::string> starts;
    for (const std::string& e : analytics.take())
        if (e.find("event:WaveStart") == 0) starts.push_back(e);
    EXPECT_EQ(starts, (std::vector<std::string>{"event:WaveStart,level:0,mode:normal,waveindex:1",
                                                "event:WaveStartFirstLevel,waveindex:1",
                                                "event:WaveStart,level:0,mode:normal,waveindex:2",
                                                "event:WaveStartFirstLevel,waveindex:2"}));
}

// A league level has no mode name: its third list is the first again, and runs twice.
TEST_F(WaveFlowTest, ALeagueWaveRunsItsFirstListTwice) {
    board->setLevel(LevelDescriptor(0, 2, GameMode::league));
    pugi::xml_document events;
    ASSERT_TRUE(events.load_string(R"(<events><l name="startwave1"><record mark="startwave1"/></l></events>)"));
    GameBoard::loadEvents(board->getEvents(), events.document_element());
    load(R"(<waves><wave defaultname="rat" count="1"/></waves>)", true);
    board->startGame();
    takeJournal();
    for (int n = 0; n < 3; ++n) step(0.25f);
    const std::vector<std::string> j = takeJournal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "startwave1"), 2);
}

// The line a new creep walks: its own route when that serves its layer and is not for heroes, else
// candidate (index modulo the candidates) among all routes of its layer; a random lane is drawn
// and kept.
TEST_F(WaveFlowTest, ACreepWalksItsRouteOrOneOfItsLayers) {
    auto route = [](int layer, float y, bool hero = false) {
        TripleRoute r;
        r.layer = layer;
        r.onlyForHero = hero;
        r.main = {{0, y}};
        r.left = {{1, y}};
        r.right = {{2, y}};
        return r;
    };
    // Earth routes at y 0, 1 (heroes only), 3, 4; a sky route at y 2.
    board->setCreepsRoutes({route(1, 0), route(1, 1, true), route(2, 2), route(1, 3), route(1, 4)});
    struct Row {
        int layer;
        unsigned index;
        RouteSubType subType;
        const char* line;
    };
    const Row rows[] = {
        {1, 3, RouteSubType::main, "0.00x3.00"},   // its own
        {1, 3, RouteSubType::left, "1.00x3.00"},
        {1, 4, RouteSubType::right, "2.00x4.00"},
        {1, 7, RouteSubType::main, "0.00x4.00"},   // no route 7: candidate 7 % 4 of the earth routes
        {1, 2, RouteSubType::main, "0.00x3.00"},   // route 2 is the sky's: candidate 2 % 4
        {1, 1, RouteSubType::main, "0.00x1.00"},   // route 1 is for heroes: candidate 1 % 4, itself
        {2, 0, RouteSubType::main, "0.00x2.00"},   // the only sky route
        {4, 0, RouteSubType::main, "-"},           // no sea route
    };
    for (const Row& row : rows) {
        unsigned index = row.index;
        RouteSubType subType = row.subType;
        const std::vector<engine::Vec2> line = board->getRandomRoute(row.layer, index, subType);
        EXPECT_EQ(line.empty() ? std::string("-") : pointToStr(line.front()), row.line) << row.layer << " " << row.index;
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(subType, row.subType);
    }
    int lanes[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        unsigned index = 0;
        RouteSubType subType = RouteSubType::random;
        const std::vector<engine::Vec2> line = board->getRandomRoute(1, index, subType);
        ASSERT_NE(subType, RouteSubType::random);
        ASSERT_EQ(line.front().x, static_cast<float>(subType));
        ++lanes[static_cast<int>(subType)];
    }
    for (int n : lanes) EXPECT_GT(n, 60);
}

// Each finished wave makes the next waves' creeps stronger by "rateinc": 1, 1.1, 1.21.
TEST_F(WaveFlowTest, TheRateGrowsByTheIncrementPerWave) {
    load(R"(<waves rateinc="0.1">
              <wave defaultname="rat" defaulthealthrate="1" count="1"/>
              <wave defaultname="rat" defaulthealthrate="1" count="1"/>
              <wave defaultname="rat" defaulthealthrate="1" count="1"/>
            </waves>)");
    std::vector<float> rates;
    board->getWaveGenerator().observerOnCreateCreep.add(2, [&](Unit* creep) { rates.push_back(creep->getRate()); });
    board->startGame();
    for (int frame = 0; frame < 20; ++frame) step(0.25f);
    ASSERT_EQ(rates.size(), 3u);
    // The level's health factor of this fixture is 2.
    EXPECT_FLOAT_EQ(rates[0], 2.0f);
    EXPECT_FLOAT_EQ(rates[1], 2.2f);
    EXPECT_FLOAT_EQ(rates[2], 2.42f);
}

}  // namespace
}  // namespace game
