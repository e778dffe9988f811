/*
 * Runs a settings dialog with resume, restart, quit and sound options, shown over a battle or,
 * with a null scene, on the title screen. init loads the layout from an XML file, looks up the
 * buttons and sliders it happens to contain, and starts the entrance; an element the file lacks
 * stays null and is skipped. Taps reach the cb_ methods through a table keyed by the descriptions
 * in the file. Resume and quit share one `leaving` flag and finish in two stages: the exit
 * animation first, then a delayed call that removes the dialog. Video and cloud sign-in answers
 * arrive later, so their handlers hold weak pointers and are filed under objectId() for removal in
 * the destructor.
 */
#include "battle/GamePauseLayer.h"

#include <algorithm>

#include "battle/BattleHooks.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/TutorialManager.h"
#include "board/GameBoard.h"
#include "core/AudioEngine.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/device/Device.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "framework/Macros.h"
#include "framework/ScreenCallbacks.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "services/PlayServises.h"
#include "services/Utils.h"
#include "widgets/DialogLayer.h"
#include "widgets/ScoreLayer.h"
#include "widgets/qxMenuItem.h"

namespace game {

namespace {

constexpr char kScoreLayerName[] = "scorelayer";
constexpr int kScoreLayerZ = 999;
constexpr float kRestartTextRise = 14.0f;

// The title screen's settings: this dialog without a battle, its options file, no currency strip.
[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().createTitleSettings =
         [] {
             // The null scene makes init skip the price and fuel part, the restart callbacks only
             // log, and exit just removes the dialog without closing a level.
             return IntrusivePtr<LayerExt>(GamePauseLayer::create(nullptr, GamePauseLayer::kSettingsFile, false));
         },
     true);

// Fuel pays for levels once the free first levels are behind the player.
bool fuelApplies() {
    // Both conditions must hold, and the limit is inclusive: with lazyFuelLevelsCount at 3, a
    // player with 2 completed levels is not charged fuel, one with 3 is.
    Config* config = Config::shared();
    return config->get<bool>("useFuel") &&
           config->get<int>("lazyFuelLevelsCount") <= UserData::shared()->level_getCompleteCount();
}

// Null when there is no scene, no game layer yet, or no board in it, so callers need a single
// check.
GameBoard* boardOf(GameScene* scene) {
    GameLayer* layer = scene ? scene->getGameLayer() : nullptr;
    return layer ? layer->getGameBoard() : nullptr;
}

// The level whose price a restart pays: the board's, else the scene's.
LevelDescriptor levelOf(GameScene* scene) {
    // The scene must not be null when there is no board, because the fallback reads it unchecked.
    // The callers here test the battle first.
    if (GameBoard* board = boardOf(scene)) return board->getLevel();
    return scene->getLevel();
}

// Walks the whole subtree, going on below a menu as well, so menus nested at any depth are
// switched. The node itself is not, only its descendants.
void forEachMenu(engine::Node* node, bool enabled) {
    for (engine::Node* child : node->children()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) menu->setEnabled(enabled);
        forEachMenu(child, enabled);
    }
}

}  // namespace

// Ends what may still be pending under this object's id: a requested video and the cloud sign-in
// events. The unsubscription also runs for a dialog that never subscribed.
GamePauseLayer::~GamePauseLayer() {
    AdsPlugin::shared()->stopWatchingVideo(objectId());
    unsubscribePlayServices();
}

IntrusivePtr<GamePauseLayer> GamePauseLayer::create(GameScene* scene, const std::string& path, bool showScoreLayer) {
    return createInitialised<GamePauseLayer>(scene, path, showScoreLayer);
}

