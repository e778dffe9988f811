#pragma once
// The mixin that makes an engine node part of the XML framework: it loads itself from a node file,
// keeps a parameter collection and components, and takes the properties and child elements that the
// loader itself does not know through its hooks.
//
// Mixed into a node class (NodeExt_ below is the plain one); not itself a node and not an engine
// object. The loader reaches the node through as_node_pointer().

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/scene/Node.h"
#include "framework/NodeComponent.h"
#include "framework/ParamCollection.h"

namespace game {

class NodeExt {
public:
    NodeExt() = default;
    NodeExt(const NodeExt&) = delete;
    NodeExt& operator=(const NodeExt&) = delete;
    virtual ~NodeExt();

    // The node this object is mixed into; null for a class that uses the mixin without being a node.
    virtual engine::Node* as_node_pointer();

    virtual bool init() { return true; }

    // directory + "/" (when missing) + file, then load(path).
    virtual void load(const std::string& directory, const std::string& file);
    // Reads the node file and applies its root element; an empty path does nothing.
    virtual void load(const std::string& path);
    // Applies the element to this node (depth 0), then calls onLoaded().
    virtual void load(pugi::xml_node& xml);
    // Runs once the tree is complete. The base descends into every child that is a NodeExt. It can
    // run more than once for one object (templates, widgets that load their own file), so overrides
    // look a node up before creating it.
    virtual void onLoaded();

    // The hooks of the loader: a property by id (after macro expansion) and by name (raw value), and
    // child elements the loader does not know. true when handled.
    virtual bool setProperty(int id, const std::string& value);
    virtual bool setProperty(const std::string& name, const std::string& value);
    // The base handles "paramcollection" and "components".
    virtual bool loadXmlEntity(const std::string& tag, pugi::xml_node& xml);

    ParamCollection& getParamCollection() { return params_; }
    const ParamCollection& getParamCollection() const { return params_; }
    void loadParams(const pugi::xml_node& xml);

    // Sets the component's owner, appends it, then calls its onAdded().
    void addNodeComponent(const IntrusivePtr<NodeComponent>& component);
    // Removes the first entry holding the same object; no callback.
    void removeComponent(const NodeComponent* component);
    const std::vector<IntrusivePtr<NodeComponent>>& getComponents() const { return components_; }

    engine::Node* getChildByPath(const std::string& path);
    engine::Node* getChildByPath(const std::vector<int>& tags);

private:
    std::vector<IntrusivePtr<NodeComponent>> components_;
    ParamCollection params_;
};

// A plain node with the mixin: type name "nodeext".
class NodeExt_ : public engine::Node, public NodeExt {
public:
    TDG_CREATE_FUNC(NodeExt_)
    NodeExt_() = default;
    bool init() override { return engine::Node::init() && NodeExt::init(); }
    const char* kindName() const override { return "NodeExt"; }
};

}  // namespace game
