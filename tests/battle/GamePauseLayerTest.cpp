// The pause dialog over a running battle, driven by taps and the back key: resume, the audio
// switches and sliders, restart paid, short of its price and paid by a video, leaving the level;
// the price macros and buttons by the fuel rule; and the same dialog as the options screen without a
// battle (name field, support mail, cloud sign-in), with missing files and bad data.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/BattleHooks.h"
#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GamePauseLayer.h"
#include "battle/GameScene.h"
#include "core/AudioEngine.h"
#include "core/Config.h"
#include "core/NodePaths.h"
#include "engine/device/Device.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/ui/TextField.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "services/PlayServises.h"
#include "player/mg/DataStorage.h"
#include "tests/support/SampleAssetsTest.h"
#include "tests/support/ScreensTest.h"
#include "widgets/DialogLayer.h"
#include "widgets/qxMenuItem.h"

namespace game {
namespace {

using mg::Resource;

// The audio settings live in the player's store, as the application binds them.
void bindAudioToStore() {
    AudioEngine::callback_setSoundEnabled([](bool on) { UserData::shared()->write<bool>("sound_enabled", on); });
    AudioEngine::callback_setMusicEnabled([](bool on) { UserData::shared()->write<bool>("music_enabled", on); });
    AudioEngine::callback_isSoundEnabled([] { return UserData::shared()->get<bool>("sound_enabled", true); });
    AudioEngine::callback_isMusicEnabled([] { return UserData::shared()->get<bool>("music_enabled", true); });
    AudioEngine::callback_setSoundVolume([](float v) { UserData::shared()->write<float>("sound_volume", v); });
    AudioEngine::callback_setMusicVolume([](float v) { UserData::shared()->write<float>("music_volume", v); });
    AudioEngine::callback_getSoundVolume([] { return UserData::shared()->get<float>("sound_volume", 1.0f); });
    AudioEngine::callback_getMusicVolume([] { return UserData::shared()->get<float>("music_volume", 0.3f); });
}

class GamePauseLayerTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The first level costs 50 gold without fuel, 2 fuel with it.
        engine::FileSystem::shared().setSearchPaths(
            {"pause_dialog", "battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config* config = Config::shared();
        config->params.set("useFuel", "no");
        config->params.set("useDialogs", "no");
        config->params.set("lazyFuelLevelsCount", "0");
        LevelParams::shared()->loadLevelParams();
        bindAudioToStore();
        AdsPlugin* ads = AdsPlugin::shared();
        ads->use(AdsPlugin::Type::rewardedVideo, AdsPlugin::Service::appodeal);
        ads->setVideoNetwork(AdsPlugin::Service::appodeal, {[this] { return videoReady; }, [this] { ++videosShown; }});
        maps = 0;
        BaseController::screens().createMapScene = [this] {
            ++maps;
            IntrusivePtr<SmartScene> map = SmartScene::create();
            map->setName("map");
            return IntrusivePtr<engine::Scene>(map);
        };
    }
    void TearDown() override {
        dialog = nullptr;
        scene = nullptr;
        engine::Device::shared().reset();
        ScreensTest::TearDown();
    }

    GameScene* start(int gold) {
        ScoreCounter::shared()->setMoney(Resource::Crystals, gold, true);
        scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
        host.run(scene.get());
        return scene.get();
    }
    // The battle's pause dialog, opened as the pause button opens it, once it has faded in.
    GamePauseLayer* pause() {
        scene->openPause(nullptr);
        dialog = dynamic_cast<GamePauseLayer*>(scene->getPauseLayer());
        host.advance(0.3);
        return dialog.get();
    }
    engine::Node* at(const std::string& name) const { return dialog ? findNodeWithName(dialog.get(), name) : nullptr; }
    bool shown(const std::string& name) const {
        engine::Node* node = at(name);
        return node && node->isVisible();
    }
    void tap(const std::string& name) {
        engine::Node* node = at(name);
        ASSERT_TRUE(node) << name;
        ASSERT_TRUE(node->isVisible()) << name;
        const engine::Size size = node->contentSize();
        host.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        host.step();
    }
    static int money(Resource resource) { return ScoreCounter::shared()->getMoney(resource); }
    static void videoEnded(bool watched) { AdsPlugin::shared()->observerVideoResult.pushevent(watched); }
    std::string macros() const {
        auto* label = dynamic_cast<engine::Label*>(at("macros"));
        return label ? label->string() : std::string("?");
    }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GamePauseLayer> dialog;
    bool videoReady = true;
    int videosShown = 0;
    int maps = 0;
};

TEST_F(GamePauseLayerTest, ResumeByTapOrBackKeyFadesOutThenGivesTheBattleBack) {
    start(100);
    GameLayer* layer = scene->getGameLayer();
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "resume button");
        ASSERT_TRUE(pause());
        EXPECT_EQ(dialog->getGameScene(), scene.get());
        EXPECT_EQ(dialog->position(), engine::Vec2(engine::Director::shared().designSize().width / 2,
                                                   engine::Director::shared().designSize().height / 2));
        EXPECT_EQ(dialog->scale(), 1.0f);
        EXPECT_TRUE(UserData::shared()->get<bool>("pause_platform", false));
        // The currency strip shows over the battle while the dialog is open.
        engine::Node* strip = scene->childByName("scorelayer");
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->localZOrder(), 999);
        EXPECT_FALSE(layer->getInterface()->getEnabled());

