// The unit file: each root attribute as a row of its text and the fields of the unit it gives (every
// other field keeps the default), the child elements, bad values and unknown names; the unit files
// read through the document cache; the harpoon of a tower file.

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testkit/LogCapture.h"
#include "core/Config.h"
#include "core/NodePaths.h"
#include "framework/XmlLoader.h"
#include "tests/support/BattleTest.h"
#include "units/Garpun.h"
#include "units/UnitSkillCounter.h"
#include "units/UnitSkillRunTasksByTime.h"

namespace game {
namespace {

using testing_support::BattleTest;
using testing_support::describe;

class UnitXmlTest : public BattleTest {};

TEST_F(UnitXmlTest, EachAttributeGivesItsFieldsAndNothingElse) {
    struct Row {
        std::string attributes;
        std::map<std::string, std::string> changed;
        // A line the log must hold, for values the unit refuses.
        std::string logged;
    };
    xmlLoader::macros::set("test_sound", "audio/sound/steps.mp3");
    const std::vector<Row> rows = {
        {"", {}, ""},
        {R"(radius="85.5")", {{"radius", "85.50"}}, ""},
        {R"(health="120")", {{"health", "120.00/120.00/120.00"}}, ""},
        {R"(velocity="40")", {{"velocity", "40.00/40.00"}}, ""},
        {R"(unittype="tower")", {{"type", "tower"}}, ""},
        {R"(unittype="dragon")", {{"type", "none"}}, ""},
        {R"(maxlevel="3")", {{"maxlevel", "3/5"}}, ""},
        {R"(maxlevel="-2")", {}, "maxlevel=\"-2\" is below 0"},
        {R"(unitlayer="")", {{"unitlayer", "7"}}, ""},
        {R"(unitlayer="sky")", {{"unitlayer", "2"}}, ""},
        {R"(unitlayer="lava")", {{"unitlayer", "1"}}, ""},
        {R"(lifecost="2")", {{"lifecost", "2"}}, ""},
        {R"(maxtargets="3")", {{"maxtargets", "3"}}, ""},
        {R"(start_angle="90.7")", {{"angle", "90"}}, ""},
        {R"(damagebysector="yes" sectorangle="45")", {{"sector", "yes 45.00"}}, ""},
        {R"(maxtargetable="2")", {{"maxtargetable", "2"}}, ""},
        {R"(effect_on_shoot="type:laser")", {{"effect_on_shoot", "type:laser"}}, ""},
        {R"(extraTargetType="tower")", {{"extraTargetType", "tower"}}, ""},
        {R"(sound_onmove="##test_sound##")", {{"sound_onmove", "audio/sound/steps.mp3"}}, ""},
        {R"(allowtargets="earth,sky")", {{"allowtargets", "3"}}, ""},
        {R"(allowtargets="sea,lava")", {{"allowtargets", "5"}}, ""},
        {R"(exp="7.5")", {{"exp", "7.50"}}, ""},
        {R"(bullet="ini/units/shell.xml" additionalzorder="-4")",
         {{"bullet", "ini/units/shell.xml"}, {"additionalzorder", "-4"}}, ""},
        {R"(bullet_params="0,15,4x20|90,0,0x30")",
         {{"bullet_params", "0.00:15.00:4.00x20.00;90.00:0.00:0.00x30.00;"}}, ""},
        {R"(bullet_params="0,15|180,5,1x1")", {{"bullet_params", "180.00:5.00:1.00x1.00;"}},
         "an entry has fewer than three items"},
        {R"(linetrap_segment_size="12")", {}, ""},
        {R"(damage="12" fireResist="2" velocityRate="0.5" velocityTime="3")",
         {{"effect", "12.00 fire 0.00x0.00 resist 2.00 slow 0.50x3.00"}}, ""},
        {R"(allowmenu="no")", {{"showmenu", "no"}}, ""},
        {R"(turnonattack="no" invisible="yes" block_level_finish="no" random_target="yes" can_be_target="no")",
         {{"flags", "invisible random "}}, ""},
        {R"(healthstates="25,75,50")", {{"healthstates", "75.00;50.00;25.00;"}}, ""},
        {R"(critical="0.25")", {{"critical", "0.25"}}, ""},
        {R"(critical="nan" health="inf")", {}, "critical=\"nan\" is no finite number"},
        {R"(on_shoot_event_name="on_fire")", {{"on_shoot_event_name", "on_fire"}}, ""},
        {R"(set_state="move")", {{"state", "move"}}, ""},
        {R"(set_state="flying" push_event="nothing")", {}, ""},
        {R"(skill_frequence="0,3")", {}, "the index names no skill of the unit"},
        {R"(skill_frequence="7")", {}, "it needs an index and a value"},
        {R"(skill_fire_bullet_damage="15" skill_fire_bullet_frequence="4" skill_fire_explossion_damage_mul="3")",
         {{"upgrades", "firebullet 15.00/4 explosion 3.00/11 "}}, ""},
        {R"(skill_lightning="3" skill_explosion_on_death="2" skill_guitar_bullet="6" skill_sparks_bullet="1")",
         {{"upgrades", "lightning 3 deathblast 2 guitar 6 sparks 1 "}}, ""},
        {R"(skill_oil_bullet="4" skill_mine_duration="8" skill_mine_path="ini/units/mine.xml")",
         {{"upgrades", "oil 4 mines 8.00 ini/units/mine.xml "}}, ""},
        {R"(skill_monks_fireball="frequence:3,radius:60")", {{"upgrades", "fireball 3/1/60.00 "}}, ""},
        {R"(skill_rate_nearest_towers="1.3")", {{"upgrades", "tesla 1.30"}}, ""},
        {R"(skill_fire_rate="2" skill_velocity_rate="0.7")",
         {{"effect", "0.00 fire 2.00x0.00 resist 1.00 slow 0.70x1.00"}}, ""},
        {R"(name="grunt" color_of_hat="red")", {{"name", "grunt"}}, "unknown property 'color_of_hat'"},
    };
    const std::map<std::string, std::string> defaults = describe(*fromXml(""));
    for (const Row& row : rows) {
        engine::testkit::LogCapture log;
        IntrusivePtr<Unit> unit = fromXml(row.attributes);
        std::map<std::string, std::string> expected = defaults;
        for (const auto& [key, value] : row.changed) expected[key] = value;
        EXPECT_EQ(describe(*unit), expected) << row.attributes;
        if (!row.logged.empty()) {
            EXPECT_TRUE(log.contains(row.logged)) << row.attributes;
        }
    }
    EXPECT_EQ(defaults.at("health"), "1.00/1.00/1.00");
    EXPECT_EQ(defaults.at("unitlayer"), "1");
    EXPECT_EQ(defaults.at("maxlevel"), "1/5");
    EXPECT_EQ(defaults.at("flags"), "turn blocks targetable");
}

TEST_F(UnitXmlTest, ChildElementsAndTemplatesFromAFile) {
    xmlLoader::macros::set("test_sound", "audio/sound/tank.mp3");
    IntrusivePtr<Unit> unit = Unit::create(nullptr, "ini/units/gunner.xml");
    ASSERT_TRUE(unit);
    const std::map<std::string, std::string> d = describe(*unit);
    // The template's values, overridden by the file's own.
    EXPECT_EQ(d.at("radius"), "150.00");
    EXPECT_EQ(d.at("type"), "tower");
    EXPECT_EQ(d.at("maxlevel"), "3/5");
    EXPECT_EQ(d.at("exp"), "4.00");
    EXPECT_EQ(d.at("health"), "80.00/80.00/80.00");
    EXPECT_EQ(d.at("sound_onmove"), "audio/sound/tank.mp3");
    EXPECT_EQ(d.at("mover"), "45 0,90,180,270,");
    EXPECT_EQ(d.at("effect"), "12.00 fire 3.00x2.00 resist 2.00 slow 1.00x0.00");
    EXPECT_EQ(d.at("extra"), "2.00x3.00 1.50 small 1.00 0.50");
    EXPECT_EQ(d.at("machine"), "3/0.50/0.30");
    // "start_state" starts cocking; the load starts it once more.
    EXPECT_EQ(d.at("state"), "cocking");
    ASSERT_EQ(unit->getSkills().size(), 2u);
    EXPECT_TRUE(dynamic_cast<UnitSkillRunTasksByTime*>(unit->getSkills()[0].get()));
    EXPECT_TRUE(dynamic_cast<UnitSkillCounter*>(unit->getSkills()[1].get()));

    // A skill index that exists takes the frequence and the timer; one that is no timed skill is left.
    ASSERT_TRUE(unit->setProperty("skill_frequence", "0,7"));
    auto* timed = dynamic_cast<UnitSkillRunTasksByTime*>(unit->getSkills()[0].get());
    EXPECT_FLOAT_EQ(timed->getFrequence(), 7);
    EXPECT_FLOAT_EQ(timed->getTimer(), 7);
    EXPECT_TRUE(unit->setProperty("skill_frequence", "1,9"));
    EXPECT_FALSE(unit->setProperty("no_such_attribute", "1"));
}

TEST_F(UnitXmlTest, AnEffectsElementResetsWhatTheRootSet) {
    // The root's attributes come first, so "effects" wins and resets what it does not name.
    IntrusivePtr<Unit> unit = fromXml(R"(damage="30" velocityRate="0.5" velocityTime="2")",
                                      R"(<effects><positive fireRate="4"/></effects>)");
    EXPECT_EQ(describe(*unit).at("effect"), "0.00 fire 4.00x0.00 resist 1.00 slow 1.00x0.00");
}

TEST_F(UnitXmlTest, HealthStatesRunTheirEventsBothWays) {
    IntrusivePtr<Unit> unit = fromXml(R"(health="100" healthstates="25,75,50")",
                                      R"(<events>
                                           <e name="state0"><record mark="state0"/></e>
                                           <e name="state1"><record mark="state1"/></e>
                                           <e name="state3"><record mark="state3"/></e>
                                         </events>)");
    takeJournal();
    unit->setCurrentHealth(60);
    unit->setCurrentHealth(20);
    unit->setCurrentHealth(80);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"state1", "state3", "state0"}));

