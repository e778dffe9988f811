#pragma once
// The mixin that makes an engine node part of the XML framework: it loads itself from a node file,
// keeps named event lists, named actions, a parameter collection and components, takes the
// properties and child elements that the loader itself does not know through its hooks, and turns
// the callback descriptions of buttons ("runevent:name", "pushlayer:file", ...) into callables.
//
// Mixed into a node class (NodeExt_ below is the plain one); not itself a node and not an engine
// object. The loader reaches the node through as_node_pointer(). A class that is not a node may use
// the mixin for its events, actions and callbacks only; its as_node_pointer() is null.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "framework/EventBase.h"
#include "framework/NodeComponent.h"
#include "framework/ParamCollection.h"

namespace game {

class SmartScene;

class NodeExt {
public:
    // What a menu item or button calls; the sender is the item.
    using MenuCallback = std::function<void(engine::Object* sender)>;

    NodeExt() = default;
    NodeExt(const NodeExt&) = delete;
    NodeExt& operator=(const NodeExt&) = delete;
    virtual ~NodeExt();

    // The node this object is mixed into; null for a class that uses the mixin without being a node.
    virtual engine::Node* as_node_pointer();

    // A callable for a callback description, or an empty one when no form matches:
    //   "runevent:NAME"   runs the event NAME on this node, else on the nearest ancestor that has it;
    //   "openurl:KEY"     opens the URL that the setting KEY holds now;
    //   "popscene"        returns to the previous scene;
    //   "pushlayer:FILE"  loads a fresh window from FILE at every call and pushes it onto this
    //                     node's SmartScene;
    //   "javabind" + one separator + "package/class/method/" calls that static void Java method
    //                     without arguments (a description with argument notation gives nothing).
    // The callables hold this node weakly: once it is gone they do nothing.
    virtual MenuCallback get_callback_by_description(const std::string& description);

    virtual bool init() { return true; }

    // directory + "/" (when missing) + file, then load(path).
    virtual void load(const std::string& directory, const std::string& file);
    // Reads the node file (through the loader, from its document cache) and applies its root element at
    // depth 0, then calls onLoaded(); an empty path does nothing.
    virtual void load(const std::string& path);
    // Applies the element to this node (depth 0), then calls onLoaded().
    virtual void load(pugi::xml_node& xml);
    // Runs once the tree is complete. The base descends into every child that is a NodeExt. It can
    // run more than once for one object (templates, widgets that load their own file), so overrides
    // look a node up before creating it.
    virtual void onLoaded();

    // The hooks of the loader: a property by id (after macro expansion) and by name (raw value), and
    // child elements the loader does not know. true when handled. The base takes the property
    // "remove_action" (the action of that name is dropped; handled also when there is none).
    virtual bool setProperty(int id, const std::string& value);
    virtual bool setProperty(const std::string& name, const std::string& value);
    // The base handles "paramcollection" and "components"; it returns false in every case, and the
    // loader does not look at the result.
    virtual bool loadXmlEntity(const std::string& tag, pugi::xml_node& xml);

    // Runs the event list of that name on this object; false (and nothing else) when there is none.
    bool runEvent(const std::string& name);
    // The stored action (a prototype: run a clone of it), or empty.
    IntrusivePtr<engine::Action> getAction(const std::string& name) const;

    // An "events" element: each child is a named block of event elements. A block whose name is new
    // starts a list (a block without events starts none); a block with a known name adds its events
    // to that list, or replaces them when it says override="yes".
    void loadEvents(const pugi::xml_node& xml);
    // An "actions" element: each child's "value" is an action text, stored under its "name"; a later
    // action of the same name replaces the earlier one.
    void loadActions(const pugi::xml_node& xml);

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
    // The scene that holds this node when it is a SmartScene; null otherwise, also when this object
    // is not a node or not in a scene.
    SmartScene* getSmartScene();

    // The windows and the scene that stacks them are built on this mixin, so they connect here.
    // The hook loads a fresh window from the file; when one results and the node's scene keeps a
    // stack of windows, it pushes the window there (exclusive, not deferred, z order not kept);
    // otherwise the window is dropped.
    using PushLayerHook = std::function<void(engine::Node* owner, const std::string& path)>;
    // Returns the hook it replaces.
    static PushLayerHook setPushLayerHook(PushLayerHook hook);

private:
    // The node found by the first as_node_pointer() that found one (its address never changes).
    engine::Node* node_ = nullptr;
    std::vector<IntrusivePtr<NodeComponent>> components_;
    std::map<std::string, EventsList> events_;
    std::map<std::string, IntrusivePtr<engine::Action>> actions_;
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

// A sprite with the mixin: type name "spriteext".
class SpriteExt : public engine::Sprite, public NodeExt {
public:
    TDG_CREATE_FUNC(SpriteExt)
    SpriteExt() = default;
    bool init() override { return engine::Sprite::init() && NodeExt::init(); }
    const char* kindName() const override { return "SpriteExt"; }
};

}  // namespace game
