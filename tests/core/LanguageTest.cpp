// Choosing the language from "lang/lang.xml", the store and the device, and turning keys into texts.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Language.h"
#include "core/UserDataBase.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "framework/PropertyHooks.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The game's facade makes the one store; the tests make their own in its place.
class TestStore : public UserDataBase {
public:
    // Puts itself into the base class's instance pointer, so a store made by a test takes over as
    // the current one.
    TestStore() { _instance = this; }
};

// A lang.xml of the listed ids, each on the fixture pack of that language (English for the others).
std::string langXml(const std::vector<std::string>& ids, const std::string& fallback, const std::string& forced) {
    // Each id becomes an attribute name whose value is the pack path. With ids de and kr, de
    // points to lang/de.plist and kr to lang/en.plist. Nothing is escaped, so ids have to be plain
    // names.
    std::string xml = "<lang><languages default=\"" + fallback + "\" forced=\"" + forced + "\">";
    for (const std::string& id : ids) {
        const std::string pack = id == "de" ? "lang/de.plist" : "lang/en.plist";
        xml += "<language " + id + "=\"" + pack + "\"/>";
    }
    return xml + "</languages></lang>";
}

class LanguageTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The temporary folder comes first, so the lang.xml a test writes there is found before a
        // file of the same name in the later paths.
        engine::FileSystem::shared().setSearchPaths({langDir.path(), "text", ""});
        // A fixed device language keeps the results independent of the machine that runs the
        // tests.
        engine::Device::shared().setLanguage(engine::Language::English);
    }
    void TearDown() override {
        // The file system and the device are shared objects, so the search paths and the language
        // set by a test must not reach the next one.
        engine::FileSystem::shared().reset();
        engine::Device::shared().reset();
        EngineTest::TearDown();
    }
    void writeLang(const std::string& xml) { langDir.write("lang/lang.xml", xml); }

    // A member of the fixture, so every test starts with its own empty folder.
    engine::testkit::TempDir langDir;
};

TEST_F(LanguageTest, SelectionByForcedSavedDeviceAndDefault) {
    struct Row {
        const char* what;
        std::vector<std::string> listed;
        const char* fallback;
        const char* forced;
        const char* saved;  // nullptr: no store at all
        engine::Language device;
        const char* selected;
    };
    // The order is forced, saved, device, default. If the id chosen that way is not listed, en is
    // taken, and without en the smallest listed id. For pl and de with xx saved, the default pl is
    // passed over and de wins.
    const std::vector<Row> rows = {
        {"forced wins over the store", {"de", "en", "ru"}, "en", "de", "ru", engine::Language::English, "de"},
        {"the store wins over the device", {"de", "en"}, "en", "", "de", engine::Language::English, "de"},
        {"the device language", {"de", "en"}, "en", "", "", engine::Language::German, "de"},
        {"Korean devices read kr", {"en", "kr"}, "en", "", "", engine::Language::Korean, "kr"},
        {"another device language takes the default", {"de", "en"}, "de", "", "", engine::Language::French, "de"},
        {"an unknown saved id falls back to en", {"de", "en"}, "de", "", "xx", engine::Language::German, "en"},
        {"without en, the smallest id", {"pl", "de"}, "pl", "", "xx", engine::Language::English, "de"},
        {"an unknown default falls back too", {"de", "en"}, "zz", "", "", engine::Language::French, "en"},
        {"no store: the device decides", {"de", "en"}, "en", "", nullptr, engine::Language::German, "de"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeLang(langXml(row.listed, row.fallback, row.forced));
        engine::Device::shared().setLanguage(row.device);
        std::unique_ptr<TestStore> store;
        if (row.saved) {
            // Made before the Language below, which reads the saved id while it is constructed. An
            // empty saved text means a store in which nothing has been written.
            store = std::make_unique<TestStore>();
            if (*row.saved) store->write_string("language_id", row.saved);
        }
        Language language;
        EXPECT_EQ(language.getCurrentId(), row.selected);
        // Only de has a German pack here; en and kr both read the English one, so both give
        // "Play".
        EXPECT_EQ(language.string("play"), std::string(row.selected) == "de" ? "Spielen" : "Play");
        if (store) {
            // A fallback is remembered as well: a saved xx is overwritten with en.
            EXPECT_EQ(store->get_string("language_id"), row.selected) << "the choice is remembered";
        }
    }
}

// A private instance is made and destroyed both before and after the shared one exists, and
// neither may change what isLive() says.
TEST_F(LanguageTest, OnlyTheProcessWideInstanceCountsAsLive) {
    writeLang(langXml({"en"}, "en", ""));
    TestStore store;
    EXPECT_FALSE(Language::isLive()) << "not made yet";
    { Language own; }
    EXPECT_FALSE(Language::isLive());
    Language::shared();
    EXPECT_TRUE(Language::isLive());
    { Language own; }
    EXPECT_TRUE(Language::isLive()) << "a label may still leave the shared instance after another one is gone";
}

TEST_F(LanguageTest, FallbackWritesAndRaisesOncePerCallLevel) {
    writeLang(langXml({"de", "en"}, "en", ""));
    TestStore store;
    Language language;
    int raised = 0;
    // Added after construction, so the first selection is not counted.
    language.languageChanged.add(1, [&] {
        ++raised;
        EXPECT_EQ(language.getCurrentId(), "en") << "every raise sees the final choice";
    });
    language.set("xx");
    // The unknown xx leads to a second selection, of en, inside the first. Each of the two raises
    // once, and the outer one only after en is in place.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(store.get_string("language_id"), "en");
}

TEST_F(LanguageTest, SetNextWalksTheIdsInOrderAndWraps) {
    writeLang(langXml({"ru", "de", "en"}, "de", ""));
    TestStore store;
    Language language;
    std::vector<std::string> seen;
    language.languageChanged.add(1, [&] { seen.push_back(language.getCurrentId()); });
    // The walk follows the sorted ids de, en, ru and not the order in the file. From en it goes to
    // ru, wraps to de and returns to en.
    language.setNext();
    language.setNext();
    language.setNext();
    EXPECT_EQ(seen, (std::vector<std::string>{"ru", "de", "en"})) << "from the device's en";
    EXPECT_EQ(store.get_string("language_id"), "en");
}

TEST_F(LanguageTest, MarkersExpandOnlyWhenTheWholeKeyIsMissing) {
    writeLang(langXml({"en"}, "en", ""));
    Language language;
    // A marker is a name between two # signs and is replaced by its own text from the pack, or by
    // the bare name if the pack lacks it. In "#m##k#" the markers give 1 and 2, so the result is
    // 12. A # without a partner stays: "p#n" is unchanged and "x#n#y#" keeps its last one.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"play", "Play"},
        {"absent", "absent"},
        {"a#n#b", "aNb"},
        {"p#n#s", "whole key"},  // the pack holds the whole key: its own text, nothing expanded
        {"p#n", "p#n"},
        {"#m##k#", "12"},
        {"#unknown# and #n#", "unknown and N"},
        {"x#n#y#", "xNy#"},
        {"count", "7"},  // a number in the pack reads as its text
        {"", ""},
    };
    for (const auto& [key, text] : rows) EXPECT_EQ(language.string(key), text) << key;
}

