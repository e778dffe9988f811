#pragma once
// The empty member of the record family: a reference count and nothing to write or read.

#include <string>

#include <pugixml.hpp>

#include "player/mg/RefCounted.h"

namespace game::mg {

class SerializedObject : public RefCounted<SerializedObject> {
public:
    static constexpr char TYPE[] = "SerializedObject";

    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node) const {}
    void deserialize_xml(const pugi::xml_node&) {}
    bool operator==(const SerializedObject&) const { return true; }
    bool operator!=(const SerializedObject&) const { return false; }
};

}  // namespace game::mg
