/*
 * Turns an event element into a command object and runs lists of such objects for an owning node.
 * load_event makes the object from its tag, then feeds it the attributes and after them the child
 * elements. EventsList::execute later runs the events in order, and an event can call getTarget to
 * find the node it acts on.
 */
#include "framework/EventBase.h"

#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"
#include "engine/device/Device.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"

namespace game {

IntrusivePtr<EventBase> EventBase::create(const std::string& name) { return Factory::shared()->build<EventBase>(name); }

void EventBase::setParam(const std::string& name, const std::string& value) {
    if (name == "target") {
        pathToTarget = value;
    } else if (name == "targettags") {
        split_t(tagsToTarget, value, ',');
    } else {
        engine::Device::shared().messageBox("unknown param :" + name, "EventBase");
    }
}

void EventBase::loadXmlEntity(const std::string&, const pugi::xml_node&) {}

engine::Node* EventBase::getTarget(NodeExt* owner) {
    if (!owner) return nullptr;
    // Tags win over a path when both were given.
    if (!tagsToTarget.empty()) return owner->getChildByPath(tagsToTarget);
    if (!pathToTarget.empty()) return owner->getChildByPath(pathToTarget);
    return owner->as_node_pointer();
}

void EventsList::execute(NodeExt* owner) const {
    // A null owner is allowed here: the events still run and receive null, for which getTarget
    // returns null.
    IntrusivePtr<engine::Node> keepOwner(owner ? owner->as_node_pointer() : nullptr);
    // A copy: an event may change the list it came from (a node that reloads its own events).
    const std::vector<IntrusivePtr<EventBase>> events(begin(), end());
    for (const IntrusivePtr<EventBase>& event : events) event->execute(owner);
}

IntrusivePtr<EventBase> xmlLoader::load_event(const pugi::xml_node& xml) {
    IntrusivePtr<EventBase> event = EventBase::create(xml.name());
    if (!event) {
        log_once("xmlLoader: '%s' is not an event kind; skipped", xml.name());
        return nullptr;
    }
    // Attributes go first, so the parameters are already set when loadXmlEntity sees a child
    // element.
    for (pugi::xml_attribute attr = xml.first_attribute(); attr; attr = attr.next_attribute())
        event->setParam(attr.name(), macros::parse(attr.value()));
    // Text and comments between the child elements are passed over.
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) event->loadXmlEntity(child.name(), child);
    return event;
}

}  // namespace game
