/*
 * Keeps purchase counts in the user data and lends their reader to HeroExp as a callback during
 * static initialisation.
 */
#include "shops/ShopLayer.h"

#include <algorithm>

#include "player/UserData.h"
#include "units/HeroExp.h"

namespace game {

namespace {

[[maybe_unused]] const bool kRegistered =
    (HeroExp::purchaseCount() = [](const std::string& id) { return ShopLayer::getPurchaseCount(id); }, true);

}  // namespace

int ShopLayer::getPurchaseCount(const std::string& id) {
    // A negative stored count reads as 0, so after -3 the next purchase writes 1.
    return std::max(0, UserData::shared()->get<int>(kPurchaseCountPrefix + id, 0));
}

void ShopLayer::addPurchaseCount(const std::string& id) {
    UserData::shared()->write<int>(kPurchaseCountPrefix + id, getPurchaseCount(id) + 1);
}

}  // namespace game
