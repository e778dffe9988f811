#pragma once
// What unlocking a bonus item costs; keyed in the store by the bonus item's name.

#include <string>

#include <pugixml.hpp>

#include "player/mg/RefCounted.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

class DataBonusUnlock : public RefCounted<DataBonusUnlock> {
public:
    static constexpr char TYPE[] = "DataBonusUnlock";

    Price price_unlock;

    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node node) const { write_price(node, "price_unlock", price_unlock); }
    void deserialize_xml(const pugi::xml_node& node) { read_price(node, "price_unlock", price_unlock); }
    bool operator==(const DataBonusUnlock& o) const { return price_unlock == o.price_unlock; }
    bool operator!=(const DataBonusUnlock& o) const { return !(*this == o); }
};

}  // namespace game::mg
