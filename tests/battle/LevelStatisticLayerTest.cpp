// The battle's result window over a running battle: what it shows after a victory, a defeat and a
// survival battle, restarting (paid, short of the price, in a hero trial), doubling the rewards by a
// rewarded video however the video ends, the heroes' experience one press of "close" at a time,
// and the offer or interstitial after it opens.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/BattleHooks.h"
#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/LevelStatisticLayer.h"
#include "core/Config.h"
#include "engine/device/Device.h"
#include "engine/menu/MenuItem.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "tests/support/ScreensTest.h"
#include "units/HeroExp.h"

namespace game {
namespace {

using mg::Resource;

// Opens the result window over a real battle and checks what it shows, pays, stores and launches.
// The usual path is start(), then finishWith(), which hands a result to BaseController and picks
// up the window it opened; tests that need their own award or no battle call
// LevelStatisticLayer::create() themselves. Ad networks are counting lambdas, so a video ends when
// the test pushes its answer through the AdsPlugin observers. Window events are read back from
// "ran_" flags in UserData. That store, the macros, the hooks and the interstitial counter are
// shared, so cases that depend on them set or reset them first.
class LevelStatisticLayerTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // "result_window" is the folder with the window's own files; the test of the missing file
        // sets the same list without it.
        engine::FileSystem::shared().setSearchPaths(
            {"result_window", "battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config* config = Config::shared();
        config->params.set("useFuel", "no");
        config->params.set("useDialogs", "no");
        config->params.set("useAds", "yes");
        // After the settings above, since the level's price depends on "useFuel".
        LevelParams::shared()->loadLevelParams();
        // The counter does not belong to one window but is shared by all, and whether it is odd or
        // even decides what is shown, so a count left by an earlier test would shift the rule.
        LevelStatisticLayer::resetInterstitialCounter();
        BattleHooks::shared() = BattleHooks();
        AdsPlugin* ads = AdsPlugin::shared();
        ads->use(AdsPlugin::Type::rewardedVideo, AdsPlugin::Service::appodeal);
        // The lambdas read videoReady when they are called, so a test can change it at any time
        // before the press.
        ads->setVideoNetwork(AdsPlugin::Service::appodeal, {[this] { return videoReady; }, [this] { ++videosShown; }});
        ads->use(AdsPlugin::Type::interstitial, AdsPlugin::Service::appodeal);
        // An interstitial is ready at any time here, so the count depends on the window's rule
        // alone.
        ads->setInterstitialNetwork(AdsPlugin::Service::appodeal, {[] { return true; }, [this] { ++interstitials; }});
    }
    void TearDown() override {
        window = nullptr;
        scene = nullptr;
        // Hooks set by a test capture its local variables, which are gone by now, so they must not
        // stay in the shared object.
        BattleHooks::shared() = BattleHooks();
        engine::Device::shared().reset();
        ScreensTest::TearDown();
    }

    // The default of 200 gold leaves 150 after the level's price of 50, enough for restarts.
    GameScene* start(const LevelDescriptor& level = LevelDescriptor(0, GameMode::normal), int gold = 200) {
        ScoreCounter::shared()->setMoney(Resource::Crystals, gold, true);
        scene = GameScene::create(level);
        host.run(scene.get());
        return scene.get();
    }
    // The result window as the controller opens it at the end of the battle.
    LevelStatisticLayer* finishWith(const FinishLevelParams& finish) {
        BaseController::shared()->openWindowLevelStatistic(scene->getLevel(), finish);
        // The window is found by its node name; a missing window or one of another class gives
        // null, so callers assert the result. The member keeps a reference, which lets a test ask
        // a closed window for its parent.
        window = dynamic_cast<LevelStatisticLayer*>(scene->childByName("levelstatistic"));
        return window.get();
    }
    // A won battle with fixed counters that the macro checks expect (score 120, 4 waves, 9 kills).
    // A default FinishLevelParams stands for a lost battle in normal mode.
    static FinishLevelParams won(int stars) {
        FinishLevelParams f;
        f.healthLeft = 3;
        f.stars = stars;
        f.score = 120;
        f.wavesFinished = 4;
        f.kills = 9;
        return f;
    }
    // Gives each reward row as "name:text", in the order of the layout's children, for example
    // "1:20 gold". The list is empty both when there are no rows and when the window has no reward
    // layout; a row that is not a text reads "?".
    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        engine::Node* layout = window->getChildByPath("layout_rewards");
        if (!layout) return texts;
        for (engine::Node* row : layout->children()) {
            auto* text = dynamic_cast<engine::ui::Text*>(row);
            texts.push_back(row->name() + ":" + (text ? text->string() : std::string("?")));
        }
        return texts;
    }
    // A flag stays set in UserData until something overwrites it, so a test with several rows has
    // to clear it before each one.
    bool ran(const std::string& event) const { return UserData::shared()->get<bool>("ran_" + event, false); }
    // Also false when the button is missing, so an expected true proves that the button exists as
    // well.
    bool x2Enabled() const {
        auto* item = dynamic_cast<engine::MenuItem*>(window->getChildByPath("menu/x2"));
        return item && item->isEnabled();
    }
    // The answer goes to whoever is subscribed at this moment: true for a video watched to the
    // end, false for one closed early.
    static void videoEnded(bool watched) { AdsPlugin::shared()->observerVideoResult.pushevent(watched); }
    static int crystals() { return ScoreCounter::shared()->getMoney(Resource::Crystals); }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<LevelStatisticLayer> window;
    bool videoReady = true;
    int videosShown = 0;
    int interstitials = 0;
};

TEST_F(LevelStatisticLayerTest, AVictoryShowsItsStarsCountersAndTheGrantedRewards) {
    start();
    ASSERT_TRUE(finishWith(won(2)));
    EXPECT_EQ(window->getResult(), LevelStatisticLayer::victory);
    EXPECT_EQ(window->getLevel(), LevelDescriptor(0, GameMode::normal));
    // Two stars of three: the first two show.
    EXPECT_TRUE(window->getChildByPath("star1")->isVisible());
    EXPECT_TRUE(window->getChildByPath("star2")->isVisible());
    EXPECT_FALSE(window->getChildByPath("star3")->isVisible());
    EXPECT_EQ(Macros::get("score_count"), "120");
    EXPECT_EQ(Macros::get("waves_count"), "4");
    EXPECT_EQ(Macros::get("zombies_count"), "9");
    EXPECT_EQ(Macros::get("spine_animation"), "action_start2");
    EXPECT_EQ(Macros::get("stars_visible"), "yes");
    EXPECT_EQ(Macros::get("stars_hard_visible"), "no");
    EXPECT_EQ(dynamic_cast<engine::Label*>(window->getChildByPath("cost"))->string(), "50");
    // The two-star award of the level, a row each, named by their count.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:20 gold", "2:1 tickets"}));
    EXPECT_TRUE(ran("appearance"));
    // This event belongs to the doubled award: the test of the doubling video sees it after a
    // watched video.
    EXPECT_FALSE(ran("show_rewards"));
    // The first level in normal mode keeps restart and x2 out of sight.
    EXPECT_EQ(window->getChildByPath("menu/restart")->position(), engine::Vec2(99999, 99999));
    // The buttons are hidden by moving them far away, not by their visible flag, so the position
    // is what has to be checked.
    EXPECT_EQ(window->getChildByPath("menu/x2")->position(), engine::Vec2(99999, 99999));
    EXPECT_EQ(window->getChildByPath("menu/continue")->position().x, -7);
    // The window covers the battle.
    host.step(2);
    EXPECT_FALSE(scene->getGameLayer()->getInterface()->getEnabled());
}

// Creating the window is enough to set the macros: it is never pushed onto the scene and is
// released at once, while the macros stay readable. Hard mode swaps which of the two star groups
// is shown, and the single stars follow the count in both modes.
TEST_F(LevelStatisticLayerTest, TheStarMacrosFollowTheModeAndTheStars) {
    struct Row {
        GameMode mode;
        int stars;
        const char* visible;  // star1..3
        const char* starsVisible;
        const char* hardVisible;
    };
    const Row rows[] = {
        {GameMode::normal, 0, "no no no", "yes", "no"},
        {GameMode::normal, 3, "yes yes yes", "yes", "no"},
        {GameMode::hard, 1, "yes no no", "no", "yes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode) * 10 + row.stars);
        start(LevelDescriptor(0, row.mode));
        FinishLevelParams finish = won(row.stars);
        ASSERT_TRUE(LevelStatisticLayer::create(scene.get(), LevelStatisticLayer::victory, UniversalAward(), 0, finish));
        EXPECT_EQ(Macros::get("star1_visible") + " " + Macros::get("star2_visible") + " " + Macros::get("star3_visible"),
                  row.visible);
        EXPECT_EQ(Macros::get("stars_visible"), row.starsVisible);
        EXPECT_EQ(Macros::get("stars_hard_visible"), row.hardVisible);
        // The battle has to go before the next row enters a level in another mode.
        scene = nullptr;
        host.run(SmartScene::create().get());
    }
}

TEST_F(LevelStatisticLayerTest, ASurvivalBattleShowsTheRewardOfItsRank) {
    // Seven waves: rank 1 of five waves each.
    start(LevelDescriptor(0, GameMode::survival));
    // No stars and no health are set: in survival the waves decide, and 7 / 5 gives rank 1. The
    // result is neither victory nor defeat.
    FinishLevelParams finish;
    finish.wavesFinished = 7;
    ASSERT_TRUE(finishWith(finish));
    EXPECT_EQ(window->getResult(), LevelStatisticLayer::neutral);
    EXPECT_EQ(Macros::get("spine_animation"), "action_survival");
    EXPECT_TRUE(ran("set_rank_slot1"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:15 gold", "2:2 bonusitem_ice"}));
    // Not the first level in normal mode: the buttons stay.
    EXPECT_NE(window->getChildByPath("menu/x2")->position(), engine::Vec2(99999, 99999));
}

// 200 gold pays for the start (150 left) and for the restart (100 left). The battle gets a new
// layer inside the same scene, and the window closes itself.
TEST_F(LevelStatisticLayerTest, RestartAfterADefeatRebuildsTheBattleAndCloses) {
    start(LevelDescriptor(0, GameMode::normal), 200);
    GameLayer* before = scene->getGameLayer();
    FinishLevelParams lost;
    ASSERT_TRUE(finishWith(lost));
    EXPECT_EQ(window->getResult(), LevelStatisticLayer::defeat);
    EXPECT_TRUE(rows().empty());
    window->restart();
    EXPECT_EQ(crystals(), 100) << "both starts paid 50";
    EXPECT_NE(scene->getGameLayer(), before);
    EXPECT_FALSE(scene->childByName("levelstatistic"));
    // The fixture's reference keeps the window alive here, so its missing parent can be checked
    // after it has closed.
    EXPECT_FALSE(window->parent());
}

// All rows have 20 gold against a price of 50, so the restart is refused and the old layer must
// stay. Where "useDialogs" is on, a watched video adds 50, which makes 20 + 50 = 70, but the
// player still has to press restart again.
TEST_F(LevelStatisticLayerTest, ARestartShortOfItsPriceOffersTheShopOrTheVideoDialog) {
    struct Row {
        const char* name;
        bool useDialogs;
        bool watched;
        int gold;      // after the dialog
        bool restarted;
    };
    // The level costs gold here: a watched video credits the missing gold but restarts only for fuel.
    const Row rows[] = {
        {"no dialogs: the shop", false, false, 20, false},
        {"dialog, video watched", true, true, 70, false},
        {"dialog, video not watched", true, false, 20, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the window opens, which reports the setting through isUseDialogs().
        Config::shared()->params.set("useDialogs", row.useDialogs ? "yes" : "no");
        start(LevelDescriptor(0, GameMode::normal), 70);
        // 70 - 50 already leaves 20; setting it again keeps the row independent of the level's
        // price.
        ScoreCounter::shared()->setMoney(Resource::Crystals, 20, true);
        GameLayer* before = scene->getGameLayer();
        ASSERT_TRUE(finishWith(FinishLevelParams()));
        EXPECT_EQ(window->isUseDialogs(), row.useDialogs);
        window->restart();
        host.step(2);
        EXPECT_EQ(scene->getGameLayer(), before);
        if (!row.useDialogs) {
            EXPECT_TRUE(scene->childByName("shop"));
        } else {
            ASSERT_TRUE(scene->childByName("nofuel")) << "the no-fuel dialog";
            // Yes, then the video's answer.
            auto yes = dynamic_cast<NodeExt*>(scene->childByName("nofuel"))->get_callback_by_description("yes");
            ASSERT_TRUE(yes);
            yes(nullptr);
            videoEnded(row.watched);
            host.step();
        }
        EXPECT_EQ(crystals(), row.gold);
        EXPECT_EQ(scene->getGameLayer() != before, row.restarted);
        // Window and battle are released and an empty scene runs, so the next row does not find
        // this row's shop or dialog.
        window = nullptr;
        scene = nullptr;
        host.run(SmartScene::create().get());
    }
}

// With fuel as the price the watched video goes on to restart the battle by itself, unlike the
// gold case above, where it only credits the amount.
TEST_F(LevelStatisticLayerTest, AWatchedVideoForMissingFuelGrantsItAndRestarts) {
    Config::shared()->params.set("useFuel", "yes");
    Config::shared()->params.set("useDialogs", "yes");
    LevelParams::shared()->loadLevelParams();
    // Exactly the price of one start, so the restart is short of all its fuel.
    ScoreCounter::shared()->setMoney(Resource::Fuel, 2, true);
    start();
    ASSERT_EQ(ScoreCounter::shared()->getMoney(Resource::Fuel), 0) << "the level costs 2 fuel";
    GameLayer* before = scene->getGameLayer();
    ASSERT_TRUE(finishWith(FinishLevelParams()));
    window->restart();
    host.step(2);
    auto* dialog = dynamic_cast<NodeExt*>(scene->childByName("nofuel"));
    ASSERT_TRUE(dialog);
    dialog->get_callback_by_description("yes")(nullptr);
    videoEnded(true);
    // The two fuel came and went into the restart.
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Fuel), 0);
    EXPECT_NE(scene->getGameLayer(), before);
    EXPECT_FALSE(window->parent());
}

// While the hook answers true, the trial replaces both actions after a defeat: exit() leaves the
// window where it is, and restart() removes it without a new layer or a payment. The gold stays at
// 200 - 50 = 150.
TEST_F(LevelStatisticLayerTest, AHeroTrialAfterADefeatTakesOverRestartAndClose) {
    int asked = 0;
    // The comma expression counts the question and then answers true, meaning that a trial was
    // launched.
    BattleHooks::shared().heroTrialLaunched = [&asked](GameScene*) { return ++asked, true; };
    start();
    GameLayer* before = scene->getGameLayer();
    ASSERT_TRUE(finishWith(FinishLevelParams()));
    window->exit();
    EXPECT_EQ(window->parent(), scene.get()) << "close leaves the window under the trial";
    window->restart();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(scene->getGameLayer(), before) << "no restart";
    EXPECT_EQ(crystals(), 150);
    EXPECT_FALSE(window->parent());
    // A victory never asks.
    ASSERT_TRUE(finishWith(won(1)));
    // The hook would still answer true, so the unchanged count shows that it was not asked.
    window->restart();
    EXPECT_EQ(asked, 2);
}

// Checked on both sides of the half second: nothing at 0.3 s, one call at 0.6 s. The text records
// which battle and which outcome the hook was given.
TEST_F(LevelStatisticLayerTest, TheTrialFlowHearsThatTheWindowIsShownHalfASecondLater) {
    std::vector<std::string> heard;
    BattleHooks::shared().heroTrialResultShown = [&heard, this](GameScene* battle, bool victory) {
        heard.push_back(std::string(battle == scene.get() ? "battle " : "other ") + (victory ? "victory" : "no"));
    };
    start();
    ASSERT_TRUE(finishWith(won(3)));
    host.advance(0.3);
    EXPECT_TRUE(heard.empty());
    host.advance(0.3);
    EXPECT_EQ(heard, std::vector<std::string>{"battle victory"});
}

// The video pays the award a second time; create() itself pays nothing, as the rows with 0 gold
// show. The button goes off while the video plays and comes back only after an early close, and
// "x2_shown" is stored once a video has played, watched to the end or not. A video that failed to
// load leaves the button off, while one that was not ready leaves it on.
TEST_F(LevelStatisticLayerTest, EveryWayTheDoublingVideoEnds) {
    enum class End { watched, closedEarly, failed, notReady };
    struct Row {
        const char* name;
        End end;
        int gold;            // gained: the award is 20 gold and a ticket
        bool x2Enabled;
        bool x2Shown;
        const char* firstRow;
    };
    const Row table[] = {
        {"watched to the end", End::watched, 20, false, true, "1:20x2 gold"},
        {"closed early", End::closedEarly, 0, true, true, "1:20 gold"},
        {"failed to load", End::failed, 0, false, false, "1:20 gold"},
        {"no video ready", End::notReady, 0, true, false, "1:20 gold"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // UserData keeps both flags from row to row, so each row has to start with them off.
        UserData::shared()->write<bool>("x2_shown", false);
        UserData::shared()->write<bool>("ran_show_rewards", false);
        videoReady = row.end != End::notReady;
        videosShown = 0;
        // Hard mode, because the first level in normal mode moves the x2 button out of sight.
        start(LevelDescriptor(0, GameMode::hard), 200);
        // Read after start(), so that the level's price does not count as a loss in the comparison
        // below.
        const int gold = crystals();
        const int tickets = ScoreCounter::shared()->getMoney(Resource::Ticket);
        FinishLevelParams finish = won(2);
        window = LevelStatisticLayer::create(scene.get(), LevelStatisticLayer::victory, {{Resource::Crystals, 20}, {Resource::Ticket, 1}}, 0, finish);
        ASSERT_TRUE(window);
        scene->pushLayer(window.get(), true);
        host.step();
        window->get_callback_by_description("x2")(nullptr);
        if (row.end == End::notReady) {
            EXPECT_EQ(videosShown, 0);
            host.step();
            EXPECT_TRUE(scene->childByName("noads")) << "the no-ads dialog";
        } else {
            EXPECT_EQ(videosShown, 1);
            EXPECT_FALSE(x2Enabled()) << "off while the video plays";
            // A failed load is reported through an observer of its own, not as a false answer to
            // the video.
            if (row.end == End::failed) AdsPlugin::shared()->observerAdLoadFailed.pushevent();
            else videoEnded(row.end == End::watched);
        }
        EXPECT_EQ(crystals(), gold + row.gold);
        EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Ticket), tickets + (row.end == End::watched ? 1 : 0));
        EXPECT_EQ(x2Enabled(), row.x2Enabled);
        EXPECT_EQ(UserData::shared()->get<bool>("x2_shown", false), row.x2Shown);
        EXPECT_EQ(rows().at(0), row.firstRow);
        EXPECT_EQ(ran("show_rewards"), row.end == End::watched);
        EXPECT_EQ(window->isX2Used(), row.end == End::watched);
        const auto& boxes = engine::Device::shared().messageBoxes();
        // The system message box belongs to the failed load; the row without a ready video gets
        // the "noads" dialog inside the scene instead.
        EXPECT_EQ(!boxes.empty() && boxes.back().title == "No ads available", row.end == End::failed);
        if (row.end == End::watched) {
            // Saved after the grant: a fresh read of the store has the doubled gold and the flag.
            std::ifstream saved(engine::FileSystem::shared().writableDirectory() + "xmlfile_pugi.xml");
            const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("x2_shown"), std::string::npos) << text;
            // Once per window: a second press shows no video and grants nothing.
            window->x2();
            EXPECT_EQ(videosShown, 1);
            EXPECT_EQ(crystals(), gold + row.gold);
        }
        window = nullptr;
        scene = nullptr;
        // Clears the recorded message boxes, which would otherwise be taken for those of the next
        // row.
        engine::Device::shared().reset();
        ScreensTest::host.run(SmartScene::create().get());
    }
}

// The window is not pushed onto the scene, so the fixture holds its only reference and clearing it
// destroys the window while the video is still open. The late answer must then pay nobody.
TEST_F(LevelStatisticLayerTest, AWindowGoneBeforeItsVideoAnswersGrantsNothing) {
    start(LevelDescriptor(0, GameMode::hard));
    window = LevelStatisticLayer::create(scene.get(), LevelStatisticLayer::victory, {{Resource::Crystals, 20}}, 0, won(1));
    window->x2();
    ASSERT_EQ(videosShown, 1);
    engine::WeakPtr<LevelStatisticLayer> gone(window.get());
    window = nullptr;
    // Without this check a window kept alive elsewhere would make the rest of the test
    // meaningless.
    ASSERT_FALSE(gone.get());
    const int before = crystals();
    videoEnded(true);
    EXPECT_EQ(crystals(), before);
}

// One press of "close" shows one hero; when no hero is left, the press closes the battle. The
// result carries the experience gained, while HeroExp already holds the total after the battle, so
// the earlier value is the difference: 360 - 40 = 320 for hero1 and 150 - 100 = 50 for hero2.
TEST_F(LevelStatisticLayerTest, CloseShowsEachHeroInNameOrderThenLeavesTheBattle) {
    int maps = 0;
    BaseController::screens().createMapScene = [&maps] {
        ++maps;
        return IntrusivePtr<engine::Scene>(SmartScene::create());
    };
    HeroExp* heroes = HeroExp::shared();
    // hero2 went from 50 to 150 (level 0 to 1), hero1 from 320 to 360 (level 2), hero3 was at the top.
    heroes->setEXP("hero2", 150, false);
    heroes->setEXP("hero1", 360, false);
    heroes->setEXP("hero3", 900, false);
    // Owned and already shown, and its level does not change: this is the case in which hero1 gets
    // the plain display without the "new" event.
    heroes->heroBought("hero1");
    UserData::shared()->write<bool>("LevelStatisticLayer_hero_shown" + std::string("hero1"), true);
    std::vector<unsigned> skillsBefore;
    heroes->skills("hero2", skillsBefore);
    start();
    FinishLevelParams finish = won(3);
    finish.heroExp = {{"hero2", 100}, {"hero1", 40}, {"hero3", 10}};
    ASSERT_TRUE(finishWith(finish));
    // hero3 is in the set although nothing can be shown for it; it is passed over when its turn
    // comes.
    EXPECT_EQ(window->getHeroesToShow(), (std::set<std::string>{"hero1", "hero2", "hero3"}));

    auto close = window->get_callback_by_description("close");
    close(nullptr);
    // hero1 first, shown before: its bar fills within level 2, from 20 to 60 of 300.
    EXPECT_TRUE(ran("show_hero"));
    EXPECT_TRUE(ran("show_hero_hp"));
    EXPECT_FALSE(ran("show_hero_new"));
    // The bar needs 2 s, so the text has reached its final value by now. Level 2 starts at 300 and
    // is 300 wide, which makes 360 read as 60 of 300.
    host.advance(2.1);
    EXPECT_EQ(dynamic_cast<engine::Label*>(window->getChildByPath("progress/text"))->string(), "60.00/300.00");

    close(nullptr);
    // hero2, never shown, not owned: a level change, so "level2" for the new level 1.
    EXPECT_TRUE(ran("show_hero_new_level2"));
    EXPECT_TRUE(UserData::shared()->get<bool>("LevelStatisticLayer_hero_shownhero2", false));
    // More time than for hero1, since a level change fills two bars in turn: first the rest of
    // level 0, then level 1 up to 150 - 100 = 50 of 200.
    host.advance(5);
    EXPECT_EQ(dynamic_cast<engine::Label*>(window->getChildByPath("progress/text"))->string(), "50.00/200.00");
    // Looking at the experience before the battle did not change what the hero has.
    EXPECT_EQ(heroes->getEXP("hero2"), 150);
    std::vector<unsigned> skillsAfter;
    heroes->skills("hero2", skillsAfter);
    EXPECT_EQ(skillsAfter, skillsBefore);
    // Two presses have shown two heroes, and the battle must still be open.
    EXPECT_EQ(maps, 0);

    // hero3 is at the top level: skipped, and with no hero left the battle closes.
    close(nullptr);
    host.advance(4);
    EXPECT_EQ(maps, 1);
}

// The window needs the hero's level before the battle, 360 - 300 = 60, for its animation. Working
// that out must not reset the spent points, change the stored experience or report progress to the
// achievement counter.
TEST_F(LevelStatisticLayerTest, ShowingAHeroLeavesItsSkillPointsAndExperienceAsTheyAre) {
    HeroExp* heroes = HeroExp::shared();
    // hero1 went from 60 (level 0) to 360 (level 2) and has spent points in two skills.
    heroes->setEXP("hero1", 360, false);
    const std::vector<unsigned> points{1, 0, 0, 1, 0};
    // Set after the experience, so the points belong to a hero who has already reached level 2.
    heroes->setSkills("hero1", points);
    UserData::shared()->write<bool>("LevelStatisticLayer_hero_shownhero1", true);
    int counted = 0;
    heroes->setAchievementCounter([&counted](const std::string&, int) { ++counted; });
    start();
    FinishLevelParams finish = won(3);
    finish.heroExp = {{"hero1", 300}};
    ASSERT_TRUE(finishWith(finish));

    window->get_callback_by_description("close")(nullptr);
    // Level 0 to 2: the bar fills level 0 (60 of 100), then 2.5 s later level 2 from 0 to 60 of 300.
    host.advance(2.1);
    EXPECT_EQ(dynamic_cast<engine::Label*>(window->getChildByPath("progress/text"))->string(), "100.00/100.00");
    // 5.1 s in all: the second bar starts 2.5 s after the first and takes 2 s, so it is at rest by
    // 4.5 s.
    host.advance(3);
    EXPECT_EQ(dynamic_cast<engine::Label*>(window->getChildByPath("progress/text"))->string(), "60.00/300.00");
    // A hero marked as shown still gets this event, because the level has changed.
    EXPECT_TRUE(ran("show_hero_new_level2"));

    std::vector<unsigned> after;
    heroes->skills("hero1", after);
    EXPECT_EQ(after, points);
    EXPECT_EQ(heroes->getEXP("hero1"), 360);
    EXPECT_EQ(counted, 0) << "looking at the experience counts no achievement";
    // The counter holds a reference to the local "counted", so it has to be removed before the
    // test returns.
    heroes->setAchievementCounter(nullptr);
}

// The table covers the plain rule by counting calls; the steps after it add one setting at a time
// to the last window, so their order matters and the interstitial count runs on from 2 to 3.
TEST_F(LevelStatisticLayerTest, AfterOpeningAnOfferOrAnInterstitialByTheRules) {
    // The edge case's rule: with "x2_shown" off and a level other than index 1, even calls show an
    // interstitial; "x2_shown" or index 1 show none.
    struct Row {
        bool x2Shown;
        int index;
        int calls;
        int shown;
    };
    const Row rows[] = {
        {false, 0, 1, 0}, {false, 0, 2, 1}, {false, 0, 4, 2}, {true, 0, 2, 0},
        {false, 1, 2, 0}, {true, 1, 4, 0},  {false, 2, 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x2Shown) + " index " + std::to_string(row.index) + " calls " +
                     std::to_string(row.calls));
        start(LevelDescriptor(static_cast<uint64_t>(row.index), GameMode::normal));
        // Written after start() and before the window is made, so the row's value is in place when
        // the window is created and when the rule reads it.
        UserData::shared()->write<bool>("x2_shown", row.x2Shown);
        LevelStatisticLayer::resetInterstitialCounter();
        interstitials = 0;
        IntrusivePtr<LevelStatisticLayer> shown =
            LevelStatisticLayer::create(scene.get(), LevelStatisticLayer::victory, UniversalAward(), 0, won(1));
        // Calls the rule directly instead of waiting for the window's delay. Four calls show two
        // interstitials, at the second and the fourth; three calls show one.
        for (int i = 0; i < row.calls; ++i) shown->showInterstitialVideo();
        EXPECT_EQ(interstitials, row.shown);
    }

