/*
 * Resolves the event's target node to a battlefield layer, looks up a hero by name on that layer's
 * board and orders it to walk to a point. The board's own hero list is searched first, and the
 * wider set of units only when that finds nobody.
 */
#include "battle/EventHeroMoveTo.h"

#include "battle/BattleEventNodes.h"
#include "battle/GameScene.h"
#include "core/Convert.h"
#include "units/Hero.h"

namespace game {

void EventHeroMoveTo::setParam(const std::string& name, const std::string& value) {
    if (name == "hero") hero = value;
    else if (name == "to") to = strTo<engine::Vec2>(value);
    else EventBase::setParam(name, value);
}

std::string EventHeroMoveTo::getParam(const std::string&) { return std::string(); }

void EventHeroMoveTo::execute(NodeExt* node) {
    engine::Node* target = getTarget(node);
    GameLayer* layer = nullptr;
    // A null node or one of another kind fails both casts and leaves layer null, which ends the
    // run at the board test.
    if (auto* scene = dynamic_cast<GameScene*>(target)) layer = scene->getGameLayer();
    else layer = dynamic_cast<GameLayer*>(target);
    GameBoard* board = layer ? layer->getGameBoard() : nullptr;
    if (!board) return;

    // A counted reference, so the hero stays alive through the moveTo call.
    IntrusivePtr<Hero> found;
    for (const IntrusivePtr<Hero>& candidate : board->getHeroes()) {
        if (candidate && candidate->name() == hero) {
            found = candidate;
            break;
        }
    }
    if (!found) {
        // Only a hero of this board: the set of all units spans every board of the process.
        for (Unit* unit : all_units()) {
            auto* candidate = dynamic_cast<Hero*>(unit);
            if (candidate && candidate->name() == hero && candidate->getGameBoard() == board) {
                found = candidate;
                break;
            }
        }
    }
    if (found) found->moveTo(to);
}

}  // namespace game
