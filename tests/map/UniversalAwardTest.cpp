// Granting a reward record on the sample game's tables: every part reaches its service in the fixed
// order (currencies, bonus items, heroes, towers, unlocks), a grant given twice counts twice, and
// the unlocks write their keys only when set.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/UserDataKeys.h"
#include "map/UniversalAward.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "shops/TowersEquipment.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/HeroExp.h"
#include "units/qxTowersInfo.h"

namespace game {
namespace {

using mg::Resource;

// Builds awards from one-line XML texts, grants them with get() and reads the effect back from the
// services that received the parts. The first test also subscribes to the services' observers and
// keeps a journal, so that the order of the grants can be checked and not just their sums. The
// services are shared objects, so amounts are compared with values taken before the grant, and
// keys are reset before each table row. The last test skips the award and calls the tower purchase
// directly.
class UniversalAwardTest : public testing_support::SampleAssetsTest {
protected:
    static UniversalAward fromXml(const char* text) {
        // The document dies when this function returns, so an award must not hold on to its nodes.
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text));
        return UniversalAward(doc.document_element());
    }
    static int money(Resource resource) { return ScoreCounter::shared()->getMoney(resource); }
};

TEST_F(UniversalAwardTest, GetGrantsEveryPartInItsOrderAndTwiceTwice) {
    // The attributes stand in a different order from the grants: the tower comes first in the text
    // and the gold last, while the journal expects the reverse.
    const UniversalAward award = fromXml(
        R"(<award type="x" towers="catapult" score_fuel="2" bonusitem_ice="2" heroes="hero1" score_gold="100"/>)");
    // The observers write into this local by reference and must be removed before it goes out of
    // scope.
    std::vector<std::string> journal;
    ScoreCounter* counter = ScoreCounter::shared();
    for (Resource r : {Resource::Crystals, Resource::Fuel})
        counter->observer(r).add(7, [&journal, r](int) { journal.push_back(::game::toStr<Resource>(r)); });
    UserData* data = UserData::shared();
    data->bonusItemChanged.add(7, [&journal](int) { journal.push_back("bonus item"); });
    data->heroesChanged.add(7, [&journal] { journal.push_back("heroes"); });
    data->towerUpgraded.add(7, [&journal](const std::string& tower) { journal.push_back(tower); });
    const int gold = money(Resource::Crystals);
    const int fuel = money(Resource::Fuel);
    const int ice = data->bonusitem_count("bonusitem_ice");
    // Starting from level 0 makes the later level 1 the work of the grant.
    ASSERT_EQ(data->tower_upgradeLevel("catapult"), 0);

    award.get();
    EXPECT_EQ(money(Resource::Crystals), gold + 100);
    EXPECT_EQ(money(Resource::Fuel), fuel + 2);
    EXPECT_EQ(data->bonusitem_count("bonusitem_ice"), ice + 2);
    EXPECT_TRUE(HeroExp::shared()->isHeroAvailabled("hero1"));
    EXPECT_EQ(data->tower_upgradeLevel("catapult"), 1);
    EXPECT_TRUE(TowersEquipment::shared()->isPurchased("catapult"));
    // Currencies in id order (gold is 1, fuel 3), then the bonus item, the hero, the tower.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal.front(), "gold");
    EXPECT_EQ(journal[1], "fuel");
    EXPECT_EQ(journal[2], "bonus item");
    // Looked up from the end because the number of entries between the bonus item and the tower is
    // not fixed; the journal just needs four or more.
    EXPECT_EQ(journal.back(), "catapult");
    // No unlock was asked for.
    EXPECT_FALSE(data->get<bool>(userkeys::kNoAds, false));
    EXPECT_FALSE(data->get<bool>("unlock_allheroes", false));

    // The second grant adds the same amounts again: 100 and 100 gold, 2 and 2 ice.
    award.get();
    EXPECT_EQ(money(Resource::Crystals), gold + 200);
    EXPECT_EQ(data->bonusitem_count("bonusitem_ice"), ice + 4);
    EXPECT_EQ(data->tower_upgradeLevel("catapult"), 1) << "a granted tower stays at its level";
    // The services outlive the test; an observer left behind would write into the destroyed
    // journal at the next change.
    for (Resource r : {Resource::Crystals, Resource::Fuel}) counter->observer(r).remove(7);
    data->bonusItemChanged.remove(7);
    data->heroesChanged.remove(7);
    data->towerUpgraded.remove(7);
}

TEST_F(UniversalAwardTest, TheUnlocksWriteTheirKeysOnlyWhenSet) {
    struct Row {
        const char* xml;
        bool allheroes, noads, alltowers;
    };
    // The texts "yes", "1" and "True" switch an unlock on, "no" and "nope" do not.
    const Row rows[] = {
        {R"(<a allheroes="yes"/>)", true, false, false},
        {R"(<a allheroes="no" noads="1" alltowers="nope"/>)", false, true, false},
        {R"(<a alltowers="True"/>)", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xml);
        UserData* data = UserData::shared();
        // An unlock written by one row would still be in the store for the next, so the three keys
        // start each row as false.
        for (const char* key : {"unlock_allheroes", "noads", "unlock_alltowers"}) data->write<bool>(key, false);
        const int gold = money(Resource::Crystals);
        fromXml(row.xml).get();
        EXPECT_EQ(money(Resource::Crystals), gold) << "no currency";
        EXPECT_EQ(data->get<bool>("unlock_allheroes", false), row.allheroes);
        EXPECT_EQ(data->get<bool>(userkeys::kNoAds, false), row.noads);
        EXPECT_EQ(data->get<bool>(userkeys::kUnlockAllTowers, false), row.alltowers);
        if (row.allheroes) {
            EXPECT_TRUE(HeroExp::shared()->isHeroAvailabled("hero1"));
        }
        // Every tower is owned from level 1 once they are all unlocked.
        if (row.alltowers) {
            EXPECT_GE(data->tower_upgradeLevel("catapult"), 1);
        }
    }
}

TEST_F(UniversalAwardTest, ATowerGrantUnlocksAtLevelOneAndKeepsAHigherLevel) {
    UserData* data = UserData::shared();
    for (int stored : {0, 1, 2, 4}) {
        SCOPED_TRACE(stored);
        // With a second argument the call stores the level, with one argument it reads it.
        data->tower_upgradeLevel("crossbow", stored);
        TowersEquipment::shared()->onPurchase("crossbow");
        // Stored 0 and 1 both end at 1, while 2 and 4 stay as they are.
        EXPECT_EQ(data->tower_upgradeLevel("crossbow"), stored < 2 ? 1 : stored);
        EXPECT_TRUE(data->get<bool>("tower_iap_purchased_crossbow", false));
    }
}

}  // namespace
}  // namespace game
