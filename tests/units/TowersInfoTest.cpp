// The tower table of "ini/towers.xml" (prices, sell values, laboratory prices and the figures of
// every level read from the level files), the playable and unlock rules over the user data, the unit
// headline cache with its template chains, and the sample game's table behind the laboratory badge.

#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/Resource.h"
#include "tests/support/GameTest.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/UnitsDictionary.h"
#include "units/qxTowersInfo.h"
#include "units/qxUnitInfo.h"
#include "widgets/Notifier.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

// A level file of a tower: its range, damage and firing cycle.
std::string levelFile(int radius, int damage, int volume, float delay, float charging) {
    // std::to_string writes a float with six decimals, so a delay of 0.5f reaches the file as
    // "0.500000". Each file names three levels, which matches the three files that SetUp writes.
    return "<unit name=\"arrow\" unittype=\"tower\" maxlevel=\"3\" radius=\"" + std::to_string(radius) + "\" damage=\"" +
           std::to_string(damage) + "\"><machine_unit><params><state_readyfire charge_volume=\"" +
           std::to_string(volume) + "\" delay=\"" + std::to_string(delay) + "\"/><state_charging duration=\"" +
           std::to_string(charging) + "\"/></params></machine_unit></unit>";
}

// The table is read at the first qxTowersInfo::shared() call of a test, so a test must write its
// table, and start any log capture it needs, before that call. A table written later would go
// unread until resetSingletons().
class TowersInfoTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Burst of 2 shots 0.5 s apart, then 1 s of charging: 2 s a cycle, one shot a second.
        dir.write("ini/units/arrow1.xml", levelFile(100, 10, 2, 0.5f, 1));
        // Two shots 0.5 s apart and 3 s of charging make a cycle of 4 s, that is half a shot a
        // second. The table gives speed as shots per hundred seconds, so level 2 reads 50 where
        // level 1 reads 100.
        dir.write("ini/units/arrow2.xml", levelFile(120, 15, 2, 0.5f, 3));
        // No shot in a burst: no speed (and no division by zero).
        dir.write("ini/units/arrow3.xml", levelFile(150, 25, 0, 0.5f, 1));
        // Paths such as "ini/units/arrow1.xml" are relative. With the temporary directory as the
        // one search path they lead to the files written above, and the levels of "arrow" do not
        // depend on other assets.
        engine::FileSystem::shared().setSearchPaths({dir.path()});
    }
    void writeTable(const std::string& text) { dir.write("ini/towers.xml", text); }

    engine::testkit::TempDir dir;
};

// Two sources meet here: prices, the sell rate and the laboratory figures come from the table,
// while damage, range and speed come from the level files. The three files differ in every figure,
// so a level read from the wrong file shows up.
TEST_F(TowersInfoTest, PricesSellValuesLabPricesAndFiguresPerLevel) {
    writeTable(R"(<towers digcost="35">
  <tower name="arrow"><cost value="100,150,200"/><costlab value="10,20"/><sell value="0.6"/>
    <laboratories_params dmg="7" rng="3" spd="4"/><desc value="arrow_desc"/></tower>
</towers>)");
    // The capture has to exist before shared(), because the warning about level 3 is logged while
    // the table loads.
    engine::testkit::LogCapture log;
    qxTowersInfo* table = qxTowersInfo::shared();
    EXPECT_TRUE(log.contains("towers: arrow level 3 fires no shot in its cycle; its speed is 0"));

    struct Row {
        unsigned level;
        unsigned cost, lab;
        int sell, dmg, rng, spd;
    };
    // Levels count from 1, and level 0 answers 0 for everything. The sell value is the level's own
    // price times 0.6: 100 gives 60, 150 gives 90 and 200 gives 120. A level past the end of a
    // price list costs 999, which the laboratory list with its two entries reaches at level 3
    // already. Past the last level the sell value and the figures are 0, so the 999 is not
    // multiplied by the sell rate.
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0, 0},          {1, 100, 10, 60, 10, 100, 100}, {2, 150, 20, 90, 15, 120, 50},
        {3, 200, 999, 120, 25, 150, 0}, {4, 999, 999, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(table->getCost("arrow", r.level), r.cost);
        EXPECT_EQ(table->getCostLab("arrow", r.level), r.lab);
        EXPECT_EQ(table->getSellCost("arrow", r.level), r.sell);
        EXPECT_EQ(table->get_dmg("arrow", r.level), r.dmg);
        EXPECT_EQ(table->get_rng("arrow", r.level), r.rng);
        EXPECT_EQ(table->get_spd("arrow", r.level), r.spd);
        EXPECT_FLOAT_EQ(table->radiusInPixels("arrow", r.level), static_cast<float>(r.rng));
    }
    EXPECT_EQ(table->getDigCost(), 35);
    // Each maximum is taken over all levels on its own: damage and range peak at level 3, speed at
    // level 1, because level 3 has none.
    EXPECT_EQ(table->get_max_dmg(), 25);
    EXPECT_EQ(table->get_max_rng(), 150);
    EXPECT_EQ(table->get_max_spd(), 100);
    // These come from laboratories_params and are separate from the level figures: 7 here, against
    // a damage of 10 at level 1.
    EXPECT_EQ(table->get_dmg_forlab("arrow"), 7);
    EXPECT_EQ(table->get_rng_forlab("arrow"), 3);
    EXPECT_EQ(table->get_spd_forlab("arrow"), 4);
    EXPECT_EQ(table->get_desc("arrow", 2), "arrow_desc");  // no text for the key: the key itself

    // A name not in the table answers the defaults.
    EXPECT_FALSE(table->isExist("cannon"));
    // An unknown name costs 0, unlike a known tower without a price for the level, which costs
    // 999. A caller that needs to tell a free tower from an unknown one has to ask isExist first.
    EXPECT_EQ(table->getCost("cannon", 1), 0u);
    EXPECT_EQ(table->getCostLab("cannon", 1), 0u);
    EXPECT_EQ(table->getSellCost("cannon", 1), 0);
    EXPECT_EQ(table->get_dmg("cannon", 1), 0);
    EXPECT_EQ(table->get_desc("cannon", 1), "");
    // The answer -1 means that there is no coin price, and get_purchased counts such a tower as
    // bought.
    EXPECT_EQ(table->get_coin_price("cannon"), -1);
    EXPECT_EQ(table->getLevelToUnlock("cannon"), LevelDescriptor(999, GameMode::normal));
    EXPECT_TRUE(table->getSkills("cannon").empty());
}

