/*
 * Hands the battle hooks a factory during static initialisation, so the battle can open the shop
 * as a plain layer without naming this class.
 */
#include "shops/ItemShop.h"

#include "battle/BattleHooks.h"

namespace game {

namespace {
[[maybe_unused]] const bool kRegistered =
    (BattleHooks::shared().createItemShop = []() -> IntrusivePtr<engine::Layer> { return ItemShop::create(); }, true);
}  // namespace

IntrusivePtr<ItemShop> ItemShop::create() { return createInitialised<ItemShop>(); }

bool ItemShop::init() {
    if (!ScrollMenu::init()) return false;
    NodeExt::load(kFile);
    return true;
}

}  // namespace game
