// The sample game's creeps walk every lane of the sample levels' routes of their layer to the end:
// they pass each point of the lane, take the time the isometric speed gives, and stop there.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameBoard.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleBattleTest.h"
#include "units/Unit.h"

namespace game {
namespace {

using engine::Vec2;

// The time a walk along the points takes at the velocity: each segment at the velocity times
// (|cos| + 1) / 2 of its direction.
float isometricTime(const std::vector<Vec2>& points, float velocity) {
    float seconds = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 d = points[i] - points[i - 1];
        const float length = d.length();
        if (length > 0) seconds += length / (velocity * (std::fabs(d.x) / length + 1) * 0.5f);
    }
    return seconds;
}

using RouteWalkTest = testing_support::SampleLevelTest;

TEST_F(RouteWalkTest, EveryCreepWalksEveryLaneOfItsLayerToTheEnd) {
    const LevelDescriptor levels[] = {LevelDescriptor(0, GameMode::normal), LevelDescriptor(1, GameMode::normal)};
    const char* const creeps[] = {"ini/units/scout.xml", "ini/units/brute.xml", "ini/units/wasp.xml"};
    constexpr float dt = 1.0f / 30;
    int walks = 0;
    for (const LevelDescriptor& level : levels) {
        load(level);
        for (const char* path : creeps) {
            for (const TripleRoute& route : board->getCreepsRoutes()) {
                IntrusivePtr<Unit> probe = Unit::create(nullptr, path);
                if (route.onlyForHero || route.layer != probe->getUnitLayer()) continue;
                for (const std::vector<Vec2>* lane : {&route.main, &route.left, &route.right}) {
                    IntrusivePtr<Unit> creep = Unit::create(nullptr, path);
                    const float velocity = creep->getMover().getDefaultVelocity();
                    ASSERT_GT(velocity, 0) << path;
                    const float step = velocity * dt;
                    creep->getMover().setRoute(*lane);
                    creep->move();
                    // The nearest the creep comes to each point of the lane.
                    std::vector<float> nearest(lane->size(), 1e9f);
                    nearest[0] = creep->position().distance(lane->front());
                    const float expected = isometricTime(*lane, velocity);
                    float seconds = 0;
                    while (creep->currentStateName() == "move" && seconds < expected * 2 + 1) {
                        creep->update(dt);
                        seconds += dt;
                        for (size_t i = 0; i < lane->size(); ++i)
                            nearest[i] = std::min(nearest[i], creep->position().distance((*lane)[i]));
                    }
                    const std::string what = std::string(path) + " on a lane from " + pointToStr(lane->front());
                    ASSERT_EQ(creep->currentStateName(), "stop") << what;
                    for (size_t i = 0; i < lane->size(); ++i)
                        EXPECT_LE(nearest[i], step * 1.001f) << what << ", point " << i;
                    // Cutting the corners saves a little, the last step may pass the end.
                    EXPECT_NEAR(seconds, expected, expected * 0.01f + 2 * dt) << what;
                    ++walks;
                }
            }
        }
    }
    EXPECT_GE(walks, 15);
}

}  // namespace
}  // namespace game
