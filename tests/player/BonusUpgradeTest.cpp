// Bonus upgrades: the stats that follow the steps bought, buying steps and unlocking items for
// resources (shortages, the last step, items already unlocked), the badge question whether anything
// can be bought, and what an item without state or a damaged stored level does.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/ModelUser.h"
#include "tests/support/MetagameTest.h"

namespace game::mg {
namespace {

using engine::testkit::LogCapture;

class BonusUpgradeTest : public testing_support::MetagameTest {
protected:
    void SetUp() override {
        MetagameTest::SetUp();
        // Our game data; the currency limits of the metagame folder.
        engine::FileSystem::shared().setSearchPaths({"bonus_upgrades", "metagame"});
        loadData("data/data.xml");
        user = makeUser(kNow);
        system = user->system_bonus_upgrade.get();
        user->notifier->bonus_upgraded.add(1, [this](ModelBonusUpgrade* m) { upgraded.push_back(m); });
        user->notifier->lacking_resource.add(1, [this](Resource r) { lacking.push_back(r.getId()); });
    }
    ModelBonusUpgrade& model(const std::string& name) { return *system->models.at(name); }
    static int money(Resource::Id r) { return ScoreCounter::shared()->getMoney(r); }
    static void setMoney(Resource::Id r, int v) { ScoreCounter::shared()->setMoney(r, v, false); }

    IntrusivePtr<ModelUser> user;
    SystemBonusUpgrade* system = nullptr;
    std::vector<ModelBonusUpgrade*> upgraded;
    std::vector<int32_t> lacking;
};

TEST_F(BonusUpgradeTest, StatsFollowTheStepsBought) {
    enum Stat { Damage, Radius, FireRate, FireTime, VelocityRate, VelocityTime, Count, MedicRadius, MedicHeal };
    struct Row {
        const char* item;
        int level;
        Stat stat;
        float base;
        float expected;
    };
    const std::vector<Row> rows = {
        // 5 added, then 10 % on the base.
        {"bonusitem_dynamite", 1, Damage, 100, 115},
        // 5 + 100 x (1 + 30 / 100).
        {"bonusitem_dynamite", 2, Damage, 100, 135},
        {"bonusitem_dynamite", 2, Radius, 40, 60},
        {"bonusitem_dynamite", 2, Count, 0, 1},
        {"bonusitem_ice", 2, VelocityRate, 1, 0.72f},
        {"bonusitem_ice", 1, VelocityRate, 0.5f, 0.45f},
        {"bonusitem_ice", 2, VelocityTime, 3, 5},
        {"bonusitem_laser", 2, FireRate, 1, 1.75f},
        {"bonusitem_laser", 1, FireTime, 4, 6},
        {"bonusitem_laser", 2, Count, 0, 2},
        {"bonusitem_medic", 1, MedicRadius, 80, 120},
        {"bonusitem_medic", 1, MedicHeal, 10, 12},
        // Nothing bought: the base values.
        {"bonusitem_dynamite", 0, Damage, 100, 100},
        {"bonusitem_ice", 0, VelocityRate, 0.5f, 0.5f},
        {"bonusitem_laser", 0, Count, 0, 0},
        // A stored level past the path counts every step; one below 0 counts none.
        {"bonusitem_ice", 9, VelocityRate, 1, 0.72f},
        {"bonusitem_dynamite", -2, Damage, 100, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.item) + " at level " + std::to_string(row.level));
        model(row.item).level = row.level;
        const std::string& n = row.item;
        switch (row.stat) {
            case Damage: EXPECT_FLOAT_EQ(system->get_damage(n, row.base), row.expected); break;
            case Radius: EXPECT_FLOAT_EQ(system->get_radius(n, row.base), row.expected); break;
            case FireRate: EXPECT_FLOAT_EQ(system->get_fire_rate(n, row.base), row.expected); break;
            case FireTime: EXPECT_FLOAT_EQ(system->get_fire_time(n, row.base), row.expected); break;
            case VelocityRate: EXPECT_FLOAT_EQ(system->get_velocity_rate(n, row.base), row.expected); break;
            case VelocityTime: EXPECT_FLOAT_EQ(system->get_velocity_time(n, row.base), row.expected); break;
            case Count: EXPECT_EQ(system->get_add_count(n), static_cast<int>(row.expected)); break;
            case MedicRadius: EXPECT_FLOAT_EQ(system->get_medic_radius(n, row.base), row.expected); break;
            case MedicHeal: EXPECT_FLOAT_EQ(system->get_medic_rate_heal(n, row.base), row.expected); break;
        }
    }

