// Tutorials: the manager opens a tutorial at its event when its counter, its "after" and the
// player's answer allow, closes it at its close event (then the event is handled again, or the
// next tutorial opens), counts every request and close in the player's store, and waits out a
// predelay without opening anything else. Windows place themselves, close by taps or by time, and
// change the player's state as they load. Bad tables and missing windows are logged and harmless.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/TutorialManager.h"
#include "core/Config.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "tests/support/GameTest.h"
#include "tests/support/RecordEvent.h"
#include "units/HeroExp.h"

namespace game {
namespace {

class TutorialTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        testing_support::GameTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"tutorials", "player"});
        testing_support::bookRecordEvent();
        // The store outlives a test: every tutorial's counter starts at 0.
        UserData::shared()->clear();
        Macros::set("tutorial_off", "no");
        scene = SmartScene::create();
        IntrusivePtr<engine::Node> marker = engine::Node::create();
        marker->setName("marker");
        marker->setPosition(engine::Vec2(100, 100));
        scene->addChild(marker.get());
        host.run(scene.get());
    }
    void TearDown() override {
        scene = nullptr;
        testing_support::GameTest::TearDown();
    }
    static TutorialManager* manager() { return TutorialManager::shared(); }
    static int counter(const std::string& name) { return TutorialManager::counter(name); }
    static std::string open() { return manager()->getCurrent() ? manager()->getCurrent()->name() : std::string(); }

    IntrusivePtr<SmartScene> scene;
};

TEST_F(TutorialTest, ATutorialShowsAtItsEventAndClosesAtItsCloseEventWithItsCountStored) {
    EXPECT_FALSE(manager()->dispatch("close_hint"));
    ASSERT_TRUE(manager()->dispatch("show_hint"));
    IntrusivePtr<Tutorial> window = manager()->getCurrent();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->name(), "hint");
    EXPECT_EQ(window->parent(), scene.get());
    // "pos" and "autopos" both move it: by (10, 20) and by the marker's (100, 100).
    EXPECT_EQ(window->position(), engine::Vec2(110, 120));
    EXPECT_EQ(counter("hint"), 1);
    // While it is open, events open nothing.
    EXPECT_FALSE(manager()->dispatch("show_second"));
    EXPECT_EQ(open(), "hint");

    EXPECT_TRUE(manager()->dispatch("close_hint"));
    EXPECT_EQ(open(), "");
    EXPECT_FALSE(window->parent());
    EXPECT_EQ(counter("hint"), 2);
    EXPECT_EQ(UserData::shared()->get<int>("tutorialhint", 0), 2);
    EXPECT_EQ(testing_support::journal(), (std::vector<std::string>{"hint enter", "hint exit"}));
    // Shown once: it does not come again.
    EXPECT_FALSE(manager()->dispatch("show_hint"));
    EXPECT_EQ(counter("hint"), 2);
}

TEST_F(TutorialTest, WhatMayOpenFollowsAfterCountForcedAndThePlayersAnswer) {
    // "second" needs "hint" shown first, whatever its own counter.
    EXPECT_FALSE(manager()->dispatch("show_second"));
    EXPECT_EQ(counter("second"), 0);
    manager()->dispatch("show_hint");
    manager()->dispatch("close_hint");
    EXPECT_TRUE(manager()->dispatch("show_second"));
    manager()->dispatch("close_hint");

    // A player who declined tutorials sees the forced ones only: the first entry of the event is
    // refused, the second opens.
    UserData::shared()->write_string("usetutorial", "false");
    EXPECT_TRUE(manager()->dispatch("decline"));
    EXPECT_EQ(open(), "forced_one");
    EXPECT_EQ(counter("plain"), 0);
    manager()->close(manager()->getCurrent());

    // A name given twice takes the last element; "dispatch" false skips the element; a table entry
    // naming no tutorial is passed over.
    UserData::shared()->write_string("usetutorial", "true");
    EXPECT_EQ(manager()->getList().at("twice").count, 6);
    EXPECT_EQ(manager()->getList().count("skipped"), 0u);
    EXPECT_FALSE(manager()->dispatch("show_skipped"));
    EXPECT_TRUE(manager()->dispatch("show_unknown"));
    EXPECT_EQ(open(), "plain");
    manager()->close(manager()->getCurrent());
    Macros::set("tutorial_off", "yes");
    manager()->load();
    EXPECT_EQ(manager()->getList().count("skipped"), 1u);

    // Switched off, nothing opens, for good.
    manager()->setEnabled(false);
    EXPECT_EQ(UserData::shared()->get_string("tutor_enabled"), "false");
    EXPECT_FALSE(manager()->dispatch("show_twice"));
    EXPECT_EQ(counter("twice"), 0);
}

