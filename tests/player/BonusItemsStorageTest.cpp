// Bonus item storage: the selection within its slots and across a restart, capacities of new and
// returning players, trimming stocks to capacities, and the missing table.

#include <climits>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "player/BonusItemsStorage.h"
#include "player/UserData.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using Items = std::set<int>;

class BonusItemsStorageTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"goals"});
        Config::shared()->params.set("bonusItemsSlotsCount", "2");
    }
    std::string storeFile() const {
        std::ifstream in(writable.path() + "/xmlfile_pugi.xml");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(BonusItemsStorageTest, TheSelectionFillsTheSlots) {
    BonusItemsStorage* items = BonusItemsStorage::shared();
    EXPECT_TRUE(items->selectItem(1));
    EXPECT_TRUE(items->selectItem(1));  // already there, a slot still free
    EXPECT_TRUE(items->selectItem(3));
    EXPECT_FALSE(items->selectItem(2));
    EXPECT_FALSE(items->selectItem(3));  // full, even for an item already selected
    EXPECT_EQ(items->getSelectedItems(), (Items{1, 3}));
    EXPECT_EQ(items->getUnselectedItems(), (Items{2, 4}));
    EXPECT_TRUE(items->isItemSelected(3));
    EXPECT_FALSE(items->isItemSelected(2));

    EXPECT_TRUE(items->unselectItem(3));
    EXPECT_TRUE(items->unselectItem(3));
    EXPECT_TRUE(items->selectItem(2));
    EXPECT_EQ(items->getSelectedItems(), (Items{1, 2}));

    // Kept in memory until saved, then in the store file with the next save.
    EXPECT_EQ(UserData::shared()->get_string("selectedbonusitems"), "");
    items->saveSelectedItems();
    EXPECT_EQ(UserData::shared()->get_string("selectedbonusitems"), "1,2,");
    ASSERT_TRUE(UserData::shared()->save(false));
    EXPECT_NE(storeFile().find("<selectedbonusitems value=\"1,2,\""), std::string::npos);
}

TEST_F(BonusItemsStorageTest, ARestartReadsTheStoredSelection) {
    // What a previous run saved, with an empty piece in it.
    UserData::shared()->write_string("selectedbonusitems", "3,,1,");
    BonusItemsStorage* items = BonusItemsStorage::shared();
    EXPECT_EQ(items->getSelectedItems(), (Items{1, 3}));
    // Loading again adds to what is selected.
    UserData::shared()->write_string("selectedbonusitems", "4,");
    items->loadSelectedItems();
    EXPECT_EQ(items->getSelectedItems(), (Items{1, 3, 4}));
    // A selection stored under more slots leaves none free.
    EXPECT_FALSE(items->selectItem(2));
    EXPECT_TRUE(items->unselectItem(4));
    EXPECT_TRUE(items->unselectItem(1));
    EXPECT_TRUE(items->selectItem(2));
}

TEST_F(BonusItemsStorageTest, CapacitiesOfNewAndReturningPlayers) {
    UserData::shared()->write<int>("bonusitemcapacity3", 7);
    BonusItemsStorage* items = BonusItemsStorage::shared();
    EXPECT_EQ(items->getCapacity(1), 5);
    EXPECT_EQ(items->getCapacity(2), INT_MAX);
    EXPECT_EQ(items->getCapacity(3), 7);
    EXPECT_EQ(items->getCapacity(4), 1);

    // A new capacity is on disk at once.
    items->setCapacity(2, 4);
    EXPECT_EQ(items->getCapacity(2), 4);
    EXPECT_NE(storeFile().find("<bonusitemcapacity2 value=\"4\""), std::string::npos);

    engine::testkit::LogCapture log;
    EXPECT_EQ(items->getCapacity(0), 0);
    EXPECT_EQ(items->getCapacity(5), 0);
    items->setCapacity(9, 3);
    EXPECT_EQ(UserData::shared()->get_string("bonusitemcapacity9", "none"), "none");
    EXPECT_TRUE(log.contains("no item 9"));
}

TEST_F(BonusItemsStorageTest, StocksAreTrimmedToTheirCapacities) {
    UserData* store = UserData::shared();
    store->bonusitem_add(1, 8);    // capacity 5
    store->bonusitem_add(2, 100);  // unlimited
    store->bonusitem_add(3, 3);    // capacity 2
    store->write<int>("bonusitemcapacity4", -3);  // a damaged capacity still leaves no negative stock
    store->bonusitem_add(4, 1);
    std::vector<int> changed;
    store->bonusItemChanged.add(1, [&](int index) { changed.push_back(index); });

    BonusItemsStorage::shared()->fitItemsCountToCapacity();
    EXPECT_EQ(store->bonusitem_count(1), 5);
    EXPECT_EQ(store->bonusitem_count(2), 100);
    EXPECT_EQ(store->bonusitem_count(3), 2);
    EXPECT_EQ(store->bonusitem_count(4), 0);
    EXPECT_EQ(changed, (std::vector<int>{1, 2, 3, 4}));

    store->bonusitem_sub(1, 2);
    BonusItemsStorage::shared()->fitItemsCountToCapacity();
    EXPECT_EQ(store->bonusitem_count(1), 3);
}

TEST_F(BonusItemsStorageTest, WithoutTheTableThereAreNoItems) {
    engine::FileSystem::shared().setSearchPaths({"nowhere"});
    BonusItemsStorage* items = BonusItemsStorage::shared();
    EXPECT_TRUE(items->getUnselectedItems().empty());
    EXPECT_TRUE(items->getSelectedItems().empty());
    EXPECT_TRUE(items->selectItem(7));
    EXPECT_TRUE(items->selectItem(8));
    EXPECT_FALSE(items->selectItem(9));
    EXPECT_TRUE(items->getUnselectedItems().empty());
    items->fitItemsCountToCapacity();  // nothing to trim
}

TEST_F(BonusItemsStorageTest, WithoutSlotsNothingIsSelected) {
    Config::shared()->params.set("bonusItemsSlotsCount", "");
    EXPECT_FALSE(BonusItemsStorage::shared()->selectItem(1));
    Config::shared()->params.set("bonusItemsSlotsCount", "-1");
    EXPECT_FALSE(BonusItemsStorage::shared()->selectItem(1));
    EXPECT_TRUE(BonusItemsStorage::shared()->getSelectedItems().empty());
}

}  // namespace
}  // namespace game
