// Route queries over a few small routes: the nearest route with its segment and point, the nearest
// point, the road test, and the nearest point of one route, each as a table.

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TripleRoute.h"
#include "engine/testkit/EngineTest.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::Vec2;

// Runs the route queries against four small fixed routes and compares the chosen route, segment,
// point and distance with known values. The queries treat the ends of a segment differently. The
// search over many routes accepts a segment only if the perpendicular from the point meets it, so
// it can find nothing; the road test and the nearest point of one route fall back to the closer
// end point. Segment numbers differ too: the search reports the index of a segment's end point,
// the single-route query that of its start point, so the second leg is 2 in one table and 1 in the
// other.
TripleRoute route(int layer, std::vector<Vec2> main, bool onlyForHero = false) {
    TripleRoute r;
    r.layer = layer;
    r.onlyForHero = onlyForHero;
    r.main = std::move(main);
    return r;
}

// 0: earth, an L from (0,0) right to (100,0), then up to (100,100).
// 1: sky, (0,50) to (50,50).
// 2: earth for heroes only, (0,20) to (200,20).
// 3: earth, a single point.
const TripleRoutes kRoutes = {
    route(1, {{0, 0}, {100, 0}, {100, 100}}),
    route(2, {{0, 50}, {50, 50}}),
    route(1, {{0, 20}, {200, 20}}, true),
    route(1, {{5, 5}}),
};

class TripleRouteTest : public testing_support::GameTest {};

TEST_F(TripleRouteTest, NearestRouteSegmentAndPoint) {
    struct Row {
        const char* what;
        Vec2 p;
        int layer;
        bool heroes;
        int route;  // -1: none
        int segment;  // the index of the segment's end point
        Vec2 point;
    };
    // At (50, 10) routes 0 and 2 are both 10 away, and the earlier one is kept; at (50, 14) the
    // distances are 14 and 6, so route 2 wins once hero routes are allowed. At (120, 130) the
    // perpendiculars meet the lines of both legs outside their segments, at x = 120 and y = 130,
    // which leaves no candidate.
    const Row rows[] = {
        {"above the first leg", {50, 10}, 1, false, 0, 1, {50, 0}},
        {"a tie keeps the first route", {50, 10}, 1, true, 0, 1, {50, 0}},
        {"nearer the hero route, when asked for", {50, 14}, 1, true, 2, 1, {50, 20}},
        {"the hero route is skipped otherwise", {50, 14}, 1, false, 0, 1, {50, 0}},
        {"any layer", {50, 40}, 7, false, 1, 1, {50, 50}},
        {"the sky only", {10, 0}, 2, false, 1, 1, {10, 50}},
        {"beside the second leg", {150, 50}, 1, false, 0, 2, {100, 50}},
        {"beyond the route's end: no candidate", {120, 130}, 1, false, -1, 0, {0, 0}},
        {"a foot exactly on (0, 0) is ignored", {0, 25}, 1, false, 0, 2, {100, 25}},
        {"no route of the layer", {50, 10}, 4, true, -1, 0, {0, 0}},
    };
    for (const Row& r : rows) {
        // These start values cannot be real answers, so finding them unchanged after a failed
        // search proves that the outputs were not written.
        int segment = -5;
        Vec2 point{-1, -1};
        const std::vector<Vec2> line = getNearestRouteWithSegment(segment, kRoutes, r.p, r.layer, r.heroes, &point);
        if (r.route < 0) {
            EXPECT_TRUE(line.empty()) << r.what;
            EXPECT_EQ(segment, -5) << r.what;
            EXPECT_EQ(point, Vec2(-1, -1)) << r.what;
        } else {
            EXPECT_EQ(line, kRoutes[r.route].main) << r.what;
            EXPECT_EQ(segment, r.segment) << r.what;
            EXPECT_EQ(point, r.point) << r.what;
        }
        // This query has no separate sign of failure: it returns (0, 0) when nothing is found,
        // which is why the rows without a route expect that point.
        EXPECT_EQ(getNearestPointInRoute(kRoutes, r.p, r.layer, r.heroes), r.point) << r.what;
    }
}

