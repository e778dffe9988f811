// Mines: production over the model's clock, claims (doubled, and never taking violet when the clock
// was set back), upgrades that are paid, run over real time and finish within the next update, the
// speed-up, and what an operation on a mine without state does.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testkit/LogCapture.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "player/mg/ModelUser.h"
#include "tests/support/MetagameTest.h"

namespace game::mg {
namespace {

using engine::testkit::LogCapture;

class MineTest : public testing_support::MetagameTest {
protected:
    void SetUp() override {
        MetagameTest::SetUp();
        user = makeUser(kNow);
        system = user->system_mine.get();
        user->notifier->changed.add(1, [this] { ++changes; });
        user->notifier->lacking_resource.add(1, [this](Resource r) { lacking.push_back(r.getId()); });
    }
    ModelMine& model() { return *system->models.at("mine_violet"); }
    int money(Resource::Id r) { return ScoreCounter::shared()->getMoney(r); }
    void at(int64_t seconds) { user->update(kNow + seconds); }

    IntrusivePtr<ModelUser> user;
    SystemMine* system = nullptr;
    int changes = 0;
    std::vector<int32_t> lacking;
};

TEST_F(MineTest, ProductionOverTime) {
    // Level 0 makes 60 an hour and holds 100.
    struct Row {
        int64_t at;
        int collected;
        int progress;
        int64_t toFull;
        bool claimable;
    };
    const Row rows[] = {
        {0, 0, 0, 6000, false},
        {59, 0, 0, 5941, false},
        {60, 1, 1, 5940, true},
        {1800, 30, 30, 4200, true},
        {36000, 100, 100, 0, true},
        // A clock set back before the production start.
        {-300, -5, -5, 6300, false},
    };
    for (const Row& row : rows) {
        at(row.at);
        EXPECT_EQ(system->get_collected(user.get(), mine()), row.collected) << row.at;
        EXPECT_EQ(system->get_progress(user.get(), mine()), row.progress) << row.at;
        EXPECT_EQ(system->get_lefttime_to_full(user.get(), mine()), row.toFull) << row.at;
        EXPECT_EQ(system->can_claim(user.get(), mine()), row.claimable) << row.at;
    }
}

TEST_F(MineTest, AClaimCreditsVioletAndStartsProductionAgain) {
    struct Row {
        int64_t at;
        bool doubled;
        int credited;
    };
    // Each claim starts from the previous one.
    const Row rows[] = {{1800, false, 30}, {3600, true, 60}, {3000, false, 0}, {2700, false, 0}};
    for (const Row& row : rows) {
        const int before = money(Resource::Violet);
        at(row.at);
        system->request_claim(user.get(), mine(), row.doubled);
        EXPECT_EQ(money(Resource::Violet) - before, row.credited) << row.at;
        EXPECT_EQ(model().start_production_time, kNow + row.at) << row.at;
    }
    // The last two came with the clock set back (collected -10 and -5): nothing is taken, and the
    // credit is persisted.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(UserData::shared()->get_string("scores_9"), std::to_string(money(Resource::Violet)));
}

TEST_F(MineTest, AnUpgradeIsPaidRunsAndFinishesAtTheNextUpdate) {
    const int gold = money(Resource::Crystals);
    at(1800);
    ASSERT_TRUE(system->request_upgrade(user.get(), mine()));
    EXPECT_EQ(money(Resource::Crystals), gold - 150);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(system->is_upgrade(user.get(), mine()));
    // Production goes on, but nothing can be claimed while the upgrade runs.
    at(1800 + 1200);
    EXPECT_EQ(system->get_collected(user.get(), mine()), 50);
    EXPECT_FALSE(system->can_claim(user.get(), mine()));
    EXPECT_EQ(system->get_lefttime_to_upgrade(user.get(), mine()), 2400);

    at(1800 + 3599);
    EXPECT_EQ(model().level, 0);
    at(1800 + 3600);
    EXPECT_EQ(model().level, 1);
    EXPECT_EQ(model().start_upgrade_time, 0);
    EXPECT_EQ(changes, 2);
    // The new rate counts for the whole time since the last claim: 120 an hour over 5400 s.
    EXPECT_EQ(system->get_collected(user.get(), mine()), 180);
    EXPECT_TRUE(system->can_claim(user.get(), mine()));
}

TEST_F(MineTest, ASpeedUpBeyondTheTimeLeftFinishesAtTheNextUpdate) {
    ASSERT_TRUE(system->request_upgrade(user.get(), mine()));
    at(100);
    system->request_rate_upgrade(mine(), 7200);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(system->is_upgrade(user.get(), mine()));
    at(101);
    EXPECT_EQ(model().level, 1);
    // Without an upgrade running the speed-up changes nothing.
    system->request_rate_upgrade(mine(), 7200);
    EXPECT_EQ(model().start_upgrade_time, 0);
}

TEST_F(MineTest, UpgradesThatCannotHappenSpendNothing) {
    ScoreCounter::shared()->setMoney(Resource::Crystals, 100, true);
    EXPECT_FALSE(system->request_upgrade(user.get(), mine()));
    EXPECT_EQ(lacking, std::vector<int32_t>{Resource::Crystals});
    EXPECT_EQ(model().start_upgrade_time, 0);
    EXPECT_EQ(changes, 0);

    // At the last level there is no next level to pay for.
    ScoreCounter::shared()->setMoney(Resource::Crystals, 5000, true);
    model().level = 2;
    EXPECT_FALSE(system->request_upgrade(user.get(), mine()));
    EXPECT_EQ(money(Resource::Crystals), 5000);
    EXPECT_EQ(lacking.size(), 1u);
    EXPECT_EQ(model().start_upgrade_time, 0);
}

TEST_F(MineTest, AMineWithoutStateAnswersZero) {
    LogCapture log;
    DataMine stranger;
    stranger.name = "mine_gold";
    stranger.levels.resize(1);
    EXPECT_EQ(system->get_collected(user.get(), &stranger), 0);
    EXPECT_FALSE(system->request_upgrade(user.get(), &stranger));
    system->request_claim(user.get(), &stranger, true);
    EXPECT_EQ(system->get_collected(user.get(), nullptr), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.contains("mine 'mine_gold': the player has no state for it"));
    // A level the record lacks (a state set by hand) is refused the same way.
    model().level = 5;
    EXPECT_EQ(system->get_productivity(mine(), 5), 0);
    EXPECT_EQ(system->get_collected(user.get(), mine()), 0);
    EXPECT_FALSE(system->request_upgrade(user.get(), mine()));
}

TEST_F(MineTest, StoredTimesBeyondTheClockReadAsItsBounds) {
    // An edited file: the sums of these stamps with durations and the clock overflowed before.
    struct Row {
        const char* production;
        const char* upgrade;
        int64_t readProduction;
        int64_t readUpgrade;
    };
    const Row rows[] = {
        {"9223372036854775807", "9223372036854775807", int64_t{1} << 40, int64_t{1} << 40},
        {"-9223372036854775808", "-9223372036854775808", 0, 0},
    };
    for (const Row& row : rows) {
        LogCapture log;
        const std::string file = std::string(R"(<user initialized="true" initialized_time="1600000000">
            <system_mine type="SystemMine"><models><pair key="mine_violet">
              <value type="ModelMine" data="mine_violet" level="0" start_production_time=")") +
                                 row.production + R"(" start_upgrade_time=")" + row.upgrade +
                                 R"("/></pair></models></system_mine></user>)";
        IntrusivePtr<ModelUser> stored = makeUser(kNow, file);
        SystemMine* mines = stored->system_mine.get();
        const ModelMine& read = *mines->models.at("mine_violet");
        EXPECT_EQ(read.start_production_time, row.readProduction) << row.production;
        EXPECT_EQ(read.start_upgrade_time, row.readUpgrade) << row.upgrade;
        EXPECT_TRUE(log.contains("outside the clock's range")) << row.production;
        // Each answer is computed without overflow (the sanitizer build stops on one).
        EXPECT_GE(mines->get_lefttime_to_full(stored.get(), mine()), 0);
        EXPECT_GE(mines->get_lefttime_to_upgrade(stored.get(), mine()), 0);
        mines->get_collected(stored.get(), mine());
        stored->update(kNow + 60);
    }
}

}  // namespace
}  // namespace game::mg
