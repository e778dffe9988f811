// Achievements: goals counting reported events up to their targets, the obtained callback, progress
// kept in the user data, hero levels counted through the hero experience, and a missing or broken
// goal table.

#include <climits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "player/Achievements.h"
#include "player/UserData.h"
#include "tests/support/GameTest.h"
#include "units/HeroExp.h"

namespace game {
namespace {

// Reports events with amounts to the shared achievements and checks the progress, the store and
// the obtained callback. Several goals may count one event: builder and big_builder both follow
// build_tower. Progress is kept in the user data under the goal's own name, so a value written
// there is taken over when the goals are loaded. The tests therefore set the search paths and
// starting values before the goals are first asked for, or call load() again afterwards.
class AchievementsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The goals of our own folder; the hero levels of the player fixtures.
        engine::FileSystem::shared().setSearchPaths({"goals", "player"});
    }
    // A goal that does not exist also gives 0, so a zero alone does not prove that the goal is
    // there.
    static int progress(const std::string& goal) { return Achievements::shared()->info(goal).current; }
};

TEST_F(AchievementsTest, AGoalIsObtainedOnceWhenItReachesItsTarget) {
    // Stored before the goals are first used, so that they load it: 9 and the 3 built below make
    // 12.
    UserData::shared()->write<int>("builder", 9);
    Achievements* goals = Achievements::shared();
    std::vector<std::string> obtained;
    goals->setObtainedCallback([&](const std::string& name) { obtained.push_back(name); });

    goals->process("build_tower", 3);
    EXPECT_EQ(progress("builder"), 12);  // not clamped to the target
    EXPECT_EQ(UserData::shared()->get_string("builder"), "12");
    EXPECT_EQ(progress("big_builder"), 3);
    EXPECT_EQ(obtained, std::vector<std::string>{"builder"});

    // builder is already obtained, so it neither grows nor calls back again, while big_builder
    // goes on from 3 to 4.
    goals->process("build_tower", 1);
    EXPECT_EQ(progress("builder"), 12);
    EXPECT_EQ(progress("big_builder"), 4);
    EXPECT_EQ(obtained, std::vector<std::string>{"builder"});

    // An event no goal counts, and a goal without a target, change nothing.
    goals->process("upgrade_towermax", 5);
    goals->process("sell_tower", 1);
    EXPECT_EQ(progress("no_target"), 0);
    // The fallback text comes back, so the key was never written.
    EXPECT_EQ(UserData::shared()->get_string("no_target", "unset"), "unset");
    EXPECT_EQ(obtained, std::vector<std::string>{"builder"});

    // Large amounts of gold cannot wrap the progress round.
    goals->process("collect_gold", 999);
    // 999 plus INT_MAX does not fit an int; the sum stops at INT_MAX.
    goals->process("collect_gold", INT_MAX);
    EXPECT_EQ(progress("rich"), INT_MAX);
    EXPECT_EQ(obtained, (std::vector<std::string>{"builder", "rich"}));
}

TEST_F(AchievementsTest, ProgressComesBackFromTheUserData) {
    Achievements* goals = Achievements::shared();
    goals->process("collect_gold", 250);
    ASSERT_TRUE(UserData::shared()->save(false));
    // As after a restart: whatever the store holds is read back.
    UserData::shared()->write<int>("builder", 6);
    goals->load();
    EXPECT_EQ(progress("rich"), 250);
    EXPECT_EQ(progress("builder"), 6);
    const Achievements::Info info = goals->info("big_builder");
    EXPECT_EQ(info.event, "build_tower");
    EXPECT_EQ(info.value, 50);

    // fetch adds to the set it is given and does not clear it: "kept" is still there afterwards.
    std::set<std::string> names{"kept"};
    goals->fetch(names);
    EXPECT_EQ(names, (std::set<std::string>{"big_builder", "builder", "kept", "no_target", "rich", "veteran"}));
    const Achievements::Info none = goals->info("nobody");
    EXPECT_EQ(none.event, "");
    EXPECT_EQ(none.value, 0);
    EXPECT_EQ(none.current, 0);
}

TEST_F(AchievementsTest, HeroLevelsCountThroughTheHeroExperience) {
    std::vector<std::string> obtained;
    Achievements::shared()->setObtainedCallback([&](const std::string& name) { obtained.push_back(name); });
    // Two levels are passed in one call but veteran counts just one of them, so its progress is 1.
    HeroExp::shared()->setEXP("hero1", 350, true);  // levels 1 and 2
    EXPECT_EQ(progress("veteran"), 1);
    EXPECT_EQ(obtained, std::vector<std::string>{"veteran"});
}

TEST_F(AchievementsTest, TheCallbackMayReportFurtherEvents) {
    Achievements* goals = Achievements::shared();
    int calls = 0;
    goals->setObtainedCallback([&](const std::string&) {
        ++calls;
        // The recursion ends because an obtained goal does not call back again. The first 10
        // obtains builder, the 100 reported from its callback takes big_builder past its 50, and
        // the 100 from that second callback finds nothing left to obtain.
        goals->process("build_tower", 100);
        goals->load();
    });
    goals->process("build_tower", 10);
    EXPECT_EQ(calls, 2);  // builder, then big_builder from inside the first call
}

TEST_F(AchievementsTest, TheSampleGoalsCountEventsTheGameReports) {
    // Both paths must point at the sample game before shared() is called, so that its goal table
    // is the one loaded.
    engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
    engine::FileSystem::shared().setSearchPaths({""});
    const std::set<std::string> reported = {
        "build_tower", "spend_gold", "upgrade_towermax", "sell_tower", "collect_gold", "kill_enemies",
        "skip_enemies", "level_successfull", "level_successfull_hard", "level_failed", "level_star3normal",
        "level_star3hard", "level_3star", "heroes_open", "lab_buyupgrade"};
    std::set<std::string> names;
    Achievements::shared()->fetch(names);
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
        const Achievements::Info info = Achievements::shared()->info(name);
        // Hero level events carry more text after their prefix, so they are matched by the prefix
        // and not listed above.
        EXPECT_TRUE(reported.count(info.event) || info.event.rfind("herolevel_", 0) == 0) << name << ": " << info.event;
        // A goal without a positive target would never be obtained.
        EXPECT_GT(info.value, 0) << name;
        // The goal's name doubles as its key in the user data.
        EXPECT_TRUE(UserDataBase::isValidKey(name)) << name;
    }
}

TEST_F(AchievementsTest, WithoutAReadableTableNothingCounts) {
    for (const char* folder : {"nowhere", "goals_broken"}) {
        engine::FileSystem::shared().setSearchPaths({folder});
        engine::testkit::LogCapture log;
        // The shared goals live on between the two folders, so each one has to be loaded
        // explicitly.
        Achievements::shared()->load();
        EXPECT_TRUE(log.contains("ini/achievements.xml")) << folder;
        std::set<std::string> names;
        Achievements::shared()->fetch(names);
        EXPECT_TRUE(names.empty()) << folder;
        Achievements::shared()->process("build_tower", 5);
        EXPECT_EQ(UserData::shared()->get_string("builder", "unset"), "unset") << folder;
    }
}

}  // namespace
}  // namespace game
