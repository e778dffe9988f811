#pragma once
// Plane geometry of the battle: distances between points, segments and lines, angles in the engine's
// rotation sense (degrees, clockwise), points on a circle, and the action that walks a node along a
// list of points.

#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Types.h"

namespace game {

// --- segments and lines (a and b are the segment's ends, p the point) ---

// The foot of the perpendicular from p on the segment: a + t(b - a) with
// t = ((p - a) . (b - a)) / |b - a|^2. (0, 0) when t lies outside [0, 1], which is also the answer
// for a segment of zero length; callers read (0, 0) as "p does not project onto the segment".
engine::Vec2 nearestPointOnLineSegment(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p);
// The distance from p to that foot; 1e37 when p does not project onto the segment.
float distanse_pointToLineSegment(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p);
// The distance from p to the nearest point of the segment (t clamped to [0, 1]); a segment shorter
// than 0.001 counts as its end a.
float getDistanceToLineSegment(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b);
// The distance from p to the infinite line through a with direction d; for the zero direction, the
// distance from p to a.
float getDistanceToLine(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& d);

// --- angles, in degrees, clockwise as the engine's node rotation ---

// The signed angle from u to v.
float getAngle(const engine::Vec2& u, const engine::Vec2& v);
// The direction of v, from -180 to 180; 0 for the zero vector.
float getDirectionByVector(const engine::Vec2& v);
// How far apart two directions are, from 0 to 180, whatever turns either of them makes.
float getAngleDistance(float a, float b);

// --- circles and motion ---

// count points of the circle of that radius around (0, 0), evenly spaced from the start angle
// (degrees), counter-clockwise; the list is resized to count (emptied for a count below 1).
void computePointsByRadius(std::vector<engine::Vec2>& points, float radius, int count, float startAngle);
// A point on the circle of that radius around the centre, at a random angle from the engine's
// rand() sequence.
engine::Vec2 getRandPointInPlace(const engine::Vec2& centre, float radius);
// Moves from point to point at the speed (units per second); the walker is not moved to the first
// point. With a speed that is not above 0 every leg takes no time (the walker is at the end at
// once), logged once.
IntrusivePtr<engine::Sequence> createRouteAction(const std::vector<engine::Vec2>& points, float speed);

}  // namespace game