// The order matters: prices become macros before the file is loaded, items are looked up after it,
// and the scale is computed before the entrance animation uses it. Returns false as soon as one of
// the two base layers fails, before anything is loaded.
bool GamePauseLayer::init(GameScene* battle, const std::string& path, bool withScoreLayer) {
    scene = battle;
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    // The layer sits at the centre of the design area with a zero size, so the file's coordinates
    // count from the middle of the screen and scaling happens around that point.
    const engine::Size design = engine::Director::shared().designSize();
    setPosition(engine::Vec2(design.width / 2, design.height / 2));
    setContentSize(engine::Size(0, 0));
    showScoreLayer = withScoreLayer;

    // The back key resumes, whatever the file says about it.
    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    // The listener goes with this node, so `this` outlives every call.
    keys->onReleased = [this](engine::KeyCode key, engine::Event* event) {
        // Other keys pass on untouched. Back is consumed after the resume, so listeners further
        // down do not react to the same press; a repeated press during the exit animation is
        // stopped by the `leaving` check in cb_resume.
        if (key != engine::KeyCode::Back) return;
        cb_resume(this);
        event->stopPropagation();
    };
    engine::Director::shared().dispatcher().addListener(keys, this);

    int price = 0;
    // Without a battle no level is looked up at all, since levelOf needs a scene; the price stays
    // 0 and fuel stays false.
    const bool fuel = battle && fuelApplies();
    if (battle) {
        const auto [resource, amount] = LevelParams::shared()->getPayForLevel(levelOf(battle));
        price = amount;
        const std::string currency = ::game::toStr<mg::Resource>(resource);
        // Feeds the two fuel flags below. With fuel in use and a price of 5, holding 3 gives
        // has_fuel "false" and has_not_fuel "true"; holding 5 swaps them. When fuel does not
        // apply, both are "false".
        const int held = ScoreCounter::shared()->getMoney(mg::Resource::Fuel);
        // Only for this file: "costfuel" first, so a fuel price replaces its "0".
        Macros::Temporal macros{{"costfuel", "0"},
                                {"cost" + currency, toStr(amount)},
                                {"cost_currency", currency},
                                {"has_fuel", fuel && held >= amount ? "true" : "false"},
                                {"has_not_fuel", fuel && held < amount ? "true" : "false"}};
        // Must stay inside this block: the temporary macros last only as long as the `macros`
        // object, and the file's values are resolved against them while loading.
        NodeExt::load(path);
    } else {
        NodeExt::load(path);
    }

    // Has to follow the load, because both the children and the "options_parent" parameter come
    // from the file.
    findItems();
    if (battle) showRestartPrice(price, fuel);

    const bool signedIn = PlayServises::isConnected();
    setChildVisible("playservices_sign_in", !signedIn);
    setChildVisible("playservices_load", signedIn);

    // Shrinks the dialog until its background fits the design area, and never enlarges it. For a
    // design area of 1000 x 800, a 1250 x 800 background gives min(1, 0.8, 1) = 0.8, while a 500 x
    // 400 one stays at 1.
    if (engine::Node* bg = getChildByPath("bg")) {
        const engine::Size size = bg->contentSize();
        dialogScale = 1.0f;
        // A background without a size fits as it is.
        if (size.width > 0) dialogScale = std::min(dialogScale, design.width / size.width);
        if (size.height > 0) dialogScale = std::min(dialogScale, design.height / size.height);
    }

    initNameField();
    fadeenter();
    checkAudio();
    checkFullscreen();
    runEvent("platform_android");
    return true;
}

// Tries the name as a path from the dialog first, then searches the tree by node name, so a layout
// may nest an item without the code knowing where. Null when neither finds it.
engine::Node* GamePauseLayer::findItem(const std::string& name) {
    if (engine::Node* child = getChildByPath(name)) return child;
    return findNodeWithName(this, name);
}

// The prefix and the name are joined as they are, so "options_parent" has to end with its own path
// separator. An empty prefix makes this the same lookup as findItem.
engine::Node* GamePauseLayer::findOption(const std::string& name) {
    if (engine::Node* node = getChildByPath(optionsParent + name)) return node;
    return findNodeWithName(this, name);
}

