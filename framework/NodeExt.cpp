/*
 * Loads a node from XML and runs what the XML attached to it. Each load hands the element to
 * xmlLoader and then calls onLoaded(), which passes down the children. Events, actions, parameters
 * and components are kept per object, and a later block or action may alter what an earlier one
 * stored. Callback descriptions become callables; the runevent form comes back to runEvent() on
 * this node or an ancestor. The push-layer hook is process-wide, and a pushlayer callable only
 * logs until it is set.
 */
#include "framework/NodeExt.h"

#include <algorithm>
#include <utility>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "core/JavaBind.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "framework/CachedCast.h"
#include "framework/Factory.h"
#include "framework/ScreenCallbacks.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

// Made on first use, so it can be set during static initialisation, and never freed, so a callable
// that runs late in shutdown still finds it.
NodeExt::PushLayerHook& pushLayerHook() {
    static auto* hook = new NodeExt::PushLayerHook;
    return *hook;
}

// Runs the event on the node, else on the nearest ancestor that has it.
void runEventUpwards(engine::Node* start, const std::string& name) {
    // Holding the current node keeps it alive when one of its events removes it from the tree
    // while runEvent() is still executing.
    for (IntrusivePtr<engine::Node> node(start); node; node = node->parent()) {
        auto* ext = dynamic_cast<NodeExt*>(node.get());
        if (ext && ext->runEvent(name)) return;
    }
}

// "package/class/method/format" after the separator; only the empty format is a call this form can
// make, since it passes no arguments.
NodeExt::MenuCallback javaCallback(const std::string& description) {
    std::vector<std::string> fields;
    // The prefix and its separator take nine characters. 'javabind:pkg/Cls/run/' leaves
    // 'pkg/Cls/run/', and the last slash is what yields the fourth, empty field; without it there
    // are three and the description is refused.
    if (description.size() > 9) split(fields, description.substr(9), '/');
    if (fields.size() != 4) {
        log_once("NodeExt: '%s' is not javabind<separator>package/class/method/; no callback", description.c_str());
        return nullptr;
    }
    if (!fields[3].empty()) {
        log_once("NodeExt: '%s' names arguments, but the callback passes none; no callback", description.c_str());
        return nullptr;
    }
    return [fields](engine::Object*) { JavaBind(fields[0], fields[1], fields[2], fields[3]).call(); };
}

}  // namespace

NodeExt::PushLayerHook NodeExt::setPushLayerHook(PushLayerHook hook) {
    return std::exchange(pushLayerHook(), std::move(hook));
}

NodeExt::~NodeExt() = default;

engine::Node* NodeExt::as_node_pointer() {
    // Only a found node is kept: during construction the cast may not find it yet.
    if (!node_) node_ = cachedCast<engine::Node>(this);
    return node_;
}

void NodeExt::load(const std::string& directory, const std::string& file) {
    std::string path = directory;
    if (!path.empty() && path.back() != '/') path += '/';
    path += file;
    load(path);
}

void NodeExt::load(const std::string& path) {
    if (path.empty()) return;
    // Through the loader's own file load, so the document comes from its cache.
    {
        // The booking ends with this block, before onLoaded() runs, so a load started from there
        // does not run under it.
        xmlLoader::DirectoryBooking booking(this);
        xmlLoader::load(as_node_pointer(), path, 0);
    }
    onLoaded();
}

void NodeExt::load(pugi::xml_node& xml) {
    {
        xmlLoader::DirectoryBooking booking(this);
        xmlLoader::load(as_node_pointer(), xml, 0);
    }
    onLoaded();
}

void NodeExt::onLoaded() {
    engine::Node* node = as_node_pointer();
    if (!node) return;
    // A snapshot, each child held: an override may add or remove children.
    std::vector<IntrusivePtr<engine::Node>> children(node->children().begin(), node->children().end());
    // A child without the mixin is passed over together with everything below it, and an override
    // that does not call the base stops the descent at its node.
    for (const auto& child : children)
        if (auto* ext = cachedCast<NodeExt>(child.get())) ext->onLoaded();
}

bool NodeExt::setProperty(int, const std::string&) { return false; }

bool NodeExt::setProperty(const std::string& name, const std::string& value) {
    if (name != "remove_action") return false;
    actions_.erase(value);
    return true;
}

bool NodeExt::loadXmlEntity(const std::string& tag, pugi::xml_node& xml) {
    if (tag == "paramcollection") {
        loadParams(xml);
    } else if (tag == "components") {
        for (pugi::xml_node e = xml.first_child(); e; e = e.next_sibling()) {
            if (e.type() != pugi::node_element) continue;
            IntrusivePtr<NodeComponent> component = Factory::shared()->build<NodeComponent>(e.name());
            if (!component) {
                log_once("NodeExt: '%s' is not a component type; skipped", e.name());
                continue;
            }
            // The component reads its element before it is attached, so load() cannot count on
            // getOwner(); work that needs the owner belongs in onAdded().
            component->load(e);
            addNodeComponent(component);
        }
    }
    return false;
}