        if (byKey) {
            host.press(engine::KeyCode::Back);
        } else {
            tap("resume");
        }
        // The strip goes at once, the dialog after its fade.
        EXPECT_FALSE(scene->childByName("scorelayer"));
        host.advance(0.1);
        EXPECT_TRUE(dialog->parent());
        host.advance(0.2);
        EXPECT_FALSE(dialog->parent());
        host.step(2);
        EXPECT_FALSE(scene->getPauseLayer());
        EXPECT_TRUE(layer->getInterface()->getEnabled());
        EXPECT_TRUE(layer->isRunning());
    }
}

TEST_F(GamePauseLayerTest, TheAudioSwitchesShowOneStateEachAndTheSlidersSetTheVolumes) {
    start(100);
    ASSERT_TRUE(pause());
    EXPECT_TRUE(shown("music_on"));
    EXPECT_FALSE(shown("music_off"));
    tap("music_on");
    EXPECT_FALSE(AudioEngine::shared()->isMusicEnabled());
    EXPECT_FALSE(shown("music_on"));
    EXPECT_TRUE(shown("music_off"));
    tap("music_off");
    EXPECT_TRUE(AudioEngine::shared()->isMusicEnabled());
    EXPECT_TRUE(shown("music_on"));

    tap("sound_on");
    EXPECT_FALSE(AudioEngine::shared()->isSoundEnabled());
    EXPECT_FALSE(UserData::shared()->get<bool>("sound_enabled", true));
    EXPECT_TRUE(shown("sound_off"));
    tap("sound_off");
    EXPECT_TRUE(AudioEngine::shared()->isSoundEnabled());

    // The sliders start at the volumes and set them.
    auto* music = dynamic_cast<qxSlider*>(at("music_volume"));
    auto* sound = dynamic_cast<qxSlider*>(at("sound_volume"));
    ASSERT_TRUE(music && sound);
    EXPECT_NEAR(music->getProgress(), 0.3f, 0.011f);
    EXPECT_NEAR(sound->getProgress(), 1.0f, 0.011f);
    music->setProgress(0.6f);
    dialog->get_callback_by_description("music_volume")(music);
    sound->setProgress(0.25f);
    dialog->get_callback_by_description("sound_volume")(sound);
    EXPECT_NEAR(AudioEngine::shared()->getMusicVolume(), 0.6f, 0.011f);
    EXPECT_NEAR(AudioEngine::shared()->getSoundVolume(), 0.25f, 0.011f);
    // A dialog made later shows what was set.
    IntrusivePtr<GamePauseLayer> other = GamePauseLayer::create(nullptr, GameScene::kPauseFile, false);
    EXPECT_NEAR(dynamic_cast<qxSlider*>(findNodeWithName(other.get(), "music_volume"))->getProgress(), 0.6f, 0.011f);
}