TEST_F(TutorialTest, ACloseEventOpensTheNextTutorialOrIsHandledAgain) {
    // With a next tutorial: it opens, and the event is not handled again.
    ASSERT_TRUE(manager()->dispatch("show_next"));
    EXPECT_TRUE(manager()->dispatch("close_both"));
    EXPECT_EQ(open(), "after_next");
    EXPECT_EQ(counter("with_next"), 2);
    EXPECT_EQ(counter("reopened"), 0);
    manager()->close(manager()->getCurrent());
    // Without one the same event runs again with nothing open: its run entry opens "reopened".
    ASSERT_TRUE(manager()->dispatch("show_nonext"));
    EXPECT_TRUE(manager()->dispatch("close_both"));
    EXPECT_EQ(counter("no_next"), 2);
    EXPECT_EQ(open(), "reopened");
}

TEST_F(TutorialTest, APendingDelayedOpeningShowsOnceAndRefusesOtherRequests) {
    // Count 1, predelay 1 s: two requests half a second apart.
    ASSERT_TRUE(manager()->dispatch("show_delayed"));
    EXPECT_EQ(open(), "");
    EXPECT_EQ(counter("delayed"), 1);
    host.advance(0.5);
    EXPECT_FALSE(manager()->dispatch("show_delayed"));
    // Nothing else opens meanwhile either, as though a window were open.
    EXPECT_FALSE(manager()->dispatch("show_hint"));
    EXPECT_EQ(counter("delayed"), 1);
    EXPECT_EQ(counter("hint"), 0);
    host.advance(0.6);
    EXPECT_EQ(open(), "delayed");
    EXPECT_EQ(testing_support::journal(), (std::vector<std::string>{"hint enter"}));
    EXPECT_TRUE(manager()->dispatch("close_hint"));
    EXPECT_EQ(counter("delayed"), 3);
    host.advance(2);
    EXPECT_EQ(open(), "");
    EXPECT_FALSE(manager()->dispatch("show_delayed"));
}

TEST_F(TutorialTest, WindowsCloseByTapsOrByTimeAndAreClosedWhenTheyLeaveTheScene) {
    // Pushed over the scene; the third tap closes it.
    ASSERT_TRUE(manager()->dispatch("show_taps"));
    IntrusivePtr<Tutorial> taps = manager()->getCurrent();
    EXPECT_EQ(scene->getStack().size(), 2u);
    host.tap(engine::Vec2(500, 300));
    host.tap(engine::Vec2(500, 300));
    EXPECT_EQ(taps->getTapsToClose(), 1);
    EXPECT_EQ(open(), "taps");
    host.tap(engine::Vec2(500, 300));
    EXPECT_EQ(open(), "");
    EXPECT_EQ(counter("taps"), 2);
    host.step(2);
    EXPECT_EQ(scene->getStack().size(), 1u);

    // Taps are ignored; half a second closes it. "autopos" naming no node centres it.
    ASSERT_TRUE(manager()->dispatch("show_auto"));
    EXPECT_EQ(manager()->getCurrent()->position(), engine::Vec2(512, 384));
    host.tap(engine::Vec2(500, 300));
    EXPECT_EQ(open(), "auto");
    host.advance(0.6);
    EXPECT_EQ(open(), "");
    EXPECT_EQ(counter("auto"), 2);

    // A window removed by other means is closed (and counted) at the next event.
    ASSERT_TRUE(manager()->dispatch("show_hint"));
    manager()->getCurrent()->removeFromParent();
    EXPECT_TRUE(manager()->dispatch("show_second"));
    EXPECT_EQ(counter("hint"), 2);
    EXPECT_EQ(open(), "second");
}

