// The start-up job sequence and the title screen that runs it: one job a frame in order, time-outs
// and failures that move on, the progress display, the texture job, the fuel switch before the level
// table, and the title screen's play-services state and callbacks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ABTest.h"
#include "app/Jobs.h"
#include "app/MainGS.h"
#include "core/Config.h"
#include "core/DebugIDs.h"
#include "core/ImageManager.h"
#include "engine/menu/Menu.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/TextProtocol.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "player/LevelParams.h"
#include "player/UserData.h"
#include "services/Firebase.h"
#include "services/PlayServises.h"
#include "tests/support/SampleAssetsTest.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

using mg::Resource;

// Puts the play-services flags back as a fresh process has them.
void resetPlayServices() {
    PlayServises::onSignOut();
    PlayServises::CloudUserData::userDataLoadError();
    PlayServises::CloudUserData::cloudNotify = nullptr;
}

std::string text(engine::Node* node) {
    auto* label = dynamic_cast<engine::TextProtocol*>(node);
    return label ? label->string() : std::string("-");
}

class JobSequenceTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        resetPlayServices();
        testing_support::GameTest::TearDown();
    }
    // The labels of the jobs started so far, and the sequence's progress, after each frame.
    std::vector<std::string> started;
    IntrusivePtr<JobCallback> callback(const std::string& label) {
        return make_intrusive<JobCallback>([this, label] { started.push_back(label); }, label);
    }
};

// At most one job starts a frame: the first one not finished. A job that finishes inside execute()
// lets the next one start in the next frame; a timed job waits until its time is out; a finished job
// never runs again, also once all are done.
TEST_F(JobSequenceTest, OneJobStartsAFrameInOrderAndATimeOutMovesOn) {
    JobSequence sequence;
    IntrusivePtr<JobCallback> first = callback("first");
    IntrusivePtr<JobWaitTenjinSource> wait = make_intrusive<JobWaitTenjinSource>(0.25f);
    IntrusivePtr<JobCallback> last = callback("last");
    sequence.add(first.get());
    sequence.add(wait.get());
    sequence.add(last.get());
    std::vector<std::string> finished;
    JobSequence::finishedObserver() = [&finished](const Job& job) { finished.push_back(job.label()); };

    struct Frame {
        const char* started;  // joined by ","
        int progress;
        const char* current;
    };
    // Frames of 0.1 s: the wait starts in frame 2, has 0.15 s left after it, 0.05 s after frame 3
    // and runs out in frame 4; the last job starts in frame 5.
    const Frame frames[] = {
        {"first", 1, "first"},       {"first", 1, "install source"}, {"first", 1, "install source"},
        {"first", 2, "install source"}, {"first,last", 3, "last"},   {"first,last", 3, "last"},
    };
    EXPECT_EQ(sequence.getTotalProgress(), 3);
    EXPECT_EQ(sequence.getCurrentProgress(), 0);
    for (size_t i = 0; i < std::size(frames); ++i) {
        sequence.update(0.1f);
        std::string joined;
        for (const std::string& s : started) joined += (joined.empty() ? "" : ",") + s;
        EXPECT_EQ(joined, frames[i].started) << "frame " << i + 1;
        EXPECT_EQ(sequence.getCurrentProgress(), frames[i].progress) << "frame " << i + 1;
        EXPECT_EQ(sequence.getCurrentJob()->label(), frames[i].current) << "frame " << i + 1;
    }
    EXPECT_EQ(finished, (std::vector<std::string>{"first", "install source", "last"}));
    JobSequence::finishedObserver() = nullptr;

    JobSequence same;
    same.add(first.get());
    same.add(wait.get());
    EXPECT_FALSE(same == sequence);
    same.add(last.get());
    EXPECT_TRUE(same == sequence);
}

