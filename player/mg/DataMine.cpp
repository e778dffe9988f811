/*
 * Reads, writes and compares a mine together with its levels. DataMine passes its vector to the
 * sequence helpers, while DataMineLevel handles the fields of a single level. A level has no
 * number field: its position in the vector is its number, so the order must survive every edit.
 */
#include "player/mg/DataMine.h"

#include "player/mg/Factory.h"

namespace game::mg {

TDG_MG_REGISTER(DataMineLevel)
TDG_MG_REGISTER(DataMine)

void DataMineLevel::serialize_xml(pugi::xml_node node) const {
    write_field(node, "productivity", productivity);
    write_field(node, "capacity", capacity);
    write_price(node, "price_upgrade", price_upgrade);
    write_field(node, "duration_upgrade", duration_upgrade);
}

void DataMineLevel::deserialize_xml(const pugi::xml_node& node) {
    productivity = read_field<int32_t>(node, "productivity");
    capacity = read_field<int32_t>(node, "capacity");
    // This is the price of leaving the level: in a mine with levels 0, 1 and 2, entry 1 holds the
    // price of reaching 2.
    read_price(node, "price_upgrade", price_upgrade);
    duration_upgrade = read_field<int32_t>(node, "duration_upgrade");
}

bool DataMineLevel::operator==(const DataMineLevel& o) const {
    return productivity == o.productivity && capacity == o.capacity && price_upgrade == o.price_upgrade &&
           duration_upgrade == o.duration_upgrade;
}

void DataMine::serialize_xml(pugi::xml_node node) const {
    write_field(node, "name", name);
    node.append_attribute("resource").set_value(resource.str().c_str());
    write_sequence(node, "levels", levels);
}

void DataMine::deserialize_xml(const pugi::xml_node& node) {
    name = read_field<std::string>(node, "name");
    resource = Resource(read_field<std::string>(node, "resource"));
    read_sequence(node, "levels", levels);
}

// Levels compare by value and in order, so the same levels in another order make a different mine.
bool DataMine::operator==(const DataMine& o) const {
    return name == o.name && resource == o.resource && levels == o.levels;
}

}  // namespace game::mg
