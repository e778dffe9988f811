// A tower place: the touch ellipse of radius 50 (flattened by the isometric ratio), the plain
// distance that picks the nearest of several hits, and the state and look a definition gives it.

#include <gtest/gtest.h>

#include "battle/TowerPlace.h"
#include "core/Config.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class TowerPlaceTest : public testing_support::GameTest {
protected:
    static IntrusivePtr<TowerPlace> place(engine::Vec2 at, bool active = true) {
        TowerPlaseDef def;
        def.position = at;
        def.active = active;
        def.angles = {0, 90};
        return TowerPlace::create(def);
    }
};

TEST_F(TowerPlaceTest, ATouchWithinFiftyHitsAndTheDistanceIsThePlainOne) {
    // Read once: vertical distances count half.
    Config::shared()->params.set("isometricValue", "0.5");
    IntrusivePtr<TowerPlace> p = place(engine::Vec2(100, 100));
    ASSERT_TRUE(p);
    struct Row {
        engine::Vec2 touch;
        bool hit;
        float distance;
    };
    const Row rows[] = {
        {{150, 100}, true, 50},     {{150.01f, 100}, false, 50.01f}, {{100, 199}, true, 99},
        {{100, 1}, true, 99},       {{100, 201}, false, 101},        {{99, 100}, true, 1},
    };
    for (const Row& row : rows) {
        float distance = -1;
        EXPECT_EQ(p->checkClick(row.touch, distance), row.hit) << row.touch.x << "x" << row.touch.y;
        EXPECT_NEAR(distance, row.distance, 0.001f);
    }
}

TEST_F(TowerPlaceTest, ThePlaceTakesTheDefinitionsStateAndOpens) {
    IntrusivePtr<TowerPlace> closed = place(engine::Vec2(300, 200), false);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->position(), engine::Vec2(300, 200));
    EXPECT_EQ(closed->getPlacePosition(), engine::Vec2(300, 200));
    EXPECT_FALSE(closed->getActive());
    EXPECT_FALSE(closed->isActive());
    EXPECT_EQ(closed->getPossibleAngles(), (std::set<int>{0, 90}));
    EXPECT_FALSE(closed->isLoadedFromXml());
    closed->setActive(true);
    EXPECT_TRUE(closed->getActive());
    closed->setCost(40);
    closed->setIndex(3);
    EXPECT_EQ(closed->getCost(), 40u);
    EXPECT_EQ(closed->getIndex(), 3);
}

}  // namespace
}  // namespace game
