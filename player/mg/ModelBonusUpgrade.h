#pragma once
// The player's state of one bonus item's upgrades: whether it is unlocked and how many of its
// steps have been bought.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "player/mg/DataBonusUnlock.h"
#include "player/mg/DataBonusUpgradeLevels.h"
#include "player/mg/RefCounted.h"

namespace game::mg {

class ModelBonusUpgrade : public RefCounted<ModelBonusUpgrade> {
public:
    static constexpr char TYPE[] = "ModelBonusUpgrade";

    // The item's upgrade path in the static store; written as its name.
    const DataBonusUpgradeLevels* data = nullptr;
    // A copy of the item's unlock price, refreshed from the store at every start.
    DataBonusUnlock unlock_data;
    bool unlock = false;
    // Steps bought.
    int32_t level = 0;
    // A copy of the number of steps, refreshed at every start; written only when it is not 5.
    int32_t max_level = 5;

    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node node) const;
    // The path is looked up in the shared store (std::out_of_range for an item the data does not
    // define).
    void deserialize_xml(const pugi::xml_node& node);
    // The record is not compared.
    bool operator==(const ModelBonusUpgrade& o) const {
        return unlock_data == o.unlock_data && unlock == o.unlock && level == o.level && max_level == o.max_level;
    }
    bool operator!=(const ModelBonusUpgrade& o) const { return !(*this == o); }
};

}  // namespace game::mg