// A node of an unexpected type ends up null through the dynamic casts, exactly like a missing one,
// so each later use of these fields tests for null.
void GamePauseLayer::findItems() {
    auto item = [this](const std::string& name) { return dynamic_cast<engine::MenuItem*>(findItem(name)); };
    resumeItem = item("resume");
    restartItem = item("restart");
    restartFuelItem = item("restart_fuel");
    quitItem = item("quit");
    optionsParent = getParamCollection().get("options_parent", "");
    auto option = [this](const std::string& name) { return findOption(name); };
    musicOnItem = dynamic_cast<engine::MenuItem*>(option("music_on"));
    musicOffItem = dynamic_cast<engine::MenuItem*>(option("music_off"));
    soundOnItem = dynamic_cast<engine::MenuItem*>(option("sound_on"));
    soundOffItem = dynamic_cast<engine::MenuItem*>(option("sound_off"));
    musicVolumeSlider = dynamic_cast<qxSlider*>(option("music_volume"));
    soundVolumeSlider = dynamic_cast<qxSlider*>(option("sound_volume"));
}

// Writes the price and picks the restart button to show. Without fuel, the plain button wins when
// both exist. With fuel, the fuel button replaces the plain one, or, if the file has only the
// plain one, that button gets its icon and cost revealed. Meant to run once per dialog: the text
// is raised relative to its present position, so a second call would lift it by 28 instead of 14.
void GamePauseLayer::showRestartPrice(int amount, bool fuel) {
    engine::MenuItem* priced = restartItem ? restartItem.get() : restartFuelItem.get();
    if (priced)
        if (engine::Node* cost = getNodeByPath(priced, "normal/cost")) xmlLoader::setProperty(cost, "text", toStr(amount));
    if (!fuel) {
        if (restartItem && restartFuelItem) {
            restartItem->setVisible(true);
            restartFuelItem->setVisible(false);
        }
        return;
    }
    if (!restartFuelItem) {
        if (!restartItem) return;
        if (engine::Node* text = getNodeByPath(restartItem.get(), "normal/restart_text"))
            text->setPositionY(text->position().y + kRestartTextRise);
        if (engine::Node* icon = getNodeByPath(restartItem.get(), "normal/icon")) icon->setVisible(true);
        if (engine::Node* cost = getNodeByPath(restartItem.get(), "normal/cost")) cost->setVisible(true);
    } else if (restartItem) {
        restartItem->setVisible(false);
        restartFuelItem->setVisible(true);
    }
}

// Fills the field with the current player name and ties saving to the keyboard: opening it reloads
// the name and shows "change_name_ok", closing it stores the text and shows "change_name" again. A
// layout without "player_name" leaves all of this out.
void GamePauseLayer::initNameField() {
    auto* field = findNodeWithName<engine::ui::TextField>(this, "player_name");
    playerNameField = field;
    if (!field) return;
    field->setMaxLength(kNameMaxLength);
    field->setMaxLengthEnabled(true);
    field->setCursorEnabled(true);
    const std::string name = PlayServises::getPlayerName();
    field->setPlaceHolder(name);
    field->setString(name);
    // The field belongs to this dialog's tree and keeps the listener, so a strong pointer here
    // would form a cycle and the dialog would never be destroyed.
    engine::WeakPtr<GamePauseLayer> self(this);
    field->addEventListener([self](engine::Object*, engine::ui::TextFieldEvent event) {
        GamePauseLayer* dialog = self.get();
        engine::ui::TextField* input = dialog ? dialog->playerNameField.get() : nullptr;
        if (!input) return;
        if (event == engine::ui::TextFieldEvent::AttachWithIME) {
            const std::string current = PlayServises::getPlayerName();
            input->setPlaceHolder(current);
            input->setString(current);
            dialog->setChildVisible("change_name", false);
            dialog->setChildVisible("change_name_ok", true);
        } else if (event == engine::ui::TextFieldEvent::DetachWithIME) {
            // The only place that stores a typed name. The "save_name" button merely detaches the
            // keyboard and relies on this event.
            dialog->changeName();
            dialog->setChildVisible("change_name", true);
            dialog->setChildVisible("change_name_ok", false);
        }
    });
}

void GamePauseLayer::setChildVisible(const std::string& path, bool visible) {
    if (engine::Node* node = findItem(path)) node->setVisible(visible);
}

// --- showing and hiding ---

