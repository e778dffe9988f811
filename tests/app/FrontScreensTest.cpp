// The splash, the settings window and the about window over the sample game's descriptions, and
// the title screen's settings and about buttons, driven by taps.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AboutLayer.h"
#include "app/MainGS.h"
#include "app/SettingsLayer.h"
#include "app/SplashScene.h"
#include "battle/GamePauseLayer.h"
#include "core/AudioEngine.h"
#include "core/Config.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "engine/testkit/LogCapture.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

using engine::Vec2;

class FrontScreensTest : public testing_support::SampleTextsTest {
protected:
    void SetUp() override {
        testing_support::SampleTextsTest::SetUp();
        // The switches live in the player's store, as the launch binds them.
        AudioEngine::callback_setSoundEnabled([](bool on) { UserData::shared()->write<bool>("sound_enabled", on); });
        AudioEngine::callback_setMusicEnabled([](bool on) { UserData::shared()->write<bool>("music_enabled", on); });
        AudioEngine::callback_isSoundEnabled([] { return UserData::shared()->get<bool>("sound_enabled", true); });
        AudioEngine::callback_isMusicEnabled([] { return UserData::shared()->get<bool>("music_enabled", true); });
    }
    void TearDown() override {
        scene = nullptr;
        engine::Device::shared().clearRecords();
        testing_support::SampleTextsTest::TearDown();
    }
    // A window on a running plain scene.
    template <class Window>
    IntrusivePtr<Window> show(IntrusivePtr<Window> window) {
        EXPECT_TRUE(window);
        if (!window) return window;
        scene = engine::Scene::create();
        scene->addChild(window.get());
        host.run(scene.get());
        host.step(20);
        return window;
    }
    void tap(NodeExt* window, const std::string& path) {
        engine::Node* node = window->getChildByPath(path);
        ASSERT_TRUE(node) << path;
        ASSERT_TRUE(node->isVisible()) << path;
        host.tap(node->convertToWorldSpace(Vec2(node->contentSize().width / 2, node->contentSize().height / 2)));
        host.step();
    }
    static bool visible(NodeExt* window, const std::string& path) {
        engine::Node* node = window->getChildByPath(path);
        return node && node->isVisible();
    }
    static const std::vector<std::string>& links() { return engine::Device::shared().openedUrls(); }
    static std::string runningName() {
        engine::Scene* running = engine::Director::shared().runningScene();
        return running ? running->name() : "-";
    }

    IntrusivePtr<engine::Scene> scene;
};

// The sample's splash waits its "delay" of 2.5 s (its other action, a fade of 0.5 s, does not count),
// then the title screen follows with its start-up jobs.
TEST_F(FrontScreensTest, TheSplashStaysForItsDelayThenTheTitleFollows) {
    ASSERT_TRUE(SplashScene::exists());
    IntrusivePtr<SplashScene> splash = SplashScene::create();
    ASSERT_TRUE(splash);
    EXPECT_FLOAT_EQ(splash->getDelay(), 2.5f);
    EXPECT_EQ(splash->name(), "SplashScene");
    host.run(splash.get());
    host.step(148);
    EXPECT_EQ(runningName(), "SplashScene") << "at 2.47 s";
    host.step(4);
    ASSERT_EQ(runningName(), "TitleScene") << "at 2.53 s";
    auto* title = dynamic_cast<MainGS*>(dynamic_cast<SmartScene*>(engine::Director::shared().runningScene())->getMainLayer());
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->getJobs()) << "the title made by the splash runs the start-up jobs";
}

// A splash description without a "delay" action makes no splash; without the file there is none.
TEST_F(FrontScreensTest, ASplashWithoutADelayIsNoSplash) {
    engine::FileSystem& files = engine::FileSystem::shared();
    files.setResourceRoot(TDG_FIXTURES_DIR);
    files.setSearchPaths({"front_screens"});
    engine::testkit::LogCapture log;
    ASSERT_TRUE(SplashScene::exists());
    EXPECT_FALSE(SplashScene::create());
    EXPECT_TRUE(log.contains("splash/splash.xml has no action \"delay\": no splash"));
    files.setSearchPaths({"controller"});
    EXPECT_FALSE(SplashScene::exists());
    EXPECT_FALSE(SettingsLayer::create());
    EXPECT_TRUE(log.contains("no ini/settings_ui.xml: no settings window"));
    EXPECT_FALSE(AboutLayer::create());
    EXPECT_TRUE(log.contains("no ini/about.xml: no about window"));
}

