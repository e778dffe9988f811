/*
 * Builds the about window from its XML description and registers its factory with the controller's
 * screens while statics are initialized.
 */
#include "app/AboutLayer.h"

#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "player/BaseController.h"

namespace game {

namespace {

// The comma expression makes the assignment, then yields true for the constant.
[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().createAbout = []() -> ControllerScreens::Window { return AboutLayer::create(); }, true);

}  // namespace

bool AboutLayer::init() {
    if (!LayerExt::init()) return false;
    if (!engine::FileSystem::shared().probe(kFile)) {
        engine::logTag("about", "no %s: no about window", kFile);
        return false;
    }
    NodeExt::load(kFile);
    runEvent("show");
    return true;
}

NodeExt::MenuCallback AboutLayer::get_callback_by_description(const std::string& description) {
    // Both lambdas copy the description, because they run long after the reference passed in has
    // ended.
    if (description.find("://") != std::string::npos)
        return [description](engine::Object*) { engine::Device::shared().openUrl(description); };
    return [this, description](engine::Object*) { runEvent(description); };
}

}  // namespace game
