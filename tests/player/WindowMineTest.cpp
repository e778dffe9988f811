// The mine window over the controller's real model: what it shows at each level and during an
// upgrade, its buttons by touch (claim, claim twice, upgrade with and without the price, speed-up),
// every way a video request ends, a window gone before its video answers, and the sample window and
// dialog in assets/.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FontSearchPath.h"
#include "core/ImageManager.h"
#include "core/Language.h"
#include "core/NodePaths.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "engine/text/Label.h"
#include "framework/XmlLoader.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/WindowMine.h"
#include "services/AdsPlugin.h"
#include "tests/support/ControllerTest.h"
#include "tests/support/SampleAssetsTest.h"
#include "widgets/DialogLayer.h"
#include "widgets/Text.h"
#include "widgets/qxMenuItem.h"

namespace game {
namespace {

using engine::Vec2;
using engine::testkit::LogCapture;
using mg::Resource;
using Lines = std::vector<std::string>;

constexpr char kLayout[] = "ini/mine.xml";
// Touch points of the four buttons in the test layout. host.tap() takes these coordinates rather
// than node names, so moving a button in the layout file means changing its constant here too.
const Vec2 kUpgrade(200, 100);
const Vec2 kClaim(400, 100);
const Vec2 kClaimX2(600, 100);
const Vec2 kSpeedUp(800, 100);

// Runs the window on a started controller and a live scene, with a fake video network in place of
// a real one. A test sets the model's fields, calls open(), taps a button and then reads back
// labels, layer names and balances. The fake network only counts a shown video, so the test itself
// decides how the video ends through videoEnded() or loadFailed().
class WindowMineTest : public testing_support::ControllerTest {
protected:
    // The order matters: the search paths are set before started() and runScene(), which load
    // their data through them, and the scene has to exist before open() can push a window onto it.
    void SetUp() override {
        ControllerTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"mine_window", "controller", "metagame", "player"});
        controller = started();
        scene = runScene("map");
        // Both lambdas capture the fixture and read its members when called, so a test can change
        // videoReady between two taps without registering the network again.
        AdsPlugin::shared()->use(AdsPlugin::Type::rewardedVideo, AdsPlugin::Service::appodeal);
        AdsPlugin::shared()->setVideoNetwork(AdsPlugin::Service::appodeal,
                                             {[this] { return videoReady; }, [this] { ++videosShown; }});
    }
    // The window and the scene are let go before the base class tears down the environment they
    // were created in.
    void TearDown() override {
        window = nullptr;
        scene = nullptr;
        engine::Device::shared().reset();
        ControllerTest::TearDown();
    }

    // These accessors go through the controller to the live model, so a write to mine() changes
    // what the game logic sees. A missing "mine_violet" entry makes at() throw instead of handing
    // back an empty mine.
    mg::ModelUser* user() const { return controller->getUser(); }
    mg::ModelMine& mine() const { return *user()->system_mine->models.at("mine_violet"); }
    const mg::DataMine* data() const { return mine().data; }
    static int violet() { return ScoreCounter::shared()->getMoney(Resource::Violet); }

    // The window from the test layout, pushed onto the scene.
    void open() {
        // The window reads the model as it loads, so tests set the level and start times before
        // calling open(). The step after the push runs one frame, so labels and buttons are ready
        // to be read and tapped.
        window = xmlLoader::load_node<WindowMine>(kLayout);
        ASSERT_TRUE(window);
        scene->pushLayer(window.get(), true, false, false);
        host.step();
    }
    // The wall clock and the model's clock move on together.
    void passSeconds(int64_t seconds) {
        // The clock goes first, because the update takes the new time from it. The zero passed to
        // update() adds no time of its own. This update is also what finishes an upgrade whose
        // time has run out.
        engine::SimClock::shared().advance(static_cast<double>(seconds));
        controller->update(0);
    }
    // A missing label yields a marker holding its path, so the failed comparison names the lost
    // node. It also keeps a missing label apart from an empty one: a row that expects "" still
    // proves that the label exists.
    std::string text(const std::string& path) const {
        auto* label = dynamic_cast<engine::Label*>(getNodeByPath(window.get(), path));
        return label ? label->string() : "<no label " + path + ">";
    }
    // A missing node counts as not visible, so a false result alone does not prove that the node
    // is there and hidden.
    bool visible(const std::string& path) const {
        engine::Node* node = getNodeByPath(window.get(), path);
        return node && node->isVisible();
    }
    // Which of upgrade, claim, claim twice and speed-up show.
    std::vector<bool> buttons() const {
        return {visible("buttons/upgrade"), visible("buttons/claim"), visible("buttons/claim_x2"),
                visible("buttons/rate_upgrade")};
    }
    // Names of the layers on the fixture's scene, lowest first: a dialog opened over the window
    // gives {"mine", "nothing_to_claim"}.
    Lines pushed() const { return ControllerTest::pushed(*scene); }
    // Stands in for the network's answer by sending it to whoever is listening at that moment.
    // Without this call or loadFailed() a shown video stays unanswered.
    static void videoEnded(bool watched) { AdsPlugin::shared()->observerVideoResult.pushevent(watched); }
    static void loadFailed() { AdsPlugin::shared()->observerAdLoadFailed.pushevent(); }