void GamePauseLayer::fadeenter() {
    // A "show" event in the file replaces the built-in entrance. Otherwise the dialog shrinks from
    // 1.2 times its fitted scale, for example from 0.96 to 0.8, while fading in.
    if (runEvent("show")) return;
    setScale(dialogScale * 1.2f);
    runAction(engine::Spawn::create(
        {engine::ScaleTo::create(kFadeDuration, dialogScale), engine::FadeIn::create(kFadeDuration)}));
}

void GamePauseLayer::fadeexit() {
    // The strip lives on the running scene, not under this dialog, so it would stay behind if not
    // removed here. The flag limits this to a strip this dialog added; one that was already there
    // is left alone.
    if (engine::Scene* running = engine::Director::shared().runningScene())
        if (engine::Node* strip = running->childByName(kScoreLayerName); strip && scoreLayerCreated) {
            strip->removeFromParentAndCleanup(true);
            scoreLayerCreated = false;
        }
    // Comes after the strip is removed, because a "hide" event in the file returns early and skips
    // only the built-in animation.
    if (runEvent("hide")) return;
    runAction(engine::Spawn::create(
        {engine::ScaleTo::create(kFadeDuration, dialogScale * 1.2f), engine::FadeOut::create(kFadeDuration)}));
}

void GamePauseLayer::onEnter() {
    LayerExt::onEnter();
    AudioEngine::shared()->playEffect(kSoundGamePauseOn);
    engine::Scene* running = engine::Director::shared().runningScene();
    // Looking up the name first prevents a second strip when another window has already put one on
    // the scene.
    if (showScoreLayer && running && !running->childByName(kScoreLayerName)) {
        IntrusivePtr<ScoreLayer> strip = ScoreLayer::create();
        if (strip) {
            strip->setName(kScoreLayerName);
            running->addChild(strip.get(), kScoreLayerZ);
            scoreLayerCreated = true;
        }
    }
    // Undoes the disabling done by an earlier restart or quit whenever the dialog enters the stage
    // again.
    setRestartItemsEnabled(true);
    TutorialManager::shared()->dispatch("settings_onenter");
}

// Brings the buttons and sliders in line with the audio engine; call it after each change of the
// on/off state. Of each pair, the button naming the current state is shown: "music_on" while music
// plays is enabled, "music_off" otherwise.
void GamePauseLayer::checkAudio() {
    AudioEngine* audio = AudioEngine::shared();
    const bool sound = audio->isSoundEnabled();
    const bool music = audio->isMusicEnabled();
    if (soundOnItem) soundOnItem->setVisible(sound);
    if (soundOffItem) soundOffItem->setVisible(!sound);
    if (musicOnItem) musicOnItem->setVisible(music);
    if (musicOffItem) musicOffItem->setVisible(!music);
    if (soundVolumeSlider) soundVolumeSlider->setProgress(audio->getSoundVolume());
    if (musicVolumeSlider) musicVolumeSlider->setProgress(audio->getMusicVolume());
}

// The item itself carries the two image names in its "on" and "off" parameters. A player without a
// stored setting counts as fullscreen.
void GamePauseLayer::checkFullscreen() {
    auto* item = dynamic_cast<qxMenuItem*>(findOption("fullscreen"));
    if (!item) return;
    const bool on = UserData::shared()->get<bool>("fullscreen", true);
    item->setImageNormal(item->getParamCollection().get(on ? "on" : "off", ""));
}

// Covers resume as well as restart, so neither can be tapped once a restart or quit has begun.
void GamePauseLayer::setRestartItemsEnabled(bool enabled) {
    if (resumeItem) resumeItem->setEnabled(enabled);
    if (restartItem) restartItem->setEnabled(enabled);
}

void GamePauseLayer::setMenusEnabled(bool enabled) { forEachMenu(this, enabled); }

// --- callbacks ---

