// The tower loadout: defaults, stored slots, the locks of slots 5 and 6, filling an empty open slot
// from the tower table, and the controller's slot callback that reads it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player/UserData.h"
#include "shops/TowersEquipment.h"
#include "tests/support/ScreensTest.h"
#include "widgets/NotificationSources.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

// Checks the loadout through the stored user data: each test writes slot or lock keys as text,
// then reads the slots back with getEquiped(). That call also applies the locks and fills open
// slots, so when it is called matters as much as what it returns.
class TowersEquipmentTest : public testing_support::ScreensTest {
protected:
    static void write(const std::string& key, const std::string& value) { UserData::shared()->write_string(key, value); }
};

TEST_F(TowersEquipmentTest, SlotsFromTheUserDataWithDefaultsAndLocks) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> stored;
        Names equipped;
    };
    // Keys count slots from 0, so equipment_tower_3 is slot 4. Slot 5 opens with towerslotgold,
    // slot 6 with either towerslotads or noads.
    const Row rows[] = {
        {"a fresh player", {}, {"minigun", "firegun", "tower_barracks", "teslagun", "", ""}},
        {"stored names, an empty one takes its default",
         {{"equipment_tower_0", "laser"}, {"equipment_tower_1", ""}, {"equipment_tower_3", "icegun"}},
         {"laser", "firegun", "tower_barracks", "icegun", "", ""}},
        {"slot 5 bought", {{"towerslotgold", "yes"}}, {"minigun", "firegun", "tower_barracks", "teslagun", "icegun", ""}},
        {"slot 6 for a video", {{"towerslotads", "yes"}}, {"minigun", "firegun", "tower_barracks", "teslagun", "", "roketgun"}},
        {"slot 6 without ads", {{"towerslotads", "no"}, {"noads", "yes"}},
         {"minigun", "firegun", "tower_barracks", "teslagun", "", "roketgun"}},
    };
    for (const Row& row : rows) {
        UserData::shared()->clear();
        for (const auto& [key, value] : row.stored) write(key, value);
        // Needed for each row: a slot emptied while locked gets its default back from load(), not
        // from getEquiped().
        TowersEquipment::shared()->load();
        EXPECT_EQ(TowersEquipment::shared()->getEquiped(), row.equipped) << row.name;
    }
}

TEST_F(TowersEquipmentTest, AnEmptyOpenSlotTakesTheLastFreeTowerInNameOrder) {
    // Minigun and teslagun are equipped already, which leaves alpha and zeta. The last by name is
    // zeta, while the last in the table's own order would be alpha.
    Names table = {"teslagun", "zeta", "minigun", "alpha"};
    // The table is captured by reference, so assigning it anew below changes what the next fill
    // sees.
    NotificationSources::current().fetchTowers = [&table](Names& names) { names.insert(names.end(), table.begin(), table.end()); };
    TowersEquipment* equipment = TowersEquipment::shared();
    // Locked, slot 5 is emptied; once open it is filled from the table.
    EXPECT_EQ(equipment->getEquiped()[4], "");
    write("towerslotgold", "yes");
    EXPECT_EQ(equipment->getEquiped()[4], "zeta");
    // With every tower of the table equipped, an empty slot stays empty.
    write("towerslotgold", "no");
    // The result is unused, but the call empties the locked slot; without it zeta would still be
    // there once the slot reopens.
    equipment->getEquiped();
    write("towerslotgold", "yes");
    table = {"minigun", "firegun"};
    EXPECT_EQ(equipment->getEquiped()[4], "");
    // Drops the source that refers to the local table.
    NotificationSources::current() = NotificationSources();
}

TEST_F(TowersEquipmentTest, TheControllerOpensTheTowerShopAtAnEquippedSlot) {
    EXPECT_TRUE(TowersEquipment::shared()->isPurchased("any_tower"));
    BaseController* controller = started();
    UserData::shared()->level_setCountPassed(5);
    std::vector<std::string> selected;
    BaseController::screens().selectTower = [&selected](engine::Node*, const std::string& tower) { selected.push_back(tower); };
    runScene("map");
    controller->get_callback_by_description("open_window_towers_with_slot:3")(nullptr);
    controller->get_callback_by_description("open_window_towers_with_slot:7")(nullptr);
    // The callback counts slots from 1, so slot 3 selects tower_barracks. Slot 7 is past the six
    // slots and selects nothing.
    EXPECT_EQ(selected, Names{"tower_barracks"});
}

}  // namespace
}  // namespace game
