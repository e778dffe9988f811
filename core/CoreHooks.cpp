/*
 * Keeps one process-wide set of replaceable functions and forwards each call to the installed one,
 * or to a built-in fallback while that entry is empty.
 */
#include "core/CoreHooks.h"

#include "engine/base/Log.h"

namespace game {

CoreHooks& CoreHooks::shared() {
    // Filled while the library loads, before any function runs: never destroyed.
    static auto* hooks = new CoreHooks;
    return *hooks;
}

std::string expandMacros(const std::string& text) {
    const CoreHooks& hooks = CoreHooks::shared();
    return hooks.expandMacros ? hooks.expandMacros(text) : text;
}

CoreHooks::Document loadXmlDocument(const std::string& path, std::string* error) {
    const CoreHooks& hooks = CoreHooks::shared();
    // The hook receives error unchanged, null included; the fallback below tests it before
    // writing.
    if (hooks.loadDocument) return hooks.loadDocument(path, error);
    const std::string message = "cannot read '" + path + "': no XML reader is installed";
    engine::log("%s", message.c_str());
    if (error) *error = message;
    return std::make_shared<pugi::xml_document>();
}

}  // namespace game
