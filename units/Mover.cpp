/*
 * Walks a position from point to point and picks a view angle for the way it faces. setRoute
 * places the position on the first point, update heads for route[currentSegment], and running past
 * the last index ends the walk with onFinish. The angle is chosen before a new position is
 * reported, so the position callback can read the angle that belongs to it.
 */
#include "units/Mover.h"

#include <algorithm>
#include <cmath>

#include "core/Convert.h"
#include "core/Geometry.h"
#include "engine/base/Random.h"

namespace game {

void Mover::load(const pugi::xml_node& xml) {
    const pugi::xml_node params = xml.child("params");
    if (pugi::xml_node threshold = params.child("thresold")) {
        const float value = strTo<float>(threshold.attribute("value").value());
        // The cap comes before the cast, since converting a float beyond the range of unsigned is
        // undefined. The fraction is cut: 22.5 becomes 22.
        angleThreshold = value > 0 && std::isfinite(value) ? static_cast<unsigned>(std::min(value, 360.0f)) : 0;
    }
    if (pugi::xml_node angles = params.child("allowangles")) {
        allowAngles.clear();
        std::vector<int> values;
        // An entry of -45 is stored as 315 and one of 405 as 45.
        split_t(values, angles.attribute("value").value(), ',');
        // A negative angle reads as the same direction turned once round.
        for (int v : values) allowAngles.push_back(static_cast<unsigned>(((v % 360) + 360) % 360));
    }
}

void Mover::reportPosition() {
    if (onChangePosition) onChangePosition(position, direction);
}

void Mover::update(float dt) {
    if (currentSegment >= route.size()) return;
    const float speed = velocity * velocityRate;
    const float step = speed * dt;
    // No step without a speed and a time above 0, nor one that is no finite length.
    if (!(speed > 0) || !(dt > 0) || !std::isfinite(step)) return;
    engine::Vec2 d = route[currentSegment] - position;
    // Points nearer than one step are passed over: with a step of 5, a point 3 away gives 0.6 and
    // the next one is aimed at. Past the last point d keeps its value, so the final step still
    // heads that way.
    while (d.length() / step < 1) {
        ++currentSegment;
        if (currentSegment >= route.size()) break;
        d = route[currentSegment] - position;
    }
    d = d.normalized();
    // A move straight across takes the full step, one straight up or down half of it, and a 45
    // degree diagonal about 0.85.
    const float factor = (std::fabs(d.x) + 1) * 0.5f;
    const engine::Vec2 next = position + d * (step * factor);
    setDirection((next - position).normalized());
    position = next;
    reportPosition();
    // Comes last, so the callback finds the final position reported and may set a new route.
    if (currentSegment >= route.size()) onFinish();
}

void Mover::setRoute(const std::vector<engine::Vec2>& points) {
    route = points;
    currentSegment = 0;
    if (route.empty()) {
        onFinish();
        return;
    }
    // Facing along the first segment is the starting choice; the turn towards the start point on
    // the next line replaces it when an allowed angle matches.
    setDirection(route.size() > 1 ? (route[1] - route[0]).normalized() : engine::Vec2(1, 0));
    setDirection((route[0] - position).normalized());
    position = route[0];
    reportPosition();
}

void Mover::setLocation(const engine::Vec2& point) {
    setDirection(point - position);
    position = point;
    reportPosition();
}

void Mover::setDirection(const engine::Vec2& v) {
    if (v.isZero()) return;
    float a = getDirectionByVector(v);
    while (a < 0) a += 360;
    for (unsigned allowed : allowAngles) {
        const float upper = static_cast<float>(allowed) + static_cast<float>(angleThreshold);
        float lower = static_cast<float>(allowed) - static_cast<float>(angleThreshold);
        // A sector that reaches below 0 is tested in two parts. For angle 0 and threshold 30 the
        // lower bound -30 becomes 330, so 350 and 10 both match.
        const bool wraps = lower < 0;
        while (lower < 0) lower += 360;
        const bool matches = wraps ? (a < upper || lower < a) : (lower < a && a < upper);
        if (matches) {
            currentAngle = allowed;
            return;
        }
    }
}

float Mover::getRandomAngle() const {
    // Also keeps the modulo below from dividing by zero.
    if (allowAngles.empty()) return 0;
    const int r = engine::Random::shared().crand();
    return static_cast<float>(allowAngles[static_cast<size_t>(r) % allowAngles.size()]);
}

void Mover::filterAlowedAngles(const std::set<int>& keep) {
    if (keep.empty()) return;
    // The match is exact, and load stores angles as 0 to 359, so the set has to hold 315 and not
    // -45.
    std::erase_if(allowAngles, [&keep](unsigned a) { return keep.count(static_cast<int>(a)) == 0; });
}

void Mover::onFinish() {
    if (onFinishCallback) onFinishCallback();
}

void Mover::setRouteCurrentSegment(unsigned long segment, bool alsoCurrent) {
    targetSegment = segment;
    if (alsoCurrent) currentSegment = segment;
}

float Mover::getRouteCurrentSegmentPercent() const {
    if (currentSegment == 0 || currentSegment >= route.size()) return 0;
    const engine::Vec2& from = route[currentSegment - 1];
    // Both lengths stay squared, so halfway along a segment of 10 gives 25 / 100 = 0.25.
    const float length = from.distanceSquared(route[currentSegment]);
    // A segment of no length is walked at once.
    return length > 0 ? from.distanceSquared(position) / length : 0;
}

void Mover::setRouteCurrentSegmentPercent(float) {
    if (currentSegment == 0 || currentSegment >= route.size()) return;
    // The velocity itself changes, so repeated calls add up: 100 becomes 110, then 121. Once the
    // segments agree it stays at the value reached.
    if (currentSegment < targetSegment) velocity *= 1.1f;
    else if (currentSegment > targetSegment) velocity /= 1.1f;
}

}  // namespace game