// The waiting jobs end on their answers, a failure as well as a success, and then leave the lists
// they listened to; the install source ends once the store holds one.
TEST_F(JobSequenceTest, TheWaitingJobsEndOnTheirAnswersOrFailures) {
    {
        IntrusivePtr<JobInitializeFirebase> job = make_intrusive<JobInitializeFirebase>();
        job->execute();
        job->update(1);
        EXPECT_FALSE(job->isFinished());
        firebase::remoteConfigFailed.pushevent();
        EXPECT_TRUE(job->isFinished());
        EXPECT_FLOAT_EQ(job->getTimeLeft(), JobInitializeFirebase::kTimeout - 1);
    }
    {
        IntrusivePtr<JobInitializeFirebase> job = make_intrusive<JobInitializeFirebase>();
        job->execute();
        firebase::remoteConfigFinished.pushevent();
        EXPECT_TRUE(job->isFinished());
    }
    {
        IntrusivePtr<JobWaitTenjinSource> job = make_intrusive<JobWaitTenjinSource>();
        job->execute();
        job->update(1);
        EXPECT_FALSE(job->isFinished());
        UserData::shared()->write_string("source", "organic");
        job->update(0.01f);
        EXPECT_TRUE(job->isFinished());
    }
    // Sign-in fails: the job ends.
    for (PlayServises::Event* failure : {&PlayServises::OnConnectFailed, &PlayServises::eventOnSignInFailed, &PlayServises::eventOnLoadFailed}) {
        IntrusivePtr<JobInitializePlayServices> job = make_intrusive<JobInitializePlayServices>();
        job->execute();
        EXPECT_FALSE(job->isFinished());
        failure->pushevent();
        EXPECT_TRUE(job->isFinished());
    }
    // Sign-in succeeds: the cloud save loads (a transfer runs), and its end ends the job, which then
    // hears nothing more.
    IntrusivePtr<JobInitializePlayServices> job = make_intrusive<JobInitializePlayServices>();
    job->execute();
    PlayServises::onSignIn();
    EXPECT_EQ(UserData::shared()->get_string("tutorialmap_playservices_sign_in"), "1");
    EXPECT_TRUE(PlayServises::isSyncProcess()) << "the cloud load was asked for";
    EXPECT_FALSE(job->isFinished());
    PlayServises::eventOnLoadFinished.pushevent();
    EXPECT_TRUE(job->isFinished());
    UserData::shared()->write_string("tutorialmap_playservices_sign_in", "0");
    PlayServises::OnConnected.pushevent();
    EXPECT_EQ(UserData::shared()->get_string("tutorialmap_playservices_sign_in"), "0");
}

TEST_F(JobSequenceTest, WithoutAnswerThePlayServicesJobGivesUpAtItsTimeOut) {
    IntrusivePtr<JobInitializePlayServices> job = make_intrusive<JobInitializePlayServices>();
    job->execute();
    job->update(9.9f);
    EXPECT_FALSE(job->isFinished());
    job->update(0.2f);
    EXPECT_TRUE(job->isFinished());
}

// --- textures ---

class TextureJobTest : public testing_support::SampleAssetsTest {};

// A list without a sheet finishes at once; otherwise the sheets load one at a time from the end of
// the list, each registered under its name (the path when it has none) when its texture is in.
TEST_F(TextureJobTest, SheetsLoadOneByOneFromTheEndAndAListWithoutSheetsEndsAtOnce) {
    for (const std::vector<JobLoadResources::Atlas>& list :
         {std::vector<JobLoadResources::Atlas>{}, {{"images/ui.png", "ui"}, {"images/logo.plist.bak", "x"}}}) {
        IntrusivePtr<JobLoadResources> job = make_intrusive<JobLoadResources>(list);
        job->execute();
        EXPECT_TRUE(job->isFinished()) << list.size();
    }

    ImageManager::shared()->unload_plist("ui");
    ImageManager* images = ImageManager::shared();
    IntrusivePtr<JobLoadResources> job = make_intrusive<JobLoadResources>(
        std::vector<JobLoadResources::Atlas>{{"images/logo.plist", "title"}, {"images/ui.png", "plain"}, {"images/ui.plist", ""}});
    job->execute();
    EXPECT_FALSE(job->isFinished());
    ASSERT_TRUE(host.stepUntil([&] { return images->spriteFrame("images/ui.plist::button.png") != nullptr; }, 30));
    EXPECT_FALSE(images->spriteFrame("title::logo.png")) << "the first entry loads last";
    EXPECT_FALSE(job->isFinished());
    ASSERT_TRUE(host.stepUntil([&] { return job->isFinished(); }, 30));
    EXPECT_TRUE(images->spriteFrame("title::logo.png"));
    images->unload_plist("title");
    images->unload_plist("images/ui.plist");
}

