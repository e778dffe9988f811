#pragma once
// The XML forms every metagame record uses for its fields.
//
// - A scalar field is an attribute named like the field, written only when it differs from the
//   field's default; a missing attribute reads as the default.
// - A price (resource to amount) is a child element named like the field with one "pair" child per
//   entry in resource order: "key" the resource's model name, "value" the amount.
// - An owned record (a system or a per-user model) is a child element named like the field whose
//   "type" attribute names the record's class for mg::Factory, followed by the record's own fields.
// - A map from a name to a record is a child element named like the field with one "pair" child per
//   entry: "key" the name and a child "value" holding the record (for owned records also its "type").
// - A sequence of records is a child element with one "item" child per record.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// --- maps and sequences of records ---

// Records held by value (the static game data): each "value" child holds the record's fields.
template <class Record>
void write_records(pugi::xml_node node, const char* name, const std::map<std::string, Record>& records) {
    pugi::xml_node element = node.append_child(name);
    for (const auto& [key, record] : records) {
        pugi::xml_node pair = element.append_child("pair");
        pair.append_attribute("key").set_value(key.c_str());
        record.serialize_xml(pair.append_child("value"));
    }
}

// Called with the key of an entry that could not be read and what went wrong.
using EntryError = std::function<void(const std::string& key, const std::exception& error)>;

// Adds every entry of the element (every child, whatever its name) to the map; a later entry with
// the same key replaces the earlier one. An entry without a "value" child is logged and skipped.
// Without onError an entry that throws while reading stops the reading, and the exception goes on
// to the caller; with it, the entry is reported there and left out.
template <class Record>
void read_records(const pugi::xml_node& node, const char* name, std::map<std::string, Record>& records,
                  const EntryError& onError = nullptr) {
    const pugi::xml_node element = node.child(name);
    for (pugi::xml_node pair = element.first_child(); pair; pair = pair.next_sibling()) {
        if (pair.type() != pugi::node_element) continue;
        const std::string key = pair.attribute("key").as_string();
        const pugi::xml_node value = pair.child("value");
        if (!value) {
            log_once("mg: entry '%s' of '%s' has no value; skipped", key.c_str(), name);
            continue;
        }
        Record record;
        if (!onError) {
            record.deserialize_xml(value);
        } else {
            try {
                record.deserialize_xml(value);
            } catch (const std::exception& e) {
                onError(key, e);
                continue;
            }
        }
        records.insert_or_assign(key, std::move(record));
    }
}

// Owned per-user records: each "value" child names its class in "type" and is rebuilt through
// mg::Factory.
template <class T>
void write_models(pugi::xml_node node, const char* name, const std::map<std::string, IntrusivePtr<T>>& models) {
    pugi::xml_node element = node.append_child(name);
    for (const auto& [key, model] : models) {
        if (!model) continue;
        pugi::xml_node pair = element.append_child("pair");
        pair.append_attribute("key").set_value(key.c_str());
        pugi::xml_node value = pair.append_child("value");
        value.append_attribute("type").set_value(model->get_type().c_str());
        model->serialize_xml(value);
    }
}

// Replaces the map by the entries of the element; a missing element leaves it as it was. An entry
// without a "value" child, or whose type names no registered class of this kind, would leave a
// model that no operation can use: it is logged and left out. A model that throws while reading (a
// lookup of static data that is not there) stops the reading; the exception goes on to the caller
// and the map is left as it was.
template <class T>
void read_models(const pugi::xml_node& node, const char* name, std::map<std::string, IntrusivePtr<T>>& models) {
    const pugi::xml_node element = node.child(name);
    if (!element) return;
    std::map<std::string, IntrusivePtr<T>> fresh;
    for (pugi::xml_node pair = element.first_child(); pair; pair = pair.next_sibling()) {
        if (pair.type() != pugi::node_element) continue;
        const std::string key = pair.attribute("key").as_string();
        const pugi::xml_node value = pair.child("value");
        const std::string type = value.attribute("type").as_string();
        IntrusivePtr<T> model = value ? Factory::shared().build<T>(type) : nullptr;
        if (!model) {
            log_once("mg: entry '%s' of '%s' has no readable value (type '%s'); left out", key.c_str(), name, type.c_str());
            continue;
        }
        model->deserialize_xml(value);
        fresh[key] = std::move(model);
    }
    models = std::move(fresh);
}

// Records held by value, one "item" child each, in order.
template <class Record>
void write_sequence(pugi::xml_node node, const char* name, const std::vector<Record>& records) {
    pugi::xml_node element = node.append_child(name);
    for (const Record& record : records) record.serialize_xml(element.append_child("item"));
}

// Replaces the sequence by the element's children (whatever their names), in order; a missing
// element leaves it as it was.
template <class Record>
void read_sequence(const pugi::xml_node& node, const char* name, std::vector<Record>& records) {
    const pugi::xml_node element = node.child(name);
    if (!element) return;
    records.clear();
    for (pugi::xml_node item = element.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        records.emplace_back();
        records.back().deserialize_xml(item);
    }
}

}  // namespace game::mg
