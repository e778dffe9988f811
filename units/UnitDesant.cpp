/*
 * Moves a ground unit between its base position and the creeps it holds. Each target pass ends in
 * capture_targets, which updates the held list, stops creeps within reach and then aims at the
 * first, walks up beside it or goes home. Longer orders go through moveTo, which looks for a path
 * on one route, then on two joined ones, trims its start and gives it to the mover; move_update
 * then advances the walk and may replace its rest by a timed jump. The base position is shared by
 * both sides: moveTo changes it, and the target test is centred on it. Death and removal empty the
 * held list and send its creeps on.
 */
#include "units/UnitDesant.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/Geometry.h"
#include "core/LogOnce.h"
#include "core/TowerRadius.h"
#include "framework/XmlLoader.h"
#include "units/UnitBoard.h"

namespace game {

namespace {

// How near a route the ends of a walk must lie: the walker (strict) and the point.
constexpr float kWalkerNearRoute = 200;
constexpr float kPointNearRoute = 50;
// The teleport's times from the walk's order: the jump is prepared, made, and over.
constexpr float kTeleportStart = 0.5f;
constexpr float kTeleportJump = 1.0f;
constexpr float kTeleportEnd = 1.5f;

// The ground fighter's attribute names, booked at start-up like the unit's own.
const bool kBooked = xmlLoader::bookProperty("handradius", DesantProperty::handradius) &
                     xmlLoader::bookProperty("handradiussector", DesantProperty::handradiussector) &
                     xmlLoader::bookProperty("move_with_teleport", DesantProperty::move_with_teleport);

// The index of the main-line point nearest to p, the first of equal distances.
size_t nearestIndex(const std::vector<engine::Vec2>& line, const engine::Vec2& p) {
    // An empty line, or one with no point nearer than 9999, also gives 0, so a caller must know
    // that the line has points before using the index.
    size_t best = 0;
    float bestDistance = 9999;
    for (size_t i = 0; i < line.size(); ++i) {
        const float d = line[i].distance(p);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Adds the squares of the segments, which is not the square of the whole length: one segment of 10
// gives 100, two of 5 give 50. Between paths of equal length it prefers the one with shorter
// steps.
float squaredLength(const std::vector<engine::Vec2>& path) {
    float sum = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const engine::Vec2 d = path[i] - path[i - 1];
        sum += d.x * d.x + d.y * d.y;
    }
    return sum;
}

// The whole text as a finite number.
bool finiteNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    // Text left over after the number ("60px"), a value out of float range, and "inf" or "nan" are
    // all refused; out is then left as it was.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

void UnitDesant::onLoaded() {
    Unit::onLoaded();
    // A zero base means "not set": one given before loading ends is kept, but a base at exactly
    // (0, 0) is replaced by the unit's position.
    if (basePosition.isZero()) basePosition = position();
}

bool UnitDesant::setProperty(int id, const std::string& value) {
    if (id >= DesantProperty::handradius && id < DesantProperty::End) return applyDesantProperty(id, value);
    return Unit::setProperty(id, value);
}

bool UnitDesant::setProperty(const std::string& name, const std::string& value) {
    const int id = xmlLoader::strToPropertyType(name);
    // Named values have their macros expanded here, while the version taking an id uses its text
    // as it comes. Names of the base class are passed on with the text unexpanded.
    if (id >= DesantProperty::handradius && id < DesantProperty::End)
        return applyDesantProperty(id, xmlLoader::macros::parse(value));
    return Unit::setProperty(name, value);
}

bool UnitDesant::applyDesantProperty(int id, const std::string& value) {
    (void)kBooked;
    float f = 0;
    switch (id) {
        case DesantProperty::handradius:
        case DesantProperty::handradiussector:
            // A bad number keeps the old value yet still returns true, since the attribute itself
            // was recognised; false is left for ids that are not handled here.
            if (!finiteNumber(value, f)) {
                log_once("UnitDesant '%s': %s=\"%s\" is no finite number; %s kept", name().c_str(),
                         id == DesantProperty::handradius ? "handradius" : "handradiussector", value.c_str(),
                         floatToStr(id == DesantProperty::handradius ? handRadius : handRadiusSector).c_str());
                break;
            }
            (id == DesantProperty::handradius ? handRadius : handRadiusSector) = f;
            break;
        case DesantProperty::move_with_teleport: moveWithTeleport = true; break;
        default: return false;
    }
    return true;
}

void UnitDesant::clear() {
    heldTargets.clear();
    // Skills are detached while the list still holds them, so each one lives through its own call.
    for (const IntrusivePtr<UnitSkill>& skill : activeSkills) skill->detach();
    activeSkills.clear();
    Unit::clear();
}

bool UnitDesant::checkTargetByRadius(engine::Node* node) const {
    return node && checkRadiusByEllipse(node->position(), basePosition, getRadius());
}

void UnitDesant::capture_targets(const std::vector<IntrusivePtr<Unit>>& candidates) {
    // Held: a stop or a walk runs events that may let the last other holder go.
    IntrusivePtr<Unit> keep(this);
    auto candidate = [&candidates](const IntrusivePtr<Unit>& u) {
        return std::find(candidates.begin(), candidates.end(), u) != candidates.end();
    };
    // Creeps to be sent on are only collected during the erase. Their move() runs events that
    // could reach this list while it is being rearranged.
    std::vector<IntrusivePtr<Unit>> letGo;
    std::erase_if(heldTargets, [&](const IntrusivePtr<Unit>& t) {
        // Creeps that have arrived or died are dropped without being sent on, as they have no walk
        // left to resume.
        if (!t || t->getMoveFinished() || !(t->getCurrentHealth() > 0)) return true;
        if (candidate(t)) return false;
        letGo.push_back(t);
        return true;
    });
    // A creep held in place that is no longer a candidate (this unit dies or leaves, the creep went
    // to another) walks on: nothing else would send it.
    for (const IntrusivePtr<Unit>& t : letGo) t->move();
    // The maximum decides whether to take more, not how many: with a maximum of 2, one held and
    // three new candidates, four are held afterwards.
    if (static_cast<int>(heldTargets.size()) < getMaxTargets()) {
        for (const IntrusivePtr<Unit>& c : candidates)
            if (c && std::find(heldTargets.begin(), heldTargets.end(), c) == heldTargets.end()) heldTargets.push_back(c);
    }
    if (getCanBeTarget()) {
        // A copy: a stop runs the creep's events.
        const std::vector<IntrusivePtr<Unit>> held = heldTargets;
        for (const IntrusivePtr<Unit>& t : held)
            if (checkRadiusByEllipse(t->position(), position(), t->getRadius())) t->stop();
    }
    if (heldTargets.empty()) {
        Unit::capture_targets({});
        // The state test matters: without it each pass would order the walk home again, and moveTo
        // would restart the teleport's timer each time.
        if (position().distance(basePosition) >= kAtBase && currentStateId() != state_move) moveTo(basePosition);
        return;
    }
    // Only the first held creep is aimed at; the others are just held. During a walk the route is
    // left as it is, so it is not rebuilt on each pass.
    if (currentStateId() == state_move || isNearestTarget()) {
        Unit::capture_targets({heldTargets.front()});
        return;
    }
    // Reached only when standing out of reach. The route goes straight to the mover rather than
    // through moveTo, which would make the fighting place the new base position and could start a
    // teleport.
    Path path;
    buildRouteToTarget(path);
    getMover().setRoute(path);
    move();
}

bool UnitDesant::isNearestTarget() const {
    // This is plain distance, not the ellipse used for the radius tests. Without a held target the
    // answer is false.
    if (heldTargets.empty() || !heldTargets.front()) return false;
    // The close-combat sector (handradiussector) allows every direction for sectors from 0 to 180
    // degrees: the hand radius alone decides.
    return (position() - heldTargets.front()->position()).length() <= handRadius;
}

bool UnitDesant::isNearestBase() const { return position().distance(basePosition) < kAtBase; }

void UnitDesant::buildRouteToTarget(Path& path) const {
    path.clear();
    if (heldTargets.empty() || !heldTargets.front()) return;
    const engine::Vec2 own = position();
    const engine::Vec2 target = heldTargets.front()->position();
    // The unit stops on the side it comes from. From x 100 to a target at x 300 with a hand radius
    // of 60, it ends at x 241, 59 away; the 1 taken off puts it inside the reach that
    // isNearestTarget tests. An equal x counts as coming from the left.
    const float side = target.x - own.x >= 0 ? -1.0f : 1.0f;
    path.push_back(own);
    path.emplace_back(target.x + (handRadius - 1) * side, target.y);
}

void UnitDesant::buildRouteToBase(Path& path) const {
    path.clear();
    path.push_back(position());
    path.push_back(basePosition);
}

void UnitDesant::changeBasePoint(const engine::Vec2& point) {
    // Set before the walk is tried, so the new base stands even if moveTo refuses; once nothing is
    // held, capture_targets orders the walk there again.
    setBasePosition(point);
    moveTo(point);
}

bool UnitDesant::moveTo(const engine::Vec2& point) {
    auto executing = [](const std::vector<IntrusivePtr<UnitSkill>>& list) {
        return std::any_of(list.begin(), list.end(), [](const IntrusivePtr<UnitSkill>& s) { return s && s->execution(); });
    };
    if (executing(getSkills()) || executing(activeSkills)) return false;
    if (currentStateId() == state_death) return false;
    if (moveWithTeleport && (teleportPhase == 2 || teleportPhase == 3)) return false;

    Path path;
    // The joined search runs only when no single route serves. A failed search leaves the path
    // empty, which is how the result is read below.
    if (!findOneRoute(point, path)) findTwoRoute(point, path);
    const bool found = !path.empty();
    if (found) {
        finalizateRoute(point, path);
        setBasePosition(point);
        getMover().setRoute(path);
        move();
    }
    if (moveWithTeleport) {
        teleportTimer = 0;
        // A route of exactly 250 is still walked. The length follows the bends: 200 along and then
        // 100 up is 300 and jumps, although the ends are only about 224 apart.
        teleportPhase = getRouteLength(getMover().getRoute()) > kTeleportDistance ? 1 : 0;
    }
    return found;
}

void UnitDesant::move_update(float dt) {
    if (moveWithTeleport) {
        teleportTimer += dt;
        // The phases are tested one after another, not as alternatives, so a long frame loses
        // none: a first step of 1.2 seconds runs both the start and the jump.
        if (teleportPhase == 1 && teleportTimer >= kTeleportStart) {
            teleportPhase = 2;
            runEvent("teleport_start");
        }
        if (teleportPhase == 2 && teleportTimer >= kTeleportJump) {
            // Set before the jump, because ending the walk stops the unit and on_stop puts the
            // phase back to 0. Set afterwards, the 3 would overwrite that and moveTo would go on
            // refusing.
            teleportPhase = 3;
            if (!getMover().getRoute().empty()) {
                // Copied, since the route it comes from is replaced below. The mover keeps a
                // location of its own, so it and the unit's position must both be set.
                const engine::Vec2 end = getMover().getRoute().back();
                getMover().setLocation(end);
                setPosition(end);
                // The empty path finishes the walk: the unit stops where it landed.
                getMover().setRoute({});
            }
            runEvent("teleport_finish");
        }
        if (teleportPhase == 3 && teleportTimer >= kTeleportEnd) teleportPhase = 0;
        // The jump ended the walk (and stopped the unit): nothing is left to walk this frame.
        if (currentStateId() != state_move) return;
    }
    Unit::move_update(dt);
}

void UnitDesant::on_stop() {
    Unit::on_stop();
    // A stop in the middle of a teleport cancels it; a phase left at 2 or 3 would block the next
    // moveTo.
    teleportPhase = 0;
}

void UnitDesant::onRemovedFromGameBoard() {
    IntrusivePtr<Unit> keep(this);
    // The held list is emptied before any creep is sent on, so events run by their move() already
    // find this unit holding nobody.
    Unit::onRemovedFromGameBoard();
    // The creeps it held walk on.
    const std::vector<IntrusivePtr<Unit>> held = std::exchange(heldTargets, {});
    for (const IntrusivePtr<Unit>& t : held)
        if (t && t->getCurrentHealth() > 0 && !t->getMoveFinished()) t->move();
}

void UnitDesant::on_die() {
    IntrusivePtr<Unit> keep(this);
    Unit::on_die();
    // The creeps it held walk on.
    const std::vector<IntrusivePtr<Unit>> held = std::exchange(heldTargets, {});
    for (const IntrusivePtr<Unit>& t : held) {
        if (!t) continue;
        // The creep's own targets are cleared first, so that it does not walk off still aiming at
        // the unit that died.
        t->capture_targets({});
        t->move();
    }
}

float UnitDesant::getRouteLength(const std::vector<engine::Vec2>& path) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += path[i].distance(path[i - 1]);
    return length;
}

bool UnitDesant::checkRoute(const TripleRoute& route, const engine::Vec2& from, const engine::Vec2& to, Path& path,
                            bool strict) {
    // The path is only appended to, and not touched on failure; findTwoRoute relies on this to add
    // a second leg to a first.
    if (!checkPointOnRoute(from, route, strict ? kWalkerNearRoute : kPointNearRoute)) return false;
    if (!checkPointOnRoute(to, route, kPointNearRoute)) return false;
    const size_t a = nearestIndex(route.main, from);
    const size_t b = nearestIndex(route.main, to);
    if (a == b) {
        path.push_back(route.main[b]);
        return true;
    }
    // From index 2 to 5 this adds points 2, 3 and 4, and from 5 to 2 it adds 5, 4 and 3. The last
    // point is left out because the caller adds the exact destination or joint itself.
    if (a < b) {
        for (size_t i = a; i < b; ++i) path.push_back(route.main[i]);
    } else {
        for (size_t i = a; i > b; --i) path.push_back(route.main[i]);
    }
    return true;
}

bool UnitDesant::findOneRoute(const engine::Vec2& point, Path& path) const {
    const UnitBoard* board = getGameBoard();
    if (!board) return false;
    for (const TripleRoute& route : board->getCreepsRoutes()) {
        if (route.layer != getUnitLayer()) continue;
        // The first route that fits in the level's order is taken, even if a later one would be
        // shorter.
        if (checkRoute(route, position(), point, path, true)) return true;
    }
    return false;
}

bool UnitDesant::findTwoRoute(const engine::Vec2& point, Path& path) const {
    const UnitBoard* board = getGameBoard();
    if (!board) return false;
    std::vector<const TripleRoute*> candidates;
    // The first pass collects routes near the unit, the second those near the point. A route's own
    // first point serves as the other end, so only the nearness of the tested place matters, and
    // the probe path is thrown away. As findOneRoute has already failed, no route passes both.
    for (int pass = 0; pass < 2; ++pass) {
        for (const TripleRoute& route : board->getCreepsRoutes()) {
            if (route.layer != getUnitLayer() || route.main.empty()) continue;
            Path probe;
            const bool on = pass == 0 ? checkRoute(route, position(), route.main.front(), probe, true)
                                      : checkRoute(route, point, route.main.front(), probe, false);
            if (on) candidates.push_back(&route);
        }
    }
    std::vector<Path> legs;
    for (const TripleRoute* route : candidates) {
        // Each point of a route is tried as the joint where the unit changes over. Routes found
        // only for the point drop out here, as the unit is too far from them.
        for (const engine::Vec2& p : route->main) {
            Path leg;
            if (!checkRoute(*route, position(), p, leg, true)) continue;
            leg.push_back(p);
            legs.push_back(std::move(leg));
        }
    }
    std::vector<Path> joined;
    for (Path& leg : legs) {
        const engine::Vec2 end = leg.back();
        bool appended = false;
        // The call stands to the left of || so that it runs for every candidate; the other way
        // round, the first success would skip the rest.
        for (const TripleRoute* route : candidates) appended = checkRoute(*route, end, point, leg, false) || appended;
        if (appended) joined.push_back(std::move(leg));
    }
    if (joined.empty()) return false;
    // Paths are ranked by the sum of squared segments, so a joined path with long gaps loses to
    // one of similar length with short steps.
    std::sort(joined.begin(), joined.end(), [](const Path& a, const Path& b) { return squaredLength(a) < squaredLength(b); });
    path = std::move(joined.front());
    return true;
}

void UnitDesant::finalizateRoute(const engine::Vec2& point, Path& path) const {
    // Added before the trimming, so the destination takes part in the angle test and, as the loop
    // stops at one point, cannot be erased.
    path.push_back(point);
    // Leading points that would send the unit backwards are dropped. From (50, 0) with a path of
    // (0, 0), (100, 0), the first step points left and the next right, an angle of 180, so (0, 0)
    // goes and the unit heads straight for (100, 0). Its own position is then put in front as the
    // start.
    const engine::Vec2 own = position();
    while (path.size() >= 2 && std::fabs(game::getAngle(path[0] - own, path[1] - path[0])) > 90) path.erase(path.begin());
    path.insert(path.begin(), own);
}

}  // namespace game