// A job that outlives nothing: the title screen (and its jobs) may go before the texture is in.
TEST_F(TextureJobTest, ATextureThatArrivesAfterItsJobWentIsDropped) {
    ImageManager::shared()->unload_plist("ui");
    {
        IntrusivePtr<JobLoadResources> job =
            make_intrusive<JobLoadResources>(std::vector<JobLoadResources::Atlas>{{"images/ui.plist", "gone"}});
        job->execute();
    }
    host.step(5);
    EXPECT_FALSE(ImageManager::shared()->spriteFrame("gone::button.png"));
}

// --- the title screen's jobs ---

class TitleJobsTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        testing_support::ScreensTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"startup", "controller", "metagame", "player", "text"});
        BaseController::screens().createLoadLevelScene = [this](const LevelDescriptor& level) {
            firstGames.push_back(levelName(level));
            return IntrusivePtr<engine::Scene>();
        };
        BaseController::screens().checkTesterLaunch = [this] { return scripted; };
    }
    void TearDown() override {
        title = nullptr;
        resetPlayServices();
        testing_support::ScreensTest::TearDown();
    }
    IntrusivePtr<MainGS> makeTitle(bool withJobs = true) {
        IntrusivePtr<engine::Scene> scene = MainGS::scene(withJobs);
        auto* smart = dynamic_cast<SmartScene*>(scene.get());
        title = IntrusivePtr<MainGS>(dynamic_cast<MainGS*>(smart->getMainLayer()));
        host.run(scene.get());
        return title;
    }
    static std::vector<std::string> labels(const JobSequence& jobs) {
        std::vector<std::string> names;
        for (const auto& job : jobs.getJobs()) names.push_back(job->label());
        return names;
    }
    // Answers every wait at once: the install source is there, the remote configuration arrives.
    void answerThePlatform() {
        UserData::shared()->write_string("source", "organic");
        host.stepUntil([&] { return dynamic_cast<JobInitializeFirebase*>(title->getJobs()->getCurrentJob()); }, 20);
        firebase::remoteConfigFinished.pushevent();
    }
    void runWithDisbleFuel(const std::string& value) {
        // As the launch's defaults leave it: a level table made before the switch would keep fuel.
        Config::shared()->params.set("useFuel", "yes");
        makeTitle();
        host.step();  // the A/B tests are in
        ABTest::shared()->getStringValue().useFirebaseVariant("DisbleFuel", value);
        answerThePlatform();
        ASSERT_TRUE(runToTheEnd());
    }
    bool runToTheEnd() {
        return host.stepUntil([&] { return title->getJobs()->isFinished(); }, 40);
    }

    IntrusivePtr<MainGS> title;
    std::vector<std::string> firstGames;
    bool scripted = false;
};

// 13 jobs, 14 for a player who signed in before (the sign-in first); the fuel switch comes before
// the model and the tables. "first_launch" is written before any job has run.
TEST_F(TitleJobsTest, TheJobsComeInTheirOrder) {
    const std::vector<std::string> common{"A/B tests", "install source", "remote configuration", "A/B display",
                                          "fuel switch", "model", "first-launch analytics", "textures", "tables",
                                          "achievements", "attribution analytics", "menu ready", "first game"};
    for (bool signedIn : {false, true}) {
        UserData::shared()->write_string("signInPlayservices", signedIn ? "yes" : "no");
        UserData::shared()->write_string("first_launch", "yes");
        IntrusivePtr<engine::Scene> scene = MainGS::scene(true);
        auto* made = dynamic_cast<MainGS*>(dynamic_cast<SmartScene*>(scene.get())->getMainLayer());
        std::vector<std::string> expected = common;
        if (signedIn) expected.insert(expected.begin(), "play services");
        EXPECT_EQ(labels(*made->getJobs()), expected);
        EXPECT_EQ(made->getJobs()->getTotalProgress(), signedIn ? 14 : 13);
        EXPECT_EQ(made->getJobs()->getCurrentProgress(), 0);
        EXPECT_EQ(UserData::shared()->get_string("first_launch"), "no");
    }
}

