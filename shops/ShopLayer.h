#pragma once
// The shop window of offer packs. Built so far: the stored purchase counts, which the hero squad's
// paid slot reads ("heroslot"). Engine thread only.

#include <string>

#include "framework/LayerExt.h"

namespace game {

class ShopLayer : public LayerExt {
public:
    // The user-data key of a product's purchase count is this prefix and the product id.
    static constexpr const char* kPurchaseCountPrefix = "shop_purchase_count_";

    // The stored number of times the shop item of that id has been bought; 0 when never (also for a
    // stored text that is no number).
    static int getPurchaseCount(const std::string& id);
    // One purchase more of the item; stays in memory until the player's data is saved.
    static void addPurchaseCount(const std::string& id);

    const char* kindName() const override { return "ShopLayer"; }
};

}  // namespace game
