// The user-data facade: its keys across a save and a restart, the level, tower, bonus item and hero
// rules, and the cloud copy: its document, the question on a fresh device, and merging a valid, a
// corrupt and an unreadable copy without losing the player's state.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/base/Clock.h"
#include "engine/testkit/LogCapture.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/UserModelHost.h"
#include "services/PlayServises.h"
#include "tests/support/PlayerTest.h"
#include "units/HeroExp.h"

namespace game {
namespace {

using engine::testkit::LogCapture;
using Ids = std::vector<unsigned>;

// A file that does not exist gives an empty string, as the failed stream yields no characters.
// Binary mode keeps line ends as they are on disk, which the exact comparisons below need.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A second facade over the same file: the game after a restart.
struct Restarted : UserData {};

// The metagame model's side. Its model is a "user" element whose "mine" children must name known
// mines, as the real model's lookups of static data require.
class FakeModelHost : public UserModelHost {
public:
    explicit FakeModelHost(const std::string& storePath) : storePath_(storePath) {
        model.load_string(R"(<user initialized="true"><mine name="mine_violet" level="1"/></user>)");
    }

    // Takes the place of writing the model, and notes whether the store reached the disk first.
    void saveUser() override {
        ++saves;
        // The store file must already hold what was written before the save.
        storeSavedFirst = slurp(storePath_).find("level_passed") != std::string::npos;
    }
    // Leaves an empty document, after which writeUser returns false.
    void resetUser() override {
        ++resets;
        model.reset();
    }
    // Copies the attributes and children into the element the caller supplies. Without a "user"
    // element it returns false before touching that element.
    bool writeUser(pugi::xml_node element) const override {
        const pugi::xml_node user = model.child("user");
        if (!user) return false;
        for (pugi::xml_attribute a : user.attributes()) element.append_copy(a);
        for (pugi::xml_node c : user.children()) element.append_copy(c);
        return true;
    }
    bool hasInitializedUser() const override { return initialised; }
    // Throws for an unknown mine and changes nothing, so a copy can be tried before it is loaded.
    // A mine without a name attribute fails too, since it reads as an empty name.
    void checkUser(const pugi::xml_node& element) const override {
        for (pugi::xml_node mine : element.children("mine"))
            if (std::string(mine.attribute("name").value()) != "mine_violet")
                throw std::out_of_range(std::string("no mine ") + mine.attribute("name").value());
    }
    void loadUser(const pugi::xml_node& element, int64_t now) override {
        // Checked before the reset: if this throws, the present model is still whole.
        checkUser(element);
        model.reset();
        model.append_copy(element);
        loadedAt = now;
    }

    // The raw format adds no indentation or line breaks, so the tests can compare the result with
    // a one-line literal.
    std::string modelText() const {
        std::ostringstream out;
        model.save(out, "", pugi::format_raw | pugi::format_no_declaration);
        return out.str();
    }

    pugi::xml_document model;
    // Set by the tests independently of what model holds, to play a device whose metagame has not
    // started yet.
    bool initialised = true;
    int saves = 0, resets = 0;
    bool storeSavedFirst = false;
    // Stays 0 until loadUser succeeds, so the tests also use it to see whether a model was handed
    // over at all.
    int64_t loadedAt = 0;

private:
    std::string storePath_;
};

class UserDataTest : public testing_support::PlayerTest {
protected:
    void SetUp() override {
        // The base goes first, as the configuration and the user data used below come from its
        // set-up.
        PlayerTest::SetUp();
        Config::shared()->params.set("heroesCountSelectMin", "2");
        Config::shared()->params.set("heroesCountSelectMax", "6");
        data = UserData::shared();
        data->setUserModelHost(&host_);
    }
    void TearDown() override {
        // The shared user data keeps a pointer to host_, which dies with the fixture, so the
        // pointer is cleared before the rest is taken down.
        data->setUserModelHost(nullptr);
        PlayerTest::TearDown();
    }
    std::string userFile() const { return writable.path() + "/user_sd.xml"; }