// A new player's first launch: the menu waits until the resources are in, the progress never shows
// 100% before the last job, the first-launch reports go out once, and the first level starts.
TEST_F(TitleJobsTest, AFirstLaunchRunsEveryJobAndStartsTheFirstLevel) {
    makeTitle();
    auto* menu = dynamic_cast<engine::Menu*>(title->getChildByPath("mainmenu"));
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_TRUE(title->getChildByPath("loading_layer")->isVisible());
    // The lazy sheet and the file that is no sheet are in the list as read; lazy ones are not.
    EXPECT_EQ(title->getAtlases(), (std::vector<std::pair<std::string, std::string>>{
                                       {"images/notes.plist.txt", "notes"}, {"images/first.plist", "first"}, {"images/second.plist", ""}}));
    EXPECT_EQ(title->getTextures(), std::vector<std::string>{"images/cell.png"});
    answerThePlatform();
    std::vector<std::string> progress;
    while (!title->getJobs()->isFinished() && progress.size() < 40) {
        host.step();
        progress.push_back(text(title->getChildByPath("load_progress")));
        if (!title->getJobs()->isFinished()) {
            EXPECT_NE(progress.back(), "Loading... 100%");
        }
    }
    ASSERT_TRUE(title->getJobs()->isFinished());
    EXPECT_EQ(progress.back(), "Loading... 100%");
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(UserData::shared()->get_string("title_ready"), "yes");
    EXPECT_EQ(firstGames, std::vector<std::string>{levelName(LevelDescriptor(0, GameMode::normal))});
    EXPECT_TRUE(LevelParams::isLive());
    EXPECT_TRUE(BaseController::shared()->hasInitializedUser());
    const std::string version = UserData::shared()->get_string("app_version_current");
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(UserData::shared()->get_string("app_version_install"), version);
    int revenue = 0, initial = 0;
    for (const std::string& e : events) {
        revenue += e.find("event:revenue") != std::string::npos;
        initial += e.find("event:initial") != std::string::npos;
    }
    EXPECT_EQ(revenue, 1);
    EXPECT_EQ(initial, 1);
    EXPECT_NE(std::find(events.begin(), events.end(), "default_price:0.0,event:revenue,level:0,pid:initial,valid:none"),
              events.end());

    // The A/B lines: the tower configuration leaves no gap.
    engine::Node* tests = title->getChildByPath("abtests/tests");
    EXPECT_EQ(text(tests->childByName("1")), "Greeting_plain");
    EXPECT_EQ(text(tests->childByName("2")), "Zeta_z");
    EXPECT_EQ(text(tests->childByName("3")), "");

    // The next launch is no first launch, and a scripted one or a player with a level done plays no
    // first level.
    events.clear();
    firstGames.clear();
    scripted = true;
    makeTitle();
    answerThePlatform();
    ASSERT_TRUE(runToTheEnd());
    for (const std::string& e : events) EXPECT_EQ(e.find("event:revenue"), std::string::npos) << e;
    EXPECT_TRUE(firstGames.empty());
    scripted = false;
    UserData::shared()->level_setCountPassed(1);
    makeTitle();
    answerThePlatform();
    ASSERT_TRUE(runToTheEnd());
    EXPECT_TRUE(firstGames.empty());
    EXPECT_FALSE(title->getChildByPath("loading_layer")->isVisible()) << "hidden when the menu is ready";
}

