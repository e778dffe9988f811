#pragma once
// Adds new nodes to the target:
//   <createnode target="board" posinfo_offset="0x20" additionalzorder="5">
//     <node type="sprite" image="ui::star.png"/>   built once, when the file loads
//     <path file="ini/effects/dust.xml"/>          loaded anew at every run
//   </createnode>
//
// A node built at load time is attached at the first run only (later runs find it has a parent).
// Each attached node is moved by the owner's position and "posinfo_offset" (unless "posinfo_method"
// is "nothing"), gets the z order "additionalzorder" minus its y (unless "discardzorder"), so lower
// nodes draw in front, and, with "use_parent_rotation", the owner's rotation.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "framework/EventBase.h"

namespace game {

class EventCreateNode : public EventBase {
public:
    TDG_CREATE_FUNC(EventCreateNode)
    EventCreateNode() = default;

    void execute(NodeExt* owner) override;
    // "posinfo_offset", "posinfo_method", "additionalzorder", "discardzorder", "use_parent_rotation".
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;
    // "node" (built now) and "path" (its "file", loaded at each run).
    void loadXmlEntity(const std::string& tag, const pugi::xml_node& xml) override;

private:
    void attach(engine::Node* node, engine::Node* target, engine::Node* ownerNode) const;

    engine::Vec2 offset;
    std::string method;
    int additionalZOrder = 0;
    bool discardZOrder = false;
    bool useParentRotation = false;
    std::vector<IntrusivePtr<engine::Node>> nodes;
    std::vector<std::string> files;
};

}  // namespace game
