#pragma once
// The XML forms every metagame record uses for its fields.
//
// - A scalar field is an attribute named like the field, written only when it differs from the
//   field's default; a missing attribute reads as the default.
// - A price (resource to amount) is a child element named like the field with one "pair" child per
//   entry in resource order: "key" the resource's model name, "value" the amount.
// - An owned record (a system or a per-user model) is a child element named like the field whose
//   "type" attribute names the record's class for mg::Factory, followed by the record's own fields.

#include <cstdint>
#include <map>
#include <string>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"
#include "player/mg/Convert.h"
#include "player/mg/Factory.h"
#include "player/mg/Resource.h"

namespace game::mg {

using Price = std::map<Resource, int32_t>;

template <class T>
void write_field(pugi::xml_node node, const char* name, const T& value, const T& defaultValue = T()) {
    if (value != defaultValue) set<T>(node.append_attribute(name), value);
}

template <class T>
T read_field(const pugi::xml_node& node, const char* name, const T& defaultValue = T()) {
    const pugi::xml_attribute attr = node.attribute(name);
    return attr ? get<T>(attr) : defaultValue;
}

void write_price(pugi::xml_node node, const char* name, const Price& price);
// Replaces the price by the entries of the element (every child, whatever its name); a missing
// element leaves it as it was. A key that is not a model name is logged and reads as id 0, as the
// resource's text constructor reads it.
void read_price(const pugi::xml_node& node, const char* name, Price& price);

// Nothing is written for an empty member.
template <class T>
void write_member(pugi::xml_node node, const char* name, const IntrusivePtr<T>& member) {
    if (!member) return;
    pugi::xml_node child = node.append_child(name);
    child.append_attribute("type").set_value(member->get_type().c_str());
    member->serialize_xml(child);
}

// A fresh record of the class the "type" attribute names, filled from the element, replaces the
// member. A missing element, or a type that names no registered class of this kind, leaves the
// member as it was. A record that throws while reading (a lookup of static data that is not there)
// leaves it as it was too; the exception goes on to the caller.
template <class T>
void read_member(const pugi::xml_node& node, const char* name, IntrusivePtr<T>& member) {
    const pugi::xml_node child = node.child(name);
    if (!child) return;
    const std::string type = child.attribute("type").as_string();
    IntrusivePtr<T> fresh = Factory::shared().build<T>(type);
    if (!fresh) {
        log_once("mg: element '%s' names the type '%s', which cannot be built here; not read", name, type.c_str());
        return;
    }
    fresh->deserialize_xml(child);
    member = std::move(fresh);
}

}  // namespace game::mg
