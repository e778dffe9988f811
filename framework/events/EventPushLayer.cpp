/*
 * Loads a window file and pushes it on the owner's scene. execute needs an owner inside a
 * SmartScene and checks for both before it loads anything, so no window is built that has nowhere
 * to go.
 */
#include "framework/events/EventPushLayer.h"

#include "framework/Factory.h"
#include "framework/LayerExt.h"
#include "framework/NodeExt.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied =
    (Factory::supply("pushlayer", Factory::defaultCreator<EventPushLayer>()), true);

}  // namespace

void EventPushLayer::setParam(const std::string& name, const std::string& value) {
    if (name == "path") path = value;
    else EventBase::setParam(name, value);
}

std::string EventPushLayer::getParam(const std::string&) { return std::string(); }

void EventPushLayer::execute(NodeExt* owner) {
    if (!owner) return;
    // The booking has to be a named local: it lasts until execute returns and so covers the load,
    // where an unnamed temporary would end on this line.
    const xmlLoader::DirectoryBooking booking(owner);
    SmartScene* scene = owner->getSmartScene();
    if (!scene) return;
    // Held: loading runs game code, which may close the screen the scene belongs to.
    const IntrusivePtr<SmartScene> keep(scene);
    if (IntrusivePtr<LayerExt> layer = xmlLoader::load_node<LayerExt>(path)) scene->pushLayer(layer.get(), true, false, false);
}

}  // namespace game
