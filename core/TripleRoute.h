#pragma once
// A creep route of a level: a centre line and two lanes beside it, and the searches the battle runs
// over a level's routes (the nearest route and point, "is this point on a road").
//
// Every search uses the main line only. Layers are the values of UnitLayer; 7 ("any") takes every
// route.

#include <vector>

#include "engine/base/Types.h"

namespace game {

struct TripleRoute {
    // The unit layer the route serves (earth by default).
    int layer = 1;
    // Meant for heroes only: the searches skip it unless asked to include such routes.
    bool onlyForHero = false;
    // The battle board shows no wave icon for the route.
    bool hideWaveIcon = false;
    // In walking order.
    std::vector<engine::Vec2> main;
    std::vector<engine::Vec2> left;
    std::vector<engine::Vec2> right;

    // The distance from p to the main line, each segment measured to its nearest point (its ends
    // included); the first of equal distances wins. Writes that point and the index of its segment.
    // With fewer than two points: the largest float, and the outputs are left alone.
    float getNearestPoint(const engine::Vec2& p, engine::Vec2& nearest, int& segment) const;
    float getNearestPoint(const engine::Vec2& p, engine::Vec2& nearest) const;
};

using TripleRoutes = std::vector<TripleRoute>;

// The nearest-route searches take routes of the layer (any route for 7) with at least two points,
// hero-only routes only when asked. Per segment they use the foot of the perpendicular
// (nearestPointOnLineSegment): a segment p does not project onto gives no candidate, and neither
// does a foot exactly on (0, 0), because that is the answer for "outside". So a point beyond the end
// of a route gets nothing from that route.

// A copy of the main line of the route passing strictly nearest to p, or an empty list. segment
// receives the index of the nearest segment's end point (segment number + 1) and *nearest, when
// given, the nearest point; both are left alone when nothing qualifies.
std::vector<engine::Vec2> getNearestRouteWithSegment(int& segment, const TripleRoutes& routes, const engine::Vec2& p,
                                                     int layer, bool includeHeroRoutes,
                                                     engine::Vec2* nearest = nullptr);
// The nearest point under the same rules; (0, 0) when nothing qualifies.
engine::Vec2 getNearestPointInRoute(const TripleRoutes& routes, const engine::Vec2& p, int layer,
                                    bool includeHeroRoutes);

// True when p lies strictly closer than maxDistance to the route's main line: per segment the
// distance to the foot of the perpendicular, or to the nearer end when p does not project onto it.
// *distance, when given, receives the smallest distance (2e36 for fewer than two points, which never
// pass).
bool checkPointOnRoute(const engine::Vec2& p, const TripleRoute& route, float maxDistance, float* distance = nullptr);
// The test above for the routes of the layer (7: all), hero-only routes included, in order; true at
// the first that passes. *distance ends as that route's distance, or the last tested route's.
bool checkPointOnRoute(const TripleRoutes& routes, const engine::Vec2& p, float maxDistance, int layer,
                       float* distance = nullptr);

}  // namespace game
