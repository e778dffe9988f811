#pragma once
// The upgrade path of one bonus item: its steps, in the order they are bought. The steps are the
// store's own records, referred to by name in the game data.

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "player/mg/DataBonusUpgrade.h"
#include "player/mg/RefCounted.h"

namespace game::mg {

class DataBonusUpgradeLevels : public RefCounted<DataBonusUpgradeLevels> {
public:
    static constexpr char TYPE[] = "DataBonusUpgradeLevels";

    // The bonus item's name ("bonusitem_ice"), equal to its key in the store.
    std::string name;
    // Records of the store, which outlive every reader.
    std::vector<const DataBonusUpgrade*> levels;

    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node node) const;
    // Every step is looked up in the shared store, so its "bonus_upgrades" must be read already;
    // throws std::out_of_range for a step it does not define.
    void deserialize_xml(const pugi::xml_node& node);
    // The steps compare by identity.
    bool operator==(const DataBonusUpgradeLevels& o) const { return name == o.name && levels == o.levels; }
    bool operator!=(const DataBonusUpgradeLevels& o) const { return !(*this == o); }
};

}  // namespace game::mg
