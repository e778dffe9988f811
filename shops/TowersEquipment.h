#pragma once
// The player's tower loadout: six slots of tower names, read from the user data ("equipment_tower_"
// + index) when first used, with the default tower of a slot where the stored name is missing,
// empty or not owned. Slots 5 and 6 open only while their flags say so. Engine thread only.

#include <string>
#include <vector>

#include "core/Singlton.h"

namespace game {

class TowersEquipment : public Singlton<TowersEquipment> {
public:
    static constexpr int kSlotsCount = 6;

    // load().
    void onCreate() override;
    // Every slot from its stored name, or its default tower.
    void load();
    // The six slots, slot 1 first: empty open slots filled with an owned tower not yet equipped (the
    // last in name order), slot 5 emptied unless "towerslotgold", slot 6 unless "towerslotads" or
    // "noads". Changes the slots in memory; nothing is saved.
    std::vector<std::string> getEquiped();
    // A tower is owned unless it is a premium tower, which is owned once "tower_iap_purchased_" +
    // name is set. No tower of the game's data is premium.
    bool isPurchased(const std::string& name) const;
    // Grants the tower: a level below 2 becomes 1 (a locked tower is unlocked, a higher level stays),
    // and the tower is recorded as owned. Nothing is saved.
    void onPurchase(const std::string& name);
    int getSlotsCount() const { return kSlotsCount; }

protected:
    friend class Singlton<TowersEquipment>;
    TowersEquipment() = default;

private:
    std::vector<std::string> slots;
};

}  // namespace game
