/*
 * Chooses the towers for the six slots from stored names, defaults and the towers the player owns.
 * load() fills the slots once on creation; getEquiped() then fills gaps and empties closed slots
 * in that same list, so each call builds on the result of the one before. The screens registry
 * gets getEquiped() as a callback during static initialisation.
 */
#include "shops/TowersEquipment.h"

#include <algorithm>
#include <set>

#include "core/UserDataKeys.h"
#include "player/BaseController.h"
#include "player/UserData.h"
#include "widgets/NotificationSources.h"

namespace game {

namespace {

constexpr char kEquipmentTower[] = "equipment_tower_";
constexpr char kTowerSlotGold[] = "towerslotgold";
constexpr char kTowerPurchased[] = "tower_iap_purchased_";
const char* const kDefaultTowers[TowersEquipment::kSlotsCount] = {"minigun",  "firegun", "tower_barracks",
                                                                  "teslagun", "icegun",  "roketgun"};

// The set is empty, so isPurchased() answers true for every name before it reads the user data.
const std::set<std::string>& premiumTowers() {
    static const std::set<std::string> none;
    return none;
}

[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().equippedTowers = [] { return TowersEquipment::shared()->getEquiped(); }, true);

}  // namespace

void TowersEquipment::onCreate() { load(); }

void TowersEquipment::onPurchase(const std::string& name) {
    UserData* data = UserData::shared();
    if (data->tower_upgradeLevel(name) < 2) data->tower_upgradeLevel(name, 1);
    data->write<bool>(kTowerPurchased + name, true);
}

void TowersEquipment::load() {
    slots.assign(kSlotsCount, std::string());
    UserData* data = UserData::shared();
    for (int i = 0; i < kSlotsCount; ++i) {
        const std::string stored = data->get_string(kEquipmentTower + std::to_string(i));
        slots[static_cast<size_t>(i)] = !stored.empty() && isPurchased(stored) ? stored : kDefaultTowers[i];
    }
}

std::vector<std::string> TowersEquipment::getEquiped() {
    UserData* data = UserData::shared();
    const bool slot5Open = data->get<bool>(kTowerSlotGold, false);
    const bool slot6Open = data->get<bool>(userkeys::kTowerSlotAds, false) || data->get<bool>(userkeys::kNoAds, false);

    std::vector<std::string> towers;
    const auto& fetch = NotificationSources::current().fetchTowers;
    if (fetch) fetch(towers);
    std::sort(towers.begin(), towers.end());
    for (std::string& slot : slots) {
        if (!slot.empty()) continue;
        // The loop does not stop at the first match, so a later name replaces an earlier one. With
        // a, b and c free, the first empty slot takes a, then b, and ends with c; the next one
        // skips c and ends with b.
        for (const std::string& tower : towers) {
            if (tower.empty() || !isPurchased(tower)) continue;
            if (std::find(slots.begin(), slots.end(), tower) == slots.end()) slot = tower;
        }
    }
    // Closed slots are emptied last, because the fill above would put a tower back into them.
    if (!slot5Open) slots[4].clear();
    if (!slot6Open) slots[5].clear();
    return slots;
}

bool TowersEquipment::isPurchased(const std::string& name) const {
    if (!premiumTowers().count(name)) return true;
    return UserData::shared()->get<bool>(kTowerPurchased + name, false);
}

}  // namespace game