    // The health observers hear every change, also one to the same value.
    std::vector<std::string> heard;
    unit->observerHealth.add(1, [&](float current, float full) { heard.push_back(floatToStr(current) + "/" + floatToStr(full)); });
    unit->setCurrentHealth(80);
    unit->setRate(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"80.00/100.00", "200.00/200.00"}));
    EXPECT_FLOAT_EQ(unit->getHealth(), 200);
    // Full health hides the bar; a hit shows it.
    ASSERT_TRUE(unit->getHealthIndicator());
    EXPECT_FALSE(unit->getHealthIndicator()->isVisible());
    unit->setCurrentHealth(150);
    EXPECT_TRUE(unit->getHealthIndicator()->isVisible());
    EXPECT_FLOAT_EQ(unit->getHealthIndicator()->getProgress(), 0.75f);
}

TEST_F(UnitXmlTest, TheRangeCircleShowsTheRadiusOnTheIsometricGround) {
    Config::shared()->params.set("isometricValue", "2");
    // The sprite has no picture (no size): its size counts as 1 by 1.
    IntrusivePtr<Unit> unit = fromXml(R"(radius="50")", R"(<node name="radius" type="node"><node name="sprite" type="sprite"/></node>)");
    engine::Node* circle = unit->childByName("radius");
    ASSERT_TRUE(circle);
    EXPECT_FLOAT_EQ(circle->scaleX(), 100);
    EXPECT_FLOAT_EQ(circle->scaleY(), 50);
}

