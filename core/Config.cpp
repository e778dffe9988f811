#include "core/Config.h"

#include "core/CoreHooks.h"
#include "engine/files/FileSystem.h"

namespace game {

namespace {

void copySettings(ParamCollection& params, const pugi::xml_node& table) {
    for (pugi::xml_node e = table.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        params.set(e.name(), e.text().get(), true);
    }
}

}  // namespace

void Config::onCreate() {
    load("ini/config.xml");
    load("ini/config_override.xml");
}

void Config::load(const std::string& path) {
    if (!engine::FileSystem::shared().exists(path)) return;
    // The reader logs a file that does not parse. Nothing of such a file is used: half a table would
    // mix its first settings with the defaults of the rest.
    std::string error;
    const CoreHooks::Document doc = loadXmlDocument(path, &error);
    if (!error.empty()) return;
    pugi::xml_node table = doc->document_element();
    copySettings(params, table);
    if (pugi::xml_node platform = table.child("platforms").child(kPlatform)) copySettings(params, platform);
}

std::string Config::get(const std::string& key) const { return params.get(key); }

void Config::setDefaultValue(const std::string& key, const std::string& value) {
    if (!params.isExist(key)) params.set(key, value, true);
}

std::string Config::getKeyByValue(const std::string& value) const {
    for (const auto& [key, stored] : params.values())
        if (stored == value) return key;
    return std::string();
}

}  // namespace game