// The progress bar follows the percentage, and its highlight shows between 6 and 94 percent at the
// matching point of the bar.
TEST_F(TitleJobsTest, TheProgressBarAndItsHighlightFollowThePercentage) {
    makeTitle();
    auto* bar = dynamic_cast<engine::ProgressTimer*>(title->getChildByPath("loading_layer/progress"));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->sprite());
    engine::Node* blik = bar->childByName("blik");
    const float width = bar->sprite()->contentSize().width;
    answerThePlatform();
    bool seenHidden = false, seenShown = false;
    while (!title->getJobs()->isFinished() && host.frame() < 200) {
        host.step();
        const int total = title->getJobs()->getTotalProgress();
        const int percent = title->getJobs()->getCurrentProgress() * 100 / total;
        EXPECT_FLOAT_EQ(bar->percentage(), static_cast<float>(percent));
        EXPECT_FLOAT_EQ(blik->position().x, percent / 100.0f * width);
        EXPECT_EQ(blik->isVisible(), percent >= 6 && percent <= 94) << percent;
        (blik->isVisible() ? seenShown : seenHidden) = true;
    }
    EXPECT_TRUE(seenShown);
    EXPECT_TRUE(seenHidden);
}

// A title whose description lists no sheet gets through its texture job at once and reaches the
// menu-ready step.
TEST_F(TitleJobsTest, WithoutSheetsTheMenuGetsReady) {
    engine::FileSystem::shared().setSearchPaths({"callees", "controller", "metagame", "player"});
    makeTitle();
    EXPECT_TRUE(title->getAtlases().empty());
    answerThePlatform();
    ASSERT_TRUE(runToTheEnd());
    EXPECT_EQ(UserData::shared()->get_string("title_ready"), "yes");
    EXPECT_TRUE(dynamic_cast<engine::Menu*>(title->getChildByPath("mainmenu"))->isEnabled());
}

// With "DisbleFuel" on, the fuel switch runs before the level table is made: every level costs its
// gold (the fixture's first level costs 30 gold or 2 fuel). Without it, levels keep their fuel price.
TEST_F(TitleJobsTest, WithDisbleFuelEveryLevelCostsItsGold) {
    runWithDisbleFuel("yes");
    EXPECT_EQ(Config::shared()->get("useFuel"), "no");
    EXPECT_EQ(Macros::get("use_fuel"), "no");
    EXPECT_EQ(Macros::get("unuse_fuel"), "yes");
    const auto& levels = LevelParams::shared()->getAllLevels();
    ASSERT_FALSE(levels.empty());
    for (const auto& [level, info] : levels) {
        const auto [resource, amount] = LevelParams::shared()->getPayForLevel(level);
        EXPECT_EQ(resource, Resource::Crystals) << levelName(level);
        EXPECT_EQ(amount, info.gold) << levelName(level);
    }
    EXPECT_EQ(LevelParams::shared()->getPayForLevel(LevelDescriptor(0, GameMode::normal)),
              std::make_pair(Resource(Resource::Crystals), 30));
}

TEST_F(TitleJobsTest, WithoutDisbleFuelLevelsKeepTheirFuelPrice) {
    runWithDisbleFuel("");
    EXPECT_EQ(Config::shared()->get("useFuel"), "yes");
    EXPECT_EQ(Macros::get("use_fuel"), "yes");
    EXPECT_EQ(Macros::get("unuse_fuel"), "no");
    EXPECT_EQ(LevelParams::shared()->getPayForLevel(LevelDescriptor(0, GameMode::normal)),
              std::make_pair(Resource(Resource::Fuel), 2));
}

// --- the title screen itself ---

// Every frame the play-services texts tell the state; later entries are ready at once with no
// progress.
TEST_F(TitleJobsTest, ThePlayServicesStateShowsEveryFrame) {
    makeTitle(false);
    EXPECT_TRUE(dynamic_cast<engine::Menu*>(title->getChildByPath("mainmenu"))->isEnabled());
    EXPECT_FALSE(title->getJobs());
    EXPECT_EQ(text(title->getChildByPath("load_progress")), "");
    EXPECT_EQ(text(title->getChildByPath("abtests/tests/1")), "Greeting_plain");
    EXPECT_EQ(text(title->getChildByPath("playservices/status")), "Not Connected");
    EXPECT_EQ(text(title->getChildByPath("playservices/sync_status")), "");
    PlayServises::onSignIn();
    PlayServises::CloudUserData::load();
    host.step();
    EXPECT_EQ(text(title->getChildByPath("playservices/status")), "Connected");
    EXPECT_EQ(text(title->getChildByPath("playservices/sync_status")), "Sync in process...");
    PlayServises::CloudUserData::userDataLoadError();
    PlayServises::onSignOut();
    host.step();
    EXPECT_EQ(text(title->getChildByPath("playservices/status")), "Not Connected");
    EXPECT_EQ(text(title->getChildByPath("playservices/sync_status")), "");
}

