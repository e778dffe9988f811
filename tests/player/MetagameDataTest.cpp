// The static metagame data and the user model: the game data loaded into the store (the sample's
// and ours), its lookups, the step descriptions, what a broken file or an undefined name does, and
// the user model read, initialised against the data and written back as "user_sd.xml" holds it.

#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "player/mg/DataStorage.h"
#include "player/mg/Factory.h"
#include "player/mg/ModelUser.h"
#include "tests/support/MetagameTest.h"

namespace game::mg {
namespace {

using engine::testkit::LogCapture;

// Checks the data store and the user model mostly through two views: the XML text they write, and
// the addresses of the records they hand out. Data flows one way: initialize_xml fills the single
// shared store, makeUser builds or reads a user whose records point into that store, and written
// turns the user back into text. Because the store is shared, each initialize_xml within a test
// changes what the lookups after it find, so the order of the reads is part of what is tested.
// UserModelTest further down is the same fixture under another name.
class MetagameDataTest : public testing_support::MetagameTest {
protected:
    // Writes the store under a fresh "data" root and leaves out the XML declaration, so the result
    // can go straight back into initialize_xml and two results can be compared as plain strings.
    static std::string storeText() {
        pugi::xml_document doc;
        DataStorage::shared()->serialize_xml(doc.append_child("data"));
        std::ostringstream out;
        doc.save(out, " ", pugi::format_default | pugi::format_no_declaration);
        return out.str();
    }
};

TEST_F(MetagameDataTest, TheSampleDataLoadsAndWritesBackAsItReads) {
    engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
    engine::FileSystem::shared().setSearchPaths({""});
    loadData("data/data.xml");
    DataStorage* store = DataStorage::shared();
    const DataMine* violet = store->get<DataMine>("mine_violet");
    // ASSERT rather than EXPECT, since the lines below index into levels and would read past its
    // end if it were shorter.
    ASSERT_EQ(violet->levels.size(), 3u);
    EXPECT_EQ(violet->resource, Resource(Resource::Violet));
    EXPECT_EQ(violet->levels[0].productivity, 60);
    EXPECT_EQ(violet->levels[1].price_upgrade, (Price{{Resource::Crystals, 400}, {Resource::Violet, 50}}));
    // The code relies on these being defined.
    for (const char* item : {"bonusitem_dynamite", "bonusitem_ice", "bonusitem_laser"}) {
        EXPECT_NO_THROW(store->get<DataBonusUpgradeLevels>(item)) << item;
        EXPECT_NO_THROW(store->get<DataBonusUnlock>(item)) << item;
    }
    // The paths point at the store's own step records.
    const DataBonusUpgradeLevels* ice = store->get<DataBonusUpgradeLevels>("bonusitem_ice");
    ASSERT_EQ(ice->levels.size(), 2u);
    // Compares addresses, not contents: a path holds pointers to the step records, so a copy with
    // equal values would fail here.
    EXPECT_EQ(ice->levels[0], store->get<DataBonusUpgrade>("ice_1"));

    const std::string first = storeText();
    store->initialize_xml(first);
    // The text written after reading the first text must match it exactly, so writing loses
    // nothing that reading takes in and keeps a stable order.
    EXPECT_EQ(storeText(), first);
    // velocity_rate absent reads 1 and is not written back.
    EXPECT_EQ(store->get<DataBonusUpgrade>("dynamite_1")->velocity_rate, 1.f);
    // The search covers the whole text, so no record in the sample may write the default rate of
    // 1.
    EXPECT_EQ(first.find("velocity_rate=\"1\""), std::string::npos);
}

TEST_F(MetagameDataTest, LaterEntriesWinAndUndefinedNamesAreReported) {
    LogCapture log;
    DataStorage* store = DataStorage::shared();
    // Key "m" comes twice with different resources, and "no_value" has no value element. Of the
    // two paths, "good" names only the defined step "s", while "bad" names "s" and then a step
    // that is defined nowhere.
    store->initialize_xml(R"(<data>
        <mines>
          <pair key="m"><value name="m" resource="Fuel"/></pair>
          <pair key="m"><value name="m" resource="Violet"/></pair>
          <pair key="no_value"/>
        </mines>
        <bonus_upgrades><pair key="s"><value name="s"/></pair></bonus_upgrades>
        <bonus_upgrade_levelses>
          <pair key="good"><value name="good"><levels><data value="s"/></levels></value></pair>
          <pair key="bad"><value name="bad"><levels><data value="s"/><data value="missing"/></levels></value></pair>
        </bonus_upgrade_levelses>
      </data>)");
    EXPECT_EQ(store->get<DataMine>("m")->resource, Resource(Resource::Violet));
    // Three pairs were read but one record remains: the second "m" replaced the first, and the
    // pair without a value added nothing.
    EXPECT_EQ(store->mines.size(), 1u);
    // A path naming an undefined step is left out; the rest loads.
    EXPECT_EQ(store->get<DataBonusUpgradeLevels>("good")->levels.size(), 1u);
    // The path is dropped whole, not shortened to its valid first step; a shortened path would
    // quietly change how many steps an item has.
    EXPECT_EQ(store->bonus_upgrade_levelses.count("bad"), 0u);
    EXPECT_TRUE(log.contains("'bad' cannot be read"));
    EXPECT_THROW(store->get<DataBonusUpgradeLevels>("bad"), std::out_of_range);
    // Lookups are kept apart by record type: "good" exists as an upgrade path, yet asking for an
    // unlock record of that name still throws.
    EXPECT_THROW(store->get<DataBonusUnlock>("good"), std::out_of_range);

    // A record is known by its key, which its references are written with too.
    store->initialize_xml(R"(<data><bonus_upgrades><pair key="s"><value name="other"/></pair></bonus_upgrades>
        <bonus_upgrade_levelses><pair key="p"><value><levels><data value="s"/></levels></value></pair></bonus_upgrade_levelses></data>)");
    EXPECT_EQ(store->get<DataBonusUpgrade>("s")->name, "s");
    // The value element of "p" has no name attribute at all, so the name is filled in from the
    // pair's key.
    EXPECT_EQ(store->get<DataBonusUpgradeLevels>("p")->name, "p");
    EXPECT_TRUE(log.contains("names itself 'other'; read as 's'"));
    const std::string text = storeText();
    store->initialize_xml(text);
    // Once read, names equal their keys, so the mismatch with "other" is gone from the written
    // text and a second pass changes nothing.
    EXPECT_EQ(storeText(), text);
}

TEST_F(MetagameDataTest, TextThatDoesNotParseLeavesTheStoreEmpty) {
    LogCapture log;
    // The mines and data elements are never closed, so the parser rejects the text even though the
    // pair inside is complete.
    DataStorage::shared()->initialize_xml("<data><mines><pair key=\"m\"><value name=\"m\"/></pair>");
    EXPECT_TRUE(DataStorage::shared()->mines.empty());
    // A failed read still counts as loaded, so isLoaded tells that a read took place, not that the
    // store holds any records.
    EXPECT_TRUE(DataStorage::shared()->isLoaded());
    EXPECT_TRUE(log.contains("does not parse"));
    EXPECT_THROW(mine(), std::out_of_range);
}

// The player's records point into the store; reading the data again (the same text, a changed one,
// one without a record, a broken one) never leaves them pointing at freed records. Under the address
// sanitizer every read below would stop the test otherwise.
TEST_F(MetagameDataTest, ReadingTheDataAgainKeepsThePlayersRecordsValid) {
    IntrusivePtr<ModelUser> user = makeUser(kNow);
    const ModelMine* violet = user->system_mine->models.at("mine_violet").get();
    const ModelBonusUpgrade* ice = user->system_bonus_upgrade->models.at("bonusitem_ice").get();
    ASSERT_TRUE(violet->data && ice->data);
    // These two addresses are kept for the whole test; the later reads are checked against them to
    // show that records are reused and not made anew.
    const DataMine* record = violet->data;
    const DataBonusUpgrade* firstStep = ice->data->levels.at(0);

    DataStorage* store = DataStorage::shared();
    const std::string text = engine::FileSystem::shared().readText("data/data.xml");
    store->initialize_xml(text);
    EXPECT_EQ(store->get<DataMine>("mine_violet"), record) << "a record the data still defines stays where it was";
    EXPECT_EQ(store->get<DataBonusUpgrade>("ice_1"), firstStep);

    // A changed record is changed in place; the player's mine reads the new rules.
    std::string changed = text;
    // 17 is the length of the replaced text: 12 letters, the equals sign, two quotes and two
    // digits. Only the first match changes, which has to be level 0 of the violet mine for the
    // checks below to hold. If the text were not found, replace would throw and fail the test.
    changed.replace(changed.find("productivity=\"60\""), 17, "productivity=\"90\"");
    store->initialize_xml(changed);
    EXPECT_EQ(violet->data->levels.at(0).productivity, 90);
    EXPECT_EQ(user->system_mine->get_productivity(violet->data, 0), 90);

    // A record the data no longer defines is out of the store, but what points at it still reads it.
    std::string without = text;
    // Cuts from the start of the "ice_1" pair up to the start of "ice_2", which removes exactly
    // one step as long as the two stand next to each other in the data file.
    without.erase(without.find("<pair key=\"ice_1\">"), without.find("<pair key=\"ice_2\">") - without.find("<pair key=\"ice_1\">"));
    LogCapture log;
    store->initialize_xml(without);
    EXPECT_THROW(store->get<DataBonusUpgrade>("ice_1"), std::out_of_range);
    EXPECT_EQ(store->bonus_upgrade_levelses.count("bonusitem_ice"), 0u) << "its path names a step that is gone";
    EXPECT_EQ(ice->data->levels.at(0)->name, "ice_1");
    // The ice item of this new user has no step bought, so the base rate of 1 comes back
    // unchanged, even though its path has left the store.
    EXPECT_FLOAT_EQ(user->system_bonus_upgrade->get_velocity_rate("bonusitem_ice", 1.f), 1.f);

    // Text that does not parse empties the store; the records stay readable.
    store->initialize_xml("<data><mines>");
    EXPECT_TRUE(store->mines.empty());
    EXPECT_EQ(violet->data->name, "mine_violet");
    EXPECT_EQ(violet->data->levels.size(), 3u);
    // Production began at kNow and the user's time is still kNow, so nothing has been collected;
    // the call still has to read the mine record after the store was emptied.
    EXPECT_EQ(user->system_mine->get_collected(user.get(), violet->data), 0);

    // Read once more, each name is back at the address it always had, with the data's values.
    store->initialize_xml(text);
    // The record was out of the store in between, so equal addresses show that a name returning to
    // the data gets its old record back, and pointers held by the user see the new values.
    EXPECT_EQ(store->get<DataMine>("mine_violet"), record);
    EXPECT_EQ(store->get<DataBonusUpgrade>("ice_1"), firstStep);
    EXPECT_EQ(violet->data->levels.at(0).productivity, 60);
}

TEST_F(MetagameDataTest, AStepDescribesItsFirstEffect) {
    struct Row {
        const char* attributes;
        const char* key;
        float value;
    };
    // Where a step has several effects, the earlier kind decides: add_damage comes before
    // rate_damage, which comes before rate_radius. A timed effect counts if either its rate or its
    // time is set, so velocity_rate 0.5 without a time gives the velocity key with value 0. A
    // negative fire_time counts as well. A velocity_rate of 1.5 is no slowdown and add_count 0
    // adds nothing, so that row has no description.
    const Row rows[] = {
        {"add_damage=\"5\" rate_damage=\"10\"", "description_add_damage", 5},
        {"rate_damage=\"10\" rate_radius=\"3\"", "description_rate_damage", 10},
        {"rate_radius=\"15\"", "description_rate_radius", 15},
        // The timed effects give their time, not their rate.
        {"fire_rate=\"0.5\" fire_time=\"2\"", "description_fire_rate", 2},
        {"fire_time=\"-1\"", "description_fire_rate", -1},
        {"velocity_rate=\"0.5\"", "description_velocity_rate", 0},
        {"velocity_time=\"3\"", "description_velocity_rate", 3},
        {"add_count=\"2\"", "description_add_count", 2},
        {"medic_rate_radius=\"12\"", "description_medic_rate_radius", 12},
        {"medic_rate_heal=\"20\"", "description_medic_rate_heal", 20},
        {"velocity_rate=\"1.5\" add_count=\"0\"", "", 0},
        {"", "", 0},
    };
    for (const Row& row : rows) {
        pugi::xml_document doc;
        doc.load_string((std::string("<value ") + row.attributes + "/>").c_str());
        // A new step for each row, so that no attribute of an earlier row can remain and decide
        // the description.
        DataBonusUpgrade step;
        step.deserialize_xml(doc.first_child());
        EXPECT_EQ(step.get_description(), row.key) << row.attributes;
        EXPECT_FLOAT_EQ(step.get_description_value(), row.value) << row.attributes;
    }
}

// --- the user model ---

using UserModelTest = MetagameDataTest;

TEST_F(UserModelTest, AFreshModelGetsEveryRecordTheDataDefines) {
    IntrusivePtr<ModelUser> user = makeUser(kNow);
    EXPECT_TRUE(user->initialized);
    EXPECT_EQ(user->initialized_time, kNow);
    ASSERT_TRUE(user->system_mine);
    const IntrusivePtr<ModelMine>& mineModel = user->system_mine->models.at("mine_violet");
    // Pointer comparison: the model refers to the store's own mine record and holds no copy of its
    // rules.
    EXPECT_EQ(mineModel->data, mine());
    EXPECT_EQ(mineModel->level, 0);
    EXPECT_EQ(mineModel->start_production_time, kNow);
    ASSERT_TRUE(user->system_bonus_upgrade);
    const auto& bonus = user->system_bonus_upgrade->models;
    ASSERT_EQ(bonus.size(), 2u);
    EXPECT_EQ(bonus.at("bonusitem_ice")->max_level, 2);
    EXPECT_TRUE(bonus.at("bonusitem_ice")->unlock);
    EXPECT_EQ(bonus.at("bonusitem_dynamite")->unlock_data.price_unlock, (Price{{Resource::Violet, 40}}));
    // The systems report through the model's notifier and pay from its currencies.
    EXPECT_EQ(user->system_mine->notifier, user->notifier);
    // The cast turns the counter into its ResourceStorage base, so that both sides are the same
    // pointer type and the check is whether they are one object.
    EXPECT_EQ(user->system_bonus_upgrade->resources.get(), static_cast<ResourceStorage*>(ScoreCounter::shared()));
}

TEST_F(UserModelTest, AFileKeepsThePlayersRecordsAndGainsWhatItLacks) {
    // Written by an older data version: no mine yet, and the ice item locked at a stale maximum.
    const std::string older = R"(<user initialized="true" initialized_time="1600000000" current_time="1650000000">
        <system_bonus_upgrade type="SystemBonusUpgrade"><models>
          <pair key="bonusitem_ice"><value type="ModelBonusUpgrade" data="bonusitem_ice" level="1" max_level="7"/></pair>
        </models></system_bonus_upgrade>
        <system_mine type="SystemMine"><models/></system_mine>
      </user>)";
    IntrusivePtr<ModelUser> user = makeUser(kNow, older);
    // The file says it is initialized, so its first start time is kept, while current_time moves
    // on from the stored value to kNow.
    EXPECT_EQ(user->initialized_time, 1600000000);
    EXPECT_EQ(user->current_time, kNow);
    const ModelMine& fresh = *user->system_mine->models.at("mine_violet");
    EXPECT_EQ(fresh.level, 0);
    // A mine added to an old save starts producing now. Counting from the stored 1600000000 would
    // credit the player with output for time when the mine did not exist.
    EXPECT_EQ(fresh.start_production_time, kNow);
    const ModelBonusUpgrade& ice = *user->system_bonus_upgrade->models.at("bonusitem_ice");
    EXPECT_EQ(ice.level, 1);
    // The level is the player's and stays at 1, but the maximum belongs to the data: the stored 7
    // gives way to 2. The unlock missing from the file is set because ice is a default item.
    EXPECT_EQ(ice.max_level, 2);
    EXPECT_TRUE(ice.unlock);
    EXPECT_EQ(user->system_bonus_upgrade->models.count("bonusitem_dynamite"), 1u);
}

TEST_F(UserModelTest, WhatIsWrittenReadsBackTheSame) {
    IntrusivePtr<ModelUser> user = makeUser(kNow);
    user->system_mine->models.at("mine_violet")->level = 1;
    user->system_mine->models.at("mine_violet")->start_upgrade_time = kNow - 10;
    user->system_bonus_upgrade->models.at("bonusitem_dynamite")->level = 1;
    // Moves the clock before writing, so current_time differs from the start time and the check on
    // the root attribute can tell the two apart.
    user->update(kNow + 5);
    const std::string text = written(*user);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    const pugi::xml_node root = doc.child("user");
    EXPECT_STREQ(root.attribute("initialized").value(), "true");
    EXPECT_EQ(root.attribute("current_time").as_llong(), kNow + 5);
    const pugi::xml_node mineValue = root.child("system_mine").child("models").child("pair").child("value");
    EXPECT_STREQ(root.child("system_mine").attribute("type").value(), "SystemMine");
    EXPECT_STREQ(mineValue.attribute("type").value(), "ModelMine");
    // A record is saved as its name in the data, not as its contents, so changed rules apply to
    // old saves too, and a name that is gone cannot be resolved.
    EXPECT_STREQ(mineValue.attribute("data").value(), "mine_violet");

    IntrusivePtr<ModelUser> again = makeUser(kNow + 5, text);
    // Read back at the very time the text holds. Any other time would replace current_time and
    // make the two texts differ without a fault in the reading.
    EXPECT_EQ(written(*again), text);
}

TEST_F(UserModelTest, MissingAndUnknownSystemsAreMadeAfresh) {
    struct Row {
        const char* name;
        const char* file;
    };
    const Row rows[] = {
        {"no mine system", R"(<user initialized="true"/>)"},
        {"a type no class has", R"(<user><system_mine type="SystemOfPlanets"><models/></system_mine></user>)"},
        {"a type of another class", R"(<user><system_mine type="SystemBonusUpgrade"/></user>)"},
        {"an entry without a value", R"(<user><system_mine type="SystemMine"><models><pair key="mine_violet"/></models></system_mine></user>)"},
    };
    // All four files must end the same way, with a mine system holding a new violet mine that
    // produces from kNow. The third type is a real class, but not one that fits the mine system's
    // place.
    for (const Row& row : rows) {
        IntrusivePtr<ModelUser> user = makeUser(kNow, row.file);
        ASSERT_TRUE(user->system_mine) << row.name;
        ASSERT_EQ(user->system_mine->models.count("mine_violet"), 1u) << row.name;
        EXPECT_EQ(user->system_mine->models.at("mine_violet")->start_production_time, kNow) << row.name;
    }
}

TEST_F(UserModelTest, NamesTheDataDoesNotDefineCannotBeRead) {
    const char* files[] = {
        R"(<user><system_mine type="SystemMine"><models><pair key="m"><value type="ModelMine" data="mine_gold"/></pair></models></system_mine></user>)",
        R"(<user><system_bonus_upgrade type="SystemBonusUpgrade"><models><pair key="b"><value type="ModelBonusUpgrade" data="bonusitem_nuke"/></pair></models></system_bonus_upgrade></user>)",
    };
    for (const char* file : files) {
        pugi::xml_document doc;
        doc.load_string(file);
        ModelUser user;
        // Calls deserialize_xml directly, so the exception comes from reading and not from the
        // later initialisation. Unlike an unknown system type, which is replaced by a new system,
        // an undefined record name stops the read.
        EXPECT_THROW(user.deserialize_xml(doc.document_element()), std::out_of_range) << file;
    }
}

TEST_F(UserModelTest, AStoredMineLevelOutsideTheDataReadsAsTheNearest) {
    // The violet mine has three levels, numbered 0 to 2: 7 is lowered to 2, -3 is raised to 0, and
    // 2 is already the last level and stays.
    for (const auto& [stored, read] : {std::pair{"7", 2}, std::pair{"-3", 0}, std::pair{"2", 2}}) {
        const std::string file = std::string(R"(<user><system_mine type="SystemMine"><models><pair key="mine_violet">)") +
                                 R"(<value type="ModelMine" data="mine_violet" level=")" + stored +
                                 R"("/></pair></models></system_mine></user>)";
        EXPECT_EQ(makeUser(kNow, file)->system_mine->models.at("mine_violet")->level, read) << stored;
    }
}

TEST_F(UserModelTest, EqualityFollowsTheRecordsAndTheirSharedParts) {
    IntrusivePtr<ModelUser> a = makeUser(kNow);
    // Made directly and not through makeUser, so it has no systems of its own, and the fields that
    // are to match are set by hand from those of the first user.
    IntrusivePtr<ModelUser> b = make_intrusive<ModelUser>();
    b->resources = a->resources;
    b->initialized = true;
    b->initialized_time = kNow;
    b->current_time = kNow;
    b->system_mine = a->system_mine;
    b->system_bonus_upgrade = a->system_bonus_upgrade;
    // Two notifiers always compare equal.
    EXPECT_TRUE(*a == *b);
    b->current_time += 1;
    EXPECT_TRUE(*a != *b);
    // Undoes the time difference, so that the next inequality can only come from the exchanged
    // mine system.
    b->current_time -= 1;
    // Systems are equal only when they hold the very same mine records.
    b->system_mine = makeUser(kNow)->system_mine;
    // The other user's mine has the same level and times, but it is a separate object, and that
    // alone makes the two users unequal.
    EXPECT_TRUE(*a != *b);
    EXPECT_TRUE(Factory::shared().isRegistered("ModelUser"));
}

}  // namespace
}  // namespace game::mg