TEST_F(GamePauseLayerTest, RestartPaysThePriceOrOffersWhatIsMissing) {
    struct Row {
        const char* name;
        int gold;         // when the dialog opens
        bool useDialogs;
        bool watched;     // the no-fuel dialog's video
        int goldAfter;
        bool restarted;
    };
    const Row rows[] = {
        {"paid", 80, false, false, 30, true},
        {"short, no dialogs: the shop", 20, false, false, 20, false},
        {"short, video watched: the missing price is granted", 20, true, true, 70, false},
        {"short, video not watched", 20, true, false, 20, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Config::shared()->params.set("useDialogs", row.useDialogs ? "yes" : "no");
        start(100);
        ScoreCounter::shared()->setMoney(Resource::Crystals, row.gold, true);
        GameLayer* before = scene->getGameLayer();
        ASSERT_TRUE(pause());
        EXPECT_EQ(dialog->isUseDialog(), row.useDialogs);
        tap("restart");
        host.step(2);
        EXPECT_EQ(scene->getGameLayer() != before, row.restarted);
        if (!row.restarted) {
            EXPECT_FALSE(dialog->getRestartItem()->isEnabled()) << "pressed once";
            if (!row.useDialogs) {
                EXPECT_TRUE(scene->childByName("shop"));
            } else {
                auto* question = dynamic_cast<NodeExt*>(scene->childByName("nofuel"));
                ASSERT_TRUE(question) << "the no-fuel dialog";
                question->get_callback_by_description("yes")(nullptr);
                videoEnded(row.watched);
                host.step();
                // The dialog stays open.
                EXPECT_EQ(scene->getPauseLayer(), dialog.get());
                EXPECT_TRUE(dialog->parent());
            }
        } else {
            EXPECT_FALSE(scene->getPauseLayer());
            EXPECT_FALSE(dialog->parent());
            EXPECT_FALSE(scene->childByName("scorelayer"));
        }
        EXPECT_EQ(money(Resource::Crystals), row.goldAfter);
        if (row.watched) {
            // With the price granted, restart again pays for it.
            dialog->cb_restart(nullptr);
            EXPECT_NE(scene->getGameLayer(), before);
            EXPECT_EQ(money(Resource::Crystals), 20);
        }
        dialog = nullptr;
        scene = nullptr;
        host.run(SmartScene::create().get());
    }
}

TEST_F(GamePauseLayerTest, AWatchedRestartVideoPaysTheRestartAndOnlyTheFirstAnswerCounts) {
    start(100);
    ScoreCounter::shared()->setMoney(Resource::Crystals, 10, true);
    GameLayer* before = scene->getGameLayer();
    ASSERT_TRUE(pause());

    // Not watched: nothing changes and the dialog stays; a later video's answer is not this one's.
    tap("restart_ads");
    EXPECT_EQ(videosShown, 1);
    videoEnded(false);
    videoEnded(true);
    host.step(2);
    EXPECT_EQ(scene->getGameLayer(), before);
    EXPECT_EQ(money(Resource::Crystals), 10);
    EXPECT_TRUE(dialog->parent());

    // No video ready: the player is told, nothing else.
    videoReady = false;
    tap("restart_ads");
    EXPECT_EQ(videosShown, 1);
    ASSERT_FALSE(engine::Device::shared().messageBoxes().empty());
    EXPECT_EQ(engine::Device::shared().messageBoxes().back().title, "No ads available");
    EXPECT_EQ(engine::Device::shared().messageBoxes().back().text, "Please try again later.");
    EXPECT_EQ(scene->getGameLayer(), before);
    // A network's load failure tells the player too.
    videoReady = true;
    tap("restart_ads");
    const size_t boxes = engine::Device::shared().messageBoxes().size();
    AdsPlugin::shared()->observerAdLoadFailed.pushevent();
    EXPECT_EQ(engine::Device::shared().messageBoxes().size(), boxes + 1);
    EXPECT_EQ(scene->getGameLayer(), before);

    // Watched: the price is granted and spent by the restart at once.
    tap("restart_ads");
    videoEnded(true);
    EXPECT_NE(scene->getGameLayer(), before);
    EXPECT_EQ(money(Resource::Crystals), 10);
    EXPECT_FALSE(dialog->parent());
    EXPECT_FALSE(AdsPlugin::shared()->observerVideoResult.has(dialog->objectId()));
}

TEST_F(GamePauseLayerTest, QuitLeavesTheLevelAfterTheFade) {
    start(100);
    ASSERT_TRUE(pause());
    tap("quit");
    EXPECT_FALSE(dialog->getResumeItem()->isEnabled());
    EXPECT_FALSE(dialog->getRestartItem()->isEnabled());
    // A resume pressed during the fade changes nothing.
    host.press(engine::KeyCode::Back);
    host.advance(0.3);
    EXPECT_FALSE(dialog->parent());
    EXPECT_EQ(engine::Director::shared().scheduler().timeScale(), 1.0f);
    scene = nullptr;
    host.advance(4.5);
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(runningName(), "map");
}

TEST_F(GamePauseLayerTest, ThePriceMacrosAndButtonsFollowTheFuelRule) {
    struct Row {
        const char* name;
        int lazyLevels;
        int completed;
        int fuel;
        std::string macros;  // costfuel|cost_currency|has_fuel|has_not_fuel
        bool priceShown;
    };
    const Row rows[] = {
        {"fuel applies, enough", 0, 0, 5, "2|fuel|true|false", true},
        {"fuel applies, too little", 2, 2, 1, "2|fuel|false|true", true},
        {"the first levels are free of fuel", 3, 2, 5, "2|fuel|false|false", false},
    };
    Config::shared()->params.set("useFuel", "yes");
    LevelParams::shared()->loadLevelParams();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Config::shared()->params.set("lazyFuelLevelsCount", std::to_string(row.lazyLevels));
        UserData::shared()->level_setCountPassed(row.completed);
        ScoreCounter::shared()->setMoney(Resource::Fuel, row.fuel + 2, true);
        start(100);
        ASSERT_TRUE(pause());
        EXPECT_EQ(macros(), row.macros);
        engine::Node* text = getNodeByPath(dialog->getRestartItem(), "normal/restart_text");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->position().y, row.priceShown ? 34.0f : 20.0f);
        EXPECT_EQ(shown("icon"), row.priceShown);
        EXPECT_EQ(shown("cost"), row.priceShown);
        auto* cost = dynamic_cast<engine::Label*>(at("cost"));
        ASSERT_TRUE(cost);
        EXPECT_EQ(cost->string(), "2");
        dialog = nullptr;
        scene = nullptr;
        host.run(SmartScene::create().get());
    }
    // The macros were for that load only (an unknown macro reads as its bare name).
    EXPECT_EQ(xmlLoader::macros::parse("##has_fuel##"), "has_fuel");

    // Without fuel the price is gold; a file with a button per way of paying shows one of them.
    Config::shared()->params.set("useFuel", "no");
    LevelParams::shared()->loadLevelParams();
    start(100);
    ASSERT_TRUE(pause());
    EXPECT_EQ(macros(), "0|gold|false|false");
    for (const bool fuel : {false, true}) {
        Config::shared()->params.set("useFuel", fuel ? "yes" : "no");
        Config::shared()->params.set("lazyFuelLevelsCount", "0");
        IntrusivePtr<GamePauseLayer> two = GamePauseLayer::create(scene.get(), "ini/gamescene/pause_fuel.xml");
        ASSERT_TRUE(two);
        EXPECT_EQ(findNodeWithName(two.get(), "restart")->isVisible(), !fuel);
        EXPECT_EQ(findNodeWithName(two.get(), "restart_fuel")->isVisible(), fuel);
    }
}

