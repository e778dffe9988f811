#include "framework/NodeExt.h"

#include <algorithm>

#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/base/RefPtr.h"
#include "framework/Factory.h"
#include "framework/XmlLoader.h"

namespace game {

NodeExt::~NodeExt() = default;

engine::Node* NodeExt::as_node_pointer() { return dynamic_cast<engine::Node*>(this); }

void NodeExt::load(const std::string& directory, const std::string& file) {
    std::string path = directory;
    if (!path.empty() && path.back() != '/') path += '/';
    path += file;
    load(path);
}

void NodeExt::load(const std::string& path) {
    if (path.empty()) return;
    xmlLoader::Document doc = xmlLoader::loadDoc(path);
    pugi::xml_node root = doc->document_element();
    load(root);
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
    std::vector<engine::RefPtr<engine::Node>> children(node->children().begin(), node->children().end());
    for (const auto& child : children)
        if (auto* ext = dynamic_cast<NodeExt*>(child.get())) ext->onLoaded();
}

bool NodeExt::setProperty(int, const std::string&) { return false; }

bool NodeExt::setProperty(const std::string&, const std::string&) { return false; }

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
            component->load(e);
            addNodeComponent(component);
        }
    }
    return false;
}

void NodeExt::loadParams(const pugi::xml_node& xml) { xmlLoader::load_paramcollection(params_, xml); }

void NodeExt::addNodeComponent(const IntrusivePtr<NodeComponent>& component) {
    if (!component) return;
    component->setOwner(this);
    components_.push_back(component);
    component->onAdded();
}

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

}  // namespace game
