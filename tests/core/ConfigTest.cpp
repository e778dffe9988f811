// Settings: the two files with their platform sections, defaults, typed reads, and bad files.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/Macros.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::testkit::LogCapture;

class ConfigTest : public testing_support::GameTest {
protected:
    // A fresh table loaded the way the singleton loads itself, from one fixture folder.
    void loadFrom(Config& config, const std::string& folder) {
        engine::FileSystem::shared().setResourceRoot(std::string(TDG_FIXTURES_DIR) + "/config/" + folder);
        config.onCreate();
    }
};

struct LayerRow {
    const char* folder;
    const char* key;
    const char* value;
    bool present;
};

TEST_F(ConfigTest, FilesAndPlatformSectionsLayerInOrder) {
    Macros::set("fixture_music", "peace");
    const std::vector<LayerRow> rows = {
        // config.xml, its android section, config_override.xml, its android section: later wins.
        {"layered", "base_only", "base", true},
        {"layered", "platform_wins", "android", true},
        {"layered", "android_only", "droid", true},
        {"layered", "override_wins", "override", true},
        {"layered", "override_platform_wins", "override android", true},
        {"layered", "ios_only", "", false},
        {"layered", "ios", "", false},
        {"layered", "android", "", false},
        // The section element is a child of the table like any other.
        {"layered", "platforms", "", true},
        {"layered", "empty_value", "", true},
        // Values are expanded with the macros in force when the file loads.
        {"layered", "with_macro", "track_peace", true},
        // A file without platforms, no override file; attributes are not read.
        {"plain", "base_only", "plain", true},
        {"plain", "number", "42", true},
        {"plain", "platforms", "", false},
        {"plain", "attribute_is_not_read", "", false},
        // A file that does not parse adds nothing; the override still loads.
        {"broken", "base_only", "", false},
        {"broken", "number", "", false},
        {"broken", "override_wins", "override", true},
        // No files at all.
        {"missing", "base_only", "", false},
    };
    for (const LayerRow& row : rows) {
        SCOPED_TRACE(std::string(row.folder) + " / " + row.key);
        Config config;
        loadFrom(config, row.folder);
        EXPECT_EQ(config.get(row.key), row.value);
        EXPECT_EQ(config.params.isExist(row.key), row.present);
    }
}

TEST_F(ConfigTest, ABrokenFileIsLoggedWithItsPath) {
    LogCapture log;
    Config config;
    loadFrom(config, "broken");
    EXPECT_TRUE(log.contains("ini/config.xml")) << (log.lines().empty() ? "" : log.lines().back());
}

TEST_F(ConfigTest, DefaultsNeverReplaceAValue) {
    Config config;
    loadFrom(config, "layered");
    config.setDefaultValue("base_only", "default");
    config.setDefaultValue("y", "5");
    config.setDefaultValue("y", "9");
    EXPECT_EQ(config.get("base_only"), "base");
    EXPECT_EQ(config.get("y"), "5");
}

TEST_F(ConfigTest, TypedReadsConvertTheTextAndAbsentKeysReadAsZero) {
    Config config;
    loadFrom(config, "plain");
    config.params.set("flag", "yes");
    config.params.set("ratio", "0.75");
    config.params.set("size", "1024x768");
    EXPECT_EQ(config.get<int>("number"), 42);
    EXPECT_TRUE(config.get<bool>("flag"));
    EXPECT_FLOAT_EQ(config.get<float>("ratio"), 0.75f);
    EXPECT_EQ(config.get<engine::Size>("size"), engine::Size(1024, 768));

    EXPECT_EQ(config.get<int>("absent"), 0);
    EXPECT_FALSE(config.get<bool>("absent"));
    EXPECT_EQ(config.get<float>("absent"), 0.f);
    EXPECT_EQ(config.get<engine::Size>("absent"), engine::Size::Zero);
}

TEST_F(ConfigTest, KeyByValueIsTheFirstKeyInKeyOrderWithExactlyThatValue) {
    Config config;
    loadFrom(config, "layered");
    EXPECT_EQ(config.getKeyByValue("same"), "listed_a");
    EXPECT_EQ(config.getKeyByValue("sam"), "");
    EXPECT_EQ(config.getKeyByValue("same "), "");
}

TEST_F(ConfigTest, TheSampleGameClosesTheDeveloperToolsExplicitly) {
    engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
    Config config;
    config.onCreate();
    for (const char* key : {"allowAllDevicesToTest", "startInTestMode"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(config.params.isExist(key));
        EXPECT_FALSE(config.get<bool>(key));
    }
    EXPECT_FLOAT_EQ(config.get<float>("speedRate"), 1.5f);  // the android section wins
}

TEST_F(ConfigTest, TheSingletonLoadsTheFilesOnFirstUse) {
    engine::FileSystem::shared().setResourceRoot(std::string(TDG_FIXTURES_DIR) + "/config/layered");
    EXPECT_EQ(Singlton<Config>::shared()->get("override_platform_wins"), "override android");
}

}  // namespace
}  // namespace game
