// The application delegate: the settings' defaults and their macros, the launch step by step, the
// search paths from the launch arguments, the window and its design resolution, the sound macros, the
// services it links, the support file, and going to the background and back.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "app/ABTest.h"
#include "app/GameApplication.h"
#include "core/AppArguments.h"
#include "core/AudioEngine.h"
#include "core/Config.h"
#include "core/Language.h"
#include "core/MainThreadFunc.h"
#include "core/UserDataBase.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/testkit/LogCapture.h"
#include "framework/Factory.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreByTime.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "services/MetricaEvents.h"
#include "tests/support/GameTest.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/HeroExp.h"

namespace game {
namespace {

using Step = GameApplication::LaunchStep;
using Service = AdsPlugin::Service;

void setArguments(const std::string& root, const std::string& folder) {
    const char* argv[] = {"tdgame", "-root", root.c_str(), "-game_folder", folder.c_str()};
    AppArguments::inst.parse(5, argv);
}

class GameApplicationTest : public testing_support::GameTest {
protected:
    void useFolder(const std::string& folder) { engine::FileSystem::shared().setSearchPaths({folder}); }
};

// Every setting the game reads with a default: its type, its default, what its reader makes of the
// default, and the macro of the same name. No configuration file is read here.
TEST_F(GameApplicationTest, EverySettingGetsItsDefaultAndItsMacro) {
    struct Row {
        const char* key;
        const char* type;
        const char* value;
    };
    const Row rows[] = {
        {"allowAllDevicesToTest", "bool", "no"},  // closed unless a build opens it
        {"startInTestMode", "bool", "no"},
        {"lazyFuelLevelsCount", "int", "0"},
        {"useFuel", "bool", "yes"},
        {"useFreeFuel", "bool", "yes"},
        {"useFreeGold", "bool", "yes"},
        {"freeGoldAsVideo", "bool", "no"},
        {"useStarsForUnlock", "bool", "no"},
        {"useBoughtLevelScoresOnEveryLevel", "bool", "yes"},
        {"useBoughtLevelScoresOnlyRestartLevel", "bool", "no"},
        {"useAds", "bool", "yes"},
        {"useLeaderboards", "bool", "no"},
        {"useEula", "bool", "no"},
        {"useUsersGift", "bool", "no"},
        {"useRateSpeedButton", "bool", "no"},
        {"speedRate", "float", "2"},
        {"hideMainLogo", "bool", "no"},
        {"desertBuild", "bool", "yes"},
        {"hideMoreButton", "bool", "no"},
        {"useRateMe", "bool", "yes"},
        {"useLinkToPaidVersion", "bool", "no"},
        {"useStatistic", "bool", "yes"},
        {"levelMapSize", "size", "1024x768"},
        {"resourceGameSceneFolder", "string", "images/gamescene/"},
        {"resourceHeroRoomFolder", "string", "images/heroroom/"},
        {"designresolution", "string", "default"},
        {"launchversion", "int", "1"},
        {"shopversion", "int", "1"},
        {"lab_usepopup", "bool", "no"},
        {"SmartSceneOpacityBackLayer", "int", "204"},
        {"towerparameter_maxvalue", "float", "10"},
        {"blockHeroesBeforeFirstWave", "bool", "no"},
        {"showAdInPause", "bool", "no"},
        {"multipleActiveSkills", "bool", "no"},
        {"levelForLaunchPromo", "int", "5"},
        {"launchPromoAfterHeroroom", "bool", "no"},
        {"boughtHeroCountDisablePromo", "int", "4"},
        {"useFreeCoinsButton", "bool", "yes"},
        {"useDialogs", "bool", "no"},
        {"instanttowerbuild", "bool", "no"},
        {"scrollerEnabled", "bool", "no"},
        {"showLaboratoryOnEnter", "bool", "yes"},
        {"unitsInSubDirs", "bool", "no"},
        {"heroesCountSelectMin", "int", "1"},
        {"useHero", "bool", "no"},
        {"minLevelHero", "int", "0"},
        {"heroesAvailabled", "int", ""},  // the value of "heroesCount", absent here
        {"adsTypeBanner", "string", "none"},
        {"maxTowersLevel", "int", "5"},
    };
    GameApplication::applyConfigurations();
    const Config* config = Config::shared();
    size_t keys = 0;
    for (const Row& row : rows) {
        const std::string type = row.type;
        const std::string value = row.value;
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(config->params.isExist(row.key));
        EXPECT_EQ(config->get(row.key), value);
        EXPECT_EQ(Macros::get(row.key), value);
        if (type == "bool") {
            EXPECT_EQ(config->get<bool>(row.key), value == "yes");
        } else if (type == "int") {
            EXPECT_EQ(config->get<int>(row.key), value.empty() ? 0 : std::stoi(value));
        } else if (type == "float") {
            EXPECT_FLOAT_EQ(config->get<float>(row.key), std::stof(value));
        } else if (type == "size") {
            EXPECT_EQ(config->get<engine::Size>(row.key), engine::Size(1024, 768));
        }
        ++keys;
    }
    EXPECT_EQ(config->params.values().size(), keys) << "no setting beyond the table";
    EXPECT_EQ(Macros::get("use_fuel"), "yes");
    EXPECT_EQ(Macros::get("unuse_fuel"), "no");
    EXPECT_EQ(SmartScene::getOpacityBackLayer(), 204);
}

TEST_F(GameApplicationTest, TheFilesWinOverTheDefaultsAndTheFuelMacrosFollow) {
    useFolder("application/settings");
    GameApplication::applyConfigurations();
    const Config* config = Config::shared();
    EXPECT_FLOAT_EQ(config->get<float>("speedRate"), 3.0f);
    EXPECT_EQ(Macros::get("speedRate"), "3");
    EXPECT_EQ(config->get("heroesAvailabled"), "3") << "the default is the number of heroes";
    EXPECT_EQ(Macros::get("heroesAvailabled"), "3");
    EXPECT_EQ(Macros::get("use_fuel"), "no");
    EXPECT_EQ(Macros::get("unuse_fuel"), "yes");
    EXPECT_EQ(SmartScene::getOpacityBackLayer(), 0) << "windows without a visible shadow";
    EXPECT_EQ(Macros::get("useRateMe"), "yes") << "defaults fill what the file leaves out";
}

// The search paths from "-root" and "-game_folder": each root in its game folder, then in the
// language's folder, then as it is.
TEST_F(GameApplicationTest, TheSearchPathsComeFromTheLaunchArguments) {
    struct Row {
        const char* root;
        const char* folder;
        std::vector<std::string> paths;
    };
    const Row rows[] = {
        {"", "", {"", "en", ""}},
        {"/sdcard/x", "", {"", "en", "", "/sdcard/x/", "/sdcard/x/en", "/sdcard/x"}},
        {"/sdcard/x", "g", {"g", "en", "", "/sdcard/x/g", "/sdcard/x/en", "/sdcard/x"}},
    };
    useFolder("");
    engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
    for (const Row& row : rows) {
        setArguments(row.root, row.folder);
        GameApplication::configurePath();
        EXPECT_EQ(engine::FileSystem::shared().searchPaths(), row.paths) << row.root << " " << row.folder;
    }
    EXPECT_EQ(kGameFolder, "g");
    // A game path of the build wins over the launch argument.
    GameApplication::gamePath = "main";
    GameApplication::configurePath();
    EXPECT_EQ(engine::FileSystem::shared().searchPaths().front(), "main");
    GameApplication::gamePath.clear();
}

TEST_F(GameApplicationTest, TheDesignResolutionFollowsTheFrame) {
    struct Row {
        float w, h;
        const char* rule;
        float designW, designH;
    };
    const Row rows[] = {
        {2340, 1080, "default", 1136, 1136 * 1080 / 2340.0f},
        {2340, 1080, "byheight", 2340 / 1080.0f * 768, 768},
        {1024, 768, "default", 1024, 768},
        {1024, 768, "byheight", 1024, 768},
        {800, 600, "default", 1024, 768},           // narrower than 1024: still 1024 wide
        {3000, 1000, "default", 1136, 378.66666f},  // wider than 1136: 1136 wide
        {2340, 1080, "ByHeight", 1136, 1136 * 1080 / 2340.0f},  // the word exactly, or the width rule
    };
    for (const Row& row : rows) {
        engine::View* view = engine::View::createWindowed("t", row.w, row.h);
        engine::Director::shared().setView(view);
        Config::shared()->params.set("designresolution", row.rule);
        GameApplication::setDesignResolution();
        EXPECT_NEAR(view->designSize().width, row.designW, 0.01) << row.w << "x" << row.h << " " << row.rule;
        EXPECT_NEAR(view->designSize().height, row.designH, 0.01) << row.w << "x" << row.h << " " << row.rule;
    }
}

TEST_F(GameApplicationTest, AWindowIsMadeOnlyWhenThereIsNoView) {
    engine::Director& director = engine::Director::shared();
    engine::View* existing = director.view();
    GameApplication::createWindow();
    EXPECT_EQ(director.view(), existing);
    EXPECT_DOUBLE_EQ(director.animationInterval(), static_cast<double>(1.0f / 60.0f));

    struct Row {
        bool fullScreen;
        engine::Size frame;
    };
    for (const Row& row : {Row{false, engine::Size(1324, 768)}, Row{true, engine::View::displaySize()}}) {
        director.setView(nullptr);
        g_isFullscreenMode = row.fullScreen;
        GameApplication::createWindow();
        ASSERT_TRUE(director.view());
        EXPECT_EQ(director.view()->isFullScreen(), row.fullScreen);
        EXPECT_EQ(director.view()->frameSize(), row.frame);
        EXPECT_EQ(director.view()->title(), "window_title") << "the text's key, with no text loaded";
    }
    g_isFullscreenMode = false;
}

TEST_F(GameApplicationTest, TheSoundsAndThePlatformBecomeMacros) {
    struct Row {
        const char* folder;
        const char* mainMenuMusic;
        const char* heroRoom;
    };
    // Without "ini/sounds.xml" only the folders, the platform and the hero room are set.
    const Row rows[] = {{"application/bare", "music_mainmenu", "no"},
                        {"application/settings", "audio/music/title.mp3", "yes"}};
    for (const Row& row : rows) {
        useFolder(row.folder);
        Config::shared()->params = ParamCollection();
        Config::shared()->load("ini/config.xml");
        Macros::clear();
        GameApplication::loadXmlValues();
        EXPECT_EQ(Macros::get("sound_dir"), "audio/sound/");
        EXPECT_EQ(Macros::get("sound_ext"), ".mp3");
        EXPECT_EQ(Macros::get("music_dir"), "audio/music/");
        EXPECT_EQ(Macros::get("music_ext"), ".mp3");
        EXPECT_EQ(Macros::get("music_mainmenu"), row.mainMenuMusic) << row.folder;
        EXPECT_EQ(Macros::get("PLATFORM_MOBILE"), "yes");
        EXPECT_EQ(Macros::get("PLATFORM_ANDROID"), "yes");
        EXPECT_EQ(Macros::get("USE_HEROROOM"), row.heroRoom) << row.folder;
        EXPECT_EQ(Macros::get("NOUSE_HEROROOM"), std::string(row.heroRoom) == "yes" ? "no" : "yes") << row.folder;
    }
    EXPECT_EQ(Macros::get("sound_click"), "audio/sound/click.mp3");
}

TEST_F(GameApplicationTest, AnalyticsGoToTwoServicesAndAdsToTheNetworksTheSettingsName) {
    useFolder("application/settings");
    GameApplication::linkPlugins();
    AdsPlugin* ads = AdsPlugin::shared();
    EXPECT_EQ(ads->getServices(AdsPlugin::Type::statistic), (std::vector<Service>{Service::amplitude, Service::firebase}));
    EXPECT_EQ(ads->getServices(AdsPlugin::Type::interstitial), std::vector<Service>{Service::appodeal});
    // An unknown name links no network that could act.
    EXPECT_EQ(ads->getServices(AdsPlugin::Type::rewardedVideo), std::vector<Service>{Service::none});
    EXPECT_FALSE(ads->isVideoAvailabled());
}

// The support file: the store with the player's model inside, written whole; a missing model leaves
// its element empty.
TEST_F(GameApplicationTest, TheSupportFileHoldsTheStoreAndTheModel) {
    struct Row {
        bool withModel;
    };
    for (const Row& row : {Row{true}, Row{false}}) {
        engine::FileSystem& files = engine::FileSystem::shared();
        ASSERT_TRUE(files.writeText("xmlfile_pugi.xml", "<root><coins value=\"7\"/></root>"));
        files.removeFile("user_sd.xml");
        if (row.withModel) {
            ASSERT_TRUE(files.writeText("user_sd.xml", "<user version=\"2\"><mine level=\"1\"/></user>"));
        }
        const std::string path = GameApplication::buildSupportUserDataFile();
        EXPECT_EQ(path, files.writableDirectory() + "xmlfile_pugi_and_model.xml");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(path.c_str()));
        EXPECT_STREQ(doc.child("root").child("coins").attribute("value").value(), "7");
        const pugi::xml_node model = doc.child("root").child("user_model_data");
        ASSERT_TRUE(model) << row.withModel;
        EXPECT_EQ(model.child("user").child("mine").attribute("level").as_int(), row.withModel ? 1 : 0);
        EXPECT_EQ(model.first_child().empty(), !row.withModel);
        EXPECT_FALSE(files.probe(path + ".tmp"));
    }
}

// --- the whole launch, over the sample game ---

class GameLaunchTest : public testing_support::SampleTextsTest {
protected:
    void SetUp() override {
        testing_support::SampleTextsTest::SetUp();
        setArguments("", "");
        kGameFolder.clear();
        GameApplication::setRandomSeed(std::nullopt);
    }
    void TearDown() override {
        GameApplication::launchObserver() = nullptr;
        testing_support::SampleTextsTest::TearDown();
    }
    bool launch() {
        launched = app.onLaunch();
        return launched;
    }

