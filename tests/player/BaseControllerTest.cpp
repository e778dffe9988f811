// The game controller: its callback descriptions, the windows it opens (and how it reuses the shop),
// the level result, the loading curtain through the scene switches frame by frame, the model file
// (loaded, saved, reset, corrupt), a cloud model that arrives before the game data, and launching a
// level for a rewarded video.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/Config.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "engine/testkit/LogCapture.h"
#include "framework/Macros.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "tests/support/ControllerTest.h"

namespace game {
namespace {

using engine::testkit::LogCapture;
using mg::Resource;
using Lines = std::vector<std::string>;

// Drives the shared controller against stub screens and compares what it did. The window and scene
// tests call started(), run a scene, trigger the controller and check two records: the journal,
// which lists the hook calls in order, and pushed(), which lists the windows on the scene's stack.
// The model file tests call loadData and loadUser themselves, because the file must be prepared
// before it is read, and compare its raw bytes through slurp. The cloud and video fixtures build
// on the same base. Controller, store and counters are shared, so table tests clear what the
// previous row left.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BaseControllerTest : public testing_support::ControllerTest {
protected:
    static int money(Resource::Id r) { return ScoreCounter::shared()->getMoney(r); }
    static std::string userFile() { return BaseController::PATH_TO_USER; }
    static void completeLevels(int n) { UserData::shared()->level_setCountPassed(n); }
};

TEST_F(BaseControllerTest, TheCallbackDescriptions) {
    BaseController* controller = started();
    struct Row {
        const char* description;
        int completed;
        // An empty list means that a callback was given but did nothing, which is different from
        // "none".
        Lines journal;  // also "none" when the description gives no callback
        Lines pushed;
    };
    // Descriptions match exactly: a leading space or a longer word gives no callback. After a
    // colon the argument may be empty, and then the shop scrolls to an empty name instead of
    // "none". The tower window depends on progress: with 4 levels completed it is the laboratory,
    // with 5 the tower shop. Slots 0, 99 and x still give a callback, but it opens nothing.
    const Row rows[] = {
        {"open_window_shop", 0, {"shop none", "scroll none"}, {"shop"}},
        {"open_window_shop:", 0, {"shop none", "scroll "}, {"shop"}},
        {"open_window_shop:fuel", 0, {"shop none", "scroll fuel"}, {"shop"}},
        {" open_window_shop:fuel", 0, {"none"}, {}},
        {"open_window_shopping", 0, {"none"}, {}},
        {"open_window_towers", 4, {"laboratory", "tutorial map_openlab"}, {"laboratory"}},
        {"open_window_towers", 5, {"towershop", "tutorial map_opentowershop"}, {"towershop"}},
        {"open_window_towers_with_slot:2", 5, {"towershop", "tutorial map_opentowershop", "select firegun"}, {"towershop"}},
        {"open_window_towers_with_slot:1", 1, {"laboratory", "tutorial map_openlab"}, {"laboratory"}},
        {"open_window_towers_with_slot:0", 5, {}, {}},
        {"open_window_towers_with_slot:99", 5, {}, {}},
        {"open_window_towers_with_slot:x", 5, {}, {}},
        {"sell_tower_for_gems", 0, {}, {"sell_tower"}},
        {"ads_theater:gold", 0, {"theater gold"}, {"theater"}},
        {"tester:smoke", 0, {"tester dev/tests/smoke.xml"}, {}},
        {"play", 0, {"loading normal_1", "check curtain"}, {}},
        {"play_ads", 0, {}, {}},
        {"runevent:appearance", 0, {"none"}, {}},
        {"", 0, {"none"}, {}},
    };
    for (const Row& row : rows) {
        // A new scene for each row, so that pushed() shows the windows of this row alone.
        IntrusivePtr<SmartScene> scene = runScene("map");
        completeLevels(row.completed);
        // Cleared after the scene and the progress are set, so that what is compared comes from
        // the callback.
        journal.clear();
        NodeExt::MenuCallback callback = controller->get_callback_by_description(row.description);
        if (callback) callback(nullptr);
        else journal.push_back("none");
        EXPECT_EQ(journal, row.journal) << "'" << row.description << "'";
        EXPECT_EQ(pushed(*scene), row.pushed) << "'" << row.description << "'";
    }
}

TEST_F(BaseControllerTest, ThePriceOfPlayIsCheckedWhenPressed) {
    BaseController* controller = started();
    Config::shared()->params.set("useFuel", "no");
    runScene("map");
    // Fetched once and pressed twice, so the price has to be checked inside the callback and not
    // when it is made.
    NodeExt::MenuCallback play = controller->get_callback_by_description("play");
    // One short of the price; 30 below is just enough.
    ScoreCounter::shared()->setMoney(Resource::Crystals, 29, true);
    play(nullptr);
    EXPECT_TRUE(journal.empty());
    ScoreCounter::shared()->setMoney(Resource::Crystals, 30, true);
    play(nullptr);
    EXPECT_EQ(journal, (Lines{"loading normal_1", "check curtain"}));
}

TEST_F(BaseControllerTest, TheShopIsReusedOnlyWhenItIsTheShop) {
    BaseController* controller = started();
    IntrusivePtr<SmartScene> scene = runScene("map");
    // Both overloads must arrive at the same window: the first names a resource, the second a
    // product.
    IntrusivePtr<LayerExt> first = controller->openWindowShop(Resource::Fuel);
    ASSERT_TRUE(first);
    IntrusivePtr<LayerExt> again = controller->openWindowShop("gold_pack", Resource::none);
    EXPECT_EQ(again, first);
    // The cast holds because the shop hook of this fixture builds a StubShop. The second call
    // added a scroll to the window already open.
    EXPECT_EQ(static_cast<testing_support::StubShop*>(first.get())->scrolls, (Lines{"fuel", "gold_pack"}));
    EXPECT_EQ(pushed(*scene), Lines{"shop"});

    // The tabbed shop carries the name too, but is not the shop.
    IntrusivePtr<SmartScene> other = runScene("map");
    // A plain layer under the shop's name: finding a window by name alone would take it for the
    // shop and scroll something that cannot scroll.
    IntrusivePtr<LayerExt> tabbed = LayerExt::create();
    tabbed->setName("shop");
    other->pushLayer(tabbed.get(), true);
    IntrusivePtr<LayerExt> shop = controller->openWindowShop("gold_pack", Resource::none);
    EXPECT_NE(shop, tabbed);
    EXPECT_EQ(pushed(*other), (Lines{"shop", "shop"}));
}

TEST_F(BaseControllerTest, OpenersNeedAScenWithAStackOfWindows) {
    BaseController* controller = started();
    // A plain engine scene has no stack of windows, so there is nowhere to push to.
    host.run(engine::Scene::create());
    LogCapture log;
    EXPECT_FALSE(controller->openWindowShop(Resource::Fuel));
    controller->openWindowTowerShop("minigun");
    controller->openWindowTheater("gold");
    // The theater's hook is called even so, while the tower shop's is not.
    EXPECT_EQ(journal, Lines{"theater gold"});
    EXPECT_TRUE(log.contains("the shop needs a running scene with a stack of windows"));
}

TEST_F(BaseControllerTest, WindowsNotBuiltYetOpenEmptyUnderTheirNames) {
    BaseController* controller = started();
    // Replaces the stub hooks with empty ones, so each opener has to cope without a screen to
    // build.
    BaseController::screens() = ControllerScreens();
    IntrusivePtr<SmartScene> scene = runScene("map");
    controller->openWindowShop(Resource::Fuel);
    controller->openWindowShop(Resource::Crystals);
    controller->openWindowTowerShop("");
    controller->openWindowLaunchLevel(LevelDescriptor(1, GameMode::hard));
    EXPECT_EQ(pushed(*scene), (Lines{"shop", "laboratory", "choose"}));
    // The level is remembered even though no real launch window was there to take it.
    EXPECT_EQ(controller->getCurrentLevel(), LevelDescriptor(1, GameMode::hard));
}

TEST_F(BaseControllerTest, TheLockedLaboratoryOpensNothing) {
    BaseController* controller = started();
    IntrusivePtr<SmartScene> scene = runScene("map");
    UserData::shared()->write_string("lab_unlocked", "no");
    // Called without a check on purpose: the description still gives a callback when the
    // laboratory is locked, and calling an empty one would throw.
    controller->get_callback_by_description("open_window_towers")(nullptr);
    EXPECT_TRUE(pushed(*scene).empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(BaseControllerTest, TheLaunchWindowFollowsProgressAndMode) {
    BaseController* controller = started();
    struct Row {
        int completed;
        LevelDescriptor level;
        const char* window;
    };
    // The window with towers needs 5 completed levels and a normal level. Hard and survival keep
    // the plain window, even with 9 completed. The names count from 1, so LevelDescriptor(1, hard)
    // is "hard_2".
    const Row rows[] = {
        {4, LevelDescriptor(0, GameMode::normal), "launch normal_1"},
        {5, LevelDescriptor(0, GameMode::normal), "launch with towers normal_1"},
        {5, LevelDescriptor(1, GameMode::hard), "launch hard_2"},
        {9, LevelDescriptor(0, GameMode::survival), "launch survival_1"},
    };
    for (const Row& row : rows) {
        runScene("map");
        completeLevels(row.completed);
        journal.clear();
        controller->openWindowLaunchLevel(row.level);
        // The tutorial event must follow the window, not come before it.
        EXPECT_EQ(journal, (Lines{row.window, "tutorial map_onchoose"}));
        EXPECT_EQ(controller->getCurrentLevel(), row.level);
    }
}

TEST_F(BaseControllerTest, TheLevelResult) {
    BaseController* controller = started();
    Config::shared()->params.set("useFuel", "yes");
    // The rows' sounds have no end; let them play together.
    Config::shared()->params.set("audio_limit_one_sound", "10");
    // The macros give the music known file names, by which the rows recognise it.
    Macros::set("music_victory", "audio/music/victory.mp3");
    Macros::set("music_defeat", "audio/music/defeat.mp3");
    struct Row {
        LevelDescriptor level;
        int healthLeft, stars, waves;
        // The first number is the outcome, 0 lost, 1 won, 2 neutral; the second is what the level
        // cost.
        const char* journal;
        UniversalAward award;
        Lines sounds;
    };
    // The award follows the mode and the outcome. A won normal level gives 20 gold and a won hard
    // one 50, both with a ticket entry of 0, and a defeat gives none. Survival with 4 finished
    // waves gives 20 gold and 4 tickets, that is 5 and 1 for each wave.
    const Row rows[] = {
        {LevelDescriptor(0, GameMode::normal), 3, 2, 5, "result 1 cost 2", {{Resource::Crystals, 20}, {Resource::Ticket, 0}},
         {"victory.mp3", "game_win.mp3"}},
        {LevelDescriptor(0, GameMode::normal), 0, 0, 2, "result 0 cost 2", UniversalAward::none, {"defeat.mp3", "game_fail.mp3"}},
        {LevelDescriptor(0, GameMode::hard), 1, 1, 5, "result 1 cost 3", {{Resource::Crystals, 50}, {Resource::Ticket, 0}},
         {"victory.mp3", "game_win.mp3"}},
        // Survival is neutral: the victory music and the failed sound. Its single award is paid per wave.
        {LevelDescriptor(0, GameMode::survival), 0, 0, 4, "result 2 cost 1", {{Resource::Crystals, 20}, {Resource::Ticket, 4}},
         {"victory.mp3", "game_fail.mp3"}},
    };
    for (const Row& row : rows) {
        IntrusivePtr<SmartScene> battle = runScene("battle");
        journal.clear();
        FinishLevelParams finish;
        finish.healthLeft = row.healthLeft;
        finish.stars = row.stars;
        finish.wavesFinished = row.waves;
        // The audio backend keeps the events of all rows, so this row's sounds are those from this
        // index on.
        const size_t before = engine::AudioBackend::shared().events().size();
        controller->openWindowLevelStatistic(row.level, finish);
        EXPECT_EQ(journal, Lines{row.journal}) << row.journal;
        EXPECT_EQ(lastAward, row.award) << row.journal;
        EXPECT_EQ(pushed(*battle), Lines{"levelstatistic"});
        Lines sounds;
        const auto& events = engine::AudioBackend::shared().events();
        for (size_t i = before; i < events.size(); ++i)
            if (events[i].op == "play") sounds.push_back(std::filesystem::path(events[i].path).filename().string());
        EXPECT_EQ(sounds, row.sounds) << row.journal;
    }
}

TEST_F(BaseControllerTest, TheLoadingCurtainThroughATripToABattleAndBack) {
    BaseController* controller = started();
    Config::shared()->params.set("useFuel", "yes");
    UserData* data = UserData::shared();
    auto running = [] { return engine::Director::shared().runningScene()->name(); };
    // Gives "-" both when there is no curtain and when it exists without a parent; where the
    // difference matters, the test asks for the layer itself.
    auto curtainIn = [controller] {
        engine::Node* curtain = controller->getLoadingLayer();
        return curtain && curtain->parent() ? curtain->parent()->name() : std::string("-");
    };
    runScene("map");
    const LevelDescriptor level(0, GameMode::normal);

    // Down over the map; a second later it moves into the loading scene, which runs.
    controller->runSceneLoadingLevel(level);
    EXPECT_EQ(journal, (Lines{"loading normal_1", "check curtain"}));
    EXPECT_EQ(data->get_string("curtain"), "down");
    EXPECT_EQ(curtainIn(), "map");
    // High enough to cover the windows of the scene it hangs in.
    EXPECT_EQ(controller->getLoadingLayer()->localZOrder(), 99999);
    // At sixty steps a second, 59 steps stay just under the one-second delay and the next two
    // cross it.
    host.step(59);
    EXPECT_EQ(running(), "map");
    host.step(2);
    EXPECT_EQ(running(), "loading");
    EXPECT_EQ(curtainIn(), "loading");

    // The loading scene is done: the battle runs and the curtain lifts a second later.
    controller->runSceneLevel(level);
    // The director changes scenes on the next step, so the new scene cannot be seen before it.
    host.step();
    EXPECT_EQ(running(), "battle");
    EXPECT_EQ(curtainIn(), "battle");
    EXPECT_EQ(data->get_string("curtain"), "up");
    // With the step above this makes 59, still under a second; two more take the curtain away.
    host.step(58);
    EXPECT_EQ(curtainIn(), "battle");
    host.step(2);
    EXPECT_EQ(curtainIn(), "-");
    // Lifted but not released: the controller keeps the layer without a parent, ready for a
    // restart.
    engine::Node* curtain = controller->getLoadingLayer();
    ASSERT_TRUE(curtain);

    // A restart reuses the curtain without its "start".
    data->write_string("curtain", "");
    journal.clear();
    controller->runSceneLoadingLevel(level);
    EXPECT_EQ(controller->getLoadingLayer(), curtain);
    EXPECT_EQ(data->get_string("curtain"), "");
    // No "check curtain" this time, since the curtain from the first start is still held.
    EXPECT_EQ(journal, Lines{"loading normal_1"});
    // A little over the one-second delay, so rounding in the steps cannot leave the switch
    // pending.
    host.advance(1.1);
    EXPECT_EQ(running(), "loading");
    controller->runSceneLevel(level);
    host.advance(1.1);
    EXPECT_EQ(curtainIn(), "-");

    // Back to the map: down for three seconds over the battle, then up from the map.
    controller->popSceneLevel();
    host.step();
    EXPECT_EQ(curtainIn(), "battle");
    EXPECT_EQ(data->get_string("curtain"), "down");
    // With the step before it this is 179, one short of the three seconds; the next three steps
    // pass them.
    host.step(178);
    EXPECT_EQ(running(), "battle");
    host.step(3);
    EXPECT_EQ(running(), "map");
    EXPECT_EQ(curtainIn(), "map");
    EXPECT_EQ(data->get_string("curtain"), "up");
    host.advance(1.1);
    // After the return to the map the curtain is really gone, unlike after the start of a battle,
    // so the next level builds a new one.
    EXPECT_FALSE(controller->getLoadingLayer());
    // Each start of the level paid its fuel.
    EXPECT_EQ(money(Resource::Fuel), 5 - 2 * 2);
}

TEST_F(BaseControllerTest, TheFirstLaunchBringsItsOwnCurtain) {
    BaseController* controller = started();
    runScene("title");
    // The test holds its own reference, so it can ask for the parent after the controller has
    // moved the layer.
    IntrusivePtr<LayerExt> curtain = LayerExt::create();
    curtain->setName("intro");
    controller->runGameplayOnFirstLaunch(curtain.get());
    // "check curtain" is missing because the layer passed in is used and none has to be built.
    EXPECT_EQ(journal, Lines{"loading normal_1"});
    EXPECT_EQ(controller->getLoadingLayer(), curtain.get());
    host.advance(1.1);
    EXPECT_EQ(curtain->parent()->name(), "loading");
}

TEST_F(BaseControllerTest, ScenesSwitchThroughTheirHooks) {
    BaseController* controller = started();
    runScene("battle");
    controller->runSceneTitle();
    // Each request needs a step before the running scene changes.
    host.step();
    EXPECT_EQ(engine::Director::shared().runningScene()->name(), "title");
    controller->runSceneMap();
    host.step();
    EXPECT_EQ(engine::Director::shared().runningScene()->name(), "map");
    EXPECT_EQ(journal, (Lines{"title scene no", "map scene"}));
}

// --- the model file ---

TEST_F(BaseControllerTest, TheModelIsWrittenReadBackAndAdvancedEverySecond) {
    // Only the data is loaded, not the model, so that the controller can be caught before its
    // first loadUser.
    loadData();
    BaseController* controller = BaseController::shared();
    // Never initialised: nothing is written.
    controller->saveUser();
    EXPECT_FALSE(std::filesystem::exists(userFile()));
    EXPECT_EQ(userFile(), writable.path() + "/user_sd.xml");

    // A missing file is written at once.
    EXPECT_EQ(controller->loadUser(), BaseController::UserFile::Missing);
    // Read straight after loadUser with no save in between, so the bytes come from the load
    // itself.
    const std::string first = slurp(userFile());
    ASSERT_FALSE(first.empty());
    // rfind with position 0 looks at the very beginning only, so this is a test for a prefix. Both
    // times equal the clock, because the model was made this moment.
    EXPECT_EQ(first.rfind("<user initialized=\"true\" initialized_time=\"1700000000\" current_time=\"1700000000\">\n <system_bonus_upgrade", 0), 0u)
        << first;

    host.advance(2.5);
    // Two whole seconds have passed in 2.5, so the model's time must have moved by 2 or more.
    EXPECT_GE(controller->getUser()->current_time, 1'700'000'002);
    // The claim restarts the mine at the model's current time, which gives a value worth finding
    // again after the reload.
    controller->getUser()->system_mine->request_claim(controller->getUser(),
                                                      mg::DataStorage::shared()->get<mg::DataMine>("mine_violet"), false);
    const int64_t claimedAt = controller->getUser()->current_time;
    // Saving the store saves the model as well: the model file has changed although saveUser is
    // not called here.
    ASSERT_TRUE(UserData::shared()->save(false));
    const std::string saved = slurp(userFile());
    EXPECT_NE(saved, first);

    // The next start reads it back: the same model, which writes the same file.
    engine::SimClock::shared().set(1'700'000'500);
    EXPECT_EQ(controller->loadUser(), BaseController::UserFile::Read);
    EXPECT_EQ(controller->getUser()->initialized_time, 1'700'000'000);
    EXPECT_EQ(controller->getUser()->current_time, 1'700'000'500);
    EXPECT_EQ(controller->getUser()->system_mine->models.at("mine_violet")->start_production_time, claimedAt);
}

TEST_F(BaseControllerTest, AFileThatCannotBeReadIsKeptAsidAndTheGameStarts) {
    struct Row {
        const char* name;
        const char* text;
    };
    // The first two fail as XML. The third is well formed but names a mine that the loaded data
    // does not know, so it fails later, while the model is being built.
    const Row rows[] = {
        {"not XML", "<user initialized=\"true\"><system_mine"},
        {"empty", ""},
        {"a mine the data does not define",
         R"(<user initialized="true" initialized_time="5"><system_mine type="SystemMine"><models><pair key="m"><value type="ModelMine" data="mine_gold"/></pair></models></system_mine></user>)"},
    };
    loadData();
    BaseController* controller = BaseController::shared();
    for (const Row& row : rows) {
        {
            // The unnamed stream closes at the end of the statement, so the text is on disk before
            // loadUser reads it.
            std::ofstream(userFile(), std::ios::binary) << row.text;
        }
        // A copy left by the row before could pass for this row's.
        std::filesystem::remove(userFile() + ".bad");
        LogCapture log;
        EXPECT_EQ(controller->loadUser(), BaseController::UserFile::Rejected) << row.name;
        EXPECT_TRUE(log.contains("cannot be read")) << row.name;
        EXPECT_EQ(slurp(userFile() + ".bad"), row.text) << row.name;
        ASSERT_TRUE(controller->getUser()->initialized) << row.name;
        // The time of the clock, not the 5 from the third text: nothing of the rejected file gets
        // into the new model.
        EXPECT_EQ(controller->getUser()->initialized_time, 1'700'000'000) << row.name;
        // The mine comes from the game data, so the replacement model is complete and not merely
        // empty.
        EXPECT_EQ(controller->getUser()->system_mine->models.count("mine_violet"), 1u) << row.name;
        // The next save replaces the file; the copy stays.
        controller->saveUser();
        EXPECT_NE(slurp(userFile()), row.text) << row.name;
        EXPECT_EQ(slurp(userFile() + ".bad"), row.text) << row.name;
    }
}

// A model file that gives no bytes has nothing to copy: the file itself is moved aside, or, where
// it cannot be, never written over. A directory in its place bites even as root.
TEST_F(BaseControllerTest, AModelFileThatCannotBeReadIsMovedAsideNotCopied) {
    // The text would load if it could be read, so a rejection here is due to the access and not to
    // the content.
    const std::string text = R"(<user initialized="true" initialized_time="5"/>)";
    enum class Unreadable { Directory, NoPermission };
    auto makeUnreadable = [&](Unreadable how) {
        std::filesystem::remove_all(userFile());
        if (how == Unreadable::Directory) {
            // The inner folder serves as a mark: finding it under the new name shows that the
            // whole directory was moved.
            std::filesystem::create_directories(userFile() + "/inside");
            return;
        }
        std::ofstream(userFile(), std::ios::binary) << text;
        std::filesystem::permissions(userFile(), std::filesystem::perms::none);
    };
    loadData();
    BaseController* controller = BaseController::shared();
    bool skipped = false;
    for (Unreadable how : {Unreadable::Directory, Unreadable::NoPermission}) {
        SCOPED_TRACE(how == Unreadable::Directory ? "a directory" : "no read permission");
        // Root reads a file whatever its permissions say, so this case cannot be set up for it. It
        // is passed over and reported at the end, after the directory cases have run.
        if (how == Unreadable::NoPermission && geteuid() == 0) {
            skipped = true;
            continue;
        }
        // remove_all, because the case before may have left a directory under this name.
        std::filesystem::remove_all(userFile() + ".bad");
        makeUnreadable(how);
        {
            LogCapture log;
            EXPECT_EQ(controller->loadUser(), BaseController::UserFile::Rejected);
            EXPECT_TRUE(log.contains(userFile() + " cannot be read"));
            EXPECT_TRUE(log.contains("is moved aside as " + userFile() + ".bad"));
            // "kept as" would announce a copy, and here there were no bytes to copy.
            EXPECT_FALSE(log.contains("kept as"));
            ASSERT_TRUE(controller->getUser()->initialized);
            EXPECT_EQ(controller->getUser()->initialized_time, 1'700'000'000);
        }
        // The move has freed the name, so an ordinary save can write the fresh model there.
        controller->saveUser();
        EXPECT_EQ(slurp(userFile()).rfind("<user initialized=\"true\" initialized_time=\"1700000000\"", 0), 0u);
        if (how == Unreadable::Directory) {
            EXPECT_TRUE(std::filesystem::is_directory(userFile() + ".bad/inside"));
        } else {
            // The file took its missing permissions along when it was moved; without this the test
            // could not read it either.
            std::filesystem::permissions(userFile() + ".bad", std::filesystem::perms::owner_read);
            EXPECT_EQ(slurp(userFile() + ".bad"), text);
        }
        // The file saved a moment ago must load normally, so the rejection does not outlast the
        // bad file.
        EXPECT_EQ(controller->loadUser(), BaseController::UserFile::Read);
    }

    // Nowhere to move it: the model runs fresh and is never saved over the file.
    std::filesystem::remove_all(userFile() + ".bad");
    // A directory that is not empty cannot be replaced by a rename, so the move has to fail.
    std::filesystem::create_directories(userFile() + ".bad/occupied");
    makeUnreadable(Unreadable::Directory);
    LogCapture log;
    EXPECT_EQ(controller->loadUser(), BaseController::UserFile::Rejected);
    EXPECT_TRUE(log.contains("could not move the unreadable file " + userFile() + " aside"));
    controller->saveUser();
    controller->resetUser();
    // Neither the save nor the reset may touch what lies at the path, and the refusal is logged
    // once for both.
    EXPECT_TRUE(std::filesystem::is_directory(userFile() + "/inside"));
    EXPECT_EQ(log.count("is not written over; the model is not saved"), 1);
    // Skipping comes last so that the checks above have run; a failure among them still counts as
    // a failure.
    if (skipped) GTEST_SKIP() << "running as root: a file without read permission is still read";
}

TEST_F(BaseControllerTest, AResetModelHearsItsOwnShortages) {
    BaseController* controller = started();
    IntrusivePtr<SmartScene> scene = runScene("map");
    std::vector<std::string> heard;
    // Listens on the model that is about to be replaced; an "old" in the list would mean that its
    // notifier is still in use.
    controller->getUser()->notifier->lacking_resource.add(1, [&heard](Resource) { heard.push_back("old"); });
    controller->resetUser();
    // Asked for again after the reset, because the model from before is no longer the current one.
    mg::ModelUser* fresh = controller->getUser();
    fresh->notifier->lacking_resource.add(1, [&heard](Resource) { heard.push_back("new"); });
    // More than the player has, so the spending is refused and the shortage is announced.
    EXPECT_FALSE(ScoreCounter::shared()->spend({{Resource::Crystals, 5000}}, "test"));
    EXPECT_EQ(heard, Lines{"new"});
    // The controller's own listener opens the shop at the missing resource.
    EXPECT_EQ(journal, (Lines{"shop none", "scroll gold"}));
    EXPECT_EQ(pushed(*scene), Lines{"shop"});

    // Sent through the new notifier: it reaches the store only if the controller connected itself
    // to the new model too.
    fresh->notifier->bonus_item_granted.notify("bonusitem_ice", 2);
    EXPECT_EQ(UserData::shared()->bonusitem_count("bonusitem_ice"), 2);
}

TEST_F(BaseControllerTest, TheBattleEndClosesTheSlotsAVideoOpened) {
    BaseController* controller = started();
    // Both start as "yes", so each "no" below is written by the call.
    UserData::shared()->write_string("towerslotads", "yes");
    UserData::shared()->write_string("heroslotads", "yes");
    controller->setLastGameplayLevelResult(true);
    EXPECT_EQ(UserData::shared()->get_string("towerslotads"), "no");
    EXPECT_EQ(UserData::shared()->get_string("heroslotads"), "no");
}

// The sign-in job can hand over the cloud copy before the game data is loaded: its model waits,
// and the model file stays as it is until the model can be read.
class CloudBeforeDataTest : public BaseControllerTest {
protected:
    // Plays the order of events in which the cloud is early: a model file on the device, then the
    // cloud copy, then the data and the load. The file's creation time is 1650000000 and the
    // cloud's is 1600000000, so that value tells the callers which model won.
    void receive(const std::string& model) {
        {
            std::ofstream(BaseController::shared()->PATH_TO_USER) << R"(<user initialized="true" initialized_time="1650000000"/>)";
        }
        UserData::shared()->level_setCountPassed(3);  // a device with progress merges at once
        const std::string before = slurp(userFile());
        // The text has two roots side by side, the store's keys and the model; each goes its own
        // way.
        UserData::shared()->syncFromCloud("<user_data><level_passed value=\"4\"/></user_data>" + model);
        // The model cannot be judged without the data, so the device's file must not have changed
        // yet.
        EXPECT_EQ(slurp(userFile()), before);
        // The store's keys merge at once.
        EXPECT_EQ(UserData::shared()->level_getCompleteCount(), 4);
        loadData();
        BaseController::shared()->loadUser();
    }
};

TEST_F(CloudBeforeDataTest, AReadableModelReplacesTheFilesOnceTheDataIsLoaded) {
    receive(R"(<user initialized="true" initialized_time="1600000000"><system_mine type="SystemMine"><models>)"
            R"(<pair key="mine_violet"><value type="ModelMine" data="mine_violet" level="2"/></pair></models></system_mine></user>)");
    mg::ModelUser* user = BaseController::shared()->getUser();
    EXPECT_TRUE(user->initialized);
    EXPECT_EQ(user->initialized_time, 1'600'000'000);
    // The level exists only in the cloud copy, so the whole model was taken over and not just its
    // time.
    EXPECT_EQ(user->system_mine->models.at("mine_violet")->level, 2);
    // Written at once, so that the next start reads it.
    EXPECT_NE(slurp(userFile()).find("initialized_time=\"1600000000\""), std::string::npos);
}

TEST_F(CloudBeforeDataTest, AModelNamingWhatTheDataLacksIsDroppedAndTheFilesIsKept) {
    // Set up before receive, since the message appears while the model is loaded there.
    LogCapture log;
    receive(R"(<user initialized="true" initialized_time="1600000000"><system_mine type="SystemMine"><models>)"
            R"(<pair key="m"><value type="ModelMine" data="mine_gold"/></pair></models></system_mine></user>)");
    EXPECT_TRUE(log.contains("the player's model is kept"));
    mg::ModelUser* user = BaseController::shared()->getUser();
    EXPECT_TRUE(user->initialized);
    // The time of the device's own file. The useless cloud model is dropped without that file
    // being treated as bad, hence no ".bad" copy.
    EXPECT_EQ(user->initialized_time, 1'650'000'000);
    EXPECT_FALSE(std::filesystem::exists(userFile() + ".bad"));
}

// --- a level for a rewarded video ---

class VideoLaunchTest : public BaseControllerTest {
protected:
    void SetUp() override {
        BaseControllerTest::SetUp();
        AdsPlugin::shared()->use(AdsPlugin::Type::rewardedVideo, AdsPlugin::Service::appodeal);
        // Both functions capture this, so the network is cleared again in TearDown; otherwise the
        // shared plugin would keep calling into a destroyed fixture.
        AdsPlugin::shared()->setVideoNetwork(AdsPlugin::Service::appodeal,
                                             {[this] { return videoReady; }, [this] { ++videosShown; }});
    }
    void TearDown() override {
        // Taken out before the base fixture is torn down.
        AdsPlugin::shared()->setVideoNetwork(AdsPlugin::Service::appodeal, {});
        BaseControllerTest::TearDown();
    }
    // Plays the network's answer, which reaches whoever is listening at that moment.
    static void answer(bool watched) { AdsPlugin::shared()->observerVideoResult.pushevent(watched); }
    // The amount of the resource in the store file as it is on disk; -1 without one.
    int onDisk(Resource::Id resource) const {
        // Reads the file and not the counter, because a grant held only in memory would look the
        // same from there.
        pugi::xml_document doc;
        if (!doc.load_file(storePath().c_str())) return -1;
        // The key is built from the resource's number: fuel, number 3, is under "scores_3".
        const std::string key = "scores_" + std::to_string(Resource(resource).getId());
        const pugi::xml_node entry = doc.document_element().child(key.c_str());
        return entry ? entry.attribute("value").as_int(-1) : -1;
    }

    // Looked up each time the plugin asks, so a test can change it between two attempts.
    bool videoReady = true;
    int videosShown = 0;
};

TEST_F(VideoLaunchTest, AWatchedVideoPaysThePriceInItsOwnResource) {
    struct Row {
        const char* useFuel;
        LevelDescriptor level;
        Resource::Id pays;
    };
    const Row rows[] = {
        {"no", LevelDescriptor(0, GameMode::normal), Resource::Crystals},
        {"yes", LevelDescriptor(0, GameMode::normal), Resource::Fuel},
        {"yes", LevelDescriptor(0, GameMode::hard), Resource::Fuel},
    };
    BaseController* controller = started();
    for (const Row& row : rows) {
        // The fuel switch is read with the level table, as at start-up.
        Config::shared()->params.set("useFuel", row.useFuel);
        LevelParams::shared()->loadLevelParams();
        // Too little gold and no fuel, so the level can start only with what the video pays.
        ScoreCounter::shared()->setMoney(Resource::Crystals, 10, true);
        ScoreCounter::shared()->setMoney(Resource::Fuel, 0, true);
        runScene("map");
        controller->setCurrentLevel(row.level);
        journal.clear();
        controller->get_callback_by_description("play_ads")(nullptr);
        ASSERT_EQ(videosShown, 1) << row.useFuel;
        // Set back so that each row expects exactly one video.
        videosShown = 0;
        answer(true);
        EXPECT_EQ(journal, (Lines{"loading " + levelName(row.level), "check curtain"})) << row.useFuel;
        // The video paid the level's price, in the level's own resource, and the grant is saved at once:
        // a crash before the level starts loses nothing the video paid.
        const int before = row.pays == Resource::Crystals ? 10 : 0;
        EXPECT_GT(money(row.pays), before) << row.useFuel;
        EXPECT_EQ(onDisk(row.pays), money(row.pays)) << row.useFuel;
        // Past the curtain's second, so the loading scene runs before the level is started from
        // it.
        host.advance(1.1);
        controller->runSceneLevel(row.level);
        host.advance(1.1);
        // The start took exactly what the video paid.
        EXPECT_EQ(money(Resource::Crystals), 10) << row.useFuel;
        EXPECT_EQ(money(Resource::Fuel), 0) << row.useFuel;
        controller->popSceneLevel();
        // Covers the three seconds down and the one second up again on the map.
        host.advance(4.5);
        // A curtain still held would make the next row a restart, and its journal would lack
        // "check curtain".
        ASSERT_FALSE(controller->getLoadingLayer());
    }
    // Only the first answer counts: the controller listens no more.
    answer(true);
    EXPECT_EQ(money(Resource::Crystals), 10);
}

TEST_F(VideoLaunchTest, WithoutAWatchedVideoNothingStarts) {
    BaseController* controller = started();
    runScene("map");
    controller->setCurrentLevel(LevelDescriptor(0, GameMode::normal));
    // Taken before the three attempts, none of which may change it.
    const int gold = money(Resource::Crystals);

    controller->playAdsToLaunchLevel();
    answer(false);
    // The refusal ended the wait, so a later "watched" must find no listener; the two attempts
    // below end with the same check.
    answer(true);
    // No network has a video: the plugin answers at once and tells the player.
    videoReady = false;
    controller->playAdsToLaunchLevel();
    answer(true);
    // The advertisement fails to load.
    videoReady = true;
    controller->playAdsToLaunchLevel();
    AdsPlugin::shared()->observerAdLoadFailed.pushevent();
    answer(true);

    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(money(Resource::Crystals), gold);
    const auto& boxes = engine::Device::shared().messageBoxes();
    // Three attempts leave two messages: not each way of failing tells the player something.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Please try again later.");
    EXPECT_EQ(boxes[1].title, "No ads available");
}

}  // namespace
}  // namespace game
