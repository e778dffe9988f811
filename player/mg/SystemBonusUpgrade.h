#pragma once
// The player's bonus item upgrades: one state per bonus item of the static store. This holds the
// states, reads and writes them and brings them up to date with the data at every start; buying
// steps and the upgraded stats build on it.

#include <map>
#include <string>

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

    std::string get_type() const { return TYPE; }
    // "models": one "pair" per bonus item, its "value" naming the model's type.
    void serialize_xml(pugi::xml_node node) const;
    void deserialize_xml(const pugi::xml_node& node);
    // Same or equal notifier and currencies, and the very same model objects under the same names.
    bool operator==(const SystemBonusUpgrade& o) const;
    bool operator!=(const SystemBonusUpgrade& o) const { return !(*this == o); }
};

}  // namespace game::mg