TEST_F(LanguageTest, FontRulesOfThePack) {
    // The entries are named l here and language elsewhere, and both are read. The font attributes
    // belong to a single language, not to the whole list.
    writeLang(
        "<lang><languages default=\"ja\">"
        "<l en=\"lang/en.plist\"/>"
        "<l ja=\"lang/en.plist\" onlysystemfont=\"Yes\" systemfont=\"DejaVu Sans\"/>"
        "</languages></lang>");
    Language language;
    EXPECT_EQ(language.getCurrentId(), "en") << "the device's language is listed";
    EXPECT_FALSE(language.useOnlySystemFont());
    EXPECT_EQ(language.getUsingSystemFontDefault(), "");
    // Changing the language also changes the font rules; "Yes" counts although it is capitalised.
    language.set("ja");
    EXPECT_TRUE(language.useOnlySystemFont());
    EXPECT_EQ(language.getUsingSystemFontDefault(), "DejaVu Sans");
}

TEST_F(LanguageTest, WithoutLanguagesEveryKeyReadsAsItself) {
    struct Row {
        const char* what;
        const char* xml;  // nullptr: no file
    };
    const std::vector<Row> rows = {
        {"no file", nullptr},
        {"broken file", "<<lang>"},
        {"no languages element", "<lang><other/></lang>"},
        {"a language without attributes", "<lang><languages default=\"en\"><l/></languages></lang>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        engine::testkit::TempDir dir;
        if (row.xml) dir.write("lang/lang.xml", row.xml);
        // Replaces the fixture's paths with this folder alone, so the row without a file cannot
        // find a lang.xml elsewhere.
        engine::FileSystem::shared().setSearchPaths({dir.path()});
        TestStore store;
        // Has to exist before the Language, which reads and reports the file in its constructor.
        engine::testkit::LogCapture log;
        Language language;
        EXPECT_FALSE(log.lines().empty()) << "the bad file is reported";
        EXPECT_EQ(language.string("k"), "k");
        // With no pack loaded markers are still taken apart, and each gives its bare name, here b.
        EXPECT_EQ(language.string("a#b#c"), "abc");
        EXPECT_EQ(language.getCurrentId(), "");
        EXPECT_FALSE(language.useOnlySystemFont());
        EXPECT_EQ(language.getUsingSystemFontDefault(), "");
        int raised = 0;
        language.languageChanged.add(1, [&] { ++raised; });
        language.set("en");
        language.setNext();
        // Both calls raise once even though there is no language to change to.
        EXPECT_EQ(raised, 2);
        // The fallback argument tells a key that was never written from one written as empty text.
        EXPECT_EQ(store.get_string("language_id", "unset"), "unset") << "nothing to remember";
    }
}

TEST_F(LanguageTest, MissingPackIsEmptyAndLogged) {
    writeLang("<lang><languages default=\"en\"><l en=\"lang/none.plist\"/><l de=\"lang/de.plist\"/></languages></lang>");
    engine::testkit::LogCapture log;
    Language language;
    // A missing pack does not change the selection; en stays current and its keys read as
    // themselves.
    EXPECT_EQ(language.getCurrentId(), "en");
    EXPECT_EQ(language.string("play"), "play");
    EXPECT_TRUE(log.contains("lang/none.plist"));
}

TEST_F(LanguageTest, PropertyTextsAreLocalisedWhileAnInstanceLives) {
    writeLang(langXml({"de"}, "de", ""));
    // No Language exists yet, so the text passes through unchanged.
    EXPECT_EQ(localisePropertyText("play"), "play");
    {
        Language language;
        // The device's English is not listed, so the default de supplies the German text.
        EXPECT_EQ(localisePropertyText("play"), "Spielen");
    }
    EXPECT_EQ(localisePropertyText("play"), "play") << "the earlier localiser is back";
}

}  // namespace
}  // namespace game