// The sound switch shows the state at creation (on while music or effects are on) through macros
// that exist only while the file loads, and switches both together.
TEST_F(FrontScreensTest, TheSettingsSoundSwitchShowsAndSetsMusicAndEffectsTogether) {
    struct Row {
        bool music;
        bool sound;
        bool shownOn;
    };
    const Row rows[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    AudioEngine* audio = AudioEngine::shared();
    for (const Row& row : rows) {
        audio->musicEnabled(row.music);
        audio->soundEnabled(row.sound);
        IntrusivePtr<SettingsLayer> settings = show(SettingsLayer::create());
        ASSERT_TRUE(settings);
        EXPECT_EQ(visible(settings.get(), "menu/sound_off"), row.shownOn) << row.music << row.sound;
        EXPECT_EQ(visible(settings.get(), "menu/sound_on"), !row.shownOn) << row.music << row.sound;
        EXPECT_EQ(Macros::get("sound_enabled"), "sound_enabled") << "the macro is gone after the load";
        EXPECT_EQ(Macros::get("sound_disabled"), "sound_disabled");
    }
    // Only the effects on: "sound_off" turns both off; "sound_on" both on.
    audio->musicEnabled(false);
    audio->soundEnabled(true);
    IntrusivePtr<SettingsLayer> settings = show(SettingsLayer::create());
    tap(settings.get(), "menu/sound_off");
    EXPECT_FALSE(audio->isMusicEnabled());
    EXPECT_FALSE(audio->isSoundEnabled());
    EXPECT_FALSE(visible(settings.get(), "menu/sound_off"));
    tap(settings.get(), "menu/sound_on");
    EXPECT_TRUE(audio->isMusicEnabled());
    EXPECT_TRUE(audio->isSoundEnabled());
    EXPECT_TRUE(visible(settings.get(), "menu/sound_off"));
    EXPECT_EQ(UserData::shared()->get_string("music_enabled"), "yes");
    // The support button opens its whole description as a link; "close" runs the closing event.
    tap(settings.get(), "menu/support");
    EXPECT_EQ(links().back(), "mailto:support@example.com?subject=tdgame");
    tap(settings.get(), "menu/close");
    host.step(20);
    EXPECT_FALSE(settings->parent());
}

// Sharing opens the link each time; a second later the first share grants its crystals, once.
TEST_F(FrontScreensTest, SharingGrantsItsCrystalsOncePerPlayer) {
    Config::shared()->params.set("linkToFacebookSharing", "https://example.com/tdgame");
    ScoreCounter* counter = ScoreCounter::shared();
    const int before = counter->getMoney(mg::Resource::Crystals);
    IntrusivePtr<SettingsLayer> settings = show(SettingsLayer::create());
    for (int share = 0; share < 2; ++share) {
        tap(settings.get(), "menu/share");
        EXPECT_EQ(links().back(), "https://www.facebook.com/sharer/sharer.php?u=https://example.com/tdgame");
        host.step(55);
        EXPECT_EQ(counter->getMoney(mg::Resource::Crystals), before + (share ? 100 : 0)) << "not before a second";
        host.step(10);
        EXPECT_EQ(counter->getMoney(mg::Resource::Crystals), before + 100) << share;
    }
    EXPECT_EQ(links().size(), 2u);
    EXPECT_TRUE(UserData::shared()->get<bool>("fb_share_store", false));
    UserDataBase onDisk;
    EXPECT_EQ(onDisk.get_string("fb_share_store"), "yes") << "the player's state is saved with the grant";

    // A share without a positive number grants nothing and keeps the once-only flag free.
    UserData::shared()->write<bool>("fb_share_store", false);
    engine::testkit::LogCapture log;
    settings->get_callback_by_description("fb_share_store")(nullptr);
    host.step(65);
    EXPECT_EQ(counter->getMoney(mg::Resource::Crystals), before + 100);
    EXPECT_FALSE(UserData::shared()->get<bool>("fb_share_store", false));
    EXPECT_TRUE(log.contains("a sharing reward is a positive number of crystals"));
}

// The about window opens links with "://" and runs the event of any other description, a mail link
// without "://" among them.
TEST_F(FrontScreensTest, TheAboutWindowOpensOnlyLinksWithAScheme) {
    IntrusivePtr<AboutLayer> about = show(AboutLayer::create());
    ASSERT_TRUE(about);
    tap(about.get(), "menu/site");
    EXPECT_EQ(links(), std::vector<std::string>{"https://example.com/tdgame"});
    about->get_callback_by_description("mailto:team@example.com")(nullptr);
    EXPECT_EQ(links().size(), 1u);
    tap(about.get(), "menu/close");
    host.step(20);
    EXPECT_FALSE(about->parent());
}

// The title screen's buttons push the about window and the options dialog without a battle.
TEST_F(FrontScreensTest, TheTitleScreensButtonsPushAboutAndTheOptions) {
    IntrusivePtr<engine::Scene> scene = MainGS::scene(false);
    ASSERT_TRUE(scene);
    host.run(scene.get());
    host.step();
    auto* smart = dynamic_cast<SmartScene*>(scene.get());
    auto* title = dynamic_cast<MainGS*>(smart->getMainLayer());
    tap(title, "mainmenu/about");
    host.step(2);
    ASSERT_EQ(smart->getStack().size(), 2u);
    EXPECT_TRUE(dynamic_cast<AboutLayer*>(smart->getStack()[1][0].get()));
    smart->getStack()[1][0]->removeFromParent();
    host.step(2);

    title->get_callback_by_description("settings")(nullptr);
    host.step(2);
    ASSERT_GE(smart->getStack().size(), 2u);
    auto* options = dynamic_cast<GamePauseLayer*>(smart->getStack().back()[0].get());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->getGameScene(), nullptr);
    EXPECT_EQ(options->name(), "settings");
    EXPECT_FALSE(scene->childByName("scorelayer")) << "the title's options show no currency strip";
}

}  // namespace
}  // namespace game
