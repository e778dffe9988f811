/*
 * Searches a level's routes for the nearest point and for points on a road, walking each main line
 * segment by segment. Two measures are in use: nearestOnRoutes counts only segments the point
 * projects onto, while TripleRoute::getNearestPoint and checkPointOnRoute fall back on segment
 * ends. Both public nearest-route searches run nearestOnRoutes and differ in what they return. Its
 * strict comparison leaves ties with the earlier route and segment.
 */
#include "core/TripleRoute.h"

#include <algorithm>
#include <limits>

#include "core/GameEnums.h"
#include "core/Geometry.h"

namespace game {

namespace {

constexpr float kFar = 2e36f;
// Compared exactly with the result of distanse_pointToLineSegment, so it must stay equal to what
// that function returns for a point that does not project onto the segment.
constexpr float kOutside = 1e37f;

bool takesRoute(const TripleRoute& route, int layer, bool includeHeroRoutes) {
    // Only the requested layer works as a wildcard: a route whose own layer is 7 is not taken for
    // a request for layer 1.
    if (layer != static_cast<int>(UnitLayer::any) && route.layer != layer) return false;
    if (route.onlyForHero && !includeHeroRoutes) return false;
    return route.main.size() >= 2;
}

// route points into the searched list, so a candidate must not outlive it. It stays null when
// nothing qualifies, which is what callers test.
struct Candidate {
    const TripleRoute* route = nullptr;
    int segmentEnd = 0;
    engine::Vec2 point;
    float distance = kFar;
};

Candidate nearestOnRoutes(const TripleRoutes& routes, const engine::Vec2& p, int layer, bool includeHeroRoutes) {
    Candidate best;
    for (const TripleRoute& route : routes) {
        if (!takesRoute(route, layer, includeHeroRoutes)) continue;
        for (size_t i = 0; i + 1 < route.main.size(); ++i) {
            const engine::Vec2 foot = nearestPointOnLineSegment(route.main[i], route.main[i + 1], p);
            if (foot.isZero()) continue;
            const float d = p.distance(foot);
            if (d < best.distance) best = {&route, static_cast<int>(i + 1), foot, d};
        }
    }
    return best;
}

}  // namespace

float TripleRoute::getNearestPoint(const engine::Vec2& p, engine::Vec2& nearest, int& segment) const {
    if (main.size() < 2) return std::numeric_limits<float>::max();
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < main.size(); ++i) {
        const engine::Vec2& a = main[i];
        const engine::Vec2& b = main[i + 1];
        const engine::Vec2 ab = b - a;
        // The squared length is enough for the fraction along the segment. With a (0, 0), b (10,
        // 0) and p (4, 3), t = 40 / 100 = 0.4, the point is (4, 0) and the distance 3.
        const float length2 = ab.lengthSquared();
        // A segment of zero length is its first end.
        const float t = length2 > 0.f ? std::clamp((p - a).dot(ab) / length2, 0.f, 1.f) : 0.f;
        const engine::Vec2 point = a + ab * t;
        const float d = p.distance(point);
        if (d < best) {
            best = d;
            nearest = point;
            // The index of the segment's start, one less than getNearestRouteWithSegment reports
            // for the same segment.
            segment = static_cast<int>(i);
        }
    }
    return best;
}

float TripleRoute::getNearestPoint(const engine::Vec2& p, engine::Vec2& nearest) const {
    int segment = 0;
    return getNearestPoint(p, nearest, segment);
}

std::vector<engine::Vec2> getNearestRouteWithSegment(int& segment, const TripleRoutes& routes, const engine::Vec2& p,
                                                     int layer, bool includeHeroRoutes, engine::Vec2* nearest) {
    const Candidate best = nearestOnRoutes(routes, p, layer, includeHeroRoutes);
    if (!best.route) return {};
    segment = best.segmentEnd;
    if (nearest) *nearest = best.point;
    return best.route->main;
}

engine::Vec2 getNearestPointInRoute(const TripleRoutes& routes, const engine::Vec2& p, int layer,
                                    bool includeHeroRoutes) {
    const Candidate best = nearestOnRoutes(routes, p, layer, includeHeroRoutes);
    return best.route ? best.point : engine::Vec2::Zero;
}

bool checkPointOnRoute(const engine::Vec2& p, const TripleRoute& route, float maxDistance, float* distance) {
    float best = kFar;
    for (size_t i = 0; i + 1 < route.main.size(); ++i) {
        const engine::Vec2& a = route.main[i];
        const engine::Vec2& b = route.main[i + 1];
        float d = distanse_pointToLineSegment(a, b, p);
        // On the outer side of a bend a point may project onto neither segment; measuring to the
        // ends keeps the road without a gap there.
        if (d == kOutside) d = std::min(p.distance(a), p.distance(b));
        best = std::min(best, d);
    }
    if (distance) *distance = best;
    // A line of fewer than two points lies on no road, whatever the limit.
    return route.main.size() >= 2 && best < maxDistance;
}

bool checkPointOnRoute(const TripleRoutes& routes, const engine::Vec2& p, float maxDistance, int layer,
                       float* distance) {
    for (const TripleRoute& route : routes) {
        if (layer != static_cast<int>(UnitLayer::any) && route.layer != layer) continue;
        // Each tested route overwrites *distance, so after a miss it is not the smallest over all
        // routes. With no route of the layer it is not written.
        if (checkPointOnRoute(p, route, maxDistance, distance)) return true;
    }
    return false;
}

}  // namespace game
