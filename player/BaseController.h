#pragma once
// The game's controller outside a battle: it owns the player's metagame model and its file
// "user_sd.xml", moves the model's clock forward once a second, opens the meta game's windows,
// switches between the title, map, loading and battle scenes under one loading curtain, and answers
// a fixed set of menu callbacks that any XML file of the game may use (it sits at the bottom of the
// XML loader's directory stack for good).
//
// The windows and scenes belong to the subsystems above; they reach the controller through
// screens() (ControllerScreens.h). Every window is pushed onto the running SmartScene, exclusive,
// not deferred, without keeping its z order; with another scene running an opener logs once and
// does nothing. Main thread only.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "board/FinishLevelParams.h"
#include "core/IntrusivePtr.h"
#include "core/Singlton.h"
#include "engine/scene/Scene.h"
#include "framework/LayerExt.h"
#include "framework/NodeExt.h"
#include "player/ControllerScreens.h"
#include "player/LevelDescriptor.h"
#include "player/UserModelHost.h"
#include "player/mg/ModelUser.h"
#include "player/mg/Resource.h"

namespace game {

class SmartScene;

class BaseController : public Singlton<BaseController>, public NodeExt, public UserModelHost {
public:
    // The model file; the constructor makes it a path in the writable directory unless it is
    // absolute already.
    static std::string PATH_TO_USER;

    // Does nothing: the start-up job loads the user after the static data.
    void onCreate() override {}
    // The controller's own descriptions; any other gives an empty function (the mixin's forms are
    // not asked):
    //   "open_window_shop", "open_window_shop:" + item, "open_window_towers",
    //   "open_window_towers_with_slot:" + slot (counted from 1), "play", "play_ads",
    //   "sell_tower_for_gems", "ads_theater:" + type, "tester:" + script name.
    MenuCallback get_callback_by_description(const std::string& description) override;
    ~BaseController() override;

    // The hooks of the subsystems above.
    static ControllerScreens& screens();

    // --- the model and its file ---

    // A new model replaces the current one: its currencies are the score counter, which reports
    // through the new model's notifier before the old model goes; then subscribeOnUnitEvents.
    void allocUnit();
    // A shortage opens the shop at the missing resource's item; granted bonus items are added to the
    // player's stock.
    void subscribeOnUnitEvents();
    mg::ModelUser* getUser() const { return user.get(); }
    // What loadUser found: no model file, a model file read into the model, or one that could not be.
    enum class UserFile { Missing, Read, Rejected };
    // Reads the model file when there is one, then a cloud model that arrived before the static data
    // could check it, then initialises the model at the wall clock. A file that does not parse or
    // names what the data does not define is logged, kept as "user_sd.xml.bad", and the game goes on
    // with the fresh model. A file that cannot be read at all (no permission, a directory in its
    // place) is logged and moved aside as "user_sd.xml.bad"; when even that fails, the model is never
    // written over it. A missing file is written at once.
    UserFile loadUser();
    // Writes the model file whole or not at all; nothing for a model that was never initialised, or
    // while an unreadable model file could not be moved aside.
    void saveUser() override;
    // A fresh model, initialised and written at once.
    void resetUser() override;
    // The once-a-second step: the model's clock goes to the wall clock.
    void update(float dt);

    // --- what the user-data facade asks of the model's side ---

    bool writeUser(pugi::xml_node element) const override;
    bool hasInitializedUser() const override;
    void checkUser(const pugi::xml_node& element) const override;
    void loadUser(const pugi::xml_node& element, int64_t now) override;
    // A cloud model that arrives before the static data is loaded cannot be checked: it is kept and
    // read by loadUser, in place of the file's model when it reads.
    bool holdUser(const pugi::xml_node& element) override;

    // --- the level chosen and results ---

    void setCurrentLevel(const LevelDescriptor& level) { currentLevel = level; }
    const LevelDescriptor& getCurrentLevel() const { return currentLevel; }
    // Closes the extra tower and hero slots that a video opened for one battle. Does not save.
    void setLastGameplayLevelResult(bool victory);
    void setBaseResourcesLoaded() {}

    // --- windows ---

    IntrusivePtr<LayerExt> openWindowShop(mg::Resource resource);
    // Reuses the running scene's shop (a child named "shop" that is a shop), else pushes a new one
    // for the resource; either way it scrolls to the item. Empty when no SmartScene runs.
    IntrusivePtr<LayerExt> openWindowShop(const std::string& item, mg::Resource resource);
    // Nothing while the laboratory is locked ("lab_unlocked"); the laboratory before 5 completed
    // levels, the tower shop (at the tower, when one is named) from then on.
    void openWindowTowerShop(const std::string& tower);
    // The launch window with tower slots for a normal level once more than 4 levels are complete,
    // the plain one otherwise.
    void openWindowLaunchLevel(const LevelDescriptor& level);
    void openWindowTheater(const std::string& type);
    void openWindowSellTowerForGems();
    // The result window over the battle scene, with the level's award for the stars earned and the
    // price of playing again; then the result's music and sound.
    void openWindowLevelStatistic(const LevelDescriptor& level, const FinishLevelParams& finish);

    // --- scenes ---

    void runSceneTitle();
    void runSceneMap();
    // The layer becomes the loading curtain; then the first level loads.
    void runGameplayOnFirstLaunch(LayerExt* layer);
    // The curtain (loaded once per trip, "ini/gamescene/loading_layer.xml") comes down over the
    // running scene; a second later it moves into the level's loading scene, which then runs.
    void runSceneLoadingLevel(const LevelDescriptor& level);
    // Called by the loading scene once the level is loaded: the battle scene runs, and the curtain
    // lifts from it a second later (kept for the way back).
    void runSceneLevel(const LevelDescriptor& level);
    // Back to the map: the curtain comes down over the battle for three seconds, then lifts from the
    // map a second later and is dropped with the loading scene; unused sprite sheets and textures
    // are released.
    void popSceneLevel();
    // A rewarded video pays the chosen level's price in its own resource, and the level loads.
    void playAdsToLaunchLevel();

    engine::Node* getLoadingLayer() const { return loadingLayer.get(); }

protected:
    friend class Singlton<BaseController>;
    BaseController();

private:
    // The callbacks "open_window_towers_with_slot:", "play" and "tester:".
    void openWindowTowerInSlot(int slot);
    void playCurrentLevel();
    void startTest(const std::string& name);
    void installUser(const IntrusivePtr<mg::ModelUser>& fresh);
    // A model read from the element, not installed; throws when it cannot be read.
    IntrusivePtr<mg::ModelUser> readUser(const pugi::xml_node& element) const;
    bool applyPendingCloudUser();
    // The running scene when it keeps a stack of windows; null, logged once, otherwise.
    SmartScene* runningSmartScene(const char* opener) const;
    void push(SmartScene* scene, engine::Layer* window);
    // Loads the curtain when there is none; false when it cannot be loaded.
    bool ensureLoadingLayer();
    void switchToLoadScene();

    IntrusivePtr<mg::ModelUser> user;
    IntrusivePtr<LayerExt> loadingLayer;
    IntrusivePtr<engine::Scene> loadScene;
    LevelDescriptor currentLevel;
    // The model's notifier channels know the controller by this id.
    int32_t subscriberId;
    // A cloud model waiting for the static data.
    pugi::xml_document pendingCloudUser;
    // The model file could be neither read nor moved aside.
    bool userFileBlocked = false;
};

// True once more than 4 levels are complete: the new tower shop replaces the laboratory.
bool useNewTowerShop();

}  // namespace game
