#pragma once
// The dialog that pauses a battle ("ini/gamescene/pause.xml"): resume, restart (paid with the level's
// price, or paid by a rewarded video), leave the level, switch music and sound and set their
// volumes, edit the player's name, write to support, and sign in to the cloud save.
//
// Made without a battle scene (with "ini/maings/settings.xml") it is the options screen of the main
// menu and of the level map: the price macros, the restart price and everything that acts on a
// battle are skipped.
//
// Before its file loads it sets, for that load only, the macros of the restart's price: "costfuel"
// ("0"), "cost" + the price's resource name (say "costfuel" for fuel, "costgold" for gold) = the
// amount, "cost_currency" = the resource name, "has_fuel" and "has_not_fuel" ("true"/"false": fuel
// applies and the player has enough, or too little). Fuel applies with "useFuel" on once
// "lazyFuelLevelsCount" levels are complete.
//
// The items it drives are found by name: "resume", "restart", "restart_fuel", "quit" (a direct child,
// else the first node of that name below the dialog); below the parameter "options_parent" (a path
// prefix, empty by default; without a node there, the first of the name below the dialog)
// "music_on", "music_off", "sound_on", "sound_off", "fullscreen" and the sliders "music_volume",
// "sound_volume"; "playservices_sign_in", "playservices_load", "bg",
// "change_name", "change_name_ok" and the text field "player_name". Each is skipped when missing.
//
// The back key resumes. While open it shows the currency strip ("scorelayer") over the running scene
// unless one is there already. Engine thread only.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"
#include "engine/ui/TextField.h"
#include "framework/LayerBlur.h"
#include "framework/LayerExt.h"
#include "player/mg/Resource.h"
#include "widgets/qxSlider.h"

namespace game {

class GameScene;

class GamePauseLayer : public LayerExt, public LayerBlur {
public:
    static constexpr float kFadeDuration = 0.2f;
    static constexpr const char* kNoFuelDialog = "ini/dialogs/nofuel.xml";
    static constexpr const char* kLoadSavedDataDialog = "ini/dialogs/load_saved_data.xml";
    static constexpr const char* kVideoPlacement = "game_pause_restart_without_fuel";
    static constexpr const char* kSettingsFile = "ini/maings/settings.xml";
    static constexpr int kNameMaxLength = 20;

    GamePauseLayer() = default;
    ~GamePauseLayer() override;

    // scene may be null (the options screen). Empty when init fails.
    static IntrusivePtr<GamePauseLayer> create(GameScene* scene, const std::string& path, bool showScoreLayer = true);

    using LayerExt::init;
    using LayerBlur::init;
    // False only when the window base fails.
    bool init(GameScene* scene, const std::string& path, bool showScoreLayer);

    // A restart the player cannot pay for: without dialogs the shop of that resource, else the
    // no-fuel dialog, whose watched video grants the amount (then the player may press restart again).
    virtual void onNotEnought(mg::Resource resource, int amount);

    // The callbacks of the buttons.
    void cb_resume(engine::Object* sender);
    void cb_restart(engine::Object* sender);
    void cb_restart_with_ads(engine::Object* sender);
    void cb_exit(engine::Object* sender);
    void cb_music(engine::Object* sender, bool enabled);
    void cb_sound(engine::Object* sender, bool enabled);
    void cb_musicVolume(engine::Object* sender);
    void cb_soundVolume(engine::Object* sender);

    // The event "show", else a scale from 1.2 times the resting scale down to it with a fade in.
    void fadeenter();
    // Takes away the currency strip this dialog added, then the event "hide", else a scale up to 1.2
    // times the resting scale with a fade out.
    void fadeexit();
    // The audio switches and sliders show the audio settings.
    void checkAudio();
    // The "fullscreen" item's normal image: its parameter "on" or "off" by the user-data flag.
    void checkFullscreen();
    // The typed name is stored, saved and reported.
    void changeName();
    // Effects resume; the dialog's menus go off and the dialog leaves its scene.
    void gameresume();
    // The dialog's menus go off, the battle closes, the dialog leaves its scene.
    void exit();

    MenuCallback get_callback_by_description(const std::string& description) override;
    using LayerExt::setProperty;
    // "usedialog": false keeps dialogs off, anything else takes the setting "useDialogs".
    bool setProperty(const std::string& name, const std::string& value) override;

    void onEnter() override;

    GameScene* getGameScene() const { return scene.get(); }
    bool isShowScoreLayer() const { return showScoreLayer; }
    bool isUseDialog() const { return useDialog; }
    float getDialogScale() const { return dialogScale; }
    engine::MenuItem* getResumeItem() const { return resumeItem.get(); }
    engine::MenuItem* getRestartItem() const { return restartItem.get(); }
    engine::MenuItem* getQuitItem() const { return quitItem.get(); }
    engine::ui::TextField* getPlayerNameField() const { return playerNameField.get(); }

    bool isBlurActive() override;
    void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;
    void visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;

    const char* kindName() const override { return "GamePauseLayer"; }

private:
    void setRestartItemsEnabled(bool enabled);
    void setMenusEnabled(bool enabled);
    void setChildVisible(const std::string& path, bool visible);
    engine::Node* findItem(const std::string& name);
    // Below the options parent, else the first node of the name below the dialog.
    engine::Node* findOption(const std::string& name);
    void findItems();
    void showRestartPrice(int amount, bool fuelApplies);
    void initNameField();
    void onVideoResult(bool watched);
    void subscribePlayServices();
    void unsubscribePlayServices();

    engine::WeakPtr<GameScene> scene;
    IntrusivePtr<engine::MenuItem> resumeItem, restartItem, quitItem;
    IntrusivePtr<engine::MenuItem> restartFuelItem;
    IntrusivePtr<engine::MenuItem> musicOnItem, musicOffItem, soundOnItem, soundOffItem;
    IntrusivePtr<qxSlider> soundVolumeSlider, musicVolumeSlider;
    engine::WeakPtr<engine::ui::TextField> playerNameField;
    bool showScoreLayer = true;
    float dialogScale = 1.0f;
    bool useDialog = false;
    bool scoreLayerCreated = false;
    // The dialog has begun to leave (resume or quit): the later presses of either do nothing.
    bool leaving = false;
    std::string optionsParent;
};

}  // namespace game
