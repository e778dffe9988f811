/*
 * Answers lookups of a unit's headline values from a map that fills on demand. A lookup that
 * misses calls fetch, which folds the unit's template chain into its root element and stores one
 * record, and then asks the map again. Records are not erased or changed here, so a reference from
 * info stays valid while other units are added.
 */
#include "units/qxUnitInfo.h"

#include <cmath>
#include <limits>
#include <set>

#include "core/LogOnce.h"
#include "engine/files/FileSystem.h"
#include "framework/XmlLoader.h"
#include "units/UnitsDictionary.h"

namespace game {

namespace {

// A finite float, 0 when absent or no finite number.
float number(const pugi::xml_attribute& attribute) {
    const double value = attribute.as_double(0);
    // The range is tested before narrowing: 1e39 is finite as a double but beyond the largest
    // float, about 3.4e38, so it gives 0.
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0.f;
}

}  // namespace

const qxUnitInfo::Info& qxUnitInfo::info(const std::string& name) {
    auto it = units.find(name);
    if (it == units.end()) {
        fetch(name);
        it = units.find(name);
    }
    return it != units.end() ? it->second : empty;
}

bool qxUnitInfo::isUnitExist(const std::string& name) {
    // The probe comes first because fetch stores a record even without a file, and the name would
    // then count as known.
    if (!units.count(name) &&
        engine::FileSystem::shared().probe(UnitsDictionary::shared()->getUnitPath(UnitType::creep, name)))
        fetch(name);
    return units.count(name) != 0;
}

void qxUnitInfo::fetch(const std::string& name) {
    const std::string path = UnitsDictionary::shared()->getUnitPath(name);
    xmlLoader::Document doc = path.empty() ? std::make_shared<pugi::xml_document>() : xmlLoader::cachedDoc(path);
    pugi::xml_node root = doc->document_element();

    std::set<std::string> seen{path};
    while (root) {
        pugi::xml_attribute templateAttribute = root.attribute("template");
        if (!templateAttribute) break;
        const std::string templatePath = templateAttribute.value();
        // Removed so that the merge below can bring in the template's own "template" as the next
        // link. A root with health 50 and template A, where A has health 80, radius 10 and
        // template B, keeps 50, takes 10 and goes on to B.
        root.remove_attribute(templateAttribute);
        if (!seen.insert(templatePath).second) {
            log_once("units: %s: the template %s is met again; its chain ends there", path.c_str(), templatePath.c_str());
            break;
        }
        const xmlLoader::SharedDocument templateDoc = xmlLoader::sharedDoc(templatePath);
        for (pugi::xml_attribute a = templateDoc->document_element().first_attribute(); a; a = a.next_attribute())
            if (!root.attribute(a.name())) root.append_attribute(a.name()) = a.value();
    }

    Info record;
    record.layer = strToUnitLayer(root.attribute("unitlayer").as_string());
    record.type = strToUnitType(root.attribute("unittype").as_string());
    record.radius = number(root.attribute("radius"));
    record.velocity = number(root.attribute("velocity"));
    record.health = number(root.attribute("health"));
    // Templates merge root attributes alone, so these two values come from the unit's own child
    // elements; absent elements read as 0.
    const pugi::xml_node positive = root.child("effects").child("positive");
    record.damage = number(positive.attribute("damage"));
    record.armor = number(positive.attribute("armor"));
    units.emplace(name, record);
}

}  // namespace game
