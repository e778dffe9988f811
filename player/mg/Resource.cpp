/*
 * Translates resource ids to and from text through one table. Model names are matched exactly, the
 * settings names more loosely, some by prefix and with gold as the fallback, so the two
 * vocabularies are not interchangeable. XML uses neither and stores the numeric id.
 */
#include "player/mg/Resource.h"

#include <array>

namespace game {

namespace {

using mg::Resource;

struct Names {
    int32_t id;
    const char* model;  // what the records write
    const char* lower;  // what settings, loot, events and statistics write
};

// The size must equal the number of rows: a spare slot would be zero-filled, and lookup would
// compare a name with its null pointer. Several ids share "gold", so the lower column cannot be
// searched backwards for an id.
constexpr std::array<Names, 15> kNames = {{
    {Resource::Level, "Level", "gears"},
    {Resource::Crystals, "Crystals", "gold"},
    {Resource::Health, "Health", "life"},
    {Resource::Fuel, "Fuel", "fuel"},
    {Resource::Time, "Time", "time"},
    {Resource::Stars, "Stars", "stars"},
    {Resource::Ticket, "Ticket", "tickets"},
    {Resource::Survival, "Survival", "gold"},
    {Resource::Rank, "Rank", "rank"},
    {Resource::Violet, "Violet", "violet"},
    {Resource::OpponentLevel, "OpponentLevel", "gold"},
    {Resource::OpponentHealth, "OpponentHealth", "gold"},
    {Resource::OpponentSurvival, "OpponentSurvival", "gold"},
    {Resource::LootPicker, "LootPicker", "gold"},
    {Resource::none, "none", "none"},
}};

const Names* byId(int32_t id) {
    for (const Names& n : kNames)
        if (n.id == id) return &n;
    return nullptr;
}

// The id a model name stands for; false (and id untouched) for any other text.
bool lookup(const std::string& name, int32_t& id) {
    for (const Names& n : kNames) {
        if (name == n.model) {
            id = n.id;
            return true;
        }
    }
    // Of the lower-case names only these two are accepted; "fuel" returns false, so assigning it
    // to a Stars resource leaves Stars.
    if (name == "gold") id = Resource::Crystals;
    else if (name == "violet") id = Resource::Violet;
    else return false;
    return true;
}

}  // namespace

namespace mg {

Resource::Resource(const std::string& name) { lookup(name, id); }

Resource& Resource::operator=(const std::string& name) {
    lookup(name, id);
    return *this;
}

std::string Resource::str() const {
    const Names* n = byId(id);
    return n ? n->model : "";
}

// The text becomes a temporary resource first, so "gold" equals Crystals, and text that is no name
// takes id 0 and equals Level.
bool Resource::operator==(const std::string& name) const { return Resource(name).id == id; }

void Resource::serialize_xml(pugi::xml_node node) const {
    if (id != 0) node.append_attribute("value").set_value(id);
}

// A missing attribute has to read as 0, since serialize_xml leaves it out for Level.
void Resource::deserialize_xml(const pugi::xml_node& node) { id = node.attribute("value").as_int(0); }

}  // namespace mg

template <>
std::string toStr<mg::Resource>(const mg::Resource& resource) {
    // The trip back through strTo can change the id: Survival gives "gold", which reads as
    // Crystals.
    const Names* n = byId(resource.getId());
    return n ? n->lower : "gold";
}

template <>
mg::Resource strTo<mg::Resource>(const std::string& text) {
    if (text == "fuel") return Resource::Fuel;
    if (text == "gold" || startsWith(text, "crystal")) return Resource::Crystals;
    if (text == "health" || text == "lives" || text == "life") return Resource::Health;
    if (text == "gears" || text == "gear") return Resource::Level;
    if (startsWith(text, "star")) return Resource::Stars;
    if (startsWith(text, "ticket")) return Resource::Ticket;
    if (startsWith(text, "rank")) return Resource::Rank;
    if (startsWith(text, "violet")) return Resource::Violet;
    return Resource::Crystals;
}

}  // namespace game
