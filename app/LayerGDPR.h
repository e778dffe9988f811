#pragma once
// The consent window, the factory's "layer_gdpr": it shows the data-protection terms and stays until
// the player ticks the box and confirms. The acceptance is the store key "gdpr_accepted"; once it is
// set the window closes as soon as it enters a scene, so it never shows again.
//
// Nodes used by name: "menu/check/normal/check_no" and "menu/check/normal/check_yes" (the two faces
// of the box) and the item "menu/ok". Callbacks: "check" turns the box over and enables "ok" exactly
// while it is ticked; "ok" accepts, but only while the ticked face exists and is visible.

#include <string>

#include "core/IntrusivePtr.h"
#include "framework/LayerExt.h"

namespace game {

class LayerGDPR : public LayerExt {
public:
    TDG_CREATE_FUNC(LayerGDPR)

    static constexpr char kAccepted[] = "gdpr_accepted";

    bool init() override;
    // Closes at once when the terms were accepted before.
    void onEnter() override;
    // The saved acceptance (false when never given).
    static bool isChecked();
    // Closes only once the terms are accepted; before that every request to close (the back key
    // among them) is ignored.
    void disappearance() override;

    // "check" and "ok"; anything else as the window base.
    MenuCallback get_callback_by_description(const std::string& description) override;
    void check();
    void ok();

    const char* kindName() const override { return "LayerGDPR"; }
};

}  // namespace game