TEST_F(TowersInfoTest, FileOrderNameOrderAndThePlayableRules) {
    // No default list: every record is playable by default, the laboratory's empty-named one too.
    writeTable(R"(<towers>
  <tower name="zeta"/><tower name="arrow"/><laboratory_upgrade value="1,2,3"/><tower name="mortar"/>
</towers>)");
    UserData* store = UserData::shared();
    // The stored value overrides the default: mortar stays in the table and in the limit but drops
    // out of the playable names.
    store->write<bool>("tower_playable_mortar", false);
    qxTowersInfo* table = qxTowersInfo::shared();

    std::list<std::string> inFile;
    table->fetch(inFile);
    // fetch keeps the order of the file and leaves out the record without a name that
    // laboratory_upgrade makes.
    EXPECT_EQ(Names(inFile.begin(), inFile.end()), (Names{"zeta", "arrow", "mortar"}));
    Names playable;
    table->fetch_playable_tower_names(playable);
    // The playable names come sorted instead, so the empty name is first and "arrow" precedes
    // "zeta".
    EXPECT_EQ(playable, (Names{"", "arrow", "zeta"}));
    EXPECT_EQ(table->get_playable_count(), 3);
    // The limit counts the records that are playable by default: three towers and the empty-named
    // one make 4. The stored "false" of mortar lowers the current count to 3 but not the limit.
    EXPECT_EQ(table->get_playable_count_max(), 4);
    EXPECT_EQ(table->get_playable_tower_name(1), "arrow");
    // An index outside the list gives an empty string, not a failure. With this table index 0
    // gives an empty string too, so the text alone does not tell the two cases apart.
    EXPECT_EQ(table->get_playable_tower_name(3), "");
    EXPECT_EQ(table->get_playable_tower_name(-1), "");
    EXPECT_FALSE(table->get_playable("mortar", false));
    EXPECT_TRUE(table->get_playable("cannon", true) == false);

    // Setting asks for an upgraded tower, within the limit, of the table; clearing always works.
    store->tower_upgradeLevel("mortar", 0);
    // Level 0 means not yet upgraded, and the request is refused although one of the four places
    // is free. With level 1 the same call succeeds.
    EXPECT_FALSE(table->set_playable("mortar", true));
    store->tower_upgradeLevel("mortar", 1);
    EXPECT_TRUE(table->set_playable("mortar", true));
    // The flag was written as a bool and is read back as text under the same key: true is stored
    // as "yes".
    EXPECT_EQ(store->get_string("tower_playable_mortar"), "yes");
    // Mortar took the last place. The limit is checked even for a tower that is already playable,
    // so setting arrow again is refused and its flag stays as it was.
    EXPECT_FALSE(table->set_playable("arrow", true)) << "four of four already playable";
    store->tower_upgradeLevel("cannon", 1);
    // The name must be in the table for clearing too. The upgrade level given to cannon does not
    // make up for that.
    EXPECT_FALSE(table->set_playable("cannon", false));
    EXPECT_TRUE(table->set_playable("zeta", false));
    EXPECT_FALSE(table->get_playable("zeta", false));
    EXPECT_FALSE(table->get_playable("zeta", true));
    // Clearing a tower that is already cleared still returns true: the result says that the
    // request was accepted, not that something changed.
    EXPECT_TRUE(table->set_playable("zeta", false));
}

