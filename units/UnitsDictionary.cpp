/*
 * Resolves a unit's name to the path of its XML file. onCreate fills the map of listed paths, and
 * the two-argument getUnitPath consults it before building a folder path, so names are overridden
 * only once onCreate has run.
 */
#include "units/UnitsDictionary.h"

#include "engine/files/FileSystem.h"
#include "framework/XmlLoader.h"
#include "units/Unit.h"

namespace game {

namespace {

constexpr char kFile[] = "ini/units/_dictionary.xml";

}  // namespace

void UnitsDictionary::onCreate() {
    // A game without a dictionary names every unit by its folder: no message for a missing file.
    if (!engine::FileSystem::shared().probe(kFile)) return;
    const xmlLoader::Document doc = xmlLoader::loadDoc(kFile);
    for (pugi::xml_node e = doc->document_element().first_child(); e; e = e.next_sibling()) {
        // Comments and text between the elements are nodes too and carry no entry.
        if (e.type() != pugi::node_element) continue;
        paths[e.attribute("name").value()] = e.attribute("template").value();
    }
}

std::string UnitsDictionary::getUnitPath(UnitType type, const std::string& name) const {
    auto it = paths.find(name);
    if (it != paths.end()) return it->second;
    return Unit::getFolderPath(type) + "/" + name + ".xml";
}

std::string UnitsDictionary::getUnitPath(const std::string& name) const {
    // The numeric order of UnitType decides which file wins when two folders hold the same name.
    for (int t = static_cast<int>(UnitType::creep); t <= static_cast<int>(UnitType::none); ++t) {
        const std::string path = Unit::getFolderPath(static_cast<UnitType>(t)) + "/" + name + ".xml";
        if (engine::FileSystem::shared().probe(path)) return path;
    }
    return std::string();
}

}  // namespace game