NodeExt::MenuCallback NodeExt::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<engine::Node>;
    // Built on the first call and shared by all objects, so its entries must not capture `this`;
    // the node reaches them as an argument when the callable runs.
    static const Table table{
        Table::after("runevent:",
                     [](const std::string& name) -> Table::Call {
                         return [name](engine::Node& node, engine::Object*) { runEventUpwards(&node, name); };
                     }),
        Table::after("pushlayer:",
                     [](const std::string& file) -> Table::Call {
                         return [file](engine::Node& node, engine::Object*) {
                             // The hook is looked up at each press, not when the button is built,
                             // so a hook installed after the node file was loaded still takes
                             // effect.
                             const PushLayerHook& hook = pushLayerHook();
                             if (!hook) {
                                 log_once("NodeExt: windows are not part of this build; '%s' is not pushed", file.c_str());
                                 return;
                             }
                             hook(&node, file);
                         };
                     }),
    };
    if (MenuCallback callback = table.bind(as_node_pointer(), description)) return callback;
    if (startsWith(description, "openurl:")) {
        // The setting is read now, so a later change of it does not move an existing button.
        const std::string url = Singlton<Config>::shared()->get(description.substr(8));
        return [url](engine::Object*) { engine::Device::shared().openUrl(url); };
    }
    if (description == "popscene") {
        return [](engine::Object*) { engine::Director::shared().popScene(); };
    }
    if (startsWith(description, "javabind")) return javaCallback(description);
    return nullptr;
}

bool NodeExt::runEvent(const std::string& name) {
    auto it = events_.find(name);
    if (it == events_.end()) return false;
    it->second.execute(this);
    return true;
}

IntrusivePtr<engine::Action> NodeExt::getAction(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void NodeExt::loadEvents(const pugi::xml_node& xml) {
    auto appendEvents = [](EventsList& list, const pugi::xml_node& block) {
        for (pugi::xml_node e = block.first_child(); e; e = e.next_sibling()) {
            if (e.type() != pugi::node_element) continue;
            if (IntrusivePtr<EventBase> event = xmlLoader::load_event(e)) list.push_back(event);
        }
    };
    for (pugi::xml_node block = xml.first_child(); block; block = block.next_sibling()) {
        if (block.type() != pugi::node_element) continue;
        const std::string name = xmlLoader::macros::parse(block.attribute("name").value());
        auto it = events_.find(name);
        if (it == events_.end()) {
            EventsList list;
            appendEvents(list, block);
            // An empty new block stores nothing, so runEvent() returns false for that name and an
            // upward search goes on to the ancestors.
            if (!list.empty()) events_.emplace(name, std::move(list));
            continue;
        }
        // The entry stays even when the replacing block has no events: runEvent() then runs an
        // empty list and returns true, which silences the event and also ends an upward search at
        // this node.
        if (block.attribute("override").as_bool() && !it->second.empty()) it->second.clear();
        appendEvents(it->second, block);
    }
}

void NodeExt::loadActions(const pugi::xml_node& xml) {
    for (pugi::xml_node a = xml.first_child(); a; a = a.next_sibling()) {
        if (a.type() != pugi::node_element) continue;
        actions_[a.attribute("name").value()] = xmlLoader::load_action(a);
    }
}

void NodeExt::loadParams(const pugi::xml_node& xml) { xmlLoader::load_paramcollection(params_, xml); }

void NodeExt::addNodeComponent(const IntrusivePtr<NodeComponent>& component) {
    if (!component) return;
    component->setOwner(this);
    components_.push_back(component);
    component->onAdded();
}

// Matches by address. Erasing drops the list's reference, so a component held nowhere else is
// destroyed here and the caller's pointer must not be used afterwards.
void NodeExt::removeComponent(const NodeComponent* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const IntrusivePtr<NodeComponent>& c) { return c.get() == component; });
    if (it != components_.end()) components_.erase(it);
}

engine::Node* NodeExt::getChildByPath(const std::string& path) {
    engine::Node* node = as_node_pointer();
    return node ? getNodeByPath(node, path) : nullptr;
}

engine::Node* NodeExt::getChildByPath(const std::vector<int>& tags) {
    engine::Node* node = as_node_pointer();
    return node ? getNodeByTagsPath(node, tags) : nullptr;
}

SmartScene* NodeExt::getSmartScene() {
    engine::Node* node = as_node_pointer();
    // The cast turns a null scene into null, so a node that is in no scene needs no check of its
    // own.
    return node ? dynamic_cast<SmartScene*>(node->scene()) : nullptr;
}

}  // namespace game
