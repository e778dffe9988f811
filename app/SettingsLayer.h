#pragma once
// The settings window of the level map, described by "ini/settings_ui.xml" (without the file no
// window is made). The description is loaded with the macros "sound_enabled" and "sound_disabled"
// ("yes"/"no": music or effects on) set, which are erased again after it, and then runs "show".
//
// Callbacks: "sound_off" and "sound_on" switch music and effects together and run the event of the
// same name; "fb_share_store" followed by N opens the sharing link and, a second later, grants N
// crystals once per player (store key "fb_share_store"); a description with "mailto:" opens as a
// link; any other runs the event of that name.

#include <string>

#include "core/IntrusivePtr.h"
#include "framework/LayerExt.h"

namespace game {

class SettingsLayer : public LayerExt {
public:
    TDG_CREATE_FUNC(SettingsLayer)

    static constexpr char kFile[] = "ini/settings_ui.xml";
    static constexpr char kShareKey[] = "fb_share_store";
    // The social network's share address; "linkToFacebookSharing" follows it.
    static constexpr char kShareAddress[] = "https://www.facebook.com/sharer/sharer.php?u=";
    static constexpr float kShareRewardDelay = 1.0f;

    bool init() override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // Opens the sharing link; a second later the reward (once per player).
    void share(int crystals);
    void grantShareReward(int crystals);

    const char* kindName() const override { return "SettingsLayer"; }
};

}  // namespace game
