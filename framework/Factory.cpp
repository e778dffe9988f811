#include "framework/Factory.h"

#include <algorithm>

#include "core/LogOnce.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/MenuExt.h"
#include "framework/NodeExt.h"

namespace game {

namespace {

std::map<std::string, Factory::Creator>& supplies() {
    static auto* s = new std::map<std::string, Factory::Creator>;
    return *s;
}

// A framework name whose class comes from a higher folder: resolved at each build, so the order of
// static initialisation between folders does not matter.
Factory::Creator supplied(const std::string& name) {
    return [name]() -> IntrusivePtr<engine::Object> {
        auto it = supplies().find(name);
        if (it != supplies().end()) return it->second();
        log_once("factory: type '%s' has no class in this build; nothing is made", name.c_str());
        return nullptr;
    };
}

}  // namespace

const std::vector<std::string>& Factory::frameworkNames() {
    static const std::vector<std::string> names = {
        "node", "sprite", "bmlabel", "label", "menu", "scrollmenu", "menuitem", "layer", "layerext",
        "nodeext", "spriteext", "menuext", "progresstimer", "slider", "draggable", "spine",
        "particles", "clipping_node", "layer_gdpr", "scroll_layer", "ui_layout", "ui_image",
        "ui_text", "ui_editbox", "ui_textfield", "ui_scroll", "ui_button", "action", "runaction",
        "runevent", "stopaction", "stopallaction", "stopallactions", "setproperty", "playsound",
        "playsound_random", "createnode", "pushlayer", "cutscene", "spineAnimate", "spineReset",
        "setuserdata", "removeself",
    };
    return names;
}

Factory::Factory() {
    for (const std::string& name : frameworkNames()) {
        if (name == "node") book<engine::Node>(name);
        else if (name == "layer") book<engine::Layer>(name);
        else if (name == "nodeext") book<NodeExt_>(name);
        else if (name == "spriteext") book<SpriteExt>(name);
        else if (name == "menu" || name == "menuext") book<MenuExt>(name);
        else book<engine::Object>(name, supplied(name));
    }
}

IntrusivePtr<engine::Object> Factory::build(const std::string& name) const {
    auto it = creators_.find(name);
    if (it == creators_.end()) return nullptr;
    return it->second();
}

void Factory::supply(const std::string& frameworkName, Creator creator) {
    const auto& names = frameworkNames();
    if (std::find(names.begin(), names.end(), frameworkName) == names.end()) {
        log_once("factory: '%s' is not a framework type name; book it instead", frameworkName.c_str());
        return;
    }
    supplies().emplace(frameworkName, std::move(creator));
}

}  // namespace game
