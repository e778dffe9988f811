/*
 * Adds nodes to a target when the event runs, from two sources: nodes built while the XML loads
 * and files read at run time. loadXmlEntity fills the two lists, execute walks the built nodes
 * first and the files second, and both go through attach, which alone decides parent, position, z
 * order and rotation.
 */
#include "framework/events/EventCreateNode.h"

#include <cmath>
#include <limits>

#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied =
    (Factory::supply("createnode", Factory::defaultCreator<EventCreateNode>()), true);

// A node placed far out by data must not make the conversion undefined.
int clampedZOrder(float z) {
    // Every comparison with NaN is false, so without this test a NaN would pass both limits and
    // reach the cast.
    if (std::isnan(z)) return 0;
    constexpr float kLow = static_cast<float>(std::numeric_limits<int>::min());
    // Floats just below 2^31 are 128 apart, and the largest int would round up to 2^31 itself,
    // which no longer fits an int.
    constexpr float kHigh = 2147483520.0f;  // the largest float below 2^31
    if (z <= kLow) return std::numeric_limits<int>::min();
    if (z >= kHigh) return static_cast<int>(kHigh);
    return static_cast<int>(z);
}

}  // namespace

void EventCreateNode::setParam(const std::string& name, const std::string& value) {
    if (name == "posinfo_offset") offset = strTo<engine::Vec2>(value);
    else if (name == "posinfo_method") method = value;
    else if (name == "additionalzorder") additionalZOrder = strTo<int>(value);
    else if (name == "discardzorder") discardZOrder = strTo<bool>(value);
    else if (name == "use_parent_rotation") useParentRotation = strTo<bool>(value);
    else EventBase::setParam(name, value);
}

std::string EventCreateNode::getParam(const std::string&) { return std::string(); }

void EventCreateNode::loadXmlEntity(const std::string& tag, const pugi::xml_node& xml) {
    if (tag == "node") {
        if (IntrusivePtr<engine::Node> node = xmlLoader::load_node(xml, std::string(), 0)) nodes.push_back(node);
    } else if (tag == "path") {
        // A missing "file" attribute reads as an empty string in pugixml, so it is skipped like an
        // empty one.
        const std::string file = xml.attribute("file").value();
        if (!file.empty()) files.push_back(file);
    }
}

void EventCreateNode::execute(NodeExt* owner) {
    engine::Node* target = getTarget(owner);
    if (!target) return;
    // Held to the end of the loops, because code run by a load may drop the target's last other
    // reference.
    const IntrusivePtr<engine::Node> keep(target);
    engine::Node* ownerNode = owner ? owner->as_node_pointer() : nullptr;
    // A copy: loading a file may run code that reloads this event's owner.
    const std::vector<IntrusivePtr<engine::Node>> built = nodes;
    for (const auto& node : built) attach(node.get(), target, ownerNode);
    const std::vector<std::string> paths = files;
    for (const std::string& file : paths) {
        IntrusivePtr<engine::Node> node = xmlLoader::load_node(file, std::string(), 0);
        attach(node.get(), target, ownerNode);
    }
}

void EventCreateNode::attach(engine::Node* node, engine::Node* target, engine::Node* ownerNode) const {
    // A failed load arrives here as null, so the callers pass their results on unchecked.
    if (!node || !target || node->parent()) return;
    target->addChild(node);
    if (method != "nothing") {
        const engine::Vec2 base = ownerNode ? ownerNode->position() : engine::Vec2::Zero;
        // With the owner at (100, 200), an offset of (0, 20) and a node at (10, 5), the node ends
        // at (110, 225).
        node->setPosition(node->position() + base + offset);
    }
    // This must follow the move, since it reads the final y: an additional order of 5 and a y of
    // 225 give -220. The cast drops fractions towards zero.
    if (!discardZOrder) node->setLocalZOrder(clampedZOrder(static_cast<float>(additionalZOrder) - node->position().y));
    if (useParentRotation && ownerNode) node->setRotation(ownerNode->rotation());
}

}  // namespace game
