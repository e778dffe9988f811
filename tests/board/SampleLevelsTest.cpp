// The sample game's level files load through the board's loader without a complaint, with the
// routes, places, waves and units their authors wrote; the survival level's waves never run dry.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameBoard.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleBattleTest.h"

namespace game {
namespace {

using testing_support::RecordingLayer;

using SampleLevelsTest = testing_support::SampleLevelTest;

TEST_F(SampleLevelsTest, EveryLevelLoadsAsWritten) {
    struct Row {
        LevelDescriptor level;
        size_t routes, places, towers, waves, creeps, waiting;
    };
    const Row rows[] = {
        {LevelDescriptor(0, GameMode::normal), 4, 4, 3, 5, 27, 1},
        // The home base stands from the start; the caravan waits.
        {LevelDescriptor(1, GameMode::normal), 2, 6, 1, 5, 29, 1},
        {LevelDescriptor(1, GameMode::hard), 2, 6, 0, 6, 55, 1},
        {LevelDescriptor(0, GameMode::survival), 2, 4, 1, 10, 50, 0},
    };
    for (const Row& row : rows) {
        const std::string name = GameBoard::levelToFile(row.level, true) + " " + toStr<GameMode>(row.level.getMode());
        engine::testkit::LogCapture log;
        load(row.level);
        for (const std::string& line : log.lines()) {
            // A preloaded unit's "delay" stays on its element and reaches the unit, which does not
            // take it: one line per delayed unit.
            if (line.find("unknown property 'delay'") != std::string::npos) continue;
            EXPECT_TRUE(line.find("not found") == std::string::npos && line.find("cannot") == std::string::npos &&
                        line.find("duplicate") == std::string::npos && line.find("unknown") == std::string::npos)
                << name << ": " << line;
        }
        ASSERT_EQ(board->getCreepsRoutes().size(), row.routes) << name;
        for (const TripleRoute& route : board->getCreepsRoutes()) {
            if (route.onlyForHero) continue;
            EXPECT_GE(route.main.size(), 2u) << name;
            EXPECT_EQ(route.left.size(), route.main.size()) << name;
            EXPECT_EQ(route.right.size(), route.main.size()) << name;
        }
        // The places left free on the field, and the towers (and other units) standing.
        EXPECT_EQ(layer->places.size(), row.places) << name;
        EXPECT_EQ(board->getAllUnits().at(GameBoard::UnitParty::others).size(), row.towers) << name;
        EXPECT_EQ(board->getWaveGenerator().getWaves().size(), row.waves) << name;
        EXPECT_EQ(board->getWaveGenerator().getCreepsCount(), row.creeps) << name;
        EXPECT_EQ(board->getPreloadedUnits().size(), row.waiting) << name;
        EXPECT_EQ(board->getWaveGenerator().isInfinityMode(), row.level.getMode() == GameMode::survival) << name;
    }
}

TEST_F(SampleLevelsTest, TheSurvivalLevelPlaysMoreWavesThanItLists) {
    load(LevelDescriptor(0, GameMode::survival));
    board->startGame();
    // Every announced wave starts at once here: the recording layer shows no icon to wait on.
    for (int frame = 0; frame < 8000 && board->getWaveGenerator().getWaveIndex() < 13; ++frame) {
        board->update(0.25f);
        board->resumeWaves();
    }
    EXPECT_GE(board->getWaveGenerator().getWaveIndex(), 13u);
    EXPECT_FALSE(board->isWavesFinished());
    EXPECT_GE(board->getWaveGenerator().getWaves().size(), 2u);
}

}  // namespace
}  // namespace game
