// The battlefield's side of the barracks tower: its gathering-point marker joins the field's
// objects, its range circle shows on the objects node, and the point the player touches next comes
// from the battle interface's touch-point observer.

#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "board/GameBoard.h"
#include "units/UnitBarracks.h"

namespace game {

namespace {

BoardLayer* layerOf(UnitBoard* board) {
    auto* game = dynamic_cast<GameBoard*>(board);
    return game ? game->getGameLayer() : nullptr;
}

GameInterface* interfaceOf(UnitBoard* board) {
    auto* layer = dynamic_cast<GameLayer*>(layerOf(board));
    return layer ? layer->getInterface() : nullptr;
}

bool fill() {
    TowerSpawner::FieldHooks& hooks = TowerSpawner::FieldHooks::shared();
    hooks.addObject = [](UnitBoard* board, engine::Node* node, int z) {
        if (BoardLayer* layer = layerOf(board)) layer->addObject(node, z);
    };
    hooks.objectsNode = [](UnitBoard* board) -> engine::Node* {
        auto* layer = dynamic_cast<GameLayer*>(layerOf(board));
        return layer ? layer->getObjectsNode() : nullptr;
    };
    hooks.listenTouchPoint = [](UnitBoard* board, int32_t id, std::function<void(const engine::Vec2&)> listener) {
        GameInterface* interface = interfaceOf(board);
        if (!interface || interface->getIsOnlyScroll()) return false;
        interface->touchPointObserver.add(id, listener);
        return true;
    };
    hooks.stopListeningTouchPoint = [](UnitBoard* board, int32_t id) {
        if (GameInterface* interface = interfaceOf(board)) interface->touchPointObserver.remove(id);
    };
    return true;
}

[[maybe_unused]] const bool kFilled = fill();

}  // namespace

}  // namespace game
