#include "units/UnitDesant.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Geometry.h"
#include "units/UnitBoard.h"

namespace game {

namespace {

// How near a route the ends of a walk must lie: the walker (strict) and the point.
constexpr float kWalkerNearRoute = 200;
constexpr float kPointNearRoute = 50;

// The index of the main-line point nearest to p, the first of equal distances.
size_t nearestIndex(const std::vector<engine::Vec2>& line, const engine::Vec2& p) {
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

float squaredLength(const std::vector<engine::Vec2>& path) {
    float sum = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const engine::Vec2 d = path[i] - path[i - 1];
        sum += d.x * d.x + d.y * d.y;
    }
    return sum;
}

}  // namespace

void UnitDesant::onLoaded() {
    Unit::onLoaded();
    if (basePosition.isZero()) basePosition = position();
}

void UnitDesant::changeBasePoint(const engine::Vec2& point) {
    setBasePosition(point);
    moveTo(point);
}

bool UnitDesant::moveTo(const engine::Vec2& point) {
    const std::vector<IntrusivePtr<UnitSkill>>& unitSkills = getSkills();
    if (std::any_of(unitSkills.begin(), unitSkills.end(), [](const IntrusivePtr<UnitSkill>& s) { return s->execution(); }))
        return false;
    if (currentStateId() == state_death) return false;

    Path path;
    if (!findOneRoute(point, path)) findTwoRoute(point, path);
    if (path.empty()) return false;
    finalizateRoute(point, path);
    setBasePosition(point);
    getMover().setRoute(path);
    move();
    return true;
}

float UnitDesant::getRouteLength(const std::vector<engine::Vec2>& path) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += path[i].distance(path[i - 1]);
    return length;
}

bool UnitDesant::checkRoute(const TripleRoute& route, const engine::Vec2& from, const engine::Vec2& to, Path& path,
                            bool strict) {
    if (!checkPointOnRoute(from, route, strict ? kWalkerNearRoute : kPointNearRoute)) return false;
    if (!checkPointOnRoute(to, route, kPointNearRoute)) return false;
    const size_t a = nearestIndex(route.main, from);
    const size_t b = nearestIndex(route.main, to);
    if (a == b) {
        path.push_back(route.main[b]);
        return true;
    }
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
        if (checkRoute(route, position(), point, path, true)) return true;
    }
    return false;
}

bool UnitDesant::findTwoRoute(const engine::Vec2& point, Path& path) const {
    const UnitBoard* board = getGameBoard();
    if (!board) return false;
    std::vector<const TripleRoute*> candidates;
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
        for (const TripleRoute* route : candidates) appended = checkRoute(*route, end, point, leg, false) || appended;
        if (appended) joined.push_back(std::move(leg));
    }
    if (joined.empty()) return false;
    std::sort(joined.begin(), joined.end(), [](const Path& a, const Path& b) { return squaredLength(a) < squaredLength(b); });
    path = std::move(joined.front());
    return true;
}

void UnitDesant::finalizateRoute(const engine::Vec2& point, Path& path) const {
    path.push_back(point);
    const engine::Vec2 own = position();
    while (path.size() >= 2 && std::fabs(game::getAngle(path[0] - own, path[1] - path[0])) > 90) path.erase(path.begin());
    path.insert(path.begin(), own);
}

}  // namespace game
