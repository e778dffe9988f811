// A/B tests: which variant a player falls into (stored, drawn, wrapped, overridden remotely), the
// health rates over level ranges, the conditions that filter loaded XML (cached files included), and
// the remote configuration's A/B entries.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "app/ABTest.h"
#include "core/JsonHelper.h"
#include "core/Singlton.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Node.h"
#include "engine/testkit/LogCapture.h"
#include "framework/XmlLoader.h"
#include "player/ABTestHook.h"
#include "player/LevelDescriptor.h"
#include "player/UserData.h"
#include "services/Firebase.h"
#include "services/Utils.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Reads a level name as the tests write it: parts are split at '_', as in "2_1" for a sub-level,
// and a mode stands last, as in "3_hard".
LevelDescriptor level(const char* text) { return LevelDescriptor(text, LevelDescriptor::OneBased | LevelDescriptor::ModeLast, '_'); }

// Gives the tests short access to the stored variant indexes and the current values. The helpers
// are static and go through the shared services at each call, so they keep working after
// relaunch() has replaced those services.
class ABTestTest : public testing_support::GameTest {
protected:
    // The search path is set before a test first asks for ABTest::shared(), so the service finds
    // the ab_tests.xml of the sample folder.
    void SetUp() override {
        testing_support::GameTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"abtests"});
    }
    static void store(const std::string& test, const std::string& index) {
        UserData::shared()->write_string(ABTest::storeKey(test), index);
    }
    static std::string stored(const std::string& test) { return UserData::shared()->get_string(ABTest::storeKey(test)); }
    static std::string value(const std::string& test) { return ABTest::shared()->getStringValue(test); }
    // A fresh service, as at the next launch; the player's store stays: it is written to its file,
    // which the next launch's store reads (the reset lets the store go with the services).
    static ABTest* relaunch() {
        // Saving has to come before the reset, or indexes written by store() would be lost with
        // the store in memory. A service pointer taken before this call must not be used after it;
        // callers take the returned one.
        EXPECT_TRUE(UserData::shared()->save(false));
        resetSingletons();
        return ABTest::shared();
    }
};

// Shows that the index in use is the stored one modulo the number of variants, while the stored
// text itself stays untouched.
TEST_F(ABTestTest, APlayerKeepsTheStoredVariantAndWrapsAnIndexBeyondTheVariants) {
    struct Row {
        const char* test;
        const char* stored;
        int index;
        const char* value;
    };
    // "Three" has three variants and "Two" has two. For "Two", -3 leaves a remainder of -1, which
    // wraps to 1 and gives Y; 2 leaves 0 and gives X.
    const Row rows[] = {
        {"Three", "0", 0, "A"},
        {"Three", "1", 1, "Bdroid"},  // "android" wins over "value"
        {"Three", "4", 1, "Bdroid"},  // 4 modulo 3: the test had more variants once
        {"Two", "-3", 1, "Y"},        // a negative index wraps round too
        {"Two", "2", 0, "X"},
    };
    for (const Row& row : rows) {
        // The index is written before relaunch(), which carries it to the next service through the
        // file.
        store(row.test, row.stored);
        ABTest* ab = relaunch();
        EXPECT_EQ(ab->getVariants().at(row.test), row.index) << row.test << " " << row.stored;
        EXPECT_EQ(value(row.test), row.value) << row.test << " " << row.stored;
        EXPECT_EQ(stored(row.test), row.stored) << "the stored index is kept as it was";
    }
}

