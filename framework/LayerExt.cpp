/*
 * A layer that runs named events as it comes and goes, closes on the back key and can cover its
 * scene with a timed blocking layer. Its first entry leads to appearance; the back key and the
 * "close" callback lead to disappearance, which removes the layer itself when no event takes that
 * over. The blocking layer is built once by initBlockLayer, which has to come before
 * pushBlockLayer, and is then shown and taken off repeatedly, by popBlockLayer or by its own
 * timer.
 */
#include "framework/LayerExt.h"

#include <algorithm>

#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "framework/Factory.h"
#include "framework/ScreenCallbacks.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

// The comma expression yields true, so initializing this constant performs the registration as the
// library loads.
[[maybe_unused]] const bool kLayerExtSupplied =
    (Factory::supply("layerext", Factory::defaultCreator<LayerExt>()), true);

}  // namespace

LayerExt::LayerExt() = default;

LayerExt::~LayerExt() = default;

bool LayerExt::init() {
    if (!engine::Layer::init() || !NodeExt::init()) return false;
    engine::KeyboardListener* listener = engine::KeyboardListener::create();
    // The listener is bound to this node and goes with it, so `this` outlives every call.
    listener->onReleased = [this](engine::KeyCode key, engine::Event* event) {
        // The flag is read at each key release, so a property set after init still takes effect.
        if (key != engine::KeyCode::Back || !dispatchBackButton) return;
        disappearance();
        event->stopPropagation();
    };
    engine::Director::shared().dispatcher().addListener(listener, this);
    return true;
}

void LayerExt::onEnter() {
    engine::Layer::onEnter();
    if (firstEnter) {
        // Entering again later, after a removal for example, does not replay the appearance.
        firstEnter = false;
        appearance();
    }
}

void LayerExt::onExit() {
    // The engine sends the exit notification to every child whatever its state, and a SmartScene
    // sends its own to the windows it covers, so a window can hear it twice in a row; only the
    // change from running to not running counts.
    if (isOnStage()) runEvent("on_exit");
    engine::Layer::onExit();
}

void LayerExt::appearance() { runEvent("appearance"); }

void LayerExt::disappearance() {
    // When the event ran, taking the layer off the scene is left to it.
    if (runEvent("disappearance")) return;
    runAction(engine::RemoveSelf::create());
}

NodeExt::MenuCallback LayerExt::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<LayerExt>;
    // Built once and shared by every instance; bind supplies the object for each call.
    static const Table table{
        Table::on("disappearance", &LayerExt::disappearance),
        Table::on("close", &LayerExt::disappearance),
    };
    // Names in this table win over the same names in NodeExt.
    if (MenuCallback callback = table.bind(this, description)) return callback;
    return NodeExt::get_callback_by_description(description);
}

bool LayerExt::setProperty(const std::string& name, const std::string& value) {
    // The one name passed on to NodeExt; for others not handled here, false tells the caller that
    // the property was not taken.
    if (name == "remove_action") return NodeExt::setProperty(name, value);
    if (name == "dispatchbackbutton") {
        dispatchBackButton = strTo<bool>(xmlLoader::macros::parse(value));
        return true;
    }
    return false;
}

void LayerExt::initBlockLayer(const std::string& image) {
    // A layer still on show must come off before the member is replaced, or popBlockLayer could no
    // longer reach it.
    if (blockLayer && blockLayer->parent()) popBlockLayer();
    const engine::Size design = engine::Director::shared().designSize();
    IntrusivePtr<engine::Sprite> icon = ImageManager::sprite(image);
    if (!icon) log_once("LayerExt: no block icon '%s'; the blocking layer shows none", image.c_str());
    blockIcon = icon.get();
    blockLayer = LayerExt::create();
    if (icon) {
        icon->setPosition(engine::Vec2(design.width / 2, design.height / 2));
        blockLayer->addChild(icon.get());
    }
    // Kept as a pattern: each push runs a clone of it.
    blockIconAction = engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f));
}

void LayerExt::pushBlockLayer(bool showIcon, float duration) {
    if (!blockLayer) {
        log_once("LayerExt: '%s' pushes its blocking layer before initBlockLayer; nothing is shown", name().c_str());
        return;
    }
    SmartScene* scene = getSmartScene();
    if (!scene) return;
    if (blockIcon) {
        blockIcon->setVisible(showIcon);
        // One turn a second, also when the layer is pushed again while it is shown.
        blockIcon->stopAllActions();
        if (showIcon) blockIcon->runAction(blockIconAction->clone());
    }
    // Stopping the actions cancels the earlier timer, so the new duration counts from now: 5
    // seconds pushed again after 3 ends at 8, not at 5.
    if (blockLayer->parent()) blockLayer->stopAllActions();
    else scene->pushLayer(blockLayer.get(), true, false, false);
    // A negative duration counts as 0.
    blockLayer->runAction(
        engine::Sequence::create({engine::DelayTime::create(std::max(duration, 0.0f)), engine::RemoveSelf::create()}));
}

// The member keeps the layer, so a later push can show it again.
void LayerExt::popBlockLayer() {
    if (blockLayer) blockLayer->removeFromParentAndCleanup(true);
}

void LayerExt::setKeyDispatcherBackButton(LayerExt* layer) {
    // The stored listener marks the layer as served; a second call would otherwise handle each key
    // release twice.
    if (!layer || layer->exitEventListener) return;
    engine::KeyboardListener* listener = engine::KeyboardListener::create();
    listener->onReleased = [layer](engine::KeyCode key, engine::Event* event) {
        if (key == engine::KeyCode::Back) layer->onBackKeyForExitEvent(event);
    };
    engine::Director::shared().dispatcher().addListener(listener, layer);
    layer->exitEventListener = listener;
}

void LayerExt::onBackKeyForExitEvent(engine::Event* event) {
    // This "onexit" is asked for by the back key and can replace the closing; "on_exit" is a
    // different event, run when the layer leaves the stage.
    if (!runEvent("onexit")) disappearance();
    event->stopPropagation();
}

}  // namespace game
