#include "shops/ItemShop.h"

namespace game {

IntrusivePtr<ItemShop> ItemShop::create() { return createInitialised<ItemShop>(); }

bool ItemShop::init() {
    if (!ScrollMenu::init()) return false;
    NodeExt::load(kFile);
    return true;
}

}  // namespace game
