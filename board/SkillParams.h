#pragma once
// The parameters of the player's active skills, from "ini/skills.xml": the top element's
// "distance_to_road" and, per child element (the skill, by its element name), whether it is active
// ("is_acive") and, per level (its children, in order), the count, cooldown and lifetime.

#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace game {

struct SkillParams {
    struct Params {
        bool active = false;
        std::vector<unsigned> count;
        std::vector<float> cooldown;
        std::vector<float> lifetime;
    };

    float distanceToRoad = 0;
    std::map<std::string, Params> params;

    // The document's top element; a missing file leaves the defaults, silently.
    void load(const std::string& path);
    void load(const pugi::xml_node& top);

    // The skill's parameters, or null for a skill the file does not name.
    const Params* get(const std::string& skill) const;
};

}  // namespace game