    // "noads" or the setting off: never; the install source "google": every call without an offer.
    UserData::shared()->write<bool>("x2_shown", true);
    // "x2_shown" was switched on just above and would stop the plain rule; with this source both
    // calls show an interstitial all the same.
    UserData::shared()->write_string("source_network", "google");
    LevelStatisticLayer::resetInterstitialCounter();
    interstitials = 0;
    IntrusivePtr<LevelStatisticLayer> shown =
        LevelStatisticLayer::create(scene.get(), LevelStatisticLayer::victory, UniversalAward(), 0, won(1));
    shown->showInterstitialVideo();
    shown->showInterstitialVideo();
    EXPECT_EQ(interstitials, 2);
    // This flag wins over the install source: the count stays at 2.
    UserData::shared()->write<bool>("noads", true);
    shown->showInterstitialVideo();
    EXPECT_EQ(interstitials, 2);

    // An odd call with an offer on offer pushes its window instead.
    UserData::shared()->write<bool>("noads", false);
    BattleHooks::shared().isOfferOnOffer = [](const std::string& offer) { return offer == "offer_choose_heroes"; };
    // Makes the next call the first, an odd one, which opens the offer. The call after it is even
    // and shows an interstitial although the offer is still available.
    LevelStatisticLayer::resetInterstitialCounter();
    shown->showInterstitialVideo();
    // The pushed offer window is looked up among the scene's children after a frame has run.
    host.step();
    EXPECT_TRUE(scene->childByName("offer_choose_heroes"));
    EXPECT_EQ(interstitials, 2);
    shown->showInterstitialVideo();
    EXPECT_EQ(interstitials, 3);
}