TEST_F(TowersInfoTest, UnlockPresentAndPurchaseFollowTheUserData) {
    writeTable(R"(<towers default_playable="free">
  <tower name="free"><price value="-1"/></tower>
  <tower name="later"><unlock_level value="2"/><present_level value="2"/><price value="300"/></tower>
  <tower name="done"><unlock_level value="1"/></tower>
</towers>)");
    UserData* store = UserData::shared();
    // The level is completed before the table loads, since loading is what upgrades the towers
    // that are already unlocked. Levels count from 1 in the XML and from 0 in LevelDescriptor, so
    // unlock_level 1 is descriptor 0.
    store->level_setComplete(LevelDescriptor(0, GameMode::normal));
    qxTowersInfo* table = qxTowersInfo::shared();

    // No unlock level, or a completed one: upgraded to level 1 at once.
    EXPECT_EQ(store->tower_upgradeLevel("free"), 1);
    EXPECT_EQ(store->tower_upgradeLevel("done"), 1);
    // Its unlock_level 2 is descriptor 1, which is not complete yet, so the load leaves the tower
    // at level 0.
    EXPECT_EQ(store->tower_upgradeLevel("later"), 0);
    EXPECT_EQ(table->getLevelToUnlock("later"), LevelDescriptor(1, GameMode::normal));
    // default_playable names one tower, so the limit is 1 although the table holds three.
    EXPECT_EQ(table->get_playable_count_max(), 1);

    EXPECT_TRUE(table->isPresent("free"));
    EXPECT_FALSE(table->isPresent("later"));
    EXPECT_FALSE(table->isPresent("cannon"));
    // The count takes towers that are present but still locked. At this point "later" is locked
    // but not present, and the other two are present with their upgrade in place.
    EXPECT_EQ(table->getLocksPresentTowersCount(), 0);
    store->level_setComplete(LevelDescriptor(1, GameMode::normal));
    EXPECT_TRUE(table->isPresent("later"));
    EXPECT_EQ(table->getLocksPresentTowersCount(), 1);
    // Completing a level makes "later" present but does not upgrade it. This call does that, and
    // the tower then leaves the count of locked ones.
    table->checkAvailabledTowers();
    EXPECT_EQ(store->tower_upgradeLevel("later"), 1);
    EXPECT_EQ(table->getLocksPresentTowersCount(), 0);

    table->presentAll("3");
    EXPECT_FALSE(table->isPresent("free"));

    // Towers without a coin price count as bought.
    EXPECT_TRUE(table->get_purchased("free"));
    EXPECT_TRUE(table->get_purchased("cannon"));
    EXPECT_FALSE(table->get_purchased("later"));
    EXPECT_EQ(table->get_coin_price("later"), 300);
    table->set_purchased("later");
    EXPECT_TRUE(table->get_purchased("later"));
}

TEST_F(TowersInfoTest, SkillsWithTheirPricesAndLevelProperties) {
    writeTable(R"(<towers>
  <tower name="arrow"><skills>
    <skill name="fire" desc="fire_desc" title="fire_title" cost="120,180">
      <level skill_fire_bullet_frequence="6"/><level skill_fire_bullet_frequence="4" damage="16"/>
    </skill>
    <other name="ice"/>
  </skills></tower>
</towers>)");
    // The name of a child element does not matter: <other> is read as a skill just like <skill>.
    // One without prices and levels gets empty lists, so code that indexes them must check their
    // size first.
    const std::vector<TowerSkill> skills = qxTowersInfo::shared()->getSkills("arrow");
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].name, "fire");
    EXPECT_EQ(skills[0].desc, "fire_desc");
    EXPECT_EQ(skills[0].title, "fire_title");
    EXPECT_EQ(skills[0].cost, (std::vector<int>{120, 180}));
    ASSERT_EQ(skills[0].levels.size(), 2u);
    // The properties of a level are listed by name, not in file order: damage comes first here
    // although the file has it second.
    EXPECT_EQ(skills[0].levels[1].string(), "damage:16,skill_fire_bullet_frequence:4");
    EXPECT_EQ(skills[1].name, "ice");
    EXPECT_TRUE(skills[1].cost.empty());
    EXPECT_TRUE(skills[1].levels.empty());
}

