#pragma once
// Names one of the player's currencies or counters. The model names ("Crystals", "Fuel", ...) are
// what every metagame record writes in XML; settings, loot, events and statistics use the lower-case
// names of toStr/strTo<mg::Resource> ("gold", "fuel", ...).

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "core/Convert.h"

namespace game::mg {

class Resource {
public:
    enum Id : int32_t {
        Level = 0,  // the battle money of the current level (gears)
        Crystals = 1,  // gold, the main soft currency
        Health = 2,
        Fuel = 3,
        Time = 4,  // seconds left until the next fuel unit
        Stars = 5,
        Ticket = 6,
        Survival = 7,
        Rank = 8,
        Violet = 9,
        OpponentLevel = 10,
        OpponentHealth = 11,
        OpponentSurvival = 12,
        LootPicker = 20,
        none = 99,
    };

    Resource() = default;
    Resource(int32_t value) : id(value) {}
    // Exact model names, plus "gold" and "violet"; any other text gives id 0.
    explicit Resource(const std::string& name);
    explicit Resource(const char* name) : Resource(std::string(name ? name : "")) {}

    // Leaves the id unchanged when the text is not a name.
    Resource& operator=(const std::string& name);

    int32_t getId() const { return id; }
    // The model name; empty for an id without one.
    std::string str() const;
    explicit operator std::string() const { return str(); }

    bool operator==(const Resource& o) const { return id == o.id; }
    bool operator==(int32_t value) const { return id == value; }
    // Also name == resource, through the rewritten comparison.
    bool operator==(const std::string& name) const;
    bool operator<(const Resource& o) const { return id < o.id; }

    // The attribute "value" holds the id; written only when it is not 0.
    void serialize_xml(pugi::xml_node node) const;
    void deserialize_xml(const pugi::xml_node& node);

private:
    int32_t id = 0;
};

}  // namespace game::mg

namespace game {

// The lower-case name; ids without a name of their own give "gold".
template <> std::string toStr<mg::Resource>(const mg::Resource& resource);
// "fuel", "gold", "crystal...", "health"/"lives"/"life", "gears"/"gear", "star...", "ticket...",
// "rank...", "violet..."; every other text, "time" and "none" included, is gold.
template <> mg::Resource strTo<mg::Resource>(const std::string& text);

}  // namespace game