    UserData* data = nullptr;
    // Built together with the fixture, so storePath() is already called here before SetUp runs.
    FakeModelHost host_{storePath()};
};

TEST_F(UserDataTest, KeysSurviveASaveAndARestart) {
    // A level has either one index or two, and the index part of its keys follows: "0" for the
    // first, "1_2" for the second.
    const LevelDescriptor first(0, GameMode::normal), second(1, 2, GameMode::hard);
    data->level_setComplete(first);
    data->level_setScores(second, 3);
    data->level_incVictoriesCount(second, false);
    data->level_incrementPlay();
    data->level_incrementPlay();
    data->tower_upgradeLevel("tower_gun", 3);
    data->tower_damage("tower_gun", 1.25f);
    data->bonusitem_add("bonusitem_ice", 4);
    data->hero_writeArray({2, 0});
    ScoreCounter::shared()->addMoney(mg::Resource::Crystals, 15, true);

    ASSERT_TRUE(data->save(false));
    // One save of the store also saves the model once, after the store file has been written.
    EXPECT_EQ(host_.saves, 1);
    EXPECT_TRUE(host_.storeSavedFirst);

    // Reads the file just saved, so what follows comes from disk and not from the memory of the
    // first facade.
    Restarted after;
    EXPECT_TRUE(after.level_getComplete(first));
    // Written in normal mode and read in hard: the mode is not part of the key.
    EXPECT_TRUE(after.level_getComplete(LevelDescriptor(first, GameMode::hard)));
    EXPECT_FALSE(after.level_getComplete(LevelDescriptor(1, GameMode::normal)));
    EXPECT_EQ(after.level_getCompleteCount(), 1);
    EXPECT_EQ(after.level_getScores(LevelDescriptor(1, 2, GameMode::normal)), 3);
    // A single defeat from an empty counter gives -1.
    EXPECT_EQ(after.level_getVictoriesCount(second), -1);
    EXPECT_EQ(after.getLevelsPlayCount(), 2);
    EXPECT_EQ(after.tower_upgradeLevel("tower_gun"), 3);
    EXPECT_FLOAT_EQ(after.tower_damage("tower_gun"), 1.25f);
    // A tower factor that was never written reads as 1, which leaves a product unchanged.
    EXPECT_FLOAT_EQ(after.tower_radius("tower_gun"), 1.f);
    // Added by name and read by index; both lead to the same key.
    EXPECT_EQ(after.bonusitem_count(2), 4);
    EXPECT_EQ(after.hero_getSelected(), (Ids{2, 0}));
    // The initial 100 crystals plus the 15 gained, stored by the counter under its own key.
    EXPECT_EQ(after.get<int>("scores_1", 0), 115);
    // The key names as other modules read them.
    EXPECT_EQ(after.get_string("level_0complite_"), "complite_yes");
    EXPECT_EQ(after.get_string("level_1_2scores_"), "3");
    EXPECT_EQ(after.get_string("levelwinscounter_1_2"), "-1");
    EXPECT_EQ(after.get_string("bonusitem2"), "4");
}

TEST_F(UserDataTest, FirstLaunchIsStampedOnceInMemory) {
    // The test writes no stamp itself, so the user data has already made one.
    const std::string stamp = data->get_string("first_launch_time");
    EXPECT_EQ(stamp, std::to_string(static_cast<int64_t>(engine::Clock::current().wallSeconds())));
    // With the clock moved on, a stamp renewed on a later access would differ from the first.
    engine::SimClock::shared().advance(100);
    EXPECT_EQ(UserData::shared()->get_string("first_launch_time"), stamp);
    // The stamp alone does not cause a save.
    EXPECT_FALSE(std::filesystem::exists(storePath()));
}

TEST_F(UserDataTest, LevelResults) {
    const LevelDescriptor level(4, GameMode::normal);
    data->level_setComplete(level);
    data->level_setComplete(level);
    data->level_setComplete(LevelDescriptor(level, GameMode::hard));  // the same key
    // Three calls but one level: completing it again, or in the other mode, does not raise the
    // count.
    EXPECT_EQ(data->level_getCompleteCount(), 1);
    data->level_setComplete(LevelDescriptor(5, GameMode::normal));
    EXPECT_EQ(data->level_getCompleteCount(), 2);
    // The count is a value of its own and can be set apart from the completed levels; incrementing
    // it returns the new value, 8.
    data->level_setCountPassed(7);
    EXPECT_EQ(data->level_incCompleteCount(), 8);

    data->level_setScores(level, 7);
    data->level_setScores(level, 5);
    // A lower score does not replace a higher one.
    EXPECT_EQ(data->level_getScores(level), 7);
    data->level_setScores(LevelDescriptor(level, GameMode::hard), 7);
    EXPECT_EQ(data->level_getScores(level), 7);

    std::vector<int> streak;
    // The sign tells victories from defeats and the size is the length of the run. Two defeats
    // give -1 and -2, the first victory starts again at 1 rather than going up to -1, and a defeat
    // after 2 gives -1.
    for (bool win : {false, false, true, true, false}) {
        data->level_incVictoriesCount(level, win);
        streak.push_back(data->level_getVictoriesCount(level));
    }
    EXPECT_EQ(streak, (std::vector<int>{-1, -2, 1, 2, -1}));
}

TEST_F(UserDataTest, TowerLevelsAndTheirListeners) {
    std::vector<std::string> upgraded;
    data->towerUpgraded.add(1, [&](const std::string& t) { upgraded.push_back(t); });
    // With one argument the method reads, with two it writes. A tower with no stored level reads
    // as 0 here.
    EXPECT_EQ(data->tower_upgradeLevel("tower_laser"), 0);
    data->write<bool>("unlock_alltowers", true);
    // The flag turns the missing level into 1; a stored level, such as the 4 below, is returned as
    // it is.
    EXPECT_EQ(data->tower_upgradeLevel("tower_laser"), 1);
    data->tower_upgradeLevel("tower_laser", 4);
    EXPECT_EQ(data->tower_upgradeLevel("tower_laser"), 4);
    // Only the write raises the event: not the reads, and not the flag that changed what they
    // return.
    EXPECT_EQ(upgraded, std::vector<std::string>{"tower_laser"});
    data->tower_rateshoot("tower_laser", 0.5f);
    EXPECT_FLOAT_EQ(data->tower_rateshoot("tower_laser"), 0.5f);
    // Fractions are stored as text with two decimals.
    EXPECT_EQ(data->get_string("tower_upgrade_spdtower_laser"), "0.50");
}

TEST_F(UserDataTest, BonusItemsByIndexAndByName) {
    std::vector<int> changed;
    data->bonusItemChanged.add(1, [&](int index) { changed.push_back(index); });
    EXPECT_EQ(data->bonusitem_name_to_index("bonusitem_laser"), 3);
    EXPECT_EQ(data->bonusitem_name_to_index("bonusitem_nodefault"), 0);
    // An unknown name gives 0, the same as a known item above, so 0 cannot be taken as a sign of
    // failure. An unknown index, in contrast, gives an empty name.
    EXPECT_EQ(data->bonusitem_name_to_index("no_such_item"), 0);
    EXPECT_EQ(data->bonusitem_index_to_name(2), "bonusitem_ice");
    EXPECT_EQ(data->bonusitem_index_to_name(9), "");

    data->bonusitem_add(2, 3);
    // The count stops at zero (3 - 5 gives 0, not -2), and the call returns the new count.
    EXPECT_EQ(data->bonusitem_add(2, -5), 0);
    EXPECT_EQ(data->bonusitem_count("bonusitem_ice"), 0);
    EXPECT_EQ(data->bonusitem_add("bonusitem_dynamite", 2), 2);
    data->bonusitem_sub("bonusitem_dynamite", 1);
    EXPECT_EQ(data->bonusitem_count(1), 1);
    data->bonusitem_add(1, 2'000'000'000);
    // The count stands at 2000000001, so another 2000000000 would pass the int range; it is held
    // at the largest int instead.
    data->bonusitem_add(1, 2'000'000'000);
    EXPECT_EQ(data->bonusitem_count(1), 2147483647);
    // One entry for each of the six changes, always with the index, also where the item was given
    // by name.
    EXPECT_EQ(changed, (std::vector<int>{2, 2, 1, 1, 1, 1}));
}

TEST_F(UserDataTest, BonusItemsWithoutTheirFile) {
    useFolder("nothing_here");
    EXPECT_EQ(data->bonusitem_name_to_index("bonusitem_ice"), 0);
    EXPECT_EQ(data->bonusitem_index_to_name(1), "");
    // With no table to look in, the name falls back to index 0, so the item is counted under
    // "bonusitem0".
    EXPECT_EQ(data->bonusitem_add("bonusitem_ice", 1), 1);
    EXPECT_EQ(data->get_string("bonusitem0"), "1");
}

TEST_F(UserDataTest, HeroSelection) {
    enum Op { Read, Select, Unselect };
    struct Row {
        const char* name;
        const char* stored;
        // A shorter list is padded up to min and a longer one is cut to max.
        int min, max;
        // While this is false, five heroes are the most that can be selected, even with a maximum
        // of 6.
        bool sixthSlot;
        // The place that the next selected hero takes; -1 stands for none, and the hero then goes
        // to the end.
        int activeSlot;
        Op op;
        unsigned id;
        Ids result;  // hero_getSelected afterwards
    };
    // Two of the Select rows in steps. "3,1" with slot 0 active puts hero 1 in place of 3, giving
    // 1,1, and the repeat is dropped: {1}. "3" with slot 3 active is filled with zeros to 3,0,0,4,
    // and the second zero goes as a repeat: {3,0,4}. Their minimum of 0 keeps padding out of the
    // result.
    const Row rows[] = {
        {"an empty store is padded", "", 2, 6, false, -1, Read, 0, {0, 1}},
        {"padding skips ids already there", "0", 2, 6, false, -1, Read, 0, {0, 1}},
        {"padding takes the lowest absent ids", "1", 2, 6, false, -1, Read, 0, {1, 0}},
        {"padding around two ids", "0,2", 4, 6, false, -1, Read, 0, {0, 2, 1, 3}},
        {"cut to the maximum", "1,2,3,4", 0, 3, false, -1, Read, 0, {1, 2, 3}},
        {"the sixth slot is closed", "1,2,3,4,5,6", 0, 6, false, -1, Read, 0, {1, 2, 3, 4, 5}},
        {"the sixth slot opened", "1,2,3,4,5,6", 0, 6, true, -1, Read, 0, {1, 2, 3, 4, 5, 6}},
        {"text that is not a number reads 0", "x,2", 0, 6, false, -1, Read, 0, {0, 2}},
        {"a full list drops its first", "1,2,3,5,6", 0, 5, false, -1, Select, 4, {2, 3, 5, 6, 4}},
        {"a hero moves into the active slot", "3,1", 0, 5, false, 0, Select, 1, {1}},
        {"the active slot beyond the list, zeros kept once", "3", 0, 5, false, 3, Select, 4, {3, 0, 4}},
        {"selecting a selected hero moves it to the end", "1,2,3", 0, 5, false, -1, Select, 1, {2, 3, 1}},
        {"unselect", "1,2,3", 0, 5, false, -1, Unselect, 2, {1, 3}},
    };
    // Each row sets the stored list, both limits, the sixth slot and the active slot again, so
    // nothing carries over from the row before.
    for (const Row& r : rows) {
        data->write_string("hero_current", r.stored);
        Config::shared()->params.set("heroesCountSelectMin", std::to_string(r.min));
        Config::shared()->params.set("heroesCountSelectMax", std::to_string(r.max));
        data->write<bool>("heroslotads", r.sixthSlot);
        data->hero_setActiveSlot(r.activeSlot);
        int raised = 0;
        // Added after the set-up so that only the operation is counted, and removed at the end of
        // the pass because it refers to the local raised.
        data->heroesChanged.add(1, [&] { ++raised; });
        if (r.op == Select) data->hero_select(r.id);
        if (r.op == Unselect) data->hero_unselect(r.id);
        EXPECT_EQ(data->hero_getSelected(), r.result) << r.name;
        // Reading may pad or cut the list, but it raises no event.
        EXPECT_EQ(raised, r.op == Read ? 0 : 1) << r.name;
        data->heroesChanged.remove(1);
    }
    data->hero_writeArray({3, 1, 3, 2, 1});
    // Of repeated ids the first one stays, so the order 3, 1, 2 is kept.
    EXPECT_EQ(data->get_string("hero_current"), "3,1,2");
    data->hero_writeArray({});
    // An empty selection is stored as an empty text, which differs from having no key.
    EXPECT_EQ(data->get_string("hero_current", "absent"), "");
}

TEST_F(UserDataTest, ClearResetsTheModelAndEmptiesTheFileAtOnce) {
    data->level_setCountPassed(3);
    // Saved first, so that the file really holds a 3 for clear() to remove.
    ASSERT_TRUE(data->save(false));
    EXPECT_TRUE(data->clear());
    EXPECT_EQ(host_.resets, 1);
    EXPECT_EQ(data->level_getCompleteCount(), 0);
    // No save follows clear(), so a second facade that reads 0 shows that clear() wrote the file
    // itself.
    Restarted after;
    EXPECT_EQ(after.level_getCompleteCount(), 0);
}

// --- the cloud copy ---

TEST_F(UserDataTest, TheCloudDocumentHoldsTheModelThenEveryKey) {
    data->level_setCountPassed(3);
    // Holds a letter outside ASCII and characters that XML must escape, to show that a value comes
    // back unchanged.
    data->write_string("player_name", "Zoë & <co>");
    const std::string doc = data->cloudDocument();
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(doc.rfind("<user initialized=\"true\">\n\t<mine", 0), 0u) << doc;
    EXPECT_EQ(doc.find("<?xml"), std::string::npos);
    pugi::xml_document parsed;
    ASSERT_TRUE(parsed.load_string(doc.c_str()));
    // The copy has two top-level elements side by side, the model and then the keys, with no
    // common root around them.
    EXPECT_STREQ(parsed.first_child().next_sibling().name(), "user_data");
    EXPECT_STREQ(parsed.child("user_data").child("level_passed").attribute("value").value(), "3");
    EXPECT_STREQ(parsed.child("user_data").child("player_name").attribute("value").value(), "Zoë & <co>");

    // Without a model the copy carries none, so it cannot wipe another device's model.
    data->setUserModelHost(nullptr);
    pugi::xml_document bare;
    bare.load_string(data->cloudDocument().c_str());
    EXPECT_FALSE(bare.child("user"));
    EXPECT_TRUE(bare.child("user_data"));
}

TEST_F(UserDataTest, ACopysModelThatArrivesBeforeAnyModelHostWaitsForTheFirstOne) {
    // Undoes the fixture's set-up, so that the copies arrive while there is no model host.
    data->setUserModelHost(nullptr);
    // Some progress of its own, so the device does not count as fresh and the keys are merged
    // without a question.
    data->level_setCountPassed(3);
    auto copyAt = [](int level) {
        return "<user initialized=\"true\"><mine name=\"mine_violet\" level=\"" + std::to_string(level) +
               "\"/></user><user_data><level_passed value=\"9\"/></user_data>";
    };
    PlayServises::CloudUserData::userDataLoad(copyAt(2));
    PlayServises::CloudUserData::userDataLoad(copyAt(4));  // the later copy replaces the waiting one
    EXPECT_EQ(data->level_getCompleteCount(), 9) << "the keys merge at once";
    EXPECT_EQ(host_.loadedAt, 0);

    data->setUserModelHost(&host_);
    // Level 4 and not 2: the host receives the last model that arrived, at the moment it is
    // attached.
    EXPECT_EQ(host_.modelText(), R"(<user initialized="true"><mine name="mine_violet" level="4"/></user>)");
    // Back to 0, so that a second hand-over would show.
    host_.loadedAt = 0;
    data->setUserModelHost(&host_);
    EXPECT_EQ(host_.loadedAt, 0) << "handed over once";
}

TEST_F(UserDataTest, AValidCopyMergesAtOnceOnADeviceWithProgress) {
    const std::string copy =
        "<user initialized=\"true\" current_time=\"5\"><mine name=\"mine_violet\" level=\"4\"/></user>"
        "<user_data><level_passed value=\"9\"/><scores_1 value=\"77\"/><hero_exphero2 value=\"400.00\"/>"
        "<hero_pointshero20 value=\"2\"/><ns:odd value=\"1\"/></user_data>";
    Config::shared()->params.set("heroesCount", "2");
    data->level_setCountPassed(3);
    data->write_string("local_only", "kept");
    // Reading both here makes the counter and the hero experience take up the old values, so the
    // checks after the merge prove that they were refreshed.
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource::Crystals), 100);
    EXPECT_EQ(HeroExp::shared()->getEXP("hero2"), 150.f);
    int finished = 0;
    PlayServises::eventOnLoadFinished.add(1, [&] { ++finished; });
    bool asked = false;
    // Notes that it was asked and never answers, so a merge that waited for the player would not
    // happen at all.
    data->setCloudQuestion([&](std::function<void(bool)>) { asked = true; });

    LogCapture log;
    PlayServises::CloudUserData::userDataLoad(copy);  // the cloud save's report, as it arrives
    EXPECT_FALSE(asked);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(data->level_getCompleteCount(), 9);
    // The merge writes the copy's keys over the local ones and leaves keys that the copy does not
    // have.
    EXPECT_EQ(data->get_string("local_only"), "kept");
    EXPECT_EQ(host_.modelText(), R"(<user initialized="true" current_time="5"><mine name="mine_violet" level="4"/></user>)");
    // The load is given this device's clock, not the current_time of 5 that came with the copy.
    EXPECT_EQ(host_.loadedAt, static_cast<int64_t>(engine::Clock::current().wallSeconds()));
    // The currencies and the heroes show the merged values.
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource::Crystals), 77);
    std::vector<unsigned> points;
    HeroExp::shared()->skills("hero2", points);
    // The key's final digit is the skill's index: "hero_points", then "hero2", then 0. So the 2
    // lands in the first skill and the others stay 0.
    EXPECT_EQ(points, (std::vector<unsigned>{2, 0, 0}));
    EXPECT_EQ(HeroExp::shared()->getEXP("hero2"), 400.f);
    // A key that cannot be an element name is skipped; nothing is saved by the merge.
    EXPECT_EQ(data->get_string("ns:odd", "absent"), "absent");
    EXPECT_FALSE(std::filesystem::exists(storePath()));
    // Only the size of the copy reaches the log.
    EXPECT_TRUE(log.contains("cloud copy received: " + std::to_string(copy.size()) + " bytes"));
    EXPECT_FALSE(log.contains("hero_exphero2"));
}