    // A bonus item the data does not upgrade keeps its base stats; the battle asks for any item.
    LogCapture log;
    EXPECT_FLOAT_EQ(system->get_damage("bonusitem_nuke", 70), 70);
    EXPECT_FLOAT_EQ(system->get_velocity_rate("bonusitem_nuke", 0.3f), 0.3f);
    EXPECT_EQ(system->get_add_count("bonusitem_nuke"), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BonusUpgradeTest, StepsAreBoughtInOrderUntilThePathEnds) {
    setMoney(Resource::Violet, 1000);
    setMoney(Resource::Crystals, 500);
    ModelBonusUpgrade& dynamite = model("bonusitem_dynamite");

    ASSERT_TRUE(system->upgrade("bonusitem_dynamite"));
    EXPECT_EQ(dynamite.level, 1);
    EXPECT_EQ(money(Resource::Violet), 990);
    EXPECT_EQ(money(Resource::Crystals), 500);

    ASSERT_TRUE(system->upgrade("bonusitem_dynamite"));
    EXPECT_EQ(dynamite.level, 2);
    EXPECT_EQ(money(Resource::Violet), 970);
    EXPECT_EQ(money(Resource::Crystals), 400);
    EXPECT_EQ(upgraded, (std::vector<ModelBonusUpgrade*>{&dynamite, &dynamite}));
    // The payments are kept and the gold is reported under the upgrade's name.
    EXPECT_EQ(UserData::shared()->get_string("scores_9"), "970");
    EXPECT_NE(std::find(events.begin(), events.end(), "count:100,event:SpentGold,where:upgrade_bonuses"), events.end());

    // Every step bought: refused, nothing spent, nothing fired.
    EXPECT_FALSE(system->upgrade("bonusitem_dynamite"));
    EXPECT_EQ(dynamite.level, 2);
    EXPECT_EQ(money(Resource::Violet), 970);
    EXPECT_EQ(upgraded.size(), 2u);
    EXPECT_TRUE(lacking.empty());

    // A free step costs nothing; the unlock state is not asked.
    model("bonusitem_laser").unlock = false;
    EXPECT_TRUE(system->upgrade("bonusitem_laser"));
    EXPECT_EQ(money(Resource::Violet), 970);
    EXPECT_EQ(model("bonusitem_laser").level, 1);
}

TEST_F(BonusUpgradeTest, AShortageBuysNothingAndSaysWhatIsMissing) {
    struct Row {
        int violet, gold;
        int32_t missing;
    };
    // The second step of dynamite costs 100 gold and 20 violet.
    const Row rows[] = {{19, 500, Resource::Violet}, {500, 99, Resource::Crystals}, {0, 0, Resource::Crystals}};
    model("bonusitem_dynamite").level = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.violet) + " violet, " + std::to_string(row.gold) + " gold");
        lacking.clear();
        setMoney(Resource::Violet, row.violet);
        setMoney(Resource::Crystals, row.gold);
        EXPECT_FALSE(system->upgrade("bonusitem_dynamite"));
        EXPECT_EQ(model("bonusitem_dynamite").level, 1);
        EXPECT_EQ(money(Resource::Violet), row.violet);
        EXPECT_EQ(money(Resource::Crystals), row.gold);
        EXPECT_EQ(lacking, std::vector<int32_t>{row.missing});
    }
    EXPECT_TRUE(upgraded.empty());
}

TEST_F(BonusUpgradeTest, UnlockingIsPaidOnce) {
    ModelBonusUpgrade& medic = model("bonusitem_medic");
    ASSERT_FALSE(medic.unlock);
    setMoney(Resource::Violet, 39);
    EXPECT_FALSE(system->unlock("bonusitem_medic"));
    EXPECT_FALSE(medic.unlock);
    EXPECT_EQ(lacking, std::vector<int32_t>{Resource::Violet});

    setMoney(Resource::Violet, 100);
    EXPECT_TRUE(system->unlock("bonusitem_medic"));
    EXPECT_TRUE(medic.unlock);
    EXPECT_EQ(money(Resource::Violet), 60);
    // Already unlocked, bought or given for free: refused, nothing spent.
    EXPECT_FALSE(system->unlock("bonusitem_medic"));
    EXPECT_FALSE(system->unlock("bonusitem_ice"));
    EXPECT_EQ(money(Resource::Violet), 60);
    // Unlocking fires no channel.
    EXPECT_TRUE(upgraded.empty());

    // What the player bought survives the next start; the default items are unlocked at every start.
    model("bonusitem_ice").unlock = false;
    IntrusivePtr<ModelUser> again = makeUser(kNow + 60, written(*user));
    EXPECT_TRUE(again->system_bonus_upgrade->models.at("bonusitem_medic")->unlock);
    EXPECT_TRUE(again->system_bonus_upgrade->models.at("bonusitem_ice")->unlock);
}

TEST_F(BonusUpgradeTest, TheBadgeAsksWhetherAnyStepCanBePaidNow) {
    // Laser's first step is free.
    EXPECT_TRUE(system->can_spend_resources());
    model("bonusitem_laser").level = 1;
    // Now the cheapest step left is dynamite's first, at 10 violet.
    setMoney(Resource::Violet, 9);
    EXPECT_FALSE(system->can_spend_resources());
    setMoney(Resource::Violet, 10);
    EXPECT_TRUE(system->can_spend_resources());
    // A later step than the next one counts too: medic's only step at 30 with dynamite, ice and laser
    // at their ends.
    for (const char* item : {"bonusitem_dynamite", "bonusitem_ice", "bonusitem_laser"}) model(item).level = 2;
    EXPECT_FALSE(system->can_spend_resources());
    setMoney(Resource::Violet, 30);
    EXPECT_TRUE(system->can_spend_resources());
    model("bonusitem_medic").level = 1;
    EXPECT_FALSE(system->can_spend_resources()) << "everything bought";
}

TEST_F(BonusUpgradeTest, UnknownItemsAndDamagedLevelsBuyNothing) {
    setMoney(Resource::Violet, 1000);
    LogCapture log;
    EXPECT_FALSE(system->unlock("bonusitem_nuke"));
    EXPECT_FALSE(system->upgrade("bonusitem_nuke"));
    EXPECT_TRUE(log.contains("bonusitem_nuke"));

    model("bonusitem_ice").level = -1;
    EXPECT_FALSE(system->upgrade("bonusitem_ice"));
    EXPECT_EQ(model("bonusitem_ice").level, -1);
    EXPECT_TRUE(log.contains("stored level -1"));
    EXPECT_EQ(money(Resource::Violet), 1000);
    EXPECT_TRUE(upgraded.empty());
}

}  // namespace
}  // namespace game::mg
