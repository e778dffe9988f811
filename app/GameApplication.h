#pragma once
// The application delegate: the one object the engine creates when the game's library loads, and
// calls at launch, when the app goes to the background and when it comes back. It owns no game state.
//
// The launch brings up the process-wide services in a fixed order (LaunchStep) and runs the first
// scene. Nothing in it creates the audio singleton before its storage hooks are installed.
//
// Engine thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/Registration.h"
#include "engine/scene/Application.h"
#include "player/BaseController.h"

namespace game {

// The game's own sub-folder in every resource root, from the launch argument "-game_folder"; empty
// when none is given.
extern std::string kGameFolder;
// A delegate that has to make the view itself makes a full-screen one instead of a window.
extern bool g_isFullscreenMode;

class GameApplication : public engine::Application {
public:
    // The launch, step by step, in its order.
    enum class LaunchStep {
        randomSeed,        // the standard random generator, from the clock (or the launcher's seed)
        playerState,       // the key/value store and its facade, with the cloud save's question
        mainThreadQueue,   // the queue other threads post to, made on this thread
        searchPaths,       // configurePath
        configuration,     // applyConfigurations
        controller,        // BaseController
        texts,             // Language
        testMode,          // the setting "startInTestMode"
        audioSettings,     // the eight storage hooks of AudioEngine
        window,            // createWindow
        designResolution,  // setDesignResolution
        xmlValues,         // loadXmlValues
        nodeTypes,         // registration
        adServices,        // linkPlugins
        analytics,         // MetricaEvents
        firstScene,        // the splash (when the game has one) or the title screen with the start-up jobs
        heroExperience,    // HeroExp
        done,
    };
    static const char* stepName(LaunchStep step);
    // Told after each step of the launch; empty by default. The desktop launcher and tests listen.
    static std::function<void(LaunchStep)>& launchObserver();

    // A seed that replaces the clock's time wherever the game seeds its standard random generator (the
    // launch, the A/B tests), so that a run replays; none by default.
    static void setRandomSeed(std::optional<uint32_t> seed);
    // Seeds the standard random generator with the clock's seconds, or with the seed set above.
    static void seedRandomGenerator();

    // A game sub-folder that wins over kGameFolder when it is not empty. Nothing sets it.
    static std::string gamePath;

    // Registers the build's test devices.
    GameApplication();

    // Red, green, blue and alpha 8 bits, depth 24, stencil 8, no multisampling.
    engine::ContextAttributes contextAttributes() override;
    // The launch (LaunchStep); false only when no first scene can be made. The slow part of the
    // start-up (the A/B tests, the remote configuration, the game data and the player's model, the
    // sheets and the tables) runs afterwards as the title screen's jobs (MainGS).
    bool onLaunch() override;
    // Stops the frames, pauses effects and music, stamps the fuel timer, sends "appDidEnterBackground"
    // and saves the player's state (not to the cloud), since the app may be killed in the background.
    void onEnterBackground() override;
    // Starts the frames, resumes effects and music, lets the fuel timer count the time away and sends
    // "appWillEnterForeground".
    void onEnterForeground() override;
    void onMemoryWarning() override {}

    // The launch's steps that stand alone.
    //
    // Roots: the resource root, then "-root" when given. The engine searches each root first in the
    // game folder, then in the current language's folder, then as it is.
    static void configurePath();
    // Fills the settings that the files leave out, publishes "use_fuel"/"unuse_fuel", sets the shadow
    // under pushed windows from "SmartSceneOpacityBackLayer" and publishes every setting as a macro.
    static void applyConfigurations();
    // The window title from the text "window_title"; a 1324x768 window (or a full screen) only when
    // there is no view yet; 60 frames a second.
    static void createWindow();
    // From the view's frame W x H: "designresolution" "byheight" gives a height of 768 and the frame's
    // aspect; anything else a width of W held to 1024..1136 and the frame's aspect.
    static void setDesignResolution();
    // The sound folders and extensions, every sound of "ini/sounds.xml", the platform and the hero
    // room as macros.
    static void loadXmlValues();
    // Analytics to amplitude and firebase; interstitials and rewarded videos to the networks the
    // settings "adsTypeInterstitial" and "adsTypeRewardVideo" name.
    static void linkPlugins();

    // The store with the player's model inside it ("user_model_data"), written atomically as
    // "xmlfile_pugi_and_model.xml" in the writable directory for a support request; its full path.
    // A missing file leaves its part empty.
    static std::string buildSupportUserDataFile();
    // Nothing.
    static void buildUserDataFromSupportFile() {}

    static constexpr char kSupportFile[] = "xmlfile_pugi_and_model.xml";

    // The name of the scene the launch ran first; empty before.
    static const std::string& firstSceneName();
    // What the start-up found of the player's model file (Missing until its model job has run).
    static BaseController::UserFile userFile();
};

}  // namespace game