// Nothing is stored at the start, so the service has to draw. The drawn number is not known in
// advance; the test checks its range and then compares everything else with it.
TEST_F(ABTestTest, AFirstRunDrawsEachVariantOnceAndLaterRunsKeepIt) {
    ABTest* ab = ABTest::shared();
    const int drawn = ab->getVariants().at("Three");
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, 3);
    EXPECT_EQ(stored("Three"), std::to_string(drawn));
    EXPECT_EQ(ab->getVariants().count("None"), 0u) << "a test without variants gives nothing";
    EXPECT_EQ(value("None"), "");
    // The draw is saved with the player's state at once.
    {
        // A second store object reads the file by itself. The test has not called save() up to
        // here, so finding the index proves that the service saved its draw.
        UserDataBase onDisk;
        EXPECT_EQ(onDisk.get_string(ABTest::storeKey("Three")), std::to_string(drawn));
    }
    for (int run = 0; run < 3; ++run) EXPECT_EQ(relaunch()->getVariants().at("Three"), drawn);
    // A redraw stores what it drew, and leaves nothing of the values before it.
    ABTest::shared()->getStringValue().useFirebaseVariant("Two", "Z");
    // Gives level 9 a rate that the sample does not have, so that the 1.0 expected after
    // regenerate() shows the old rates were dropped.
    ABTest::shared()->getLevelHpRate().setRate("9", "9", 3.0f);
    ABTest::shared()->regenerate();
    const int two = ABTest::shared()->getVariants().at("Two");
    EXPECT_EQ(stored("Two"), std::to_string(two));
    // The redraw may pick either variant, so the expected text follows the drawn index. Z, the
    // remote value set before, must not survive.
    EXPECT_EQ(value("Two"), two == 0 ? "X" : "Y");
    EXPECT_FLOAT_EQ(ABTest::shared()->getLevelHpRate().getRate(level("9")), 1.0f);
}

// A remote value replaces the stored variant in memory only: Two goes from X to Z, and the next
// launch reads index 0 again and is back at X.
TEST_F(ABTestTest, ARemoteValueOverridesTheVariantForThisRunOnly) {
    store("Two", "0");
    ABTest* ab = relaunch();
    ASSERT_EQ(value("Two"), "X");
    // The entry carries this build's own version code, since an entry for another version is
    // ignored.
    const std::string config = R"({"variant":"b","version":)" + std::to_string(Utils::getAppVersionCode()) +
                               R"(,"parameters":{"Two":"Z"}})";
    // Entries arrive one event at a time and the finished event closes the batch, so the values
    // are checked only after both events.
    firebase::remoteConfigSetValue.pushevent(std::string("ABTestTwo3"), config);
    firebase::remoteConfigFinished.pushevent();
    EXPECT_EQ(value("Two"), "Z");
    EXPECT_EQ(ab->getRemoteTest(), "Two");
    EXPECT_EQ(ab->getRemoteVariant(), "b");
    // The key keeps its full text, while the test name is the key without the "ABTest" prefix and
    // the trailing digits: "ABTestTwo3" gives "Two".
    EXPECT_EQ(ab->getRemoteKey(), "ABTestTwo3");
    EXPECT_EQ(relaunch()->getStringValue("Two"), "X");
}

