#pragma once
// The player's bonus item upgrades: one state per bonus item of the static store. This holds the
// states, reads and writes them and brings them up to date with the data at every start, unlocks
// items and buys their steps for resources, and turns a bonus item's base stats into its upgraded
// ones for the battle.
//
// unlock and upgrade on a name the model has no state for do nothing and answer false (logged
// once); the stat getters give the base value back for such a name. Main thread only.

#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "player/mg/ModelBonusUpgrade.h"
#include "player/mg/Notifier.h"
#include "player/mg/RefCounted.h"
#include "player/mg/ResourceStorage.h"

namespace game::mg {

class ModelUser;

class SystemBonusUpgrade : public RefCounted<SystemBonusUpgrade> {
public:
    static constexpr char TYPE[] = "SystemBonusUpgrade";

    // The user model's notifier and currencies.
    IntrusivePtr<Notifier> notifier;
    IntrusivePtr<ResourceStorage> resources;
    // By bonus item name.
    std::map<std::string, IntrusivePtr<ModelBonusUpgrade>> models;

    // The bonus items every player has unlocked, at every start.
    static constexpr const char* kDefaultItems[] = {"bonusitem_dynamite", "bonusitem_ice", "bonusitem_laser"};

    // Takes the user's notifier and currencies; then, for every upgrade path of the static store in
    // name order: a state when there is none, max_level = the number of steps, and a copy of the
    // unlock price. Last, the default items are unlocked. An item the data gives no unlock price,
    // and a default item it does not define, are logged once and left as they are.
    void initialize(ModelUser* user);

    // Pays the unlock price ("unlock_bonuses") and unlocks the item. False, with nothing spent, when
    // it is unlocked already; false when the price cannot be paid (the storage has reported the
    // shortage).
    bool unlock(const std::string& name);
    // Pays the price of the next step ("upgrade_bonuses"), moves the item one level up and fires
    // bonus_upgraded with it. False, with nothing spent, once every step is bought; false when the
    // price cannot be paid. Whether the item is unlocked is the caller's business.
    bool upgrade(const std::string& name);
    // Some item has a step not bought yet whose price the player can pay now.
    bool can_spend_resources() const;

    // The item's stats with the steps bought so far applied to the base value; the base value itself
    // for an item without state. Sums run in 32-bit floats in step order.
    // Added damage + base x (1 + percent sum / 100).
    float get_damage(const std::string& name, float base) const;
    // base x (1 + percent sum / 100).
    float get_radius(const std::string& name, float base) const;
    // base + sum.
    float get_fire_rate(const std::string& name, float base) const;
    float get_fire_time(const std::string& name, float base) const;
    // base x the product of the steps' factors.
    float get_velocity_rate(const std::string& name, float base) const;
    float get_velocity_time(const std::string& name, float base) const;
    // The extra units; 0 for an item without state.
    int32_t get_add_count(const std::string& name) const;
    float get_medic_radius(const std::string& name, float base) const;
    float get_medic_rate_heal(const std::string& name, float base) const;

    std::string get_type() const { return TYPE; }
    // "models": one "pair" per bonus item, its "value" naming the model's type.
    void serialize_xml(pugi::xml_node node) const;
    void deserialize_xml(const pugi::xml_node& node);
    // Same or equal notifier and currencies, and the very same model objects under the same names.
    bool operator==(const SystemBonusUpgrade& o) const;
    bool operator!=(const SystemBonusUpgrade& o) const { return !(*this == o); }

private:
    // The item's state with its upgrade path; null (logged once) when there is none.
    ModelBonusUpgrade* modelOf(const std::string& name) const;
    // The steps that count: the first `level` of the path, fewer when the stored level is out of it.
    std::vector<const DataBonusUpgrade*> boughtSteps(const std::string& name) const;
};

}  // namespace game::mg