TEST_F(UserDataTest, ACopyWhoseModelCannotBeReadKeepsThePlayersModel) {
    const std::string copy =
        "<user initialized=\"true\"><mine name=\"mine_gold\" level=\"4\"/></user>"
        "<user_data><level_passed value=\"9\"/></user_data>";
    data->level_setCountPassed(3);
    // Taken before the copy arrives; the model must be the same text afterwards.
    const std::string before = host_.modelText();
    LogCapture log;
    data->syncFromCloud(copy);
    EXPECT_EQ(host_.modelText(), before);
    // The text of the exception thrown by checkUser is carried into the log, so the unknown mine
    // can be found from there.
    EXPECT_TRUE(log.contains("its user model cannot be read (no mine mine_gold)"));
    EXPECT_FALSE(std::filesystem::exists(userFile()));
    EXPECT_FALSE(std::filesystem::exists(storePath()));
}

TEST_F(UserDataTest, WithoutAModelYetOnlyAReadableCopyIsWrittenToTheModelFile) {
    host_.initialised = false;
    // Again some progress, to keep the question for a fresh device out of this test.
    data->level_setCountPassed(1);
    const std::string good = "<user initialized=\"true\"><mine name=\"mine_violet\" level=\"2\"/></user>";
    data->syncFromCloud(good);
    // Nothing is loaded into the host; the model goes straight to the file, indented with tabs.
    EXPECT_EQ(slurp(userFile()), "<user initialized=\"true\">\n\t<mine name=\"mine_violet\" level=\"2\" />\n</user>\n");
    EXPECT_EQ(host_.loadedAt, 0);

    LogCapture log;
    data->syncFromCloud("<user><mine name=\"mine_gold\"/></user>");
    EXPECT_TRUE(log.contains("cannot be read"));
    // The copy is checked before the file is replaced, so the good one from the step before is
    // still there.
    EXPECT_EQ(slurp(userFile()), "<user initialized=\"true\">\n\t<mine name=\"mine_violet\" level=\"2\" />\n</user>\n");
    // No temporary file may be left beside the model file after the refusal.
    EXPECT_FALSE(std::filesystem::exists(userFile() + ".tmp"));
}

