#pragma once
// A component attached to a loadable node: made by tag name through the factory from a
// "components" element and attached with NodeExt::addNodeComponent.

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/base/Object.h"

namespace game {

class NodeExt;

class NodeComponent : public engine::Object {
public:
    TDG_CREATE_FUNC(NodeComponent)

    virtual bool init() { return true; }
    virtual void load(pugi::xml_node& xml) { (void)xml; }
    // After the owner is set and the component is in the owner's list.
    virtual void onAdded() {}

    // The object the component is attached to; it owns the component, so it outlives it while attached.
    NodeExt* getOwner() const { return owner_; }
    void setOwner(NodeExt* owner) { owner_ = owner; }

private:
    NodeExt* owner_ = nullptr;
};

}  // namespace game