// Walks level ranges with both ends included, first on a bare rate table, then through the service
// with the sample's range and with remote ones.
TEST_F(ABTestTest, HealthRatesCoverTheirRangeOfLevels) {
    struct Row {
        const char* begin;
        const char* end;
        std::vector<const char*> rated;
    };
    const Row rows[] = {
        {"3", "5", {"3", "4", "5"}},
        {"5", "3", {}},                          // begin after end
        {"2", "2", {"2"}},
        {"1_1", "3", {}},                        // another depth: nothing, and the walk ends at once
        {"1", "2_2", {"1", "2", "2_1", "2_2"}},  // back through the sub-levels to the parent
        {"2_1", "2_3", {"2_1", "2_2", "2_3"}},
        {"1", "3_hard", {}},                     // another mode
    };
    // The probes reach beyond each range, so a rate that spills over is noticed too: for "3" to
    // "5", levels 2 and 6 must stay at 1.0.
    const std::vector<const char*> probes = {"1", "2", "3", "4", "5", "6", "1_1", "2_1", "2_2", "2_3", "3_hard"};
    for (const Row& row : rows) {
        // Each row gets its own table, so rates of an earlier range cannot count for a later one.
        ABTestLevelHpRate rates;
        rates.setRate(row.begin, row.end, 2.0f);
        for (const char* probe : probes) {
            // Compares parsed levels, because comparing the two char pointers would compare
            // addresses and not names.
            const bool rated = std::find_if(row.rated.begin(), row.rated.end(), [probe](const char* r) {
                                   return level(r) == level(probe);
                               }) != row.rated.end();
            EXPECT_FLOAT_EQ(rates.getRate(level(probe)), rated ? 2.0f : 1.0f) << row.begin << ".." << row.end << " at " << probe;
        }
    }
    // The sample's variant and a remote one.
    ABTest* ab = ABTest::shared();
    // No index was stored for this test, so the sample has to give 1.5 at level 4 whatever is
    // drawn. Level 6 lies outside its range.
    EXPECT_FLOAT_EQ(ab->getLevelHpRate().getRate(level("4")), 1.5f);
    EXPECT_FLOAT_EQ(ab->getLevelHpRate().getRate(level("6")), 1.0f);
    // The battle board reads the same rate through the service's hook.
    EXPECT_FLOAT_EQ(ABTestHook::levelHpRate(level("4")), 1.5f);
    struct Remote {
        const char* value;
        float rateAt7;
    };
    // The text reads begin:end:rate. A missing rate, a rate of 0 and one that is no number leave
    // level 7 at 1.0; "6:8:2.5" includes 7 and gives 2.5. The valid text stands last because all
    // rows share one service, and its rate would otherwise still be there for the others.
    for (const Remote& r : {Remote{"7:7", 1.0f}, Remote{"7:7:0", 1.0f}, Remote{"7:7:x", 1.0f}, Remote{"6:8:2.5", 2.5f}}) {
        ab->getLevelHpRate().useFirebaseVariant("LevelsHPRate", r.value);
        EXPECT_FLOAT_EQ(ab->getLevelHpRate().getRate(level("7")), r.rateAt7) << r.value;
    }
}

// A rate has to be a number above 0 and a range may not span more than 10000 levels; whatever
// breaks this is logged and the levels keep the neutral rate 1.0.
TEST_F(ABTestTest, RatesThatAreNoFactorOrRangesTooLongRateNothing) {
    engine::FileSystem::shared().setSearchPaths({"abtests_bad"});
    // The capture starts before the service is first asked for, since the messages are written
    // while it reads its file.
    engine::testkit::LogCapture log;
    ABTest* ab = ABTest::shared();
    for (const char* probe : {"1", "2", "3"}) EXPECT_FLOAT_EQ(ab->getLevelHpRate().getRate(level(probe)), 1.0f) << probe;
    EXPECT_TRUE(log.contains("hp_rate '0' is not a number above 0"));
    EXPECT_TRUE(log.contains("hp_rate 'tough' is not a number above 0"));
    EXPECT_TRUE(log.contains("spans more than 10000 levels"));
    // The report still names the variant's rate as given.
    EXPECT_EQ(ab->getValues(), (std::vector<std::string>{"A/B Test: , Variant: , Parameter: ", "HugeHPRate_2"}));
}

// Without a usable file the service still starts: it logs the file's name, an unknown test reads
// as an empty text, and the hook accepts a node that has no conditions.
TEST_F(ABTestTest, AMissingOrBrokenFileIsLoggedAndGivesNoTest) {
    for (const char* folder : {"abtests_none", "abtests_broken"}) {
        engine::FileSystem::shared().setSearchPaths({folder});
        engine::testkit::LogCapture log;
        ABTest* ab = relaunch();
        EXPECT_TRUE(log.contains("ab_tests.xml")) << folder;
        EXPECT_EQ(ab->getStringValue("Three"), "") << folder;
        EXPECT_TRUE(ABTestHook::accepts(pugi::xml_node())) << folder;
    }
}