TEST_F(UserDataTest, AnUnreadableCopyChangesNothingButTheCountersAreReread) {
    data->level_setCountPassed(3);
    data->write_string("scores_1", "42");
    // Cut off in the middle of an element. The two keys before the cut are complete, yet neither
    // may be taken.
    const std::string cut = "<user_data><level_passed value=\"9\"/><scores_1 value=\"5\"/><bonus";
    LogCapture log;
    data->syncFromCloud(cut);
    EXPECT_EQ(data->level_getCompleteCount(), 3);
    EXPECT_EQ(data->get_string("scores_1"), "42");
    // The counter shows the store's 42, not the 5 from the cut copy.
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource::Crystals), 42);
    EXPECT_TRUE(log.contains("does not parse"));
    // Empty and foreign documents merge nothing either.
    for (const char* text : {"", "just text", "<other><level_passed value=\"9\"/></other>"}) {
        data->syncFromCloud(text);
        EXPECT_EQ(data->level_getCompleteCount(), 3) << text;
    }
}

TEST_F(UserDataTest, AFreshDeviceAsksBeforeTakingTheCopy) {
    const std::string copy = "<user_data><level_passed value=\"4\"/></user_data>";
    std::function<void(bool)> answer;
    // Keeps the reply function instead of calling it, so the test can look at the state while the
    // question is open.
    data->setCloudQuestion([&](std::function<void(bool)> a) { answer = std::move(a); });
    int finished = 0;
    PlayServises::eventOnLoadFinished.add(1, [&] { ++finished; });

    data->syncFromCloud(copy);
    ASSERT_TRUE(answer);
    // The load counts as finished as soon as the question is put, without waiting for the reply.
    EXPECT_EQ(finished, 1);
    // Until the player replies, nothing from the copy is merged.
    EXPECT_EQ(data->level_getCompleteCount(), 0);
    answer(true);
    EXPECT_EQ(data->level_getCompleteCount(), 4);

    // "No" empties the cloud copy, so that the offer is not made again.
    data->level_setCountPassed(0);
    // Emptied, so that the assertion below can only pass through a new question.
    answer = nullptr;
    // Emptying the cloud copy is a cloud save, and that needs a signed-in player.
    PlayServises::onSignIn();
    data->syncFromCloud(copy);
    ASSERT_TRUE(answer);
    LogCapture log;
    answer(false);
    EXPECT_EQ(data->level_getCompleteCount(), 0);
    // The refusal has started a save, and the 0 bytes in the log show that it sends an empty
    // document.
    EXPECT_TRUE(PlayServises::isSyncProcess());
    EXPECT_TRUE(log.contains("data = 0 bytes"));

    // An empty copy is not offered.
    answer = nullptr;
    data->syncFromCloud("");
    EXPECT_FALSE(answer);
}

