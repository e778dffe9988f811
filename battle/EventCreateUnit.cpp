/*
 * Builds a group of units around an origin, each through the board method its type calls for, and
 * has a variant that sends them backwards along a route. execute draws the chance and hands over
 * to createUnits, which finds the board and the origin, spreads the points and makes the units one
 * by one. The reverse variant calls createUnits directly, which is why no chance applies, and then
 * gives the returned units their new route. Names that yield no unit are left out of the result,
 * so its indices need not match the name list.
 */
#include "battle/EventCreateUnit.h"

#include <algorithm>

#include "battle/BattleEventNodes.h"
#include "core/Convert.h"
#include "core/Geometry.h"
#include "core/LogOnce.h"
#include "core/TripleRoute.h"
#include "engine/base/Random.h"
#include "units/Hero.h"

namespace game {

namespace {

// A uniform value in [low, high] from one draw of the game's rand() sequence.
float uniform(float low, float high) {
    // A draw of 0 gives low and one of kCRandMax gives high; between -120 and 120, a draw halfway
    // gives 0.
    const double u = engine::Random::shared().crand() / static_cast<double>(engine::Random::kCRandMax);
    return static_cast<float>(low + (high - low) * u);
}

}  // namespace

void EventCreateUnit::setParam(const std::string& name, const std::string& value) {
    if (name == "units") {
        // Cleared first, so a repeated "units" replaces the earlier list.
        units.clear();
        split(units, value, ',');
    } else if (name == "unittype") {
        unitType = strToUnitType(value);
        // The type stays none, which ends in the default branch of createUnits for each name.
        if (unitType == UnitType::none) log_once("createunit: unknown unit type '%s'; nothing is made", value.c_str());
    } else if (name == "unitlayer") {
        unitLayer = strToUnitLayer(value);
    } else if (name == "radius") {
        radius = strTo<float>(value);
    } else if (name == "lifetime") {
        lifetime = strTo<float>(value);
    } else if (name == "pos") {
        position = strTo<engine::Vec2>(value);
    } else if (name == "offset") {
        offset = strTo<engine::Vec2>(value);
    } else if (name == "probability") {
        probability = strTo<float>(value);
    } else if (name == "runtoroad") {
        runToRoad = strTo<bool>(value);
    } else if (name == "createonroad") {
        createOnRoad = strTo<bool>(value);
    } else {
        EventBase::setParam(name, value);
    }
}

std::string EventCreateUnit::getParam(const std::string&) { return std::string(); }

void EventCreateUnit::execute(NodeExt* node) {
    // The draw is made even at a probability of 100, so each run advances the shared random
    // sequence. With a probability of 50, a draw of 30 lets the event run and one of 80 does not.
    const int r = engine::Random::shared().crand() % 100;
    if (static_cast<float>(r) <= probability) createUnits(node);
}

std::vector<IntrusivePtr<Unit>> EventCreateUnit::createUnits(NodeExt* node) {
    std::vector<IntrusivePtr<Unit>> made;
    Unit* source = battle_events::unitOf(node);
    GameBoard* board = nullptr;
    engine::Vec2 origin;
    bool creepSource = false;
    // A unit supplies its own position as origin, so "pos" has an effect only in the layer case.
    if (source) {
        board = battle_events::boardOf(source);
        origin = source->position();
        creepSource = source->getType() == UnitType::creep;
    } else if (GameLayer* layer = battle_events::layerOf(node)) {
        board = layer->getGameBoard();
        origin = position;
    }
    if (!board || units.empty()) return made;
    // The source is held: a unit made here may make the board drop it.
    const IntrusivePtr<Unit> keepSource(source);

    std::vector<engine::Vec2> points;
    const int n = static_cast<int>(std::min<size_t>(units.size(), 1000));
    // A single unit stands at the origin itself: the radius is not applied and no random number is
    // drawn.
    if (n < 2) {
        points.assign(units.size(), engine::Vec2::Zero);
    } else {
        // Three units give a step of 120 degrees, so the random turn lies between -120 and 120.
        const float step = 360.0f / static_cast<float>(n);
        computePointsByRadius(points, radius, n, uniform(-step, step));
        // The loop below reads one point per name, so the list must be as long as units. Since n
        // stops at 1000, 1200 names leave the last 200 with a zero point, at the centre of the
        // circle.
        points.resize(units.size(), engine::Vec2::Zero);
    }

    for (size_t i = 0; i < units.size(); ++i) {
        const std::string& name = units[i];
        const engine::Vec2 at = origin + points[i] + offset;
        IntrusivePtr<Unit> unit;
        switch (unitType) {
            case UnitType::creep:
                // creepSource is set only together with a source, so source needs no null test
                // here. The new creep takes over the source's cost, rate, route and progress: if
                // the source is at 50 percent of segment 4, the new one is given the same segment
                // and percent, although it is created at its own point of the circle.
                if (creepSource) {
                    const Mover& mover = source->getMover();
                    unit = board->createCreep(name, mover.getRoute(), at);
                    // Leaves the switch, not the loop, so the names that follow are still tried.
                    if (!unit) break;
                    unit->setCost(source->getCost());
                    unit->setRate(source->getRate());
                    unit->setRouteIndex(source->getRouteIndex());
                    unit->setRouteSubType(source->getRouteSubType());
                    unit->getMover().setRouteCurrentSegment(mover.getRouteCurrentSegment(), true);
                    unit->getMover().setRouteCurrentSegmentPercent(mover.getRouteCurrentSegmentPercent());
                } else {
                    int segment = 0;
                    engine::Vec2 nearest;
                    // The search starts from this unit's own point, so creeps of one group can end
                    // up on different routes.
                    const std::vector<engine::Vec2> route =
                        getNearestRouteWithSegment(segment, board->getCreepsRoutes(), at, unitLayer, false, &nearest);
                    if (route.empty()) {
                        log_once("createunit: no route of layer %d near %s; %s is not made", unitLayer,
                                 pointToStr(at).c_str(), name.c_str());
                        break;
                    }
                    // Without createOnRoad the creep is created at its own point, away from the
                    // road if need be, but still gets the segment found for that point.
                    unit = board->createCreep(name, route, createOnRoad ? nearest : at);
                    if (unit) unit->getMover().setRouteCurrentSegment(static_cast<unsigned long>(segment), true);
                }
                break;
            case UnitType::tower:
                unit = board->createTower(name, at, false);
                if (unit) unit->setPosition(at);
                break;
            case UnitType::desant: {
                // The unit is created with the road point as its base and then placed at its own
                // point, which leaves it a way to walk. Without runToRoad both are the same point.
                const engine::Vec2 base =
                    runToRoad ? getNearestPointInRoute(board->getCreepsRoutes(), at, unitLayer, false) : at;
                unit = board->createActiveSkillUnit(name, base, lifetime, 1);
                if (unit) unit->setPosition(at);
                break;
            }
            case UnitType::hero: {
                IntrusivePtr<Hero> hero = board->createHero(name, at);
                if (hero) hero->setPosition(at);
                unit = hero;
                break;
            }
            case UnitType::airbomb:
            case UnitType::unstoppable:
                // The "lifetime" parameter plays no part for these two types; 0 is passed instead.
                unit = board->createActiveSkillUnit(name, at, 0, 1);
                break;
            default:
                break;
        }
        if (unit) made.push_back(unit);
    }
    return made;
}

void EventCreateUnitReverseRoute::setParam(const std::string& name, const std::string& value) {
    if (name == "runfullroute") runFullRoute = strTo<bool>(value);
    else EventCreateUnit::setParam(name, value);
}

void EventCreateUnitReverseRoute::execute(NodeExt* node) {
    Unit* source = battle_events::unitOf(node);
    std::string names;
    // Built ahead of the checks below, so the breadcrumb is logged even when the node is not a
    // unit.
    for (const std::string& name : units) names += (names.empty() ? "" : ",") + name;
    // The breadcrumb the crash reports carry.
    log_once("create_unit_reverse_route: %s|%s", source ? source->name().c_str() : "nullptr", names.c_str());
    // createUnits would also accept the battlefield layer; this return limits the variant to
    // units.
    if (!source) return;
    GameBoard* board = battle_events::boardOf(source);
    if (!board) return;
    float limit = 200;
    for (const IntrusivePtr<Unit>& unit : createUnits(node)) {
        TripleRoute route = board->getRoute(unit->getUnitLayer(), unit->position(), limit, runFullRoute);
        // A unit with no route in reach stays as createUnits left it.
        if (route.main.empty()) continue;
        // Reversing puts the far end first: A, B, C becomes C, B, A. With runFullRoute the unit is
        // moved to C before it sets off; otherwise it starts from where it was made.
        std::reverse(route.main.begin(), route.main.end());
        if (runFullRoute) unit->setPosition(route.main.front());
        unit->moveByRoute(route.main);
    }
}

}  // namespace game