    BaseController* controller = nullptr;
    IntrusivePtr<SmartScene> scene;
    IntrusivePtr<WindowMine> window;
    bool videoReady = true;
    int videosShown = 0;
};

TEST_F(WindowMineTest, ShowsEachLevelAndTheRunningUpgrade) {
    struct Row {
        const char* name;
        // Counted from 0, while the label counts from 1: level 2 is shown as "LEVEL 3".
        int level;
        int64_t upgradeStartedAgo;  // 0: none runs
        const char* level_text;
        const char* production;  // now, next
        const char* productionNext;
        const char* storage;
        const char* storageNext;
        bool nextShown;
        std::vector<bool> buttons;
        const char* cost;
        const char* timeLeft;
    };
    // Each "next" value is the current value of the following level: production 60, 120, 240 and
    // storage 100, 300, 600. The last level has no next values and no upgrade button, but can
    // still be claimed from. In the running row 600 s of a 3 h upgrade have passed, which leaves
    // 02:50:00, and both claim buttons give way to the speed-up.
    const Row rows[] = {
        {"level 0 of three", 0, 0, "LEVEL 1", "60", "120", "100", "300", true, {true, true, true, false}, "150", ""},
        {"the middle level", 1, 0, "LEVEL 2", "120", "240", "300", "600", true, {true, true, true, false}, "300", ""},
        {"the last level", 2, 0, "LEVEL 3", "240", "", "600", "", false, {false, true, true, false}, "", ""},
        {"an upgrade runs", 0, 600, "LEVEL 1", "60", "120", "100", "300", true, {false, false, false, true}, "150",
         "02:50:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mine().level = row.level;
        // Zero is the model's mark for no running upgrade, so it is written as it stands and not
        // subtracted from the current time.
        mine().start_upgrade_time = row.upgradeStartedAgo ? user()->current_time - row.upgradeStartedAgo : 0;
        open();
        EXPECT_EQ(text("level"), row.level_text);
        EXPECT_EQ(text("level/production/current/count"), row.production);
        EXPECT_EQ(text("level/production/next/count"), row.productionNext);
        EXPECT_EQ(text("level/storage/current/count"), row.storage);
        EXPECT_EQ(text("level/storage/next/count"), row.storageNext);
        EXPECT_EQ(visible("level/production/next"), row.nextShown);
        EXPECT_EQ(visible("level/storage/next"), row.nextShown);
        EXPECT_EQ(buttons(), row.buttons);
        EXPECT_EQ(text("buttons/upgrade/normal/cost"), row.cost);
        EXPECT_EQ(text("buttons/rate_upgrade/normal/left_time"), row.timeLeft);
        // The scene and the fixture each hold a reference, so both are dropped. The next row then
        // opens its window on a scene without the old one.
        window->removeFromParent();
        window = nullptr;
    }
}

// At level 0 the mine makes 60 an hour and stores 100, so an empty store fills in 100 minutes,
// shown as 01:40:00. After 30 minutes it holds 30 of 100, the bar stands at 30 percent and
// 01:10:00 remain.
TEST_F(WindowMineTest, TheStorageFollowsTheClockAndAClaimEmptiesIt) {
    open();
    EXPECT_EQ(text("collected"), "0/100");
    EXPECT_EQ(text("time"), "01:40:00");
    passSeconds(30 * 60);
    host.step();
    EXPECT_EQ(text("collected"), "30/100");
    EXPECT_EQ(text("time"), "01:10:00");
    auto* progress = findNodeWithName<engine::ProgressTimer>(window.get(), "progress_value");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->percentage(), 30.0f);

    const int before = violet();
    host.tap(kClaim);
    EXPECT_EQ(violet(), before + 30);
    EXPECT_EQ(text("collected"), "0/100") << "shown at once, before the next frame";
    EXPECT_EQ(pushed(), (Lines{"mine"}));
    // The claim was saved: the model file on disk has the new production start.
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(BaseController::PATH_TO_USER.c_str()));
    // The claim restarts production at the current time, so the saved attribute must equal the
    // model's clock. Comparing with the file and not the model shows that the claim was written
    // out without a separate save by the test.
    EXPECT_EQ(saved.select_node("//value[@data='mine_violet']").node().attribute("start_production_time").as_llong(),
              user()->current_time);
}