// The delay is 2.4 s: the counter is still 0 at 2.3 s and is 1 at 2.5 s. SetUp has reset it, so
// this one opening accounts for the whole count.
TEST_F(LevelStatisticLayerTest, TheWindowOpensTheInterstitialRule24SecondsAfterOpening) {
    start();
    ASSERT_TRUE(finishWith(won(1)));
    host.advance(2.3);
    EXPECT_EQ(LevelStatisticLayer::interstitialCounter(), 0);
    host.advance(0.2);
    EXPECT_EQ(LevelStatisticLayer::interstitialCounter(), 1);
}

TEST_F(LevelStatisticLayerTest, AMissingWindowFileIsLoggedAndTheWindowStillLeavesTheBattle) {
    // The same folders as in SetUp except "result_window", so the battle itself loads as usual and
    // only the window's file is not found.
    engine::FileSystem::shared().setSearchPaths({"battle_scene", "callees", "controller", "metagame", "player"});
    int maps = 0;
    BaseController::screens().createMapScene = [&maps] {
        ++maps;
        return IntrusivePtr<engine::Scene>(SmartScene::create());
    };
    // Created before the battle starts, so that it is listening when the window is loaded.
    engine::testkit::LogCapture log;
    start();
    FinishLevelParams finish = won(2);
    // A hero is waiting to be shown, which would normally hold back the first press of close.
    finish.heroExp = {{"hero1", 10}};
    ASSERT_TRUE(finishWith(finish));
    EXPECT_TRUE(log.contains("ini/gamescene/victory2.xml")) << "the loader names the missing file";
    EXPECT_TRUE(rows().empty());
    // No hero display without "animation_spine": close leaves at once.
    window->exit();
    host.advance(4);
    EXPECT_EQ(maps, 1);
    // An unknown callback is the window base's (none).
    EXPECT_FALSE(window->get_callback_by_description("no_such_callback"));
}

// Created with a null battle and pushed onto a plain map scene: exit() has no battle to leave and
// simply removes the window.
TEST_F(LevelStatisticLayerTest, OutsideABattleCloseRemovesTheWindow) {
    IntrusivePtr<SmartScene> map = runScene("map");
    window = LevelStatisticLayer::create(nullptr, LevelStatisticLayer::victory, {{Resource::Crystals, 5}}, 0, won(1));
    ASSERT_TRUE(window);
    map->pushLayer(window.get(), true);
    window->exit();
    EXPECT_FALSE(window->parent());
    // Both calls come after the window is closed and without a battle. Nothing is compared
    // afterwards; the test passes if they return without touching the missing scene.
    window->restart();
    window->get_callback_by_description("leaderboard_level")(nullptr);
}

}  // namespace
}  // namespace game