TEST_F(GamePauseLayerTest, TheOptionsScreenHasNoBattleStepsAndSavesATypedName) {
    IntrusivePtr<SmartScene> title = runScene("title");
    std::string attached;
    BattleHooks::shared().buildSupportFile = [&attached] { return attached = "/tmp/support.xml"; };
    Config::shared()->params.set("useStatistic", "yes");
    dialog = GamePauseLayer::create(nullptr, GamePauseLayer::kSettingsFile, false);
    ASSERT_TRUE(dialog);
    title->pushLayer(dialog.get(), true);
    host.advance(0.3);
    EXPECT_FALSE(dialog->getGameScene());
    EXPECT_FALSE(title->childByName("scorelayer"));
    // A background twice the screen's width halves the dialog.
    const float half = engine::Director::shared().designSize().width / 2048;
    EXPECT_FLOAT_EQ(dialog->getDialogScale(), std::min(1.0f, half));
    EXPECT_FLOAT_EQ(dialog->scale(), dialog->getDialogScale());
    // Not signed in: the sign-in button shows; the fullscreen flag picks the "on" image.
    EXPECT_TRUE(shown("playservices_sign_in"));
    EXPECT_FALSE(shown("playservices_load"));
    auto* fullscreen = dynamic_cast<qxMenuItem*>(at("fullscreen"));
    ASSERT_TRUE(fullscreen);
    EXPECT_EQ(fullscreen->getImageNormal(), "images/button.png");
    UserData::shared()->write<bool>("fullscreen", false);
    dialog->checkFullscreen();
    EXPECT_EQ(fullscreen->getImageNormal(), "images/button_off.png");
    // The switches below the options parent.
    tap("music_on");
    EXPECT_FALSE(AudioEngine::shared()->isMusicEnabled());

    // The name: edited, cut at 20 characters, saved and reported once it is saved.
    engine::ui::TextField* field = dialog->getPlayerNameField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->maxLength(), 20);
    tap("change_name");
    EXPECT_TRUE(field->isAttached());
    EXPECT_FALSE(shown("change_name"));
    EXPECT_TRUE(shown("change_name_ok"));
    field->setString("");
    field->insertText("Abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(field->string(), "Abcdefghijklmnopqrst");
    events.clear();
    tap("change_name_ok");
    EXPECT_FALSE(field->isAttached());
    EXPECT_TRUE(shown("change_name"));
    EXPECT_EQ(UserData::shared()->get_string("player_changed_name"), "Abcdefghijklmnopqrst");
    EXPECT_EQ(PlayServises::getPlayerName(), "Abcdefghijklmnopqrst");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("event:change_player_name"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("name:Abcdefghijklmnopqrst"), std::string::npos) << events[0];

    // Support: the support file is built for the mail.
    tap("support");
    EXPECT_EQ(attached, "/tmp/support.xml");

    // Restart and quit have nothing to act on; resume closes the screen.
    dialog->cb_restart(nullptr);
    dialog->cb_restart_with_ads(nullptr);
    EXPECT_EQ(videosShown, 0);
    tap("resume");
    host.advance(0.3);
    EXPECT_FALSE(dialog->parent());
    EXPECT_EQ(runningName(), "title");
    BattleHooks::shared().buildSupportFile = nullptr;
}

