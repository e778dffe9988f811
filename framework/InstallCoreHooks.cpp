// Fills the entries core/ asks of the framework (core/CoreHooks.h) as the library loads.
#include "core/CoreHooks.h"
#include "framework/Macros.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

[[maybe_unused]] const bool kInstalled = [] {
    CoreHooks& hooks = CoreHooks::shared();
    hooks.expandMacros = [](const std::string& text) { return Macros::parse(text); };
    hooks.loadDocument = [](const std::string& path, std::string* error) {
        return xmlLoader::loadDoc(path, pugi::parse_default, error);
    };
    return true;
}();

}  // namespace

}  // namespace game
