/*
 * Asks the battlefield layer to show the configured effect, with the unit as both its start and
 * its end. The board is tested before its layer because the layer is reached through it, and any
 * missing piece ends the run without a log entry.
 */
#include "battle/EventCreateEffect.h"

#include "battle/BattleEventNodes.h"

namespace game {

void EventCreateEffect::setParam(const std::string& name, const std::string& value) {
    if (name == "description") description = value;
    else EventBase::setParam(name, value);
}

std::string EventCreateEffect::getParam(const std::string&) { return std::string(); }

void EventCreateEffect::execute(NodeExt* node) {
    Unit* unit = battle_events::unitOf(node);
    GameBoard* board = battle_events::boardOf(unit);
    if (!board || description.empty() || !board->getGameLayer()) return;
    const IntrusivePtr<Unit> keep(unit);
    board->getGameLayer()->createEffect(unit, unit, description);
}

}  // namespace game
