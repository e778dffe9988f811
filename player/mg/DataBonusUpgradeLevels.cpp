/*
 * Writes an upgrade path as a list of step names and, on reading, turns the names back into
 * pointers to the shared store's steps.
 */
#include "player/mg/DataBonusUpgradeLevels.h"

#include "player/mg/DataStorage.h"
#include "player/mg/Factory.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

TDG_MG_REGISTER(DataBonusUpgradeLevels)

void DataBonusUpgradeLevels::serialize_xml(pugi::xml_node node) const {
    write_field(node, "name", name);
    pugi::xml_node element = node.append_child("levels");
    for (const DataBonusUpgrade* step : levels)
        element.append_child("data").append_attribute("value").set_value(step ? step->name.c_str() : "");
}

void DataBonusUpgradeLevels::deserialize_xml(const pugi::xml_node& node) {
    name = read_field<std::string>(node, "name");
    const pugi::xml_node element = node.child("levels");
    // Without a "levels" element the present steps stay; an empty element clears them.
    if (!element) return;
    // Filled aside, so that a step name that throws leaves levels as it was, though name has
    // already changed.
    std::vector<const DataBonusUpgrade*> steps;
    for (pugi::xml_node data = element.first_child(); data; data = data.next_sibling()) {
        if (data.type() != pugi::node_element) continue;
        steps.push_back(DataStorage::shared()->get<DataBonusUpgrade>(data.attribute("value").as_string()));
    }
    levels = std::move(steps);
}

}  // namespace game::mg