TEST_F(TowersInfoTest, AMissingTableIsEmptyAndABrokenOneKeepsWhatParsed) {
    {
        // The inner block ends this capture before the second half starts its own, so each check
        // sees the messages of its own load.
        engine::testkit::LogCapture log;
        qxTowersInfo* table = qxTowersInfo::shared();
        EXPECT_TRUE(log.contains("towers: ini/towers.xml is missing; no towers"));
        std::list<std::string> names;
        table->fetch(names);
        EXPECT_TRUE(names.empty());
        EXPECT_EQ(table->get_playable_count_max(), 0);
        EXPECT_EQ(table->getDigCost(), 0);
        EXPECT_EQ(table->getCost("arrow", 1), 0u);
    }
    // The empty table is already loaded and would be kept. Dropping the singletons makes the next
    // shared() read the file written below.
    resetSingletons();
    // The text breaks off inside the value of the cost attribute. The dig cost and the tower's
    // name stand before the break and survive, while the list that has begun with "1" must not
    // turn into a price of 1.
    writeTable(R"(<towers digcost="5"><tower name="arrow"><cost value="1)");
    engine::testkit::LogCapture log;
    qxTowersInfo* table = qxTowersInfo::shared();
    EXPECT_TRUE(log.contains("ini/towers.xml"));
    EXPECT_EQ(table->getDigCost(), 5);
    EXPECT_TRUE(table->isExist("arrow"));
    EXPECT_EQ(table->getCost("arrow", 1), 999u) << "the unfinished price list is no price";
}

TEST_F(TowersInfoTest, ANegativeDigCostIsLoggedAndFree) {
    // The negative price becomes 0 and the 20 after it keeps its place as level 2. Prices are
    // compared as unsigned numbers, where a -5 taken over as it is would wrap to a huge one.
    writeTable(R"(<towers digcost="-40"><tower name="arrow"><cost value="-5,20"/></tower></towers>)");
    engine::testkit::LogCapture log;
    qxTowersInfo* table = qxTowersInfo::shared();
    EXPECT_TRUE(log.contains("digcost -40 is negative"));
    EXPECT_EQ(table->getDigCost(), 0) << "opening a place never pays the player";
    EXPECT_EQ(table->getCost("arrow", 1), 0u);
    EXPECT_EQ(table->getCost("arrow", 2), 20u);
}

// The chain runs from para to base to root, and a value is taken from the nearest file that has
// it. Radius and health stand in more than one file with different numbers, so a wrong order of
// merging would show.
TEST_F(TowersInfoTest, UnitHeadlinesMergeTemplateChainsAndStopAtACycle) {
    dir.write("ini/units/base.xml", R"(<unit unittype="desant" unitlayer="sky" radius="10" health="50" template="ini/units/root.xml"/>)");
    dir.write("ini/units/root.xml", R"(<unit velocity="33" radius="1" health="2"/>)");
    dir.write("ini/units/para.xml", R"(<unit template="ini/units/base.xml" health="80">
  <effects><positive damage="12" armor="3"/></effects></unit>)");
    // Each half of the cycle has one value the other lacks. Both must arrive, which shows that
    // stopping at the repeated file keeps what was merged before it.
    dir.write("ini/units/loop_a.xml", R"(<unit template="ini/units/loop_b.xml" radius="5"/>)");
    dir.write("ini/units/loop_b.xml", R"(<unit template="ini/units/loop_a.xml" health="7"/>)");

    qxUnitInfo* units = qxUnitInfo::shared();
    const qxUnitInfo::Info& para = units->info("para");
    EXPECT_EQ(para.type, UnitType::desant);
    EXPECT_EQ(para.layer, static_cast<int>(UnitLayer::sky));
    EXPECT_FLOAT_EQ(para.radius, 10);   // the nearer template wins
    EXPECT_FLOAT_EQ(para.health, 80);   // the unit's own value wins
    EXPECT_FLOAT_EQ(para.velocity, 33); // from the template's template
    EXPECT_FLOAT_EQ(para.damage, 12);
    EXPECT_FLOAT_EQ(para.armor, 3);

    // The capture starts before the first request for loop_a, since the chain is followed, and the
    // cycle logged, during that request.
    engine::testkit::LogCapture log;
    const qxUnitInfo::Info& loop = units->info("loop_a");
    EXPECT_FLOAT_EQ(loop.radius, 5);
    EXPECT_FLOAT_EQ(loop.health, 7);
    EXPECT_TRUE(log.contains("is met again; its chain ends there"));

    // A unit without a file has every value of an empty element.
    const qxUnitInfo::Info& none = units->info("ghost");
    // A missing file is no error for the caller: it gets a usable record with default values, so
    // isUnitExist is the way to find out whether the unit is there.
    EXPECT_EQ(none.type, UnitType::none);
    EXPECT_EQ(none.layer, static_cast<int>(UnitLayer::earth));
    EXPECT_FLOAT_EQ(none.health, 0);
    EXPECT_EQ(UnitsDictionary::shared()->getUnitPath("ghost"), "");
    EXPECT_TRUE(units->isUnitExist("para"));
    EXPECT_FALSE(units->isUnitExist("nobody"));
}