TEST_F(WindowMineTest, NothingCollectedShowsTheDialogInsteadOfAClaim) {
    struct Row {
        const char* name;
        Vec2 button;
        // With 3600 the production start lies an hour in the future, so the elapsed time is
        // negative. At 60 an hour a plain product would be -60 violet, yet the balance must not
        // fall and the start must not move.
        int64_t productionStartAhead;  // a clock set back since the last claim
    };
    const Row rows[] = {
        {"claim, nothing yet", kClaim, 0},
        {"claim twice, nothing yet", kClaimX2, 0},
        {"claim after the clock went back", kClaim, 3600},
        {"claim twice after the clock went back", kClaimX2, 3600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mine().start_production_time = user()->current_time + row.productionStartAhead;
        open();
        const int before = violet();
        host.tap(row.button);
        EXPECT_EQ(violet(), before);
        EXPECT_EQ(mine().start_production_time, user()->current_time + row.productionStartAhead);
        // The check for an empty store comes before the video request, so the player is not made
        // to watch an advertisement for nothing.
        EXPECT_EQ(videosShown, 0);
        EXPECT_EQ(pushed(), (Lines{"mine", "nothing_to_claim"}));
        // This tap closes the dialog, and the steps give it time to leave the scene before the
        // layers are read again.
        host.tap(Vec2(500, 400));
        host.step(2);
        EXPECT_EQ(pushed(), (Lines{"mine"}));
        window->removeFromParent();
        window = nullptr;
    }
}

TEST_F(WindowMineTest, EveryWayTheDoubleClaimVideoEnds) {
    enum class End { watched, refused, notReady, loadFailed };
    struct Row {
        const char* name;
        End end;
        // Half an hour at 60 an hour gives 30 violet, and the doubled claim credits 60. Any other
        // ending credits nothing, not even the single 30.
        int credited;
        int shown;
    };
    const Row rows[] = {
        {"watched to the end", End::watched, 60, 1},
        {"stopped early", End::refused, 0, 1},
        {"no video ready", End::notReady, 0, 0},
        {"the advertisement failed to load", End::loadFailed, 0, 1},
    };
    open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One window serves all the rows, so each row puts the production start back to half an
        // hour ago and resets the counter. Otherwise a row would depend on how the one before it
        // ended.
        mine().start_production_time = user()->current_time - 30 * 60;
        videosShown = 0;
        videoReady = row.end != End::notReady;
        const int before = violet();
        const int64_t productionStart = mine().start_production_time;
        LogCapture log;
        host.tap(kClaimX2);
        EXPECT_EQ(videosShown, row.shown);
        if (row.end == End::notReady) {
            EXPECT_TRUE(log.contains("rewarded video for 'mine_x2'"));
        } else {
            EXPECT_EQ(pushed().size(), 2u) << "the blocking layer covers the window while the video plays";
            if (row.end == End::loadFailed) loadFailed();
            else videoEnded(row.end == End::watched);
        }
        EXPECT_EQ(pushed(), (Lines{"mine"}));
        EXPECT_EQ(violet(), before + row.credited);
        if (row.credited == 0) {
            EXPECT_EQ(mine().start_production_time, productionStart);
        }

        // The listeners went with the first answer.
        videoEnded(true);
        // In the rows without a credit the 30 violet are still waiting, so a listener left behind
        // would pay out on this second answer.
        EXPECT_EQ(violet(), before + row.credited);
    }
}

// The upgrade from level 0 costs 150 crystals. With 100 the tap charges nothing, starts nothing
// and opens the shop; with 500 it leaves 350 and starts the upgrade at the current time.
TEST_F(WindowMineTest, AnUpgradeIsPaidOrSendsThePlayerToTheShop) {
    ScoreCounter::shared()->setMoney(Resource::Crystals, 100, true);
    open();
    host.tap(kUpgrade);
    EXPECT_EQ(mine().start_upgrade_time, 0);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 100);
    EXPECT_EQ(pushed(), (Lines{"mine", "shop"})) << "the shortage opens the shop";
    // The top layer is the last entry of the last group in the stack, here the shop. It is removed
    // by hand so that the next tap reaches the mine window.
    scene->getStack().back().back()->removeFromParent();
    host.step();
    ASSERT_EQ(pushed(), (Lines{"mine"}));

    ScoreCounter::shared()->setMoney(Resource::Crystals, 500, true);
    host.tap(kUpgrade);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), 350);
    EXPECT_EQ(mine().start_upgrade_time, user()->current_time);
    host.step();
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(text("buttons/rate_upgrade/normal/left_time"), "03:00:00");
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(BaseController::PATH_TO_USER.c_str()));
    EXPECT_TRUE(saved.select_node("//value[@data='mine_violet']").node().attribute("start_upgrade_time"))
        << "the paid upgrade was saved";
}