TEST_F(GamePauseLayerTest, CloudSignInListensUntilItsAnswerAndNotAfterTheDialogIsGone) {
    IntrusivePtr<SmartScene> title = runScene("title");
    dialog = GamePauseLayer::create(nullptr, GamePauseLayer::kSettingsFile, false);
    title->pushLayer(dialog.get(), true);
    host.advance(0.3);
    const int32_t id = dialog->objectId();

    // Connected, then "no" to loading the cloud copy: the signed-in button shows, the listening ends.
    tap("playservices_sign_in");
    EXPECT_TRUE(PlayServises::OnConnected.has(id));
    PlayServises::OnConnected.pushevent();
    host.step();
    auto* question = dynamic_cast<DialogLayer*>(title->childByName("load_saved_data"));
    if (!question) {
        // The file is the data's; the fixture has none, so the window is unnamed: the top one.
        question = dynamic_cast<DialogLayer*>(title->getStack().back().back().get());
    }
    ASSERT_TRUE(question);
    question->cb_answer(false);
    host.step();
    EXPECT_TRUE(shown("playservices_load"));
    EXPECT_FALSE(shown("playservices_sign_in"));
    EXPECT_FALSE(PlayServises::OnConnected.has(id));
    EXPECT_FALSE(PlayServises::eventOnLoadFinished.has(id));

    // A failure ends it too.
    dialog->get_callback_by_description("playservices_sign_in")(nullptr);
    PlayServises::OnConnectFailed.pushevent();
    EXPECT_FALSE(PlayServises::OnConnected.has(id));

    // The dialog goes while it listens: no later report reaches it.
    dialog->get_callback_by_description("playservices_sign_in")(nullptr);
    EXPECT_TRUE(PlayServises::eventOnLoadFinished.has(id));
    dialog->removeFromParent();
    dialog = nullptr;
    host.step(2);
    EXPECT_FALSE(PlayServises::eventOnLoadFinished.has(id));
    PlayServises::eventOnLoadFinished.pushevent();
    PlayServises::OnConnected.pushevent();
    EXPECT_EQ(maps, 0);

    // Signed in and "yes": the cloud copy is asked for; once it is in, the level map opens.
    dialog = GamePauseLayer::create(nullptr, GamePauseLayer::kSettingsFile, false);
    title->pushLayer(dialog.get(), true);
    host.advance(0.3);
    tap("playservices_sign_in");
    PlayServises::onSignIn();
    host.step();
    question = dynamic_cast<DialogLayer*>(title->getStack().back().back().get());
    ASSERT_TRUE(question);
    question->cb_answer(true);
    EXPECT_EQ(UserData::shared()->get_string("tutorialmap_playservices_sign_in"), "1");
    EXPECT_TRUE(PlayServises::isSyncProcess()) << "the cloud copy is asked for";
    PlayServises::eventOnLoadFinished.pushevent();
    host.step(2);
    EXPECT_EQ(maps, 1);
    EXPECT_FALSE(PlayServises::OnConnected.has(dialog->objectId()));
}

