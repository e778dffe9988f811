/*
 * Exercises the device layer where a desktop program would meet the user or the system: message
 * boxes, links, the language and the exit request. Boxes and links are recorded instead of shown,
 * so tests can read them back. The language comes from a locale text, set directly or taken from
 * LANG by reset(), which is why the fixture restores LANG before its last reset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

namespace engine {
namespace {

class DeviceTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* lang = std::getenv("LANG");
        // Copied at once, as a later setenv() may invalidate the pointer from getenv(). An empty
        // optional means LANG was not set, which TearDown must restore by unsetting it and not by
        // setting an empty text.
        if (lang) savedLang_ = lang;
        Device::shared().reset();
    }
    void TearDown() override {
        if (savedLang_) setenv("LANG", savedLang_->c_str(), 1);
        else unsetenv("LANG");
        Device::shared().reset();
        EngineTest::TearDown();
    }
    std::optional<std::string> savedLang_;
};

TEST_F(DeviceTest, MessageBoxesAndLinksAreLoggedAndRecordedWithoutBlocking) {
    Device& d = Device::shared();
    testkit::LogCapture logs;
    // The text comes first and the title second, the reverse of the logged order.
    d.messageBox("Saved data could not be read", "Error");
    d.messageBox("", "");
    EXPECT_TRUE(d.openUrl("https://example.com/store?id=1"));
    EXPECT_TRUE(logs.contains("MessageBox [Error]: Saved data could not be read"));
    EXPECT_TRUE(logs.contains("MessageBox []: "));
    ASSERT_EQ(d.messageBoxes().size(), 2u);
    EXPECT_EQ(d.messageBoxes()[0].title, "Error");
    EXPECT_EQ(d.messageBoxes()[0].text, "Saved data could not be read");
    EXPECT_EQ(d.openedUrls(), std::vector<std::string>{"https://example.com/store?id=1"});
    d.clearRecords();
    EXPECT_TRUE(d.messageBoxes().empty());
    EXPECT_TRUE(d.openedUrls().empty());
}

TEST_F(DeviceTest, LanguageComesFromALocaleText) {
    struct Row {
        const char* locale;
        Language language;
        const char* code;
    };
    // The part before the first separator, in lower case, decides: "DE_at" gives "de". Both
    // written forms of Norwegian, nb and nn, become "no". A language without its own enum value,
    // like sv, is Other but keeps its code.
    const std::vector<Row> rows = {
        {"", Language::English, "en"},
        {"C", Language::English, "en"},
        {"C.UTF-8", Language::English, "en"},
        {"POSIX", Language::English, "en"},
        {"en_GB.UTF-8", Language::English, "en"},
        {"de", Language::German, "de"},
        {"DE_at", Language::German, "de"},
        {"pt_BR.UTF-8", Language::Portuguese, "pt"},
        {"zh-Hans", Language::Chinese, "zh"},
        {"ko_KR", Language::Korean, "ko"},
        {"ja_JP.eucJP", Language::Japanese, "ja"},
        {"nb_NO.UTF-8", Language::Norwegian, "no"},
        {"nn_NO", Language::Norwegian, "no"},
        {"uk_UA", Language::Ukrainian, "uk"},
        {"tr_TR@euro", Language::Turkish, "tr"},
        {"ar", Language::Arabic, "ar"},
        {"sv_SE.UTF-8", Language::Other, "sv"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        Device::shared().setLanguageCode(row.locale);
        EXPECT_EQ(Device::shared().language(), row.language);
        EXPECT_EQ(Device::shared().languageCode(), row.code);

        // The same text in LANG is the default when the host gives no --language.
        setenv("LANG", row.locale, 1);
        // No row expects Hungarian, so a reset() that failed to read LANG again would show up
        // here.
        Device::shared().setLanguage(Language::Hungarian);
        Device::shared().reset();
        EXPECT_EQ(Device::shared().language(), row.language);
    }
    unsetenv("LANG");
    Device::shared().reset();
    EXPECT_EQ(Device::shared().language(), Language::English);

    Device::shared().setLanguage(Language::Dutch);
    EXPECT_EQ(Device::shared().languageCode(), "nl");
    Device::shared().setLanguage(Language::Other);
    // Set directly, Other has no code to give, unlike the sv row above, where the text supplied
    // one.
    EXPECT_EQ(Device::shared().languageCode(), "");
}

// With a handler installed requestExit() returns to its caller, so the second request is reached
// and both codes arrive in order.
TEST_F(DeviceTest, RequestExitGoesToTheHandlerWhenOneIsInstalled) {
    std::vector<int> codes;
    Device::shared().setExitHandler([&](int code) { codes.push_back(code); });
    Device::shared().requestExit(4);
    Device::shared().requestExit(0);
    EXPECT_EQ(codes, (std::vector<int>{4, 0}));
}

TEST_F(DeviceTest, RequestExitEndsTheProcessWithItsCode) {
    // In this style the child process runs the test again from its start instead of going on from
    // a fork in the middle. SetUp has just reset the device and no handler is installed, so the
    // request really ends that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Device::shared().requestExit(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace engine
