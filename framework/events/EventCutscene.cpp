#include "framework/events/EventCutscene.h"

#include "engine/device/SceneArchive.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/Factory.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied = (Factory::supply("cutscene", Factory::defaultCreator<EventCutscene>()), true);

}  // namespace

void EventCutscene::setParam(const std::string& name, const std::string& value) {
    if (name == "path") path = value;
    else EventBase::setParam(name, value);
}

std::string EventCutscene::getParam(const std::string& name) { return name == "path" ? path : std::string(); }

void EventCutscene::execute(NodeExt*) {
    if (path.empty()) return;
    engine::Node* node = engine::SceneArchive::load(path);
    if (!node) return;
    engine::Director& director = engine::Director::shared();
    const engine::Size visible = director.visibleSize();
    node->setPosition(director.visibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(node);
    director.pushScene(scene);
}

}  // namespace game
