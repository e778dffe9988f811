// The sample's barracks on its second level: built beside the road, its soldiers gather on the road,
// hold and fight the first wave's creeps and give way to the next level's soldiers; a sale takes them
// off the board.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameBoard.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleBattleTest.h"
#include "units/UnitBarracks.h"

namespace game {
namespace {

class SampleBarracksTest : public testing_support::SampleLevelTest {
protected:
    void SetUp() override {
        testing_support::SampleLevelTest::SetUp();
        Config::shared()->load("ini/config.xml");
        load(LevelDescriptor(1, GameMode::normal));
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            board->update(0.05f);
            board->resumeWaves();
        }
    }
    bool inAnyParty(const Unit* unit) const {
        for (const auto& [party, units] : board->getAllUnits())
            if (std::find(units.begin(), units.end(), unit) != units.end()) return true;
        return false;
    }
};

TEST_F(SampleBarracksTest, TheSoldiersGatherOnTheRoadAndFightTheFirstWave) {
    engine::testkit::LogCapture log;
    // The place at (520, 420), 80 above the road's first lane at y = 500.
    IntrusivePtr<Unit> tower = board->createTower("barracks", engine::Vec2(520, 420), false);
    auto* barracks = dynamic_cast<TowerSpawner*>(tower.get());
    ASSERT_TRUE(barracks);
    EXPECT_FALSE(log.contains("unknown property")) << "every attribute of the sample's barracks is read";
    EXPECT_EQ(barracks->getBaseCenter(), engine::Vec2(520, 500));
    ASSERT_TRUE(barracks->getFlagNode());

    board->startGame();
    frames(60);
    const std::vector<IntrusivePtr<TowerSpawner::UnitSpawn>> soldiers = barracks->getSoldiers();
    ASSERT_EQ(soldiers.size(), 2u);
    for (const IntrusivePtr<TowerSpawner::UnitSpawn>& soldier : soldiers) {
        EXPECT_EQ(soldier->name(), "barracks_soldier");
        EXPECT_LT(soldier->position().distance(soldier->getBasePosition()), 25) << pointToStr(soldier->position());
        EXPECT_LT(std::abs(soldier->position().y - 500), 40) << "on the road";
    }

    // The first wave's scouts walk the road past them: the soldiers hold some and strike.
    IntrusivePtr<Unit> foe;
    for (int frame = 0; frame < 20 * 40 && !foe; ++frame) {
        frames(1);
        for (const IntrusivePtr<TowerSpawner::UnitSpawn>& soldier : barracks->getSoldiers())
            if (!soldier->getHeldTargets().empty()) foe = soldier->getHeldTargets().front();
    }
    ASSERT_TRUE(foe) << "a scout came within reach";
    const float before = foe->getCurrentHealth();
    frames(40);
    EXPECT_LT(foe->getCurrentHealth(), before) << "struck";

    // Level 2: three soldiers at once, tougher; the first level's leave the board.
    IntrusivePtr<Unit> next = board->upgradeTower(tower, false, false);
    auto* second = dynamic_cast<TowerSpawner*>(next.get());
    ASSERT_TRUE(second);
    ASSERT_EQ(second->getSoldiers().size(), 3u);
    EXPECT_FLOAT_EQ(second->getSoldiers()[0]->getDefaultHealth(), 160);
    for (const IntrusivePtr<TowerSpawner::UnitSpawn>& soldier : soldiers) EXPECT_FALSE(inAnyParty(soldier.get()));

    const std::vector<IntrusivePtr<TowerSpawner::UnitSpawn>> now = second->getSoldiers();
    board->removeTower(next, true, false);
    for (const IntrusivePtr<TowerSpawner::UnitSpawn>& soldier : now) EXPECT_FALSE(inAnyParty(soldier.get()));
}

}  // namespace
}  // namespace game
