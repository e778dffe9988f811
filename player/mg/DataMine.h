#pragma once
// The static record of one mine: what each level produces and holds, and what the upgrade from it
// to the next costs and takes. Read from the game data; the player's own mine state points at it by
// name (ModelMine).

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "player/mg/RefCounted.h"
#include "player/mg/Resource.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

// One level of a mine; held by value in its mine, so it has no reference count of its own.
class DataMineLevel {
public:
    static constexpr char TYPE[] = "DataMineLevel";

    // Units produced per hour at this level.
    int32_t productivity = 0;
    // The most units the mine holds before it must be claimed.
    int32_t capacity = 0;
    // The price and the seconds of the upgrade from this level to the next.
    Price price_upgrade;
    int32_t duration_upgrade = 0;

    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node node) const;
    void deserialize_xml(const pugi::xml_node& node);
    bool operator==(const DataMineLevel& o) const;
    bool operator!=(const DataMineLevel& o) const { return !(*this == o); }
};

class DataMine : public RefCounted<DataMine> {
public:
    static constexpr char TYPE[] = "DataMine";

    // Equal to the mine's key in the store.
    std::string name;
    // Kept and written back as its model name; claims credit Violet whatever it names.
    Resource resource;
    // Level 0 first; the last entry is the highest level.
    std::vector<DataMineLevel> levels;

    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node node) const;
    void deserialize_xml(const pugi::xml_node& node);
    bool operator==(const DataMine& o) const;
    bool operator!=(const DataMine& o) const { return !(*this == o); }
};

}  // namespace game::mg
