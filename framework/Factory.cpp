/*
 * Maps type names to creator functions and fills the map with the framework's names when the
 * registry is constructed. Names without a class here take their creator from a separate table
 * filled by supply. That may happen before or after construction: the constructor reads the table,
 * and a later supply overwrites the entry in the live registry.
 */
#include "framework/Factory.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/LogOnce.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "framework/MenuExt.h"
#include "framework/NodeExt.h"

namespace game {

namespace {

std::map<std::string, Factory::Creator>& supplies() {
    // Made on first use, so a supply during static initialisation finds the table whatever order
    // the folders initialise in. It is never deleted, and it outlives any single registry, so a
    // newly made one finds the earlier supplies again.
    static auto* s = new std::map<std::string, Factory::Creator>;
    return *s;
}

// Set once the registry exists: a later supply replaces its stand-in at once.
bool& registryMade() {
    static bool made = false;
    return made;
}

// A framework name whose class comes from a higher folder: its own creator when supplied already,
// else a stand-in that the supply replaces later, so the order of static initialisation between
// folders does not matter.
Factory::Creator supplied(const std::string& name) {
    if (auto it = supplies().find(name); it != supplies().end()) return it->second;
    return [name]() -> IntrusivePtr<engine::Object> {
        log_once("factory: type '%s' has no class in this build; nothing is made", name.c_str());
        return nullptr;
    };
}

// The engine kinds whose made object needs more than the argument-less create: empty when the
// image they start with does not load.
IntrusivePtr<engine::Object> makeProgressTimer() {
    return IntrusivePtr<engine::Object>(engine::ProgressTimer::create(engine::Sprite::create("images/square.png")));
}
IntrusivePtr<engine::Object> makeEditBox() {
    return IntrusivePtr<engine::Object>(
        engine::ui::EditBox::create(engine::Size::Zero, "images/square.png", "", "", engine::ui::TextureSource::File));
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
        // A name added to frameworkNames without a branch here falls through to the last one and
        // builds nothing until a creator is supplied for it.
        if (name == "node") book<engine::Node>(name);
        else if (name == "layer") book<engine::Layer>(name);
        else if (name == "nodeext") book<NodeExt_>(name);
        else if (name == "sprite") book<engine::Sprite>(name);
        else if (name == "progresstimer") book<engine::ProgressTimer>(name, makeProgressTimer);
        else if (name == "clipping_node") book<engine::ClippingNode>(name);
        else if (name == "ui_image") book<engine::ui::ImageView>(name);
        else if (name == "ui_text") book<engine::ui::Text>(name);
        else if (name == "ui_editbox") book<engine::ui::EditBox>(name, makeEditBox);
        else if (name == "ui_textfield") book<engine::ui::TextField>(name);
        else if (name == "ui_scroll") book<engine::ui::ScrollView>(name);
        else if (name == "spriteext") book<SpriteExt>(name);
        else if (name == "menu" || name == "menuext") book<MenuExt>(name);
        else book<engine::Object>(name, supplied(name));
    }
    // Set after the loop, when there are entries that a supply can replace, and it stays true from
    // then on.
    registryMade() = true;
    // The hook runs last, so names it books again keep the framework's creator. An empty hook
    // tests false and is not called.
    if (const auto& created = onCreated()) created(*this);
}

IntrusivePtr<engine::Object> Factory::build(std::string_view name) const {
    // The map's hash and comparison accept a string_view, so no temporary string is built for the
    // lookup.
    auto it = creators_.find(name);
    if (it == creators_.end()) return nullptr;
    return it->second();
}

void Factory::replaceSupplied(const std::string& name, const Creator& creator) {
    if (auto it = creators_.find(name); it != creators_.end()) it->second = creator;
}

void Factory::supply(const std::string& frameworkName, Creator creator) {
    const auto& names = frameworkNames();
    if (std::find(names.begin(), names.end(), frameworkName) == names.end()) {
        log_once("factory: '%s' is not a framework type name; book it instead", frameworkName.c_str());
        return;
    }
    // emplace leaves an existing entry alone, so a second supply of a name gets added == false and
    // does not reach the registry either.
    auto [it, added] = supplies().emplace(frameworkName, std::move(creator));
    if (added && registryMade()) shared()->replaceSupplied(frameworkName, it->second);
}

std::function<void(Factory&)>& Factory::onCreated() {
    static std::function<void(Factory&)> hook;
    return hook;
}

}  // namespace game
