/*
 * Plays a cutscene archive on a scene of its own and teaches the archive loader to build its trees
 * from the game's node XML. The builder is installed during static initialisation, before any
 * execute can load an archive. execute then loads the tree, centres it, connects the timeline's
 * listeners to the root's events and to the closing pop, and pushes the scene.
 */
#include "framework/events/EventCutscene.h"

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/actions/Timeline.h"
#include "engine/device/SceneArchive.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied = (Factory::supply("cutscene", Factory::defaultCreator<EventCutscene>()), true);

// The archives' trees are the game's node XML, built by its loader.
[[maybe_unused]] const bool kBuilderInstalled =
    (engine::SceneArchive::setNodeBuilder([](const std::string& text, const std::string&) -> engine::Node* {
         pugi::xml_document doc;
         // Text that doesn't parse gives null, the same answer as a document that builds no node.
         if (!doc.load_string(text.c_str())) return nullptr;
         IntrusivePtr<engine::Node> node = xmlLoader::load_node(doc.document_element());
         if (!node) return nullptr;
         // The archive takes an autoreleased node, as the engine's create functions give.
         node->retain();
         // The local pointer gives up its reference on return. The extra retain keeps the node
         // alive past that, and the autorelease balances it later.
         node->autorelease();
         return node.get();
     }),
     true);

}  // namespace

void EventCutscene::setParam(const std::string& name, const std::string& value) {
    if (name == "path") path = value;
    else EventBase::setParam(name, value);
}

std::string EventCutscene::getParam(const std::string& name) { return name == "path" ? path : std::string(); }

void EventCutscene::execute(NodeExt*) {
    if (path.empty()) return;
    IntrusivePtr<engine::Node> node(engine::SceneArchive::load(path));
    if (!node) return;
    engine::Director& director = engine::Director::shared();
    const engine::Size visible = director.visibleSize();
    // This replaces any position the tree's root had: an origin of (0, 20) and a visible size of
    // 960 by 600 put it at (480, 320).
    node->setPosition(director.visibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
    IntrusivePtr<engine::Scene> scene(engine::Scene::create());
    scene->addChild(node.get());
    if (engine::Timeline* timeline = engine::SceneArchive::timelineOf(node.get())) {
        // The listener refers to the root weakly, so it doesn't keep the tree alive. It takes a
        // strong reference only while an event runs, which may remove the root.
        engine::WeakPtr<engine::Node> root(node.get());
        timeline->setEventListener([root](const std::string& name, int) {
            if (IntrusivePtr<engine::Node> held = lock(root))
                if (auto* ext = dynamic_cast<NodeExt*>(held.get())) ext->runEvent(name);
        });
        // Only while the cutscene is still the running scene: a scene pushed over it meanwhile stays.
        engine::WeakPtr<engine::Scene> played(scene.get());
        // The null test is needed too: with the played scene gone and no scene running, both sides
        // would be null and compare equal.
        timeline->setEndListener([played] {
            engine::Director& d = engine::Director::shared();
            if (played.get() && d.runningScene() == played.get()) d.popScene();
        });
    }
    // Pushed last, so both listeners are in place before the scene starts to run.
    director.pushScene(scene.get());
}

}  // namespace game
