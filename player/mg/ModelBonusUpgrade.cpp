/*
 * Writes and reads one bonus item's upgrade state; the static path travels as its name and is
 * turned back into a pointer through the shared data store, which must therefore be loaded first.
 */
#include "player/mg/ModelBonusUpgrade.h"

#include "player/mg/DataStorage.h"
#include "player/mg/Factory.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

TDG_MG_REGISTER(ModelBonusUpgrade)

void ModelBonusUpgrade::serialize_xml(pugi::xml_node node) const {
    node.append_attribute("data").set_value(data ? data->name.c_str() : "");
    unlock_data.serialize_xml(node.append_child("unlock_data"));
    write_field(node, "unlock", unlock);
    write_field(node, "level", level);
    write_field(node, "max_level", max_level, 5);
}

void ModelBonusUpgrade::deserialize_xml(const pugi::xml_node& node) {
    // Looked up before any field is set, so an unknown name throws with the record unchanged.
    data = DataStorage::shared()->get<DataBonusUpgradeLevels>(read_field<std::string>(node, "data"));
    if (const pugi::xml_node element = node.child("unlock_data")) unlock_data.deserialize_xml(element);
    unlock = read_field<bool>(node, "unlock");
    level = read_field<int32_t>(node, "level");
    max_level = read_field<int32_t>(node, "max_level", 5);
}

}  // namespace game::mg
