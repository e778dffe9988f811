// Waves on the board: a waves element read into waves of creeps, each wave announced, started and
// its creeps released after their delays on a route of their layer, with their score and health
// rate; the end of a wave and of all waves.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "board/GameBoard.h"
#include "player/ScoreCounter.h"
#include "tests/support/BattleTest.h"

namespace game {
namespace {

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
    for (int frame = 0; frame < 40; ++frame) board->update(dt);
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
    for (int frame = 0; frame < 60; ++frame) board->update(0.5f);
    EXPECT_FALSE(board->isWavesFinished());
    EXPECT_GE(board->getWaveGenerator().getWaveIndex(), 4u);
    // Two waves left, the last twice the first: the new wave copies the last with every creep doubled.
    EXPECT_EQ(sizesAfterFirst, (std::vector<size_t>{1, 2, 4}));
}

}  // namespace
}  // namespace game