TEST_F(GamePauseLayerTest, AMissingFileOrBadDataLeavesAWorkingDialog) {
    start(100);
    engine::testkit::LogCapture log;
    dialog = GamePauseLayer::create(scene.get(), "ini/gamescene/no_such_pause.xml");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(log.contains("no_such_pause.xml")) << "the loader names the missing file";
    EXPECT_FALSE(dialog->getResumeItem());
    EXPECT_FLOAT_EQ(dialog->getDialogScale(), 1.0f);
    // Unknown descriptions make no callback; "usedialog" off keeps dialogs off whatever the setting.
    EXPECT_FALSE(dialog->get_callback_by_description("no_such_button"));
    EXPECT_FALSE(dialog->get_callback_by_description("close"));
    Config::shared()->params.set("useDialogs", "yes");
    dialog->setProperty("usedialog", "no");
    EXPECT_FALSE(dialog->isUseDialog());
    dialog->setProperty("usedialog", "yes");
    EXPECT_TRUE(dialog->isUseDialog());
    // Pushed, the back key still resumes the battle.
    scene->pushLayer(dialog.get(), true);
    host.step();
    host.press(engine::KeyCode::Back);
    host.advance(0.3);
    EXPECT_FALSE(dialog->parent());
}

class SampleGamePauseLayerTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        loadSamplePlayer();
        bindAudioToStore();
    }
    void TearDown() override {
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }
    void tap(engine::Node* root, const std::string& name) {
        engine::Node* node = findNodeWithName(root, name);
        ASSERT_TRUE(node && node->isVisible()) << name;
        const engine::Size size = node->contentSize();
        host.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        host.step();
    }
    IntrusivePtr<GameScene> scene;
};

TEST_F(SampleGamePauseLayerTest, TheSampleDialogsFindTheirItemsAndAnswerTaps) {
    ScoreCounter::shared()->setMoney(mg::Resource::Fuel, 5, true);
    scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
    host.run(scene.get());
    scene->openPause(nullptr);
    IntrusivePtr<GamePauseLayer> pause(dynamic_cast<GamePauseLayer*>(scene->getPauseLayer()));
    ASSERT_TRUE(pause);
    host.advance(0.3);
    EXPECT_TRUE(pause->getResumeItem());
    EXPECT_TRUE(pause->getRestartItem());
    EXPECT_TRUE(pause->getQuitItem());
    // The sample's first level is free of fuel's rule (one lazy level): no price on the button.
    EXPECT_FALSE(findNodeWithName(pause.get(), "cost")->isVisible());
    const bool music = AudioEngine::shared()->isMusicEnabled();
    tap(pause.get(), music ? "music_on" : "music_off");
    EXPECT_NE(AudioEngine::shared()->isMusicEnabled(), music);
    EXPECT_TRUE(findNodeWithName(pause.get(), music ? "music_off" : "music_on")->isVisible());
    tap(pause.get(), "resume");
    host.advance(0.3);
    EXPECT_FALSE(pause->parent());

    // The options screen of the title screen, as its "settings" button asks for it.
    ASSERT_TRUE(BaseController::screens().createTitleSettings);
    IntrusivePtr<GamePauseLayer> options(
        dynamic_cast<GamePauseLayer*>(BaseController::screens().createTitleSettings().get()));
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->getGameScene());
    EXPECT_FALSE(options->isShowScoreLayer());
    EXPECT_TRUE(options->getPlayerNameField());
    EXPECT_TRUE(options->getResumeItem());
    EXPECT_TRUE(dynamic_cast<qxSlider*>(findNodeWithName(options.get(), "music_volume")));
}

}  // namespace
}  // namespace game
