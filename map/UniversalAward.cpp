#include "map/UniversalAward.h"

#include <cstring>

#include "core/Convert.h"

namespace game {

const UniversalAward UniversalAward::none;

UniversalAward::UniversalAward(const pugi::xml_node& node) { load(node); }

UniversalAward::UniversalAward(std::initializer_list<std::pair<mg::Resource, int>> amounts) {
    for (const auto& [resource, amount] : amounts) resources.emplace(resource, amount);
}

UniversalAward::UniversalAward(const Amounts& amounts) {
    for (const auto& [resource, amount] : amounts) resources.emplace(resource, amount);
}

void UniversalAward::load(const pugi::xml_node& node) {
    for (pugi::xml_attribute attr : node.attributes()) {
        if (std::strcmp(attr.name(), "type") == 0) continue;
        setParam(attr.name(), attr.value());
    }
}

void UniversalAward::setParam(const std::string& name, const std::string& value) {
    const int n = strTo<int>(value);
    std::string rest;
    if (startsWith(name, "score", rest)) {
        resources[strTo<mg::Resource>(rest)] = n;
    } else if (startsWith(name, "bonusitem")) {
        bonusItems[name] = n;
    } else if (name == "hero" || name == "heroes") {
        split(heroes, value, ',');
    } else if (name == "towers") {
        split(towers, value, ',');
    } else if (name == "allheroes") {
        allheroes = strTo<bool>(value);
    } else if (name == "alltowers") {
        alltowers = strTo<bool>(value);
    } else if (name == "noads") {
        noads = strTo<bool>(value);
    }
}

bool UniversalAward::operator==(const UniversalAward& o) const {
    return resources == o.resources && bonusItems == o.bonusItems && heroes == o.heroes && towers == o.towers &&
           allheroes == o.allheroes && alltowers == o.alltowers && noads == o.noads;
}

}  // namespace game