TEST_F(UserDataTest, NothingCanAskYet) {
    LogCapture log;
    data->syncFromCloud("<user_data><level_passed value=\"4\"/></user_data>");
    // With progress at zero the copy needs the player's consent, and without a question set it is
    // not taken on its own.
    EXPECT_EQ(data->level_getCompleteCount(), 0);
    EXPECT_TRUE(log.contains("nothing can ask the player yet"));
}

TEST_F(UserDataTest, SavingToTheCloudNeedsASignedInPlayer) {
    data->level_setCountPassed(2);
    LogCapture log;
    // The player is not signed in, so the request for a cloud copy starts no transfer.
    data->save(true);
    EXPECT_FALSE(PlayServises::isSyncProcess());
    EXPECT_FALSE(log.contains("CloudUserData::save()"));

    PlayServises::onSignIn();
    data->save(true);
    // Stays on until the service reports that the data was saved.
    EXPECT_TRUE(PlayServises::isSyncProcess());
    EXPECT_TRUE(log.contains("data = " + std::to_string(data->cloudDocument().size()) + " bytes"));
    // The log gives the size of the document but none of its keys.
    EXPECT_FALSE(log.contains("level_passed"));
    // Stands in for the service's report, which ends the running save.
    PlayServises::CloudUserData::userDataSaved();
    EXPECT_FALSE(PlayServises::isSyncProcess());
}

}  // namespace
}  // namespace game