TEST_F(UnitXmlTest, IdsAndFolders) {
    IntrusivePtr<Unit> a = Unit::create();
    IntrusivePtr<Unit> b = Unit::create();
    EXPECT_EQ(b->getId(), a->getId() + 1);
    EXPECT_EQ(all_units().count(a.get()), 1u);

    // The setting is read once per process; this process reads it as set here.
    Config::shared()->params.set("unitsInSubDirs", "yes");
    EXPECT_EQ(Unit::getFolderPath(UnitType::creep), "ini/units/creep");
    EXPECT_EQ(Unit::getFolderPath(UnitType::tower), "ini/units/tower");
    EXPECT_EQ(Unit::getFolderPath(UnitType::desant), "ini/units");
    EXPECT_EQ(Unit::getFolderPath(UnitType::hero), "ini/units/hero");
    EXPECT_EQ(Unit::getFolderPath(UnitType::other), "ini/units");
}

TEST_F(UnitXmlTest, AMissingOrBrokenFileGivesADefaultUnitAndOneLine) {
    engine::testkit::LogCapture log;
    IntrusivePtr<Unit> missing = Unit::create(nullptr, "ini/units/nowhere.xml");
    ASSERT_TRUE(missing);
    std::map<std::string, std::string> d = describe(*missing);
    EXPECT_EQ(d, describe(*fromXml("")));
    EXPECT_TRUE(log.contains("ini/units/nowhere.xml': file not found"));
}

