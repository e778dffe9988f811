/*
 * Computes distances, angles and circle points, and builds the action that walks a route. Two
 * segment functions share projectionParameter and return a marker value when the point falls
 * beside the segment; getDistanceToLineSegment clamps to the nearer end instead. Measured angles
 * are negated atan2 results, while computePointsByRadius uses its start angle without negation.
 */
#include "core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/LogOnce.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Random.h"

namespace game {

namespace {

// Finite but huge, so a segment that p misses loses a search for the smallest distance. Its square
// no longer fits a float.
constexpr float kOutside = 1e37f;
constexpr float kDegreesPerRadian = static_cast<float>(180.0 / std::numbers::pi);

// The projection parameter of p on the segment; false for a segment of zero length, whose direction
// is undefined.
bool projectionParameter(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p, float& t) {
    const engine::Vec2 ab = b - a;
    const float length2 = ab.lengthSquared();
    // Written as a negation so that a NaN length is refused too; t is then left untouched.
    if (!(length2 > 0.f)) return false;
    // For a = (0, 0), b = (10, 0), p = (3, 4) this is 30 / 100 = 0.3, which puts the foot at (3,
    // 0), at distance 4.
    t = (p - a).dot(ab) / length2;
    return true;
}

}  // namespace

engine::Vec2 nearestPointOnLineSegment(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p) {
    float t = 0.f;
    if (!projectionParameter(a, b, p, t) || t < 0.f || t > 1.f) return engine::Vec2::Zero;
    return a + (b - a) * t;
}

float distanse_pointToLineSegment(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p) {
    float t = 0.f;
    if (!projectionParameter(a, b, p, t) || t < 0.f || t > 1.f) return kOutside;
    return p.distance(a + (b - a) * t);
}

float getDistanceToLineSegment(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b) {
    const engine::Vec2 ab = b - a;
    const float length2 = ab.lengthSquared();
    if (length2 < 1e-6f) return p.distance(a);
    // With the segment (0, 0) to (10, 0) and p = (13, 4), t = 1.3 becomes 1 and the distance is 5,
    // where distanse_pointToLineSegment returns kOutside.
    const float t = std::clamp((p - a).dot(ab) / length2, 0.f, 1.f);
    return p.distance(a + ab * t);
}

float getDistanceToLine(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& d) {
    const float length = d.length();
    if (!(length > 0.f)) return p.distance(a);
    // The cross product is the area spanned by d and p - a; divided by the length of d it leaves
    // the height, so d need not be a unit vector.
    return std::fabs(d.y * (p.x - a.x) - d.x * (p.y - a.y)) / length;
}

float getAngle(const engine::Vec2& u, const engine::Vec2& v) {
    // From (1, 0) to (0, 1) atan2 gives a quarter turn counter-clockwise, returned as -90.
    return std::atan2(u.x * v.y - v.x * u.y, u.x * v.x + u.y * v.y) * -kDegreesPerRadian;
}

float getDirectionByVector(const engine::Vec2& v) {
    if (v.isZero()) return 0.f;
    return std::atan2(v.y, v.x) * -kDegreesPerRadian;
}

float getAngleDistance(float a, float b) {
    // fmod keeps the sign of its first argument; brought into [0, 360) first, the difference of 10
    // and 350 comes out as 20, as that of 350 and 10 does.
    float d = std::fmod(a + 180.f - b, 360.f);
    // For 10 and 350, d is -160, becomes 200 here, and ends as |200 - 180| = 20.
    if (d < 0.f) d += 360.f;
    return std::fabs(d - 180.f);
}

void computePointsByRadius(std::vector<engine::Vec2>& points, float radius, int count, float startAngle) {
    if (count < 1) {
        points.clear();
        return;
    }
    points.resize(static_cast<size_t>(count));
    const double start = startAngle * std::numbers::pi / 180.0;
    for (int i = 0; i < count; ++i) {
        // Computed afresh from i, so rounding does not build up around the circle. Four points of
        // radius 10 from angle 0 start at (10, 0), then (0, 10).
        const double theta = start + 2.0 * std::numbers::pi * i / count;
        points[static_cast<size_t>(i)] = {radius * static_cast<float>(std::cos(theta)),
                                          radius * static_cast<float>(std::sin(theta))};
    }
}

engine::Vec2 getRandPointInPlace(const engine::Vec2& centre, float radius) {
    // Each call takes one number from the shared sequence, so an extra call shifts the later
    // draws.
    const double angle = engine::Random::shared().crand() / 2147483648.0 * 2.0 * std::numbers::pi;
    return centre + engine::Vec2(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))) * radius;
}

IntrusivePtr<engine::Sequence> createRouteAction(const std::vector<engine::Vec2>& points, float speed) {
    // Without a speed above 0 there is no duration to divide out: every leg is done at once.
    const bool walks = speed > 0.f;
    if (!walks)
        log_once("createRouteAction: speed %g is not above 0; the walker is at the end at once",
                 static_cast<double>(speed));
    std::vector<engine::Action*> moves;
    // A leg's time comes from the listed points, not from where the walker stands: (0, 0) to (30,
    // 40) at speed 25 takes 50 / 25 = 2 seconds. Fewer than two points give no moves.
    for (size_t i = 1; i < points.size(); ++i)
        moves.push_back(
            engine::MoveTo::create(walks ? points[i - 1].distance(points[i]) / speed : 0.f, points[i]));
    return IntrusivePtr<engine::Sequence>(engine::Sequence::create(moves));
}

}  // namespace game
