/*
 * Carries the game from launch to its first scene, and through the moves to the background and
 * back. onLaunch() runs its steps in a fixed order and reports them to launchObserver(). Later
 * steps lean on earlier ones through shared state: configurePath() sets the folders files are
 * found in, applyConfigurations() completes Config, and the design resolution, the XML values and
 * the ad services then read it. onEnterBackground() and onEnterForeground() mirror each other
 * around the sound, the fuel timer and the frames.
 */
#include "app/GameApplication.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "app/Jobs.h"
#include "app/MainGS.h"
#include "app/SplashScene.h"
#include "battle/BattleHooks.h"
#include "core/AppArguments.h"
#include "core/AtomicFile.h"
#include "core/AudioEngine.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/DebugIDs.h"
#include "core/IntrusivePtr.h"
#include "core/Language.h"
#include "core/MainThreadFunc.h"
#include "core/UserDataBase.h"
#include "core/UserDataKeys.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "framework/Macros.h"
#include "framework/ParamCollection.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreByTime.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "services/MetricaEvents.h"
#include "units/HeroExp.h"
#include "widgets/DialogLayer.h"

namespace game {

// Taken from the "-game_folder" argument when one is given; configurePath() uses it only while
// GameApplication::gamePath is empty.
std::string kGameFolder;
bool g_isFullscreenMode = false;
std::string GameApplication::gamePath;

namespace {

constexpr char kTag[] = "main";

// The pause and options dialog attaches the support file to its mail.
[[maybe_unused]] const bool kSupportFileBooked =
    (BattleHooks::shared().buildSupportFile = [] { return GameApplication::buildSupportUserDataFile(); }, true);
constexpr char kSoundsFile[] = "ini/sounds.xml";
constexpr char kModelElement[] = "user_model_data";
constexpr float kWindowWidth = 1324;
constexpr float kWindowHeight = 768;
constexpr float kDesignHeight = 768;
constexpr float kMinDesignWidth = 1024;
constexpr float kMaxDesignWidth = 1136;

// The settings the files may leave out, in the order they are filled.
struct Default {
    const char* key;
    const char* value;
};
constexpr Default kDefaults[] = {
    // Developer tools stay closed unless a build or its settings open them.
    {"allowAllDevicesToTest", "no"},
    {"startInTestMode", "no"},
    {"lazyFuelLevelsCount", "0"},
    {"useFuel", "yes"},
    {"useFreeFuel", "yes"},
    {"useFreeGold", "yes"},
    {"freeGoldAsVideo", "no"},
    {"useStarsForUnlock", "no"},
    {"useBoughtLevelScoresOnEveryLevel", "yes"},
    {"useBoughtLevelScoresOnlyRestartLevel", "no"},
    {"useAds", "yes"},
    {"useLeaderboards", "no"},
    {"useEula", "no"},
    {"useUsersGift", "no"},
    {"useRateSpeedButton", "no"},
    {"speedRate", "2"},
    {"hideMainLogo", "no"},
    {"desertBuild", "yes"},
    {"hideMoreButton", "no"},
    {"useRateMe", "yes"},
    {"useLinkToPaidVersion", "no"},
    {"useStatistic", "yes"},
    {"levelMapSize", "1024x768"},
    {"resourceGameSceneFolder", "images/gamescene/"},
    {"resourceHeroRoomFolder", "images/heroroom/"},
    {"designresolution", "default"},
    {"launchversion", "1"},
    {"shopversion", "1"},
    {"lab_usepopup", "no"},
    {"SmartSceneOpacityBackLayer", "204"},
    {"towerparameter_maxvalue", "10"},
    {"blockHeroesBeforeFirstWave", "no"},
    {"showAdInPause", "no"},
    {"multipleActiveSkills", "no"},
    {"levelForLaunchPromo", "5"},
    {"launchPromoAfterHeroroom", "no"},
    {"boughtHeroCountDisablePromo", "4"},
    {"useFreeCoinsButton", "yes"},
    {"useDialogs", "no"},
    {"instanttowerbuild", "no"},
    {"scrollerEnabled", "no"},
    {"showLaboratoryOnEnter", "yes"},
    {"unitsInSubDirs", "no"},
    {"heroesCountSelectMin", "1"},
    // Heroes take part in battles from this level's primary index on (off unless the settings say).
    {"useHero", "no"},
    {"minLevelHero", "0"},
};

// A function-local static is built on first use, so a seed set before onLaunch(), even from a
// static initializer, is kept. Empty means that the clock decides.
std::optional<uint32_t>& fixedSeed() {
    static std::optional<uint32_t> seed;
    return seed;
}

std::string& firstScene() {
    static std::string name;
    return name;
}

void reached(GameApplication::LaunchStep step) {
    if (const auto& observer = GameApplication::launchObserver()) observer(step);
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

// The switches and volumes of the sound live in the player's store; written there in memory, they
// are saved with the rest of the player's state.
void bindAudioSettings() {
    // The lambdas capture nothing and ask for the store at each call. Each getter reads its
    // setter's key; in a store without these keys both switches are on, effects play at volume 1
    // and music at 0.3.
    AudioEngine::callback_setSoundEnabled([](bool on) { UserData::shared()->write<bool>("sound_enabled", on); });
    AudioEngine::callback_setMusicEnabled([](bool on) { UserData::shared()->write<bool>("music_enabled", on); });
    AudioEngine::callback_isSoundEnabled([] { return UserData::shared()->get<bool>("sound_enabled", true); });
    AudioEngine::callback_isMusicEnabled([] { return UserData::shared()->get<bool>("music_enabled", true); });
    AudioEngine::callback_setSoundVolume([](float v) { UserData::shared()->write<float>("sound_volume", v); });
    AudioEngine::callback_setMusicVolume([](float v) { UserData::shared()->write<float>("music_volume", v); });
    AudioEngine::callback_getSoundVolume([] { return UserData::shared()->get<float>("sound_volume", 1.0f); });
    AudioEngine::callback_getMusicVolume([] { return UserData::shared()->get<float>("music_volume", 0.3f); });
}

// The first scene: the splash when the game has one and it can be made, else the title screen,
// which runs the start-up jobs.
IntrusivePtr<engine::Scene> makeFirstScene() {
    if (SplashScene::exists())
        if (IntrusivePtr<SplashScene> splash = SplashScene::create()) return splash;
    return MainGS::scene(true);
}

}  // namespace

// The switch has no default, so the compiler can warn when a new LaunchStep has no name; the
// return after it serves a value outside the enum.
const char* GameApplication::stepName(LaunchStep step) {
    switch (step) {
        case LaunchStep::randomSeed: return "random seed";
        case LaunchStep::playerState: return "player state";
        case LaunchStep::mainThreadQueue: return "main-thread queue";
        case LaunchStep::searchPaths: return "search paths";
        case LaunchStep::configuration: return "configuration";
        case LaunchStep::controller: return "controller";
        case LaunchStep::texts: return "texts";
        case LaunchStep::testMode: return "test mode";
        case LaunchStep::audioSettings: return "audio settings";
        case LaunchStep::window: return "window";
        case LaunchStep::designResolution: return "design resolution";
        case LaunchStep::xmlValues: return "XML values";
        case LaunchStep::nodeTypes: return "node types";
        case LaunchStep::adServices: return "ad services";
        case LaunchStep::analytics: return "analytics";
        case LaunchStep::firstScene: return "first scene";
        case LaunchStep::heroExperience: return "hero experience";
        case LaunchStep::done: return "done";
    }
    return "unknown";
}

// Handing out a reference lets the caller assign the observer. It must be set before onLaunch() to
// hear of the first steps, and reached() passes over an empty one.
std::function<void(GameApplication::LaunchStep)>& GameApplication::launchObserver() {
    static std::function<void(LaunchStep)> observer;
    return observer;
}

void GameApplication::setRandomSeed(std::optional<uint32_t> seed) { fixedSeed() = seed; }

// The clock is cut to whole seconds, so two starts within one second get the same seed. The detour
// through int64_t keeps the narrowing defined: 4294967297 wraps to 1 as an integer, while a
// floating value too large for uint32_t may not be cast to it directly.
void GameApplication::seedRandomGenerator() {
    const uint32_t seed = fixedSeed() ? *fixedSeed()
                                      : static_cast<uint32_t>(static_cast<int64_t>(
                                            std::floor(engine::Clock::current().wallSeconds())));
    engine::Random::shared().csrand(seed);
}

const std::string& GameApplication::firstSceneName() { return firstScene(); }

BaseController::UserFile GameApplication::userFile() { return JobInitializeModel::lastUserFile(); }

GameApplication::GameApplication() {
    engine::logAt(engine::LogLevel::Debug, kTag, "the application delegate is made");
    for (const std::string& id : builtInTestDevices()) addTestDevice(id);
}

// Eight bits for each colour channel and for alpha, and 24 depth bits with 8 of stencil, a pair
// that fits 32 bits; zero samples leaves multisampling off.
engine::ContextAttributes GameApplication::contextAttributes() {
    engine::ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisamples = 0;
    return attributes;
}

bool GameApplication::onLaunch() {
    seedRandomGenerator();
    reached(LaunchStep::randomSeed);
    UserData::shared();
    DialogLayer::installCloudQuestion();
    reached(LaunchStep::playerState);
    // Before anything that may hear from another thread (ads, analytics, play services).
    MainThreadFunc::shared();
    reached(LaunchStep::mainThreadQueue);
    configurePath();
    reached(LaunchStep::searchPaths);
    applyConfigurations();
    reached(LaunchStep::configuration);
    BaseController::shared();
    reached(LaunchStep::controller);
    // Made already while the search paths were set (they need its folder); this finds it.
    Language::shared();
    reached(LaunchStep::texts);
    // Reads a setting that applyConfigurations() gives the default "no", so it must stay after
    // that step.
    setTestModeActive(Config::shared()->get<bool>("startInTestMode"));
    reached(LaunchStep::testMode);
    bindAudioSettings();
    reached(LaunchStep::audioSettings);
    // The title is a text in the current language, so the window waits for the texts; the design
    // resolution in turn needs the view made here.
    createWindow();
    reached(LaunchStep::window);
    setDesignResolution();
    reached(LaunchStep::designResolution);
    loadXmlValues();
    reached(LaunchStep::xmlValues);
    registration();
    reached(LaunchStep::nodeTypes);
    linkPlugins();
    reached(LaunchStep::adServices);
    MetricaEvents::instance().initialize();
    MetricaEvents::instance().checkonDaysPassed();
    reached(LaunchStep::analytics);

    IntrusivePtr<engine::Scene> scene = makeFirstScene();
    if (!scene) {
        engine::logTag(kTag, "no first scene could be made; the launch fails");
        return false;
    }
    // The name is kept before the scene runs, so code that the scene starts can already ask
    // firstSceneName().
    firstScene() = scene->name();
    engine::Director::shared().runWithScene(scene.get());
    reached(LaunchStep::firstScene);
    HeroExp::shared();
    reached(LaunchStep::heroExperience);
    reached(LaunchStep::done);
    return true;
}

void GameApplication::configurePath() {
    std::vector<std::string> roots{""};
    const std::string& root = AppArguments::inst.get("-root");
    if (!root.empty()) roots.push_back(root);
    const std::string& folder = AppArguments::inst.get("-game_folder");
    if (!folder.empty()) kGameFolder = folder;
    engine::FileSystem& files = engine::FileSystem::shared();
    // This first setting is provisional: Language must find its texts before the current language
    // is known, and that language is needed for the final list below.
    files.setSearchPaths(roots);
    // The texts are read through the roots alone; their language names the second folder of each.
    const std::string language = Language::shared()->getCurrentId();
    const std::string& game = gamePath.empty() ? kGameFolder : gamePath;
    std::vector<std::string> paths;
    // With the roots "" and "/data", the game folder "g" and the language "en", the list becomes
    // "g", "en", "", "/data/g", "/data/en", "/data". Within a root the game folder stands ahead of
    // the language folder, and both ahead of the root itself. The empty root gets no separator, as
    // "/g" would be an absolute path.
    for (const std::string& r : roots) {
        const std::string separator = r.empty() ? "" : "/";
        paths.push_back(r + separator + game);
        paths.push_back(r + separator + language);
        paths.push_back(r);
    }
    files.setSearchPaths(paths);
}

void GameApplication::applyConfigurations() {
    Config* config = Config::shared();
    for (const Default& d : kDefaults) config->setDefaultValue(d.key, d.value);
    config->setDefaultValue("heroesAvailabled", config->get("heroesCount"));
    const bool useFuel = config->get<bool>("useFuel");
    // The switch is published with its opposite, so XML can ask for either state by name without a
    // negation: with fuel on, use_fuel is "yes" and unuse_fuel is "no".
    Macros::set("use_fuel", yesNo(useFuel));
    Macros::set("unuse_fuel", yesNo(!useFuel));
    config->setDefaultValue("adsTypeBanner", "none");
    config->setDefaultValue("maxTowersLevel", "5");
    SmartScene::setOpacityBackLayer(config->get<int>("SmartSceneOpacityBackLayer"));
    // Runs last so that the defaults filled in above become macros as well, not only the settings
    // read from files.
    for (const auto& [key, value] : config->params.values()) Macros::set(key, value);
}

void GameApplication::createWindow() {
    engine::Director& director = engine::Director::shared();
    const std::string title = Language::shared()->string("window_title");
    // A view that is already set is kept with its own size and title; only the frame rate below is
    // applied to it.
    if (!director.view()) {
        engine::View* view = g_isFullscreenMode ? engine::View::createFullScreen(title)
                                                : engine::View::createWindowed(title, kWindowWidth, kWindowHeight, 1.0f);
        director.setView(view);
    }
    director.setAnimationInterval(1.0f / 60.0f);
}

void GameApplication::setDesignResolution() {
    engine::View* view = engine::Director::shared().view();
    if (!view) return;
    const engine::Size frame = view->frameSize();
    // Written as a negated "greater than 0" so that a NaN size lands here too, which a "<= 0" test
    // would let through. It also keeps a zero height out of the division below.
    if (!(frame.width > 0 && frame.height > 0)) {
        engine::logTag(kTag, "the view's frame is %gx%g; the design resolution is 1024x768", frame.width, frame.height);
        view->setDesignResolution(kMinDesignWidth, kDesignHeight);
        return;
    }
    const float aspect = frame.width / frame.height;
    if (Config::shared()->get("designresolution") == "byheight") {
        // A 1920x1080 frame becomes about 1365x768: the height is fixed and the width follows the
        // aspect without a limit.
        view->setDesignResolution(aspect * kDesignHeight, kDesignHeight);
        return;
    }
    // The width is held between 1024 and 1136 and the height follows from it, so the frame's
    // aspect is kept: 1920x1080 gives 1136x639, 800x600 gives 1024x768 and 2048x1536 gives
    // 1136x852.
    const float width = std::min(std::max(frame.width, kMinDesignWidth), kMaxDesignWidth);
    view->setDesignResolution(width, width / aspect);
}

void GameApplication::loadXmlValues() {
    Macros::set("sound_dir", kPathSound);
    Macros::set("sound_ext", kSoundsEXT);
    Macros::set("music_dir", kPathMusic);
    Macros::set("music_ext", kMusicEXT);
    ParamCollection sounds;
    if (engine::FileSystem::shared().exists(kSoundsFile)) xmlLoader::load_paramcollection(sounds, kSoundsFile);
    for (const auto& [name, value] : sounds.values()) Macros::set(name, value);
    Macros::set("PLATFORM_MOBILE", "yes");
    Macros::set("PLATFORM_ANDROID", "yes");
    const bool heroRoom = Config::shared()->get<bool>("useHeroRoom");
    Macros::set("USE_HEROROOM", yesNo(heroRoom));
    Macros::set("NOUSE_HEROROOM", yesNo(!heroRoom));
}

// The two statistics services are fixed here, while the ad services are named by the settings, so
// Config must be complete by now.
void GameApplication::linkPlugins() {
    AdsPlugin* ads = AdsPlugin::shared();
    ads->use(AdsPlugin::Type::statistic, AdsPlugin::Service::amplitude);
    ads->use(AdsPlugin::Type::statistic, AdsPlugin::Service::firebase);
    ads->use(AdsPlugin::Type::interstitial, Config::shared()->get("adsTypeInterstitial"));
    ads->use(AdsPlugin::Type::rewardedVideo, Config::shared()->get("adsTypeRewardVideo"));
}

// Joins two saved files into one: the model goes under "user_model_data" inside the store's first
// node. Both are read from disk into documents of their own, so the player's files stay as they
// are, and changes not yet saved do not appear in the result.
std::string GameApplication::buildSupportUserDataFile() {
    engine::FileSystem& files = engine::FileSystem::shared();
    const std::string writable = files.writableDirectory();
    pugi::xml_document store;
    store.load_file((writable + UserDataBase::PATH_TO_SAVE).c_str());
    pugi::xml_document model;
    const std::string modelPath = engine::FileSystem::isAbsolute(BaseController::PATH_TO_USER)
                                      ? BaseController::PATH_TO_USER
                                      : writable + BaseController::PATH_TO_USER;
    model.load_file(modelPath.c_str());
    pugi::xml_node top = store.first_child();
    // Without a store there is still a place for the model.
    if (!top) top = store.append_child("root");
    // A model file that cannot be loaded leaves its document empty; copying the null first child
    // then adds nothing, and the model element stays empty.
    top.append_child(kModelElement).append_copy(model.first_child());
    // The XML is built in memory first, so writeFileAtomically() gets the whole text at once. The
    // path is returned even when the writing fails, which only the log tells.
    std::ostringstream out;
    store.save(out, " ", pugi::format_default, pugi::encoding_utf8);
    const std::string path = writable + kSupportFile;
    if (!writeFileAtomically(path, out.str())) engine::logTag(kTag, "the support file %s could not be written", path.c_str());
    return path;
}

void GameApplication::onEnterBackground() {
    engine::Director::shared().stopAnimation();
    AudioEngine* audio = AudioEngine::shared();
    audio->pauseAllEffects();
    audio->pauseBackgroundMusic();
    ScoreByTime::shared()->savetime();
    engine::Director::shared().dispatcher().dispatchCustom(kEventAppDidEnterBackground);
    // The save comes after the timer stamp and the background event, so whatever savetime() and
    // the listeners leave in the player's store is part of what is saved.
    const bool saved = UserData::shared()->save(false);
    engine::logTag(kTag, "background: frames stopped, effects and music paused, the fuel timer stamped (%s), %s",
                   UserData::shared()->get_string(userkeys::kScoreTimer).c_str(),
                   saved ? "the player's state saved" : "the player's state could NOT be saved");
}

void GameApplication::onEnterForeground() {
    engine::Director::shared().startAnimation();
    AudioEngine* audio = AudioEngine::shared();
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
    // The time away is counted before the event goes out, so listeners find the fuel timer already
    // brought up to date.
    ScoreByTime::shared()->checktime();
    engine::Director::shared().dispatcher().dispatchCustom(kEventAppWillEnterForeground);
    engine::logTag(kTag, "foreground: frames running, effects and music resumed, the fuel timer counted the time away");
}

}  // namespace game

// The engine calls this to get its application object without knowing the game's class; nothing
// here keeps or deletes the pointer.
engine::Application* engine::createApplication() { return new game::GameApplication; }
