// The sample game's active skills and hero on its first level: the squad's hero stands by the base
// point, reinforcements drop near the road and leave after their lifetime, the air strike goes to the
// layer alone.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "board/GameBoard.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleBattleTest.h"

namespace game {
namespace {

class SampleSkillUnitsTest : public testing_support::SampleLevelTest {
protected:
    void SetUp() override {
        testing_support::SampleLevelTest::SetUp();
        Config::shared()->load("ini/config.xml");
        // The application's default: the squad holds one hero at least.
        Config::shared()->params.set("heroesCountSelectMin", "1");
        load(LevelDescriptor(0, GameMode::normal));
    }
    size_t others() const { return board->getAllUnits().at(GameBoard::UnitParty::others).size(); }
};

TEST_F(SampleSkillUnitsTest, TheHeroStandsOnTheBasePoint) {
    board->createHeroes(engine::Vec2(200, 420));
    ASSERT_EQ(board->getHeroes().size(), 1u);
    IntrusivePtr<Hero> hero = board->getHero("hero1");
    ASSERT_TRUE(hero);
    // Four slots, one hero: it stands in the first slot's place on the circle around the point.
    EXPECT_EQ(hero->position(), engine::Vec2(220, 420));
    // The league's blessed hero is the first until a league draws another: its health is doubled.
    EXPECT_FLOAT_EQ(hero->getCurrentHealth(), 800);
}

TEST_F(SampleSkillUnitsTest, ReinforcementsLeaveAfterTheirLifetimeAndTheAirStrikeStaysOffTheLists) {
    const size_t towers = others();
    engine::testkit::LogCapture log;
    // The skill's first level: two paratroopers for 15 s, on the road at (500, 300).
    ASSERT_TRUE(board->createActiveSkillUnit("reinforcements", engine::Vec2(500, 310), 0, 1));
    EXPECT_FALSE(log.contains("not found"));
    EXPECT_EQ(others(), towers + 2);
    ASSERT_EQ(board->getTimedSkillUnits().size(), 2u);
    EXPECT_FLOAT_EQ(board->getTimedSkillUnits().front().second, 15);
    // Away from the roads: nothing.
    EXPECT_FALSE(board->createActiveSkillUnit("reinforcements", engine::Vec2(500, 700), 0, 1));

    // 15 s of battle time, then one frame each.
    for (int frame = 0; frame < 150; ++frame) board->updateSkills(0.1f);
    EXPECT_EQ(board->getTimedSkillUnits().size(), 1u);
    board->updateSkills(0.1f);
    EXPECT_TRUE(board->getTimedSkillUnits().empty());
    EXPECT_EQ(others(), towers);

    IntrusivePtr<Unit> bomb = board->createActiveSkillUnit("airstrike", engine::Vec2(500, 310), 0, 1);
    ASSERT_TRUE(bomb);
    EXPECT_STREQ(bomb->kindName(), "Airbomb");
    EXPECT_EQ(others(), towers);
    layer->field->removeChild(bomb.get());
}

}  // namespace
}  // namespace game
