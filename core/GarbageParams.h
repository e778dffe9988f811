#pragma once
// A name/value table read from XML: each child element of a node gives one entry from its "name" and
// "value" attributes.

#include <map>
#include <string>

#include <pugixml.hpp>

namespace game {

class GarbageParams {
public:
    // Every child element in document order; missing attributes read as empty texts, and a later
    // child replaces an earlier one of the same name.
    void load(const pugi::xml_node& node);

    void set(const std::string& name, const std::string& value) { params[name] = value; }
    // The empty text when absent.
    std::string get(const std::string& name) const;
    bool isExist(const std::string& name) const { return params.count(name) != 0; }

private:
    std::map<std::string, std::string> params;
};

}  // namespace game