// Conditions that start with a comparison sign compare numbers, "!" means any other text, and the
// rest must be equal.
TEST_F(ABTestTest, ConditionsCompareTextsAndNumbers) {
    struct Row {
        const char* value;
        const char* condition;
        bool holds;
    };
    // Equality respects case, so "b" does not meet "B". An empty condition is met only by an empty
    // value, which is why "x" fails it.
    const Row rows[] = {
        {"3", ">=2", true},  {"1", ">=2", false}, {"2", "<=2", true}, {"3", "<=2", false},
        {"3", ">2", true},   {"2", ">2", false},  {"1", "<2", true},  {"2", "<2", false},
        {"A", "!B", true},   {"B", "!B", false},  {"", "", true},     {"x", "", false},
        {"b", "b", true},    {"b", "B", false},   {"", ">=0", true},  // an empty value reads 0
    };
    for (const Row& row : rows)
        EXPECT_EQ(ABTest::conditionHolds(row.value, row.condition), row.holds) << row.value << " " << row.condition;
}

TEST_F(ABTestTest, PlainValuesOfAnElementMustAllBeThePlayers) {
    // Index 0 makes Two read X, and index 2 makes Three read C; the rows below are judged against
    // these two values.
    store("Two", "0");
    store("Three", "2");
    relaunch();
    struct Row {
        const char* attribute;
        bool correct;
    };
    // An element without the attribute is accepted. "Two:X,Three:A" fails although its first pair
    // fits, because Three is C. In "Two:>=0" the sign is taken as plain text, which is not X.
    const Row rows[] = {{nullptr, true}, {"Two:X", true}, {"Two:Y", false}, {"Two:X,Three:C", true},
                        {"Two:X,Three:A", false}, {"Two:>=0", false}};  // no operators here
    for (const Row& row : rows) {
        pugi::xml_document doc;
        pugi::xml_node e = doc.append_child("e");
        if (row.attribute) e.append_attribute("abtest").set_value(row.attribute);
        EXPECT_EQ(ABTest::shared()->isCorrectXmlNode(e), row.correct) << (row.attribute ? row.attribute : "none");
        EXPECT_EQ(ABTestHook::accepts(e), row.correct) << "the player model's hook answers the same";
    }
    EXPECT_EQ(ABTestHook::stringValue("Two"), "X");
}

// The service filters every load of a file on that load's own copy, so a cached file follows the
// values as they stand at each load.
TEST_F(ABTestTest, LoadedFilesAreFilteredByTheValuesOfEachLoadCachedOrNot) {
    store("Two", "0");
    store("Three", "0");
    ABTest* ab = relaunch();
    // The loader filters through the services registered with it. Once the reset further down has
    // removed this one, for_x and for_y load side by side.
    xmlLoader::addPrepareXmlService(ab);
    engine::testkit::LogCapture log;
    struct Row {
        const char* two;
        const char* three;
        std::vector<std::string> children;
        bool notA;
    };
    // Null leaves the stored variants in force, here X and A. Overrides outlast their row, so the
    // third row names A again to undo the C of the second. Two is then W, which neither for_x nor
    // for_y accepts, and only box is left.
    const Row rows[] = {
        {nullptr, nullptr, {"for_x", "twice", "box"}, false},
        {"Y", "C", {"for_y", "box"}, true},
        {"W", "A", {"box"}, false},  // of two siblings that both fail, both go
    };
    for (const Row& row : rows) {
        if (row.two) ab->getStringValue().useFirebaseVariant("Two", row.two);
        if (row.three) ab->getStringValue().useFirebaseVariant("Three", row.three);
        IntrusivePtr<engine::Node> screen = xmlLoader::load_node("ini/screen.xml");
        ASSERT_TRUE(screen);
        std::vector<std::string> names;
        for (engine::Node* child : screen->children()) names.push_back(child->name());
        EXPECT_EQ(names, row.children) << (row.two ? row.two : "X");
        engine::Node* box = screen->childByName("box");
        ASSERT_TRUE(box);
        // The filter reaches nested elements as well: not_a inside box stays only while Three is
        // not A, which is the case in the second row alone.
        EXPECT_EQ(box->childByName("not_a") != nullptr, row.notA);
        EXPECT_TRUE(box->childByName("always"));
    }
    EXPECT_GE(xmlLoader::cachedDocumentCount(), 1u);
    EXPECT_FALSE(log.contains("unknown property")) << "the conditions of kept elements are taken off";
    // While the values stand, the loads share one prepared copy; a changed value prepares anew.
    const xmlLoader::SharedDocument kept = xmlLoader::sharedDoc("ini/screen.xml");
    // Compares addresses and not contents: an equal pointer means that the same prepared copy was
    // handed out again.
    EXPECT_EQ(xmlLoader::sharedDoc("ini/screen.xml").get(), kept.get());
    const uint64_t generation = ab->generation();
    // The last row left Two at W, so X is a real change. The generation moves on, and the next
    // load is prepared anew instead of reusing the copy made for W.
    ab->getStringValue().useFirebaseVariant("Two", "X");
    EXPECT_NE(ab->generation(), generation);
    EXPECT_NE(xmlLoader::sharedDoc("ini/screen.xml").get(), kept.get());
    EXPECT_EQ(xmlLoader::load_node("ini/screen.xml")->children().size(), 3u) << "for_x, twice, box";
    // The service leaves the loader and the hook when it goes.
    resetSingletons();
    // The reset has taken the service with it, so ab must not be used from here on; the remaining
    // checks go through the hook and the loader.
    EXPECT_EQ(ABTestHook::installed(), nullptr);
    IntrusivePtr<engine::Node> unfiltered = xmlLoader::load_node("ini/screen.xml");
    ASSERT_TRUE(unfiltered);
    EXPECT_TRUE(unfiltered->childByName("for_x"));
    EXPECT_TRUE(unfiltered->childByName("for_y"));
}

