#pragma once
// The bonus item shop: a horizontal strip of cards, one per bonus item, each bought for crystals.
// Built so far: the window itself, a scroll menu loaded from "ini/itemshop/itemshop.xml" (a missing
// file leaves it empty; the loader logs it). Engine thread only.

#include "core/IntrusivePtr.h"
#include "widgets/ScrollMenu.h"

namespace game {

class ItemShop : public ScrollMenu {
public:
    static constexpr const char* kFile = "ini/itemshop/itemshop.xml";

    // Empty when the menu cannot be made.
    static IntrusivePtr<ItemShop> create();
    bool init() override;

    const char* kindName() const override { return "ItemShop"; }
};

}  // namespace game