NodeExt::MenuCallback GamePauseLayer::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<GamePauseLayer>;
    using Call = Table::Call;
    // Built once and shared by every dialog, so the handlers capture nothing and receive the
    // dialog as an argument; bind ties an entry to this instance. The "_on" buttons pass false and
    // the "_off" ones true, because a button shows the present state and a tap reverses it.
    static const Table table{
        Table::on("resume", &GamePauseLayer::cb_resume),
        Table::on("restart", &GamePauseLayer::cb_restart),
        Table::on("restart_with_ads", &GamePauseLayer::cb_restart_with_ads),
        Table::on("quit", &GamePauseLayer::cb_exit),
        Table::on("quit_game", Call([](GamePauseLayer&, engine::Object*) { engine::Director::shared().end(); })),
        Table::on("music_on", Call([](GamePauseLayer& d, engine::Object* s) { d.cb_music(s, false); })),
        Table::on("music_off", Call([](GamePauseLayer& d, engine::Object* s) { d.cb_music(s, true); })),
        Table::on("sound_on", Call([](GamePauseLayer& d, engine::Object* s) { d.cb_sound(s, false); })),
        Table::on("sound_off", Call([](GamePauseLayer& d, engine::Object* s) { d.cb_sound(s, true); })),
        Table::on("music_volume", &GamePauseLayer::cb_musicVolume),
        Table::on("sound_volume", &GamePauseLayer::cb_soundVolume),
        Table::on("edit_name", Call([](GamePauseLayer& d, engine::Object*) {
                      if (engine::ui::TextField* field = d.playerNameField.get()) field->attachWithIME();
                  })),
        Table::on("save_name", Call([](GamePauseLayer& d, engine::Object*) {
                      if (engine::ui::TextField* field = d.playerNameField.get()) field->detachWithIME();
                  })),
        Table::on("supportmail", Call([](GamePauseLayer&, engine::Object*) {
                      const BattleHooks& hooks = BattleHooks::shared();
                      if (!hooks.buildSupportFile) {
                          log_once("pause dialog: no support file can be built; the mail goes without it");
                          Utils::sendMailToSupport(std::string());
                          return;
                      }
                      Utils::sendMailToSupport(hooks.buildSupportFile());
                  })),
        Table::on("playservices_sign_in", Call([](GamePauseLayer& d, engine::Object*) {
                      TutorialManager::shared()->dispatch("on_playservices_sign_in");
                      // Subscribing comes before signIn, so that an answer arriving during the
                      // call itself is not missed.
                      d.subscribePlayServices();
                      PlayServises::signIn();
                  })),
    };
    // Only the table's descriptions: a description it does not name makes no callback.
    return table.bind(this, description);
}

bool GamePauseLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "usedialog") {
        // Macros in the value are expanded before the conversion. The file can only ask for
        // dialogs: with "useDialogs" off in the config, the result is false whatever the file
        // says.
        useDialog = strTo<bool>(xmlLoader::macros::parse(value)) && Config::shared()->get<bool>("useDialogs");
        return true;
    }
    return LayerExt::setProperty(name, value);
}

void GamePauseLayer::cb_resume(engine::Object*) {
    // The flag is shared with cb_exit, so the first of resume and quit wins and later taps or back
    // presses do nothing.
    if (leaving) return;
    leaving = true;
    engine::WeakPtr<GamePauseLayer> self(this);
    // The removal waits as long as the built-in fade takes. It is a separate action, so the dialog
    // still closes when a "hide" event replaces that fade.
    runAction(engine::Sequence::create({engine::DelayTime::create(kFadeDuration), engine::CallFunc::create([self] {
                                            if (GamePauseLayer* dialog = self.get()) dialog->gameresume();
                                        })}));
    fadeexit();
}

void GamePauseLayer::gameresume() {
    // Removal from the parent may release the last reference; this one keeps the object alive
    // until the method returns.
    IntrusivePtr<GamePauseLayer> keep(this);
    AudioEngine::shared()->resumeAllEffects();
    setMenusEnabled(false);
    removeFromParentAndCleanup(true);
}