// An entry applies when its key has the prefix and a name, its variant is a text that is not
// empty, its version equals this build's code, and its source, if given, matches the stored
// install source.
TEST_F(ABTestTest, ARemoteEntryAppliesOnlyForThisBuildAndInstallSource) {
    const std::string code = std::to_string(Utils::getAppVersionCode());
    // One above the real code, so it differs from this build's version whatever that is.
    const std::string other = std::to_string(Utils::getAppVersionCode() + 1);
    struct Row {
        const char* key;
        std::string json;
        const char* installSource;
        const char* remoteTest;  // empty: nothing applies
        const char* two;
        float rateAt9;
    };
    // When the parameters apply, Two reads Z and level 9 alone is rated 1.5; otherwise Two stays X
    // and level 9 stays at 1.0. Each row checks both, so a partly applied entry is noticed.
    const std::string params = R"("parameters":{"Two":"Z","LevelsHPRate":"9:9:1.5"})";
    // The version may be a number or a text. "ABTest123" names no test once its digits are
    // dropped, and "Levels" lacks the prefix. With parameters of 5 the entry itself still applies,
    // so the test name is set, but no value changes.
    const Row rows[] = {
        {"ABTestLevels12", R"({"variant":"b","version":)" + code + "," + params + "}", "", "Levels", "Z", 1.5f},
        {"ABTestLevels12", R"({"variant":"b","version":")" + code + R"(",)" + params + "}", "", "Levels", "Z", 1.5f},
        {"ABTestLevels12", R"({"variant":"b","version":)" + other + "," + params + "}", "", "", "X", 1.0f},
        {"ABTestLevels", R"({"variant":"b","version":)" + code + R"(,"source":"ads",)" + params + "}", "ads", "Levels", "Z", 1.5f},
        {"ABTestLevels", R"({"variant":"b","version":)" + code + R"(,"source":"ads",)" + params + "}", "organic", "", "X", 1.0f},
        {"ABTest123", R"({"variant":"b","version":)" + code + "," + params + "}", "", "", "X", 1.0f},
        {"Levels", R"({"variant":"b","version":)" + code + "," + params + "}", "", "", "X", 1.0f},
        {"ABTestLevels", R"({"variant":"","version":)" + code + "," + params + "}", "", "", "X", 1.0f},
        // Members of another type read as absent: nothing throws, nothing applies.
        {"ABTestLevels", R"({"variant":5,"version":)" + code + "," + params + "}", "", "", "X", 1.0f},
        {"ABTestLevels", R"({"variant":"b","version":[1],)" + params + "}", "", "", "X", 1.0f},
        {"ABTestLevels", R"({"variant":"b","version":)" + code + R"(,"parameters":5})", "", "Levels", "X", 1.0f},
        {"ABTestLevels", R"({"parameters":5})", "", "", "X", 1.0f},
        {"ABTestLevels", "[1,2]", "", "", "X", 1.0f},
        {"ABTestLevels", "{oops", "", "", "X", 1.0f},
    };
    for (const Row& row : rows) {
        store("Two", "0");
        // Written for every row, even when empty, so that the "ads" or "organic" of an earlier row
        // does not remain in the store. It comes before relaunch(), which also clears the previous
        // row's overrides.
        UserData::shared()->write_string("source_network", row.installSource);
        ABTest* ab = relaunch();
        firebase::remoteConfigSetValue.pushevent(std::string(row.key), row.json);
        EXPECT_NO_THROW(firebase::remoteConfigFinished.pushevent()) << row.json;
        EXPECT_EQ(ab->getRemoteTest(), row.remoteTest) << row.key << " " << row.json;
        EXPECT_EQ(value("Two"), row.two) << row.key << " " << row.json;
        EXPECT_FLOAT_EQ(ab->getLevelHpRate().getRate(level("9")), row.rateAt9) << row.key << " " << row.json;
    }
    // An object parameter arrives as its JSON text.
    ABTest* ab = relaunch();
    firebase::remoteConfigSetValue.pushevent(std::string("ABTestTwo"),
                                             R"({"variant":"b","version":)" + code + R"(,"parameters":{"Two":{"k":1}}})");
    firebase::remoteConfigFinished.pushevent();
    // The text is parsed again instead of compared, so the check does not depend on spacing in the
    // JSON.
    EXPECT_EQ(JsonHelper::strToJson(ab->getStringValue("Two"))["k"].asInt(), 1);
}