// The video shortens the remaining time by two hours: 3 h become 01:00:00, while 1 h is used up
// entirely. The level does not rise with the answer itself but at the controller's next update,
// which is why the level is checked both before and after passSeconds(1).
TEST_F(WindowMineTest, AWatchedSpeedUpVideoTakesTwoHoursOff) {
    struct Row {
        const char* name;
        int level;  // upgrades of 3 h from level 0, 1 h from level 1
        const char* leftAfter;
        int levelAfterASecond;
    };
    const Row rows[] = {
        {"three hours left", 0, "01:00:00", 0},
        {"less than two hours left", 1, "", 2},
    };
    // Set once for both rows: the two upgrades cost 150 and 300 crystals, so the balance lasts for
    // the whole loop.
    ScoreCounter::shared()->setMoney(Resource::Crystals, 5000, true);
    ScoreCounter::shared()->setMoney(Resource::Violet, 500, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mine().level = row.level;
        open();
        host.tap(kUpgrade);
        ASSERT_TRUE(visible("buttons/rate_upgrade"));
        host.tap(kSpeedUp);
        ASSERT_EQ(videosShown, 1);
        videoEnded(true);
        host.step();
        EXPECT_EQ(mine().level, row.level);
        if (*row.leftAfter) {
            EXPECT_EQ(text("buttons/rate_upgrade/normal/left_time"), row.leftAfter);
            EXPECT_TRUE(visible("buttons/rate_upgrade"));
        }
        passSeconds(1);
        host.step();
        EXPECT_EQ(mine().level, row.levelAfterASecond);
        EXPECT_EQ(text("level"), "LEVEL " + std::to_string(row.levelAfterASecond + 1));
        window->removeFromParent();
        window = nullptr;
        // The first row leaves its upgrade running with an hour to go. Without this reset the
        // second row would open with the speed-up button in place of the upgrade button it has to
        // tap.
        mine().start_upgrade_time = 0;
        videosShown = 0;
    }
}

TEST_F(WindowMineTest, AWindowGoneBeforeItsVideoAnswersHearsNothing) {
    struct Row {
        const char* name;
        bool duringTheAnswer;  // released by an earlier listener of the same answer
    };
    const Row rows[] = {{"closed while the video plays", false}, {"released while the answer goes round", true}};
    // Taken once before the loop, because neither row may credit anything.
    const int before = violet();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mine().start_production_time = user()->current_time - 30 * 60;
        videosShown = 0;
        open();
        host.tap(kClaimX2);
        ASSERT_EQ(videosShown, 1);
        // Waiting past the limit removes the blocking layer but does not answer the request. The
        // late answer below is therefore still to come when the window goes away.
        host.advance(WindowMine::kVideoWaitSeconds + 1.0);
        ASSERT_EQ(pushed(), (Lines{"mine"})) << "the blocking layer gave up waiting";

        // A weak handle sees the window's release without delaying it. A strong reference here
        // would keep the window alive and hide a leak.
        engine::WeakPtr<WindowMine> handle(window.get());
        auto close = [this] {
            window->removeFromParent();
            window = nullptr;
        };
        if (row.duringTheAnswer) {
            // Here the window loses its last outside references while the event is still being
            // delivered, so delivery has to cope with a listener's owner disappearing midway.
            AdsPlugin::shared()->observerVideoResult.add(1, [close](bool) { close(); });
        } else {
            close();
            ASSERT_TRUE(handle.expired());
        }
        videoEnded(true);
        // The listener captures the fixture, while the observer belongs to a shared object, so it
        // must not stay registered after the row. In the first row nothing was added under this
        // key.
        AdsPlugin::shared()->observerVideoResult.remove(1);
        EXPECT_TRUE(handle.expired());
        EXPECT_EQ(violet(), before);
    }
    // The model's notifications reach no window either.
    user()->system_mine->request_claim(user(), data(), false);
    // The direct claim pays the plain 30 of the last row's half hour, which also shows that the
    // unanswered double claims left the production untouched.
    EXPECT_EQ(violet(), before + 30);
}