void GamePauseLayer::cb_restart(engine::Object*) {
    GameScene* battle = scene.get();
    if (!battle) {
        log_once("pause dialog: no battle to restart");
        return;
    }
    // Disabled before the call, so a second tap cannot start another restart. onEnter enables the
    // buttons again.
    setRestartItemsEnabled(false);
    // The restart may take this dialog away with the battle's windows.
    IntrusivePtr<GamePauseLayer> keep(this);
    battle->tryRestartLevel(this);
}

void GamePauseLayer::cb_restart_with_ads(engine::Object*) {
    if (!scene.get()) {
        log_once("pause dialog: no battle to restart");
        return;
    }
    // The video can outlast the dialog; with a weak pointer a late result is dropped instead of
    // reaching a destroyed object.
    engine::WeakPtr<GamePauseLayer> self(this);
    // One answer per request: the first of the result and the failure ends the listening, so a
    // later video of another window never restarts this battle.
    AdsPlugin::shared()->watchVideo(
        objectId(), kVideoPlacement,
        [self](bool watched) {
            if (IntrusivePtr<GamePauseLayer> dialog = lock(self)) dialog->onVideoResult(watched);
        },
        [] { engine::Device::shared().messageBox("Please try again later.", "No ads available"); });
}

// Credits the price of the level first and then takes the ordinary restart path: at a price of 5,
// the player gets 5 and the restart has it to spend. An unfinished video, or a battle gone in the
// meantime, grants nothing.
void GamePauseLayer::onVideoResult(bool watched) {
    GameScene* battle = scene.get();
    if (!watched || !battle) return;
    const auto [resource, amount] = LevelParams::shared()->getPayForLevel(levelOf(battle));
    ScoreCounter::shared()->addMoney(resource, amount, true);
    // Saved before the restart, so the granted amount is already stored when the battle is torn
    // down or replaced.
    UserData::shared()->save(PlayServises::isConnected());
    setRestartItemsEnabled(false);
    IntrusivePtr<GamePauseLayer> keep(this);
    battle->tryRestartLevel(this);
}

// Offers a way to get the amount. With dialogs off it opens the shop for that resource; with them
// on it offers a video and grants the amount if it was watched.
void GamePauseLayer::onNotEnought(mg::Resource resource, int amount) {
    if (!useDialog) {
        BaseController::shared()->openWindowShop(resource);
        return;
    }
    // Captures the resource and amount by value and no dialog, so the grant works even if this
    // dialog has closed by then.
    DialogLayer::showForAds(kNoFuelDialog, [resource, amount](bool watched) {
        if (!watched) return;
        // The missing price, granted and saved.
        ScoreCounter::shared()->addMoney(resource, amount, true);
        UserData::shared()->save(PlayServises::isConnected());
    });
}

void GamePauseLayer::cb_exit(engine::Object*) {
    if (leaving) return;
    leaving = true;
    engine::WeakPtr<GamePauseLayer> self(this);
    // Same delayed ending as in cb_resume, but it finishes in exit(), which closes the level too.
    runAction(engine::Sequence::create({engine::DelayTime::create(kFadeDuration), engine::CallFunc::create([self] {
                                            if (GamePauseLayer* dialog = self.get()) dialog->exit();
                                        })}));
    fadeexit();
    setRestartItemsEnabled(false);
}

void GamePauseLayer::exit() {
    // Needed because closing the level or the removal below may drop the last other reference to
    // the dialog.
    IntrusivePtr<GamePauseLayer> keep(this);
    setMenusEnabled(false);
    if (GameScene* battle = scene.get()) battle->closeLevel();
    removeFromParentAndCleanup(true);
}

void GamePauseLayer::cb_music(engine::Object*, bool enabled) {
    AudioEngine::shared()->musicEnabled(enabled);
    checkAudio();
}

void GamePauseLayer::cb_sound(engine::Object*, bool enabled) {
    AudioEngine::shared()->soundEnabled(enabled);
    checkAudio();
}

void GamePauseLayer::cb_musicVolume(engine::Object* sender) {
    // The sender is preferred; a call from anything that is not a slider falls back to the one
    // found at load. With neither, the volume stays as it is.
    auto* slider = dynamic_cast<qxSlider*>(sender);
    if (!slider) slider = musicVolumeSlider.get();
    if (slider) AudioEngine::shared()->setMusicVolume(slider->getProgress());
}