TEST_F(TripleRouteTest, PointsOnTheRoad) {
    struct Row {
        const char* what;
        Vec2 p;
        int route;
        float limit;
        bool on;
        float distance;
    };
    // The limit itself is excluded. For (95, 30) the first leg is 30 away and the second 5, so 5
    // is reported; for (120, 110) the end point (100, 100) is 20 and 10 away, about 22.4, which is
    // under 25. The single point fails although its reported distance is below the limit, so
    // comparing the two is not enough to tell a road.
    const Row rows[] = {
        {"exactly at the limit is off the road", {50, 5}, 0, 5, false, 5},
        {"just inside", {50, 4.5f}, 0, 5, true, 4.5f},
        {"the nearer leg counts", {95, 30}, 0, 10, true, 5},
        {"beyond the end the nearer end point counts", {120, 110}, 0, 25, true, std::sqrt(500.f)},
        {"before the start as well", {-6, -8}, 1, 60, true, std::sqrt(36.f + 58.f * 58.f)},
        {"a single point is never a road", {5, 5}, 3, 1e38f, false, 2e36f},
    };
    for (const Row& r : rows) {
        float distance = -1;
        EXPECT_EQ(checkPointOnRoute(r.p, kRoutes[r.route], r.limit, &distance), r.on) << r.what;
        EXPECT_FLOAT_EQ(distance, r.distance) << r.what;
    }

    // Over the routes of a layer, hero routes included, the first that passes answers.
    float distance = -1;
    // Route 0 is 22 away and fails the limit of 5, so the search goes on to the hero route at y =
    // 20; this overload takes no flag to leave such routes out.
    EXPECT_TRUE(checkPointOnRoute(kRoutes, {25, 22}, 5, 1, &distance));
    EXPECT_FLOAT_EQ(distance, 2);  // the hero route
    EXPECT_FALSE(checkPointOnRoute(kRoutes, {25, 52}, 5, 1));
    EXPECT_TRUE(checkPointOnRoute(kRoutes, {25, 52}, 5, 2, &distance));
    EXPECT_FLOAT_EQ(distance, 2);
    // Layer 7 accepts routes of any layer and so finds the sky route, while layer 4 matches none
    // of them.
    EXPECT_TRUE(checkPointOnRoute(kRoutes, {25, 52}, 5, 7));
    EXPECT_FALSE(checkPointOnRoute(kRoutes, {25, 52}, 5, 4));
}

TEST_F(TripleRouteTest, NearestPointOfOneRoute) {
    struct Row {
        const char* what;
        Vec2 p;
        Vec2 nearest;
        float distance;
        int segment;
    };
    // From (110, -10) both legs have the corner (100, 0) as their closest point, at the same
    // distance, so a later segment has to be strictly nearer to replace an earlier one.
    const Row rows[] = {
        {"above the first leg", {50, 10}, {50, 0}, 10, 0},
        {"beside the second leg", {150, 50}, {100, 50}, 50, 1},
        {"beyond the end: the end point", {120, 130}, {100, 100}, std::sqrt(400.f + 900.f), 1},
        {"before the start: the start point", {-6, -8}, {0, 0}, 10, 0},
        {"the corner is shared: the first segment wins", {110, -10}, {100, 0}, std::sqrt(200.f), 0},
    };
    for (const Row& r : rows) {
        Vec2 nearest;
        int segment = -1;
        EXPECT_FLOAT_EQ(kRoutes[0].getNearestPoint(r.p, nearest, segment), r.distance) << r.what;
        EXPECT_EQ(nearest, r.nearest) << r.what;
        EXPECT_EQ(segment, r.segment) << r.what;
    }

    TripleRoute straight = route(1, {{0, 0}, {10, 0}});
    Vec2 nearest;
    EXPECT_FLOAT_EQ(straight.getNearestPoint({5, 5}, nearest), 5);
    EXPECT_EQ(nearest, Vec2(5, 0));

    // Too short a route leaves the outputs alone.
    nearest = {7, 7};
    int segment = 3;
    // FLT_MAX is the only sign that a route has no segment; a caller that ignores it would go on
    // using the old point and segment.
    EXPECT_EQ(kRoutes[3].getNearestPoint({0, 0}, nearest, segment), FLT_MAX);
    EXPECT_EQ(nearest, Vec2(7, 7));
    EXPECT_EQ(segment, 3);
    // A segment of zero length is its end point.
    TripleRoute stutter = route(1, {{4, 0}, {4, 0}, {4, 10}});
    // The first segment has no direction to project onto, so it counts as the point (4, 0), at
    // distance 4. The second segment is equally near at its start, and the tie leaves the index at
    // 0.
    EXPECT_FLOAT_EQ(stutter.getNearestPoint({0, 0}, nearest, segment), 4);
    EXPECT_EQ(nearest, Vec2(4, 0));
    EXPECT_EQ(segment, 0);
}

}  // namespace
}  // namespace game
