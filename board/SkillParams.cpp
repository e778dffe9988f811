/*
 * Reads per-level skill numbers from XML into parallel vectors keyed by element name, which
 * callers look up through get(). The path overload finds the document and hands its root to the
 * node overload, which does the parsing. Loading adds to what is already held, so a second load
 * extends the level lists.
 */
#include "board/SkillParams.h"

#include <cmath>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/files/FileSystem.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

float readFloat(const pugi::xml_node& xml, const char* name, float fallback) {
    const pugi::xml_attribute a = xml.attribute(name);
    if (!a) return fallback;
    const float v = strTo<float>(a.value());
    if (std::isfinite(v)) return v;
    log_once("skills: %s=\"%s\" of '%s' is no finite number; %g is used", name, a.value(), xml.name(), fallback);
    return fallback;
}

}  // namespace

void SkillParams::load(const std::string& path) {
    if (!engine::FileSystem::shared().probe(path)) return;
    const xmlLoader::Document doc = xmlLoader::cachedDoc(path);
    load(doc->document_element());
}

void SkillParams::load(const pugi::xml_node& top) {
    distanceToRoad = readFloat(top, "distance_to_road", 0);
    for (pugi::xml_node skill = top.first_child(); skill; skill = skill.next_sibling()) {
        if (skill.type() != pugi::node_element) continue;
        // A skill element that occurs twice shares one entry: its levels are appended and the
        // later active flag wins.
        Params& p = params[skill.name()];
        p.active = strTo<bool>(skill.attribute("is_acive").value());
        for (pugi::xml_node level = skill.first_child(); level; level = level.next_sibling()) {
            if (level.type() != pugi::node_element) continue;
            const pugi::xml_attribute count = level.attribute("count");
            int n = count ? strTo<int>(count.value()) : 1;
            if (n < 0) {
                log_once("skills: count=\"%s\" of '%s' is below 0; 0 is used", count.value(), skill.name());
                n = 0;
            }
            // One push to each list per level keeps index k the same level in all three. The cut
            // to 0 has to come first, because -1 would turn into 4294967295 here.
            p.count.push_back(static_cast<unsigned>(n));
            p.cooldown.push_back(readFloat(level, "cooldown", 0));
            p.lifetime.push_back(readFloat(level, "lifetime", 0));
        }
    }
}

const SkillParams::Params* SkillParams::get(const std::string& skill) const {
    auto it = params.find(skill);
    return it == params.end() ? nullptr : &it->second;
}

}  // namespace game
