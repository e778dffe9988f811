/*
 * Shows an action on the battlefield through a new sprite without a picture of its own; each
 * sprite runs its own clone, so one action can serve several sprites at once.
 */
#include "battle/BattleEventNodes.h"

#include "engine/sprites/Sprite.h"

namespace game::battle_events {

void placeActionSprite(GameBoard* board, const IntrusivePtr<engine::Action>& action, const engine::Vec2& position,
                       int z) {
    GameLayer* layer = layerOf(board);
    if (!layer || !action || !layer->getObjectsNode()) return;
    IntrusivePtr<engine::Sprite> sprite = engine::Sprite::create();
    if (!sprite) return;
    sprite->setPosition(position);
    layer->getObjectsNode()->addChild(sprite.get(), z);
    sprite->runAction(action->clone());
}

}  // namespace game::battle_events