// The window looks up the nodes it fills by name; a window file that gives the window itself one of
// those names must not make the window hold itself.
TEST_F(WindowMineTest, AWindowNamedLikeOneOfItsNodesIsStillReleased) {
    engine::testkit::TempDir dir;
    engine::FileSystem::shared().addReadableDirectory(dir.path());
    // Each file holds only the window node, without children, so the one node that can match the
    // looked-up name is the window itself. Were it to keep a strong reference to that match, its
    // count would never reach zero.
    for (const char* name : {"time", "progress_value", "collected", "level"}) {
        SCOPED_TRACE(name);
        const std::string file = dir.write(std::string(name) + ".xml", "<node type=\"window_mine\" name=\"" +
                                                                          std::string(name) + "\"/>");
        IntrusivePtr<WindowMine> named = xmlLoader::load_node<WindowMine>(file);
        ASSERT_TRUE(named);
        engine::WeakPtr<WindowMine> handle(named.get());
        named = nullptr;
        // The autorelease pool may still hold a reference from loading, so it is drained before
        // the handle is checked.
        engine::AutoreleasePool::bottom().drain();
        EXPECT_TRUE(handle.expired());
    }
}

// --- the sample window and dialog ---

class SampleMineWindow : public testing_support::BasicSampleTextsTest<testing_support::ControllerTest> {
protected:
    void SetUp() override {
        BasicSampleTextsTest::SetUp();
        controller = started();
        scene = runScene("map");
    }
    void TearDown() override {
        scene = nullptr;
        BasicSampleTextsTest::TearDown();
    }

    BaseController* controller = nullptr;
    IntrusivePtr<SmartScene> scene;
};

TEST_F(SampleMineWindow, LoadsCleanlyAndFindsEveryNodeInEitherLanguage) {
    for (const char* id : {"en", "de"}) {
        SCOPED_TRACE(id);
        // The language is chosen before the window loads, so that its texts are taken from the
        // right pack.
        Language::shared()->set(id);
        LogCapture log;
        IntrusivePtr<WindowMine> window = xmlLoader::load_node<WindowMine>("ini/windows/mine.xml");
        ASSERT_TRUE(window);
        scene->pushLayer(window.get(), true, false, false);
        host.step();
        // A lookup or text that fails would leave a log line, so the log has to stay empty through
        // loading and the first frame. The streamed front() is evaluated only on failure, when
        // there is a line to show.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        for (const char* path : {"time", "collected", "level", "level/production/current/count",
                                 "level/production/next/count", "level/storage/current/count",
                                 "level/storage/next/count", "buttons/upgrade/normal/cost",
                                 "buttons/rate_upgrade/normal/left_time"}) {
            // The cast checks the type as well as the presence: a node with the right name that is
            // not a label fails here.
            EXPECT_TRUE(dynamic_cast<engine::Label*>(getNodeByPath(window.get(), path))) << path;
        }
        EXPECT_TRUE(findNodeWithName<engine::ProgressTimer>(window.get(), "progress_value"));
        EXPECT_EQ(dynamic_cast<engine::Label*>(getNodeByPath(window.get(), "level"))->string(), "LEVEL 1");
        EXPECT_EQ(dynamic_cast<engine::Label*>(getNodeByPath(window.get(), "buttons/upgrade/normal/cost"))->string(),
                  "150");

        // Nothing is collected yet: the claim shows the sample dialog, in the language.
        window->claim();
        ASSERT_EQ(ControllerTest::pushed(*scene), (Lines{"mine", "nothing_to_claim"}));
        auto* dialog = dynamic_cast<DialogLayer*>(scene->getStack().back().back().get());
        ASSERT_TRUE(dialog);
        auto* message = dynamic_cast<Text*>(getNodeByPath(dialog, "message"));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->string(), std::string(id) == "de" ? "Die Mine hat noch nichts gefördert."
                                                             : "The mine has produced nothing yet.");
        auto* ok = dynamic_cast<qxMenuItem*>(getNodeByPath(dialog, "menu/ok"));
        ASSERT_TRUE(ok);
        ok->simulateClick();
        window->removeFromParent();
        // The dialog needs some frames to go after its button is clicked. Both layers must be off
        // the scene before the second language pushes its window onto it.
        host.step(30);
        EXPECT_TRUE(ControllerTest::pushed(*scene).empty());
    }
}

}  // namespace
}  // namespace game