// The unit file is read and parsed once: later units of it come from the loader's document cache,
// and they equal units read without the cache.
TEST_F(UnitXmlTest, UnitsComeFromTheDocumentCacheAndEqualUncachedOnes) {
    const std::string path = writable.path() + "/cached_unit.xml";
    auto write = [&path](const std::string& health) {
        std::ofstream(path) << "<unit name=\"cached\" health=\"" << health << "\" radius=\"70\" allowtargets=\"sky\">"
                            << "<mover><params><allowangles value=\"0,180\"/></params></mover>"
                            << "<skills><runeventsbytime frequence=\"2\"/></skills></unit>";
    };
    write("50");
    IntrusivePtr<Unit> first = Unit::create(nullptr, path);
    const size_t cached = xmlLoader::cachedDocumentCount();
    // Changed on disk behind the engine's back: the cache serves what it read.
    write("999");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(describe(*Unit::create(nullptr, path)), describe(*first));
    EXPECT_EQ(xmlLoader::cachedDocumentCount(), cached);

    xmlLoader::setDocumentCacheEnabled(false);
    write("50");
    IntrusivePtr<Unit> uncached = Unit::create(nullptr, path);
    xmlLoader::setDocumentCacheEnabled(true);
    EXPECT_EQ(describe(*uncached), describe(*first));
    EXPECT_EQ(describe(*first).at("health"), "50.00/50.00/50.00");
}

// A tower file with "create_garpun" is read before the tower has a board or a parent: nothing is
// made then, and nothing is left behind.
TEST_F(UnitXmlTest, AHarpoonNeedsABoardAParentAndALightTarget) {
    IntrusivePtr<Unit> alone = Unit::create(nullptr, "ini/units/harpoon_tower.xml");
    ASSERT_TRUE(alone);
    EXPECT_FALSE(findNodeWithName<Garpun>(alone.get(), "harpoon"));

    board = makeBoard();
    IntrusivePtr<Unit> noParent = Unit::create(board.get(), "ini/units/harpoon_tower.xml");
    ASSERT_TRUE(noParent);
    EXPECT_EQ(noParent->childCount(), 1u);  // the health bar alone

    // On the field beside a light creep, the tower's file throws the harpoon into the field.
    IntrusivePtr<Unit> creep = fromXml(R"(name="rat" health="40")", "", board.get());
    creep->setPosition(engine::Vec2(30, 0));
    board->addUnit(creep);
    IntrusivePtr<Unit> tower = Unit::create();
    tower->setGameBoard(board.get());
    layer->field->addChild(tower.get());
    tower->load("ini/units/harpoon_tower.xml");
    auto* harpoon = findNodeWithName<Garpun>(layer->field.get(), "harpoon");
    ASSERT_TRUE(harpoon);
    EXPECT_EQ(harpoon->parent(), layer->field.get());
    EXPECT_EQ(harpoon->getTarget(), creep.get());
    // The creep is not above the tower: the harpoon is drawn in front of it.
    EXPECT_EQ(harpoon->localZOrder(), 99999);
}

}  // namespace
}  // namespace game