// Covers the record of remote entries kept in the user data and the list that getValues() gives
// for reports.
TEST_F(ABTestTest, TheRemoteValuesAreRecordedAndTheReportListsTheCurrentTests) {
    store("Two", "1");
    store("Three", "2");
    // Leaves a record as an earlier run would: key and value are split by '|', entries by '~'. The
    // new service must empty it, so that entries of two runs never mix.
    UserData::shared()->write_string(ABTest::kRemoteConfigKey, "from|last~run|1");
    ABTest* ab = relaunch();
    EXPECT_EQ(UserData::shared()->get_string(ABTest::kRemoteConfigKey), "") << "emptied at every start";
    const std::string code = std::to_string(Utils::getAppVersionCode());
    firebase::remoteConfigSetValue.pushevent(std::string("greeting"), std::string("hello"));
    firebase::remoteConfigSetValue.pushevent(std::string("ABTestTwo1"),
                                             R"({"variant":"v2","version":)" + code + R"(,"parameters":{"Two":"Q"}})");
    firebase::remoteConfigFinished.pushevent();
    // The record holds each entry in order of arrival with its text unchanged, including
    // "greeting", which belongs to no A/B test.
    EXPECT_EQ(UserData::shared()->get_string(ABTest::kRemoteConfigKey),
              "greeting|hello~ABTestTwo1|{\"variant\":\"v2\",\"version\":" + code + ",\"parameters\":{\"Two\":\"Q\"}}");
    // The remote entry's line comes first, then the tests as name_value. Two shows the remote Q
    // and not Y, which its stored index 1 stands for; Three shows C from index 2.
    EXPECT_EQ(ab->getValues(), (std::vector<std::string>{"A/B Test: Two, Variant: v2, Parameter: ABTestTwo1", "Three_C",
                                                         "Two_Q", "LevelsHPRate_1.5"}))
        << "the retired test is left out";
    EXPECT_FALSE(ab->isActualTest("Retired"));
    EXPECT_TRUE(ab->isActualTest("Two"));
}

}  // namespace
}  // namespace game
