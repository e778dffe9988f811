/*
 * Selects units near the source in the order the board lists them, then kills them, with a sprite
 * and a payment for each if configured. Choosing and killing are separate passes: each chosen unit
 * is held by a reference before the first health drops to 0, so one death cannot invalidate the
 * targets still to come. The event only sets the health and does not take the units off the board
 * itself.
 */
#include "battle/EventDestroyTarget.h"

#include <algorithm>

#include "battle/BattleEventNodes.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "framework/XmlLoader.h"
#include "player/ScoreCounter.h"

namespace game {

void EventDestroyTarget::setParam(const std::string& name, const std::string& value) {
    if (name == "radius") radius = strTo<float>(value);
    else if (name == "count") count = strTo<int>(value);
    else if (name == "gears") gears = strTo<int>(value);
    else if (name == "allowunits") {
        allowUnits.clear();
        split(allowUnits, value, ',');
    } else if (name == "action") {
        action = xmlLoader::load_action(value);
        if (!action) log_once("destroytarget: the action '%s' does not load; none is played", value.c_str());
    } else EventBase::setParam(name, value);
}

std::string EventDestroyTarget::getParam(const std::string&) { return std::string(); }

void EventDestroyTarget::execute(NodeExt* node) {
    Unit* unit = battle_events::unitOf(node);
    GameBoard* board = battle_events::boardOf(unit);
    if (!board || count <= 0) return;
    const IntrusivePtr<Unit> keep(unit);

    std::vector<Unit*> candidates;
    board->getTargetsByRadius(unit, candidates, unit->position(), radius);
    std::vector<IntrusivePtr<Unit>> chosen;
    for (Unit* candidate : candidates) {
        // The limit counts accepted units, so a refused one takes no place: with a count of 2 and
        // the first of five candidates refused, the second and third are taken if they pass.
        if (static_cast<int>(chosen.size()) >= count) break;
        if (!candidate) continue;
        if (!allowUnits.empty() &&
            std::find(allowUnits.begin(), allowUnits.end(), candidate->name()) == allowUnits.end())
            continue;
        if (board->checkTargetByUnitType(candidate, unit)) chosen.emplace_back(candidate);
    }
    for (const IntrusivePtr<Unit>& target : chosen) {
        target->setCurrentHealth(0);
        battle_events::placeActionSprite(board, action, target->position(), 0);
        // A value of 0 or below pays nothing, so the event cannot take money away.
        if (gears > 0) ScoreCounter::shared()->addMoney(mg::Resource::Level, gears, false);
    }
}

}  // namespace game
