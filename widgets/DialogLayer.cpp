/*
 * Builds a question window from a node file and turns its buttons into one bool for the caller.
 * The static functions wrap the caller's wish in a callback, create the window and push it to the
 * running scene; the buttons then reach cb_answer through the callback table. cb_answer closes the
 * window before it reports, so a callback may open another window straight away. Drawing goes
 * through the blur helper when blur is in use.
 */
#include "widgets/DialogLayer.h"

#include "core/ObServer.h"
#include "core/IntrusivePtr.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "framework/ScreenCallbacks.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"

namespace game {

namespace {

DialogLayer::Callback onShopDialogAnswer(mg::Resource resource) {
    return [resource](bool answer) {
        if (answer) BaseController::shared()->openWindowShop(resource);
    };
}


// The listeners outlive the dialog.
DialogLayer::Callback onAdsDialogAnswer(const DialogLayer::Callback& callback, int32_t id) {
    // Callback and id are captured by value, so nothing here refers back to the dialog, which a
    // yes has already removed when this runs.
    return [callback, id](bool answer) {
        if (!answer) {
            if (callback) callback(false);
            return;
        }
        AdsPlugin::shared()->watchVideo(
            id, DialogLayer::kAdsPlacement,
            [callback](bool watched) {
                if (callback) callback(watched);
            },
            [] { engine::Device::shared().messageBox("Please try again later.", "No ads available"); });
    };
}

}  // namespace

DialogLayer::~DialogLayer() = default;

IntrusivePtr<DialogLayer> DialogLayer::create(const std::string& path, const Callback& callback) {
    IntrusivePtr<DialogLayer> dialog = make_intrusive<DialogLayer>();
    // On failure the half-made window is released with the local pointer.
    if (!dialog->init(path, callback)) return nullptr;
    return dialog;
}

IntrusivePtr<DialogLayer> DialogLayer::createAndRun(const std::string& path, const Callback& callback) {
    IntrusivePtr<DialogLayer> dialog = create(path, callback);
    auto* scene = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene());
    if (dialog && scene) scene->pushLayer(dialog.get(), true, false, false);
    return dialog;
}

IntrusivePtr<DialogLayer> DialogLayer::showForShop(const std::string& path, mg::Resource resource) {
    return createAndRun(path, onShopDialogAnswer(resource));
}

IntrusivePtr<DialogLayer> DialogLayer::showForAds(const std::string& path, const Callback& callback) {
    // The id is taken per call and travels inside the callback, which keeps the video requests of
    // two dialogs apart.
    return createAndRun(path, onAdsDialogAnswer(callback, allocateSubscriberId()));
}

void DialogLayer::installCloudQuestion() {
    // The returned pointer is dropped, so nothing here holds the window after the call.
    UserData::shared()->setCloudQuestion(
        [](std::function<void(bool)> answer) { createAndRun(kCloudQuestionFile, std::move(answer)); });
}

bool DialogLayer::init(const std::string& path, const Callback& callback_) {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    callback = callback_;
    setDisapparanceOnBackButton(true);
    NodeExt::load(path);
    return true;
}

NodeExt::MenuCallback DialogLayer::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<DialogLayer>;
    // One table serves all dialogs, so the handlers receive the dialog as an argument and capture
    // nothing.
    static const Table table{
        Table::on("yes", [](DialogLayer& dialog, engine::Object*) { dialog.cb_answer(true); }),
        Table::on("no", [](DialogLayer& dialog, engine::Object*) { dialog.cb_answer(false); }),
    };
    if (MenuCallback callback = table.bind(this, description)) return callback;
    return LayerExt::get_callback_by_description(description);
}

void DialogLayer::cb_answer(bool answer) {
    // Removal from the parent may drop the last reference; this one keeps the members usable until
    // the method ends.
    IntrusivePtr<DialogLayer> keep(this);
    if (answered) return;
    // Set before closing and calling back, so that an answer arriving from inside either step is
    // ignored.
    answered = true;
    if (answer) removeFromParentAndCleanup(true);
    else disappearance();
    // A copy: the callback may drop the last other hold on this window.
    if (Callback call = callback) call(answer);
}

bool DialogLayer::isBlurActive() { return !isOnStage(); }

void DialogLayer::visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    // Names the base's method on purpose: the override below would lead to visitWithBlur while
    // blur is in use, not to plain drawing.
    LayerExt::visit(renderer, transform, flags);
}

void DialogLayer::visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    if (getIsUseBlur()) visitWithBlur(renderer, transform, flags);
    else LayerExt::visit(renderer, transform, flags);
}

}  // namespace game
