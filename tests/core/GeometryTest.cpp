// Plane geometry: segment and line distances (inside, before, beyond, degenerate), angles in the
// engine's clockwise sense, points on circles, and the route walk as frames advance.

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Geometry.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::Vec2;

class GeometryTest : public testing_support::GameTest {};

// Compares each coordinate with a small tolerance, since trigonometry and summed frame times
// rarely land on exact floats. `what` names the case in a failure message.
void expectNear(const Vec2& got, const Vec2& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

TEST_F(GeometryTest, SegmentDistances) {
    struct Row {
        const char* what;
        Vec2 a, b, p;
        // (0, 0) also stands for "no projection on the segment", so the value alone cannot be told
        // from a real foot at the origin.
        Vec2 foot;  // nearestPointOnLineSegment
        // 1e37 marks the same case, while `clamped` then falls back to the distance to the nearer
        // end.
        float projected;  // distanse_pointToLineSegment
        float clamped;  // getDistanceToLineSegment
    };
    // For "before a" the point (-3, 4) projects to x = -3, outside 0 to 10, so there is no foot,
    // but the distance to the end a is 5. The ends themselves still count as inside, as the second
    // row shows.
    const Row rows[] = {
        {"inside", {0, 0}, {10, 0}, {4, 3}, {4, 0}, 3, 3},
        {"on the end b", {0, 0}, {10, 0}, {10, 2}, {10, 0}, 2, 2},
        {"before a", {0, 0}, {10, 0}, {-3, 4}, {0, 0}, 1e37f, 5},
        {"beyond b", {2, 2}, {2, 12}, {2, 20}, {0, 0}, 1e37f, 8},
        {"slanted", {0, 0}, {10, 10}, {10, 0}, {5, 5}, std::sqrt(50.f), std::sqrt(50.f)},
        {"zero length: no projection, the end a for the clamped form", {3, 4}, {3, 4}, {0, 0}, {0, 0}, 1e37f, 5},
    };
    for (const Row& r : rows) {
        expectNear(nearestPointOnLineSegment(r.a, r.b, r.p), r.foot, r.what);
        EXPECT_FLOAT_EQ(distanse_pointToLineSegment(r.a, r.b, r.p), r.projected) << r.what;
        // Mind the argument order: the point comes first here but last in the two calls above.
        EXPECT_FLOAT_EQ(getDistanceToLineSegment(r.p, r.a, r.b), r.clamped) << r.what;
    }
    // The infinite line does not end at the segment; a zero direction measures to the point a.
    EXPECT_FLOAT_EQ(getDistanceToLine({50, 7}, {0, 0}, {2, 0}), 7);
    // The line is y = x, and (-10, 0) lies 10 / sqrt(2) = sqrt(50) away from it.
    EXPECT_FLOAT_EQ(getDistanceToLine({-10, 0}, {0, 0}, {1, 1}), std::sqrt(50.f));
    EXPECT_FLOAT_EQ(getDistanceToLine({3, 4}, {0, 0}, {0, 0}), 5);
}

TEST_F(GeometryTest, AnglesAreClockwiseDegrees) {
    // With y up, clockwise positive: down is 90, up -90.
    EXPECT_FLOAT_EQ(getDirectionByVector({1, 0}), 0);
    EXPECT_FLOAT_EQ(getDirectionByVector({0, -1}), 90);
    EXPECT_FLOAT_EQ(getDirectionByVector({0, 1}), -90);
    // Straight left is -180 and not 180, which matters to code that compares angles or tests their
    // sign.
    EXPECT_FLOAT_EQ(getDirectionByVector({-1, 0}), -180);
    EXPECT_FLOAT_EQ(getDirectionByVector({0, 0}), 0);

    // The signed turn from the first vector to the second: right to up is counter-clockwise and so
    // negative, and swapping the two flips the sign. Lengths play no part, as the last check
    // shows.
    EXPECT_FLOAT_EQ(getAngle({1, 0}, {0, 1}), -90);
    EXPECT_FLOAT_EQ(getAngle({0, 1}, {1, 0}), 90);
    EXPECT_NEAR(getAngle({1, 1}, {-1, -1}), -180, 1e-4);
    EXPECT_FLOAT_EQ(getAngle({2, 0}, {5, 0}), 0);

    struct Row {
        float a, b, distance;
    };
    // The shorter way round, from 0 to 180 and without a sign. 350 and 10 differ by 340, so the
    // other way, 20, is taken; 725 loses two full turns and leaves 5.
    const Row rows[] = {{350, 10, 20}, {10, 350, 20}, {0, 180, 180}, {725, 0, 5}, {-30, 30, 60}, {90, 90, 0}, {-170, 170, 20}};
    for (const Row& r : rows) EXPECT_NEAR(getAngleDistance(r.a, r.b), r.distance, 1e-4) << r.a << " " << r.b;
}

TEST_F(GeometryTest, PointsOnCircles) {
    // The vector starts with a stray point to show that the call replaces the contents; appending
    // would give five points.
    std::vector<Vec2> points{{9, 9}};
    // Radius 3, four points, first one at 0 degrees, so the step is 360 / 4 = 90. The points run
    // counter-clockwise, against the clockwise angles of the functions above.
    computePointsByRadius(points, 3, 4, 0);
    ASSERT_EQ(points.size(), 4u);
    const Vec2 quarters[] = {{3, 0}, {0, 3}, {-3, 0}, {0, -3}};
    for (size_t i = 0; i < 4; ++i) expectNear(points[i], quarters[i], "quarter " + std::to_string(i));
    computePointsByRadius(points, 2, 2, 90);
    ASSERT_EQ(points.size(), 2u);
    expectNear(points[0], {0, 2}, "from 90 degrees");
    expectNear(points[1], {0, -2}, "half a turn on");
    // The vector still holds two points from the call before, so a zero count has to clear it and
    // not merely add nothing.
    computePointsByRadius(points, 2, 0, 0);
    EXPECT_TRUE(points.empty());
    computePointsByRadius(points, 2, -3, 0);
    EXPECT_TRUE(points.empty());

    // Random points lie on the circle and repeat with the engine's seed.
    engine::Random::shared().csrand(11);
    const Vec2 first = getRandPointInPlace({100, 50}, 20);
    const Vec2 second = getRandPointInPlace({100, 50}, 20);
    EXPECT_NEAR(first.distance({100, 50}), 20, 1e-3);
    EXPECT_NEAR(second.distance({100, 50}), 20, 1e-3);
    EXPECT_FALSE(first == second);
    engine::Random::shared().csrand(11);
    EXPECT_EQ(getRandPointInPlace({100, 50}, 20), first);
}

TEST_F(GeometryTest, TheRouteActionWalksFromWhereTheWalkerStands) {
    auto scene = engine::Scene::create();
    host.run(scene);
    auto* walker = engine::Node::create();
    scene->addChild(walker);
    walker->setPosition({10, 10});
    host.setDt(0.1f);

    // 50 units in 1 s, then 60 units in 1.2 s; the first point itself is never walked to.
    IntrusivePtr<engine::Sequence> walk = createRouteAction({{0, 0}, {30, 40}, {30, 100}}, 50);
    ASSERT_TRUE(walk);
    EXPECT_NEAR(walk->duration(), 2.2f, 1e-5);
    walker->runAction(walk.get());
    // Five steps of 0.1 s are half of the first leg. Half-way from (10, 10) to (30, 40) is (20,
    // 25); starting at the route's first point would give (15, 20). That first point still sets
    // the leg's duration.
    host.step(5);
    expectNear(walker->position(), {20, 25}, "half-way along the first leg");
    host.step(5);
    expectNear(walker->position(), {30, 40}, "the second point");
    host.step(12);
    expectNear(walker->position(), {30, 100}, "the end");
}

TEST_F(GeometryTest, ARouteActionWithoutASpeedIsDoneAtOnce) {
    auto scene = engine::Scene::create();
    host.run(scene);
    host.setDt(0.1f);
    engine::testkit::LogCapture log;
    // NaN has a row of its own because each ordered comparison with it is false, so a check such
    // as `speed <= 0` alone would let it through.
    for (float speed : {0.f, -5.f, NAN}) {
        auto* walker = engine::Node::create();
        scene->addChild(walker);
        IntrusivePtr<engine::Sequence> walk = createRouteAction({{0, 0}, {10, 0}, {10, 20}}, speed);
        ASSERT_TRUE(walk) << speed;
        EXPECT_FLOAT_EQ(walk->duration(), 0) << speed;
        walker->runAction(walk.get());
        host.step(2);
        // Without a usable speed the walker still ends on the last point; only the time for
        // getting there drops to zero.
        expectNear(walker->position(), {10, 20}, "at the end");
    }
    EXPECT_EQ(log.count("createRouteAction"), 3);  // once per distinct speed
    // One point: nothing to walk, done at once.
    IntrusivePtr<engine::Sequence> none = createRouteAction({{5, 5}}, 10);
    ASSERT_TRUE(none);
    EXPECT_FLOAT_EQ(none->duration(), 0);
}

}  // namespace
}  // namespace game