    GameApplication app;
    bool launched = false;
};

// Which services exist after each step: the store (U), the main-thread queue (Q), the settings (C),
// the controller (B), the texts (L), the audio (A), the type factory (F), the linked analytics
// services (P), the install time stamped (M), the A/B tests (T), a scene to run (S) and the hero
// experience (H); the A/B tests wait for the title screen's jobs. The audio is made only after its storage hooks, by whoever plays first.
TEST_F(GameLaunchTest, TheLaunchBringsTheServicesUpInItsOrder) {
    struct Row {
        Step step;
        const char* services;
    };
    const Row rows[] = {
        {Step::randomSeed, "------------"},
        {Step::playerState, "U-----------"},
        {Step::mainThreadQueue, "UQ----------"},
        {Step::searchPaths, "UQ--L-------"},
        {Step::configuration, "UQC-L-------"},
        {Step::controller, "UQCBL-------"},
        {Step::texts, "UQCBL-------"},
        {Step::testMode, "UQCBL-------"},
        {Step::audioSettings, "UQCBL-------"},
        {Step::window, "UQCBL-------"},
        {Step::designResolution, "UQCBL-------"},
        {Step::xmlValues, "UQCBL-------"},
        {Step::nodeTypes, "UQCBL-F-----"},
        {Step::adServices, "UQCBL-FP----"},
        {Step::analytics, "UQCBL-FPM---"},
        {Step::firstScene, "UQCBL-FPM-S-"},
        {Step::heroExperience, "UQCBL-FPM-SH"},
        {Step::done, "UQCBL-FPM-SH"},
    };
    std::vector<std::pair<Step, std::string>> seen;
    GameApplication::launchObserver() = [&seen](Step step) {
        std::string s;
        auto flag = [&s](char c, bool on) { s += on ? c : '-'; };
        flag('U', UserDataBase::shared() != nullptr);
        flag('Q', MainThreadFunc::isLive());
        flag('C', Config::isLive());
        flag('B', BaseController::isLive());
        flag('L', Language::isLive());
        flag('A', AudioEngine::isLive());
        flag('F', Factory::isLive());
        flag('P', AdsPlugin::isLive() && !AdsPlugin::shared()->getServices(AdsPlugin::Type::statistic).empty());
        flag('M', UserDataBase::shared() && !UserDataBase::shared()->get_string(MetricaEvents::kTimeInstall).empty());
        flag('T', ABTest::isLive());
        flag('S', engine::Director::shared().pendingScene() != nullptr);
        flag('H', HeroExp::isLive());
        seen.emplace_back(step, s);
    };
    ASSERT_TRUE(launch());
    ASSERT_EQ(seen.size(), std::size(rows));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(GameApplication::stepName(seen[i].first), GameApplication::stepName(rows[i].step)) << i;
        EXPECT_EQ(seen[i].second, rows[i].services) << GameApplication::stepName(rows[i].step);
    }
    // The hooks store the sound settings in the player's store.
    AudioEngine::shared()->musicEnabled(false);
    AudioEngine::shared()->setSoundVolume(0.5f);
    EXPECT_EQ(UserData::shared()->get_string("music_enabled"), "no");
    EXPECT_FLOAT_EQ(UserData::shared()->get<float>("sound_volume", 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::shared()->getMusicVolume(), 0.3f) << "the default music volume";

    // The sample game has a splash: it runs first, and the title screen follows it after its delay.
    host.step();
    ASSERT_TRUE(host.runningScene());
    EXPECT_EQ(host.runningScene()->name(), "SplashScene");
    EXPECT_EQ(GameApplication::firstSceneName(), "SplashScene");
    EXPECT_FALSE(ABTest::isLive()) << "the start-up jobs wait for the title screen";
    ASSERT_TRUE(host.stepUntil([this] { return host.runningScene()->name() == "TitleScene"; }, 200));
    host.step();
    // The rest of the start-up is the title screen's jobs: the first of them (the A/B tests) ran in
    // its first frame; the player's model and the tables come later.
    EXPECT_TRUE(ABTest::isLive());
    EXPECT_FALSE(BaseController::shared()->hasInitializedUser());
    EXPECT_FALSE(LevelParams::isLive());
    EXPECT_EQ(Macros::get("window_title"), "window_title") << "texts are no macros";
    EXPECT_EQ(engine::Director::shared().view()->designSize(), engine::Size(1024, 768));
}

TEST_F(GameLaunchTest, TheRandomGeneratorIsSeededFromTheClockOrTheLaunchersSeed) {
    struct Row {
        std::optional<uint32_t> seed;
        uint32_t expected;
    };
    const Row rows[] = {{std::nullopt, static_cast<uint32_t>(kEpoch)}, {12345u, 12345u}};
    for (const Row& row : rows) {
        GameApplication::setRandomSeed(row.seed);
        GameApplication::seedRandomGenerator();
        const int first = engine::Random::shared().crand();
        engine::Random::shared().csrand(row.expected);
        EXPECT_EQ(first, engine::Random::shared().crand()) << row.expected;
    }
}

// Going to the background saves what the player set, so an app killed there keeps it; each trip to
// the background and back pauses and resumes the sound and tells the game.
TEST_F(GameLaunchTest, BackgroundThenKillKeepsTheSettingsAndEachTripIsHeard) {
    ASSERT_TRUE(launch());
    host.step();
    std::vector<std::string> heard;
    engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
    auto* enter = dispatcher.addCustomListener("appDidEnterBackground", [&heard](engine::CustomEvent*) { heard.push_back("background"); });
    auto* leave = dispatcher.addCustomListener("appWillEnterForeground", [&heard](engine::CustomEvent*) { heard.push_back("foreground"); });
    AudioEngine* audio = AudioEngine::shared();
    audio->playMusic("##music_mainmenu##");
    const int music = audio->getMusicId();
    ASSERT_NE(music, AudioEngine::kInvalidId);
    audio->soundEnabled(false);
    UserData::shared()->write_string("tutorial_counter", "3");

    for (int trip = 0; trip < 2; ++trip) {
        app.onEnterBackground();
        EXPECT_FALSE(engine::Director::shared().isAnimating());
        EXPECT_EQ(engine::AudioBackend::shared().state(music), engine::AudioBackend::State::Paused);
        EXPECT_FALSE(UserData::shared()->get_string("score_timer").empty());
        {
            // What an app killed now finds on disk.
            UserDataBase onDisk;
            EXPECT_EQ(onDisk.get_string("sound_enabled"), "no");
            EXPECT_EQ(onDisk.get_string("tutorial_counter"), "3");
        }
        app.onEnterForeground();
        EXPECT_TRUE(engine::Director::shared().isAnimating());
        EXPECT_EQ(engine::AudioBackend::shared().state(music), engine::AudioBackend::State::Playing);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
    dispatcher.removeListener(enter);
    dispatcher.removeListener(leave);
}

// A splash without its "delay" action is no splash: the launch starts at the title screen.
TEST_F(GameLaunchTest, ASplashThatCannotBeMadeLeavesTheTitleScreenFirst) {
    engine::FileSystem::shared().setResourceRoot(TDG_FIXTURES_DIR);
    setArguments("", "front_screens");
    engine::testkit::LogCapture log;
    ASSERT_TRUE(launch());
    host.step();
    EXPECT_EQ(GameApplication::firstSceneName(), "TitleScene");
    EXPECT_TRUE(log.contains("no splash"));
}

// Without any of the game's files the launch still reaches an empty title screen: every default
// stands, and what is missing is logged.
TEST_F(GameLaunchTest, WithoutTheGamesFilesTheLaunchReachesAnEmptyTitleScreen) {
    engine::FileSystem::shared().setResourceRoot(TDG_FIXTURES_DIR);
    setArguments("application/bare", "");
    engine::testkit::LogCapture log;
    ASSERT_TRUE(launch());
    host.step();
    ASSERT_TRUE(host.runningScene());
    EXPECT_EQ(host.runningScene()->name(), "TitleScene");
    EXPECT_EQ(Config::shared()->get("speedRate"), "2");
    EXPECT_TRUE(log.contains("ini/maings/mainlayer.xml"));
    EXPECT_TRUE(log.contains("ini/ab_tests.xml"));
    EXPECT_TRUE(ABTest::shared()->getVariants().empty());
}

}  // namespace
}  // namespace game
