#pragma once
// What the battle's event kinds find in the node their event list runs on: a unit (events of unit
// files) or the battlefield layer (the level's own event lists). Any other node gives neither, and
// the events then do nothing.

#include "battle/GameLayer.h"
#include "board/GameBoard.h"
#include "framework/NodeExt.h"
#include "units/Unit.h"

namespace game::battle_events {

inline Unit* unitOf(NodeExt* node) { return node ? dynamic_cast<Unit*>(node) : nullptr; }
inline GameLayer* layerOf(NodeExt* node) { return node ? dynamic_cast<GameLayer*>(node) : nullptr; }
// The board a unit stands on, when it is a battle board.
inline GameBoard* boardOf(Unit* unit) { return unit ? dynamic_cast<GameBoard*>(unit->getGameBoard()) : nullptr; }
// The battlefield layer that shows the board, when there is one.
inline GameLayer* layerOf(GameBoard* board) {
    return board ? dynamic_cast<GameLayer*>(board->getGameLayer()) : nullptr;
}
// A sprite running a copy of the action at the position on the field's objects (nothing without a
// layer or an action).
void placeActionSprite(GameBoard* board, const IntrusivePtr<engine::Action>& action, const engine::Vec2& position,
                       int z);

}  // namespace game::battle_events