TEST_F(TutorialTest, AWindowChangesThePlayersStateAsItLoads) {
    Config::shared()->params.set("heroesCountSelectMax", "3");
    Config::shared()->params.set("heroesCountSelectMin", "1");
    HeroExp::shared()->setSkills("hero1", {1, 2, 0, 1, 3});
    HeroExp::shared()->setEXP("hero1", 0, false);
    ASSERT_TRUE(manager()->dispatch("show_player"));
    EXPECT_EQ(UserData::shared()->get_string("shopgift"), "gift_box");
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource::Level), 375);
    std::vector<unsigned> skills;
    HeroExp::shared()->skills("hero1", skills);
    EXPECT_EQ(skills, (std::vector<unsigned>{0, 0, 0, 0, 0}));
    // The first hero of the squad reaches level 1's experience; one already above keeps its own.
    const float least = HeroExp::shared()->getHeroLevelExtValue(1) + 1;
    EXPECT_EQ(HeroExp::shared()->getEXP("hero1"), least);
    manager()->close(manager()->getCurrent());
    HeroExp::shared()->setEXP("hero1", least + 500, false);
    UserData::shared()->write<int>("tutorialplayer", 0);
    ASSERT_TRUE(manager()->dispatch("show_player"));
    EXPECT_EQ(HeroExp::shared()->getEXP("hero1"), least + 500);
}

TEST_F(TutorialTest, TheConfirmButtonsStoreThePlayersAnswerAndClose) {
    Config::shared()->params.set("heroesCountSelectMax", "3");
    for (const auto& [description, answer] :
         {std::pair{"confirm_tutorial_yes", "true"}, std::pair{"confirm_tutorial_no", "false"}}) {
        ASSERT_TRUE(manager()->dispatch("show_confirm")) << description;
        IntrusivePtr<Tutorial> window = manager()->getCurrent();
        NodeExt::MenuCallback press = window->get_callback_by_description(description);
        ASSERT_TRUE(press) << description;
        press(nullptr);
        EXPECT_EQ(UserData::shared()->get_string("usetutorial"), answer);
        EXPECT_FALSE(manager()->getCurrent());
        EXPECT_FALSE(window->parent());
    }
    EXPECT_EQ(counter("confirm"), 4);
    // Declined: a tutorial that is not forced no longer opens.
    EXPECT_FALSE(manager()->dispatch("show_hint"));
    // Loading the window selected the third hero.
    const std::vector<unsigned> selected = UserData::shared()->hero_getSelected();
    EXPECT_NE(std::find(selected.begin(), selected.end(), 2u), selected.end());
}

TEST_F(TutorialTest, BadTablesAndMissingWindowsAreLoggedAndHarmless) {
    {
        // A count that is no number is 1 (stored 2).
        engine::testkit::LogCapture log;
        manager()->load();
        EXPECT_EQ(manager()->getList().at("badcount").count, 2);
        EXPECT_TRUE(log.contains("badcount: count 'many' is no whole number; 1 is used"));
    }
    {
        // A window without its file is an empty window, counted, closed by its events.
        engine::testkit::LogCapture log;
        ASSERT_TRUE(manager()->dispatch("show_nofile"));
        EXPECT_TRUE(log.contains("no window description 'ini/tutorial/none.xml'"));
        EXPECT_EQ(counter("nofile"), 1);
        // It stands nowhere: the next event finds it gone and closes it.
        EXPECT_TRUE(manager()->dispatch("show_hint"));
        EXPECT_EQ(counter("nofile"), 2);
        manager()->close(manager()->getCurrent());
    }
    {
        // A parent that is not there leaves the window where it is (nowhere here).
        engine::testkit::LogCapture log;
        ASSERT_TRUE(manager()->dispatch("show_unparented"));
        EXPECT_TRUE(log.contains("no parent 'no_such_node' for the window"));
        EXPECT_FALSE(manager()->getCurrent()->parent());
        manager()->close(manager()->getCurrent());
    }
    // Closing a window twice, or one the manager does not hold, only removes it.
    IntrusivePtr<Tutorial> outside = Tutorial::create("ini/tutorial/hint.xml");
    ASSERT_TRUE(outside);
    scene->addChild(outside.get());
    EXPECT_TRUE(manager()->close(outside.get()));
    EXPECT_FALSE(outside->parent());
    EXPECT_FALSE(manager()->close(nullptr));

    for (const auto& [folder, message] :
         {std::pair{"tutorials_broken", "does not read"}, std::pair{"no_such_folder", "no ini/tutorial/tutorials.xml"}}) {
        engine::FileSystem::shared().setSearchPaths({folder});
        engine::testkit::LogCapture log;
        manager()->load();
        EXPECT_TRUE(log.contains(message)) << folder;
        EXPECT_TRUE(manager()->getList().empty()) << folder;
        EXPECT_FALSE(manager()->dispatch("show_hint")) << folder;
    }
}

}  // namespace
}  // namespace game