void GamePauseLayer::cb_soundVolume(engine::Object* sender) {
    auto* slider = dynamic_cast<qxSlider*>(sender);
    if (!slider) slider = soundVolumeSlider.get();
    if (slider) AudioEngine::shared()->setSoundVolume(slider->getProgress());
}

// Stores the text exactly as typed, an empty one included, saves the user data and reports the new
// name as a statistics event.
void GamePauseLayer::changeName() {
    engine::ui::TextField* field = playerNameField.get();
    if (!field) return;
    const std::string name = field->string();
    UserData* data = UserData::shared();
    data->write("player_changed_name", name);
    data->save(PlayServises::isConnected());
    ParamCollection event;
    event.set("event", "change_player_name");
    event.set("name", name);
    AdsPlugin::shared()->sendStatistic_(event);
}

// --- cloud sign-in ---

void GamePauseLayer::subscribePlayServices() {
    const int32_t id = objectId();
    engine::WeakPtr<GamePauseLayer> self(this);
    // Wraps a handler so that it runs only while the dialog exists and holds a strong reference
    // during the call. Handlers are plain function pointers and therefore cannot capture `this` by
    // accident.
    auto with = [self](void (*act)(GamePauseLayer&)) {
        return [self, act] {
            if (IntrusivePtr<GamePauseLayer> dialog = lock(self)) act(*dialog);
        };
    };
    PlayServises::OnConnected.add(id, with([](GamePauseLayer& dialog) {
        engine::WeakPtr<GamePauseLayer> weak(&dialog);
        DialogLayer::createAndRun(kLoadSavedDataDialog, [weak](bool yes) {
            IntrusivePtr<GamePauseLayer> pause = lock(weak);
            if (!yes) {
                // The question may be answered after the dialog has gone; only this branch touches
                // it and so needs the check.
                if (!pause) return;
                pause->setChildVisible("playservices_load", true);
                pause->setChildVisible("playservices_sign_in", false);
                pause->unsubscribePlayServices();
                return;
            }
            UserData::shared()->write("tutorialmap_playservices_sign_in", std::string("1"));
            PlayServises::eventOnLoad.pushevent();
        });
    }));
    PlayServises::eventOnLoad.add(id, [] { PlayServises::CloudUserData::load(); });
    PlayServises::eventOnLoadFinished.add(id, with([](GamePauseLayer& dialog) {
        // Unsubscribes before the scene changes; the strong reference held by the wrapper keeps
        // the dialog valid through the switch.
        dialog.unsubscribePlayServices();
        TutorialManager::shared()->dispatch("playservices_sign_in");
        BaseController::shared()->runSceneMap();
    }));
    for (PlayServises::Event* failed :
         {&PlayServises::OnConnectFailed, &PlayServises::eventOnSignInFailed, &PlayServises::eventOnLoadFailed})
        failed->add(id, with([](GamePauseLayer& dialog) { dialog.unsubscribePlayServices(); }));
}

// Must name each list that subscribePlayServices adds to, under the same id; a list left out would
// keep a handler after the dialog is gone.
void GamePauseLayer::unsubscribePlayServices() {
    const int32_t id = objectId();
    for (PlayServises::Event* list :
         {&PlayServises::OnConnected, &PlayServises::OnConnectFailed, &PlayServises::eventOnSignInFailed,
          &PlayServises::eventOnLoad, &PlayServises::eventOnLoadFinished, &PlayServises::eventOnLoadFailed})
        list->remove(id);
}

// --- drawing ---

bool GamePauseLayer::isBlurActive() { return !isOnStage(); }

// Draws through the base class and not through this class's visit, which would test for blur again
// and could take the blurred path once more.
void GamePauseLayer::visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    LayerExt::visit(renderer, transform, flags);
}

void GamePauseLayer::visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    if (getIsUseBlur()) visitWithBlur(renderer, transform, flags);
    else LayerExt::visit(renderer, transform, flags);
}

}  // namespace game
