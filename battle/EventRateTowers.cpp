/*
 * Finds the towers around a unit, plays the action at each and, for the property "rate", scales
 * the pause before their shots. The new pause is written to the tower and nothing here undoes it,
 * so repeated runs add up: two runs at a rate of 0.5 take a pause of 2 to 1 and then to 0.5.
 */
#include "battle/EventRateTowers.h"

#include "battle/BattleEventNodes.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

constexpr int kActionZOrder = 9999;

}  // namespace

void EventRateTowers::setParam(const std::string& name, const std::string& value) {
    if (name == "radius") radius = strTo<float>(value);
    else if (name == "rate") rate = strTo<float>(value);
    else if (name == "property") property = value;
    else if (name == "inverted") inverted = strTo<bool>(value);
    else if (name == "action") {
        action = xmlLoader::load_action(value);
        if (!action) log_once("ratetowers: the action '%s' does not load; none is played", value.c_str());
    } else EventBase::setParam(name, value);
}

std::string EventRateTowers::getParam(const std::string&) { return std::string(); }

void EventRateTowers::execute(NodeExt* node) {
    Unit* unit = battle_events::unitOf(node);
    GameBoard* board = battle_events::boardOf(unit);
    if (!board) return;
    const IntrusivePtr<Unit> keep(unit);

    std::vector<Unit*> around;
    board->getTargetsByRadius(unit, around, unit->position(), radius);
    // The towers are held by references before the first one is changed, so the list stays valid
    // throughout the loop.
    std::vector<IntrusivePtr<Unit>> towers;
    for (Unit* other : around)
        if (other && other != unit && other->getType() == UnitType::tower) towers.emplace_back(other);

    for (const IntrusivePtr<Unit>& tower : towers) {
        battle_events::placeActionSprite(board, action, tower->position(), kActionZOrder);
        // Comes after the sprite, so the action plays even when the property changes nothing.
        if (property != "rate") continue;
        // With a rate of 0.5 a pause of 2 becomes 1; inverted, it becomes 4.
        if (!inverted) {
            tower->setShotDelay(tower->getShotDelay() * rate);
        } else if (rate > 0) {
            tower->setShotDelay(tower->getShotDelay() / rate);
        } else {
            log_once("ratetowers: an inverted rate of %g divides nothing; the delay stays", rate);
        }
    }
}

}  // namespace game