// The screen's own descriptions; the base ones ("runevent:") are not offered. "openurl:" reports the
// key it was made with.
TEST_F(TitleJobsTest, TheCallbacksAreTheScreensOwn) {
    makeTitle(false);
    for (const char* description : {"pushGame", "exit", "about", "settings", "privacyPolice", "openurl:linkX", "ab",
                                    "signIn", "signOut", "load", "save"})
        EXPECT_TRUE(title->get_callback_by_description(description)) << description;
    for (const char* description : {"runevent:oncreate", "close", "open", ""})
        EXPECT_FALSE(title->get_callback_by_description(description)) << description;
    Config::shared()->params.set("linkX", "https://example.org/x");
    title->get_callback_by_description("openurl:linkX")(nullptr);
    EXPECT_EQ(events.back(), "event:promo_button,link:linkX");
    // Loading while signed out fails at once.
    bool failed = false;
    PlayServises::eventOnLoadFailed.add(7, [&failed] { failed = true; });
    title->get_callback_by_description("load")(nullptr);
    EXPECT_TRUE(failed);
    PlayServises::eventOnLoadFailed.remove(7);
    // "about" pushes a window over the title.
    title->get_callback_by_description("about")(nullptr);
    host.step();
    auto* scene = dynamic_cast<SmartScene*>(running());
    ASSERT_TRUE(scene);
    EXPECT_EQ(pushed(*scene), std::vector<std::string>{"about"});
}

// The back key closes the title screen, and so the game.
TEST_F(TitleJobsTest, TheBackKeyQuitsTheGame) {
    makeTitle(false);
    EXPECT_FALSE(engine::Director::shared().isEnding());
    host.press(engine::KeyCode::Back);
    EXPECT_TRUE(engine::Director::shared().isEnding() || engine::Director::shared().hasEnded());
}

// On a test device the switch takes ten taps before it turns test mode off, then on, alternating.
TEST_F(TitleJobsTest, TheDeveloperSwitchNeedsTenTapsOnATestDevice) {
    makeTitle(false);
    EXPECT_FALSE(title->getDevMenu()) << "no test device, no developer menu";

    Config::shared()->params.set("allowAllDevicesToTest", "yes");
    setTestModeActive(true);
    MainGS::switchTaps() = 0;
    makeTitle(false);
    ASSERT_TRUE(title->getDevMenu());
    auto* switcher = dynamic_cast<engine::Menu*>(title->childByName("switcher"));
    ASSERT_TRUE(switcher);
    auto* toggle = dynamic_cast<engine::MenuItem*>(switcher->children().at(0));
    ASSERT_TRUE(toggle);
    for (int tap = 1; tap <= 9; ++tap) toggle->activate();
    EXPECT_TRUE(isTestModeActive()) << "nine taps change nothing";
    toggle->activate();
    EXPECT_FALSE(isTestModeActive());
    EXPECT_EQ(switcher->opacity(), 0);
    EXPECT_FALSE(title->getDevMenu()->isVisible());
    EXPECT_FALSE(title->getChildByPath("abtests")->isVisible());
    toggle->activate();
    EXPECT_TRUE(isTestModeActive());
    EXPECT_EQ(switcher->opacity(), 255);
    EXPECT_TRUE(title->getChildByPath("playservices")->isVisible());
    setTestModeActive(false);
    MainGS::switchTaps() = 0;
}

}  // namespace
}  // namespace game
