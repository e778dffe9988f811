/*
 * Converts prices between the resource map and XML pairs.
 */
#include "player/mg/XmlFields.h"

namespace game::mg {

void write_price(pugi::xml_node node, const char* name, const Price& price) {
    pugi::xml_node element = node.append_child(name);
    for (const auto& [resource, amount] : price) {
        pugi::xml_node pair = element.append_child("pair");
        pair.append_attribute("key").set_value(resource.str().c_str());
        pair.append_attribute("value").set_value(amount);
    }
}

// Entries with the same resource do not add up: the last one wins. A missing amount reads as 0.
void read_price(const pugi::xml_node& node, const char* name, Price& price) {
    const pugi::xml_node element = node.child(name);
    if (!element) return;
    // Cleared only once the element is found, so a missing one keeps the old price.
    price.clear();
    for (pugi::xml_node pair = element.first_child(); pair; pair = pair.next_sibling()) {
        if (pair.type() != pugi::node_element) continue;
        const std::string key = pair.attribute("key").as_string();
        const Resource resource(key);
        // Id 0 alone does not show an unknown key, since "Level" is accepted with it.
        if (resource.getId() == 0 && key != "Level") log_once("mg: price '%s' names no resource '%s'; read as id 0", name, key.c_str());
        price[resource] = pair.attribute("value").as_int(0);
    }
}

}  // namespace game::mg