class SampleTowersTest : public testing_support::SampleAssetsTest {};

TEST_F(SampleTowersTest, TheSampleTableReadsItsLevelFiles) {
    engine::testkit::LogCapture log;
    qxTowersInfo* table = qxTowersInfo::shared();
    EXPECT_FALSE(log.contains("unknown"));
    std::list<std::string> names;
    table->fetch(names);
    EXPECT_EQ(Names(names.begin(), names.end()), (Names{"crossbow", "catapult", "barracks"}));
    struct Row {
        const char* tower;
        unsigned level;
        unsigned cost;
        int sell, dmg, rng, spd;
    };
    // Crossbow and barracks sell at 0.6 of the price (70 gives 42, 90 gives 54), the catapult at
    // half (100 gives 50). The speeds are whole numbers of shots per hundred seconds. These rows
    // follow the sample's files and must change together with them.
    const Row rows[] = {
        {"crossbow", 1, 70, 42, 8, 150, 142},   {"crossbow", 2, 110, 66, 15, 165, 142},
        {"crossbow", 3, 160, 96, 18, 180, 142}, {"catapult", 1, 100, 50, 25, 200, 40},
        {"catapult", 3, 200, 100, 70, 230, 40},
        // The barracks fights through its soldiers: no damage or speed of its own, its reach growing.
        {"barracks", 1, 90, 54, 0, 130, 0},     {"barracks", 3, 170, 102, 0, 160, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tower) + " " + std::to_string(r.level));
        EXPECT_EQ(table->getCost(r.tower, r.level), r.cost);
        EXPECT_EQ(table->getSellCost(r.tower, r.level), r.sell);
        EXPECT_EQ(table->get_dmg(r.tower, r.level), r.dmg);
        EXPECT_EQ(table->get_rng(r.tower, r.level), r.rng);
        EXPECT_EQ(table->get_spd(r.tower, r.level), r.spd);
    }
    EXPECT_EQ(table->getCost("crossbow", 4), 999u);
    EXPECT_EQ(table->getSkills("crossbow").size(), 2u);
}

TEST_F(SampleTowersTest, TheLaboratoryBadgeShowsWhenTheTablesNextPriceCanBePaid) {
    // The crossbow needs no level and starts at laboratory level 1 (next: 200); the catapult waits
    // for level 2 and stays at 0 (next: 150).
    qxTowersInfo::shared();
    UserData* store = UserData::shared();
    // The rows below rest on these starting levels, so the test ends here if the load did not set
    // them.
    ASSERT_EQ(store->tower_upgradeLevel("crossbow"), 1);
    ASSERT_EQ(store->tower_upgradeLevel("catapult"), 0);
    struct Row {
        int gold, catapultLevel;
        bool due;
    };
    // The crossbow stays at level 1 and its next price is 200 in every row. With the catapult at 0
    // the cheapest step is 150, so 149 is too little and 150 is enough. With the catapult at 1 the
    // crossbow's 200 becomes the cheapest, and at 5 it is the one step left.
    const Row rows[] = {{149, 0, false}, {150, 0, true}, {199, 1, false}, {200, 1, true}, {600, 5, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.gold);
        ScoreCounter::shared()->setMoney(mg::Resource::Crystals, r.gold, false);
        store->tower_upgradeLevel("catapult", r.catapultLevel);
        EXPECT_EQ(Notifier::shared()->hasNotificationLab(), r.due);
    }
    // Both at the last laboratory level: nothing left to buy.
    store->tower_upgradeLevel("crossbow", 5);
    // The 600 crystals of the last row are still there, so the badge is off because of the levels
    // and not for want of money.
    EXPECT_FALSE(Notifier::shared()->hasNotificationLab());
}

}  // namespace
}  // namespace game
