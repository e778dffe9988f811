#pragma once
// The base of the small command objects that node files declare in their "events" blocks ("run this
// action", "set that property", ...), and the list of them that a node runs by name.
//
// An event element's tag is its kind, made through the Factory; its attributes become parameters
// (after macro expansion) and its child elements go to loadXmlEntity. Every event may aim at another
// node than its owner: "target" names a node path, "targettags" a list of tags.

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"

namespace game {

class NodeExt;

class EventBase : public engine::Object {
public:
    // The event kind of that name from the Factory; empty when the name is not an event kind.
    static IntrusivePtr<EventBase> create(const std::string& name);

    virtual bool init() { return true; }

    virtual void execute(NodeExt* owner) = 0;
    // The base knows "target" and "targettags" (which adds to earlier tags); any other name is shown
    // in a message box ("unknown param :" and the name) and the event stays usable.
    virtual void setParam(const std::string& name, const std::string& value);
    virtual std::string getParam(const std::string& name) = 0;
    virtual void loadXmlEntity(const std::string& tag, const pugi::xml_node& xml);

    // By tags when there are any, else by path when there is one, else the owner's own node. May be
    // null.
    virtual engine::Node* getTarget(NodeExt* owner);
    virtual const std::vector<int>& getTagsToTarget() const { return tagsToTarget; }
    virtual void setTagsToTarget(const std::vector<int>& tags) { tagsToTarget = tags; }
    virtual const std::string& getPathToTarget() const { return pathToTarget; }
    virtual void setPathToTarget(const std::string& path) { pathToTarget = path; }

protected:
    std::vector<int> tagsToTarget;
    std::string pathToTarget;
};

// Events run together, in order.
class EventsList : public std::vector<IntrusivePtr<EventBase>> {
public:
    // Each event and the owner's node are held for the whole list, so an event that removes the
    // owner, or drops the last other reference to an event, does not pull them away from under the
    // events after it.
    void execute(NodeExt* owner) const;
};

}  // namespace game
