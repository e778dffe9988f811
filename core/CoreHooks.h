#pragma once
// What the classes of core/ ask of the node framework above them: the macro expansion of file names
// and settings, and the reading of an XML file (with the loader's prepare services and its one log
// line). core/ names no framework header; the framework fills these entries as the library loads
// (framework/InstallCoreHooks.cpp). Until then a text keeps its macros and a file reads as an empty
// document with a log line.

#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace game {

struct CoreHooks {
    using Document = std::shared_ptr<pugi::xml_document>;

    // Macros::parse.
    std::function<std::string(const std::string& text)> expandMacros;
    // xmlLoader::loadDoc: never null; a missing or broken file gives an empty (or partial) document,
    // one log line, and the message in *error when asked for.
    std::function<Document(const std::string& path, std::string* error)> loadDocument;

    static CoreHooks& shared();
};

// The hooks' calls with their defaults.
std::string expandMacros(const std::string& text);
CoreHooks::Document loadXmlDocument(const std::string& path, std::string* error = nullptr);

}  // namespace game
