/*
 * Keeps the consent window open until the stored acceptance is set. The tick exists only as the
 * visibility of the ticked face, which check turns over and ok reads; ok then writes the store
 * key, and disappearance lets the window close only when it finds that key.
 */
#include "app/LayerGDPR.h"

#include "engine/base/Log.h"
#include "engine/menu/MenuItem.h"
#include "framework/Factory.h"
#include "player/UserData.h"

namespace game {

namespace {

constexpr char kTag[] = "gdpr";
constexpr char kNo[] = "menu/check/normal/check_no";
constexpr char kYes[] = "menu/check/normal/check_yes";
constexpr char kOk[] = "menu/ok";

[[maybe_unused]] const bool kSupplied =
    (Factory::supply("layer_gdpr", [] { return IntrusivePtr<engine::Object>(LayerGDPR::create()); }), true);

}  // namespace

bool LayerGDPR::init() { return LayerExt::init(); }

void LayerGDPR::onEnter() {
    LayerExt::onEnter();
    if (isChecked()) disappearance();
}

bool LayerGDPR::isChecked() { return UserData::shared()->get<bool>(kAccepted, false); }

void LayerGDPR::disappearance() {
    if (isChecked()) LayerExt::disappearance();
}

NodeExt::MenuCallback LayerGDPR::get_callback_by_description(const std::string& description) {
    if (description == "check") return [this](engine::Object*) { check(); };
    if (description == "ok") return [this](engine::Object*) { ok(); };
    return LayerExt::get_callback_by_description(description);
}

void LayerGDPR::check() {
    // Each face is turned over on its own, so the layout has to start with exactly one of them
    // visible; otherwise both show or hide together.
    engine::Node* no = getChildByPath(kNo);
    engine::Node* yes = getChildByPath(kYes);
    if (no) no->setVisible(!no->isVisible());
    if (yes) yes->setVisible(!yes->isVisible());
    if (auto* item = dynamic_cast<engine::MenuItem*>(getChildByPath(kOk))) item->setEnabled(yes && yes->isVisible());
}

void LayerGDPR::ok() {
    engine::Node* yes = getChildByPath(kYes);
    if (!yes || !yes->isVisible()) {
        engine::logTag(kTag, "ok without the box ticked: the terms are not accepted");
        return;
    }
    UserData* data = UserData::shared();
    // Written before disappearance is called, which would otherwise ignore the request. A failed
    // save is only logged, and the window still closes.
    data->write<bool>(kAccepted, true);
    if (!data->UserDataBase::save()) engine::logTag(kTag, "the acceptance could not be saved");
    disappearance();
}

}  // namespace game
