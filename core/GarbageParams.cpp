/*
 * Fills a name/value map from the child elements of an XML node.
 */
#include "core/GarbageParams.h"

namespace game {

void GarbageParams::load(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Text nodes carry no attributes and would otherwise store an empty value under the empty
        // name.
        if (child.type() != pugi::node_element) continue;
        set(child.attribute("name").as_string(), child.attribute("value").as_string());
    }
}

std::string GarbageParams::get(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

}  // namespace game
