// The survival screen the level map opens: its columns with each level's lives, price and best score,
// starting a level or going to the shop when the crystals are short, and its broken files.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/SurvivalLayer.h"
#include "core/Config.h"
#include "framework/XmlLoader.h"
#include "player/LevelParams.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/TextProtocol.h"
#include "framework/SmartScene.h"
#include "map/MapLayer.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "tests/support/RecordEvent.h"
#include "tests/support/SampleAssetsTest.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

using engine::testkit::LogCapture;

// Each test opens the real level map, lets its "survival" callback push the screen, then taps
// buttons and reads labels as a player would. Two records tell what happened: the inherited
// journal, which the replaced level loader writes, and the marks of the recording event booked in
// SetUp. The scene member owns the map, so the raw screen pointer from openFromMap is good only
// while that scene is held and the screen is open.
class SurvivalLayerTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        useFolders({"survival"});
        testing_support::bookRecordEvent();
        // The loader is replaced by one that notes the level and returns a null scene, so starting
        // a level leaves a line to compare and no battle is built.
        BaseController::screens().createLoadLevelScene = [this](const LevelDescriptor& level) {
            journal.push_back("loading " + levelName(level));
            return IntrusivePtr<engine::Scene>();
        };
    }
    void TearDown() override {
        // The scene is released before the base class tears down what it set up.
        scene = nullptr;
        ScreensTest::TearDown();
    }
    static void useFolders(std::vector<std::string> folders) {
        // The common folders go behind the caller's, so a test's own files are found first. The
        // list is taken by value because it is extended here; an empty one leaves just the common
        // four.
        for (const char* more : {"callees", "controller", "metagame", "player"}) folders.emplace_back(more);
        engine::FileSystem::shared().setSearchPaths(folders);
    }

    // The level map, and the survival screen its "survival" callback pushed (null when none).
    SurvivalLayer* openFromMap() {
        scene = MapLayer::scene();
        host.run(scene.get());
        auto* smart = static_cast<SmartScene*>(scene.get());
        auto* map = static_cast<MapLayer*>(smart->getMainLayer());
        // The callback is called directly, without a tap on the map. The result is null both when
        // the map has no such callback and when the callback pushed no screen.
        NodeExt::MenuCallback survival = map->get_callback_by_description("survival");
        if (!survival) return nullptr;
        survival(nullptr);
        host.step();
        return dynamic_cast<SurvivalLayer*>(smart->childByName("survival"));
    }
    static std::string text(engine::Node* root, const std::string& path) {
        // A missing label or a node of another class gives "?", which makes the comparison fail
        // with a readable value. The root itself must be a NodeExt.
        auto* label = dynamic_cast<engine::TextProtocol*>(dynamic_cast<NodeExt*>(root)->getChildByPath(path));
        return label ? label->string() : std::string("?");
    }
    void tap(engine::Node* node) {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(node);
        const engine::Size size = node->contentSize();
        host.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    // This is the event's journal, a different list from the fixture's member of the same name.
    static std::vector<std::string> marks() { return testing_support::journal(); }

    IntrusivePtr<engine::Scene> scene;
};

TEST_F(SurvivalLayerTest, TheMapOpensTheLevelsWithTheirLivesPricesAndBestScores) {
    // Levels are numbered from 0 in the key, so the score stored for 4 belongs to the column that
    // shows "5 (4)". The first level has no stored score and shows 0.
    UserData::shared()->write<int>("PlayServises_Leaderboard_record" + std::string("board_survival_4"), 1234);
    SurvivalLayer* screen = openFromMap();
    ASSERT_TRUE(screen);
    ASSERT_EQ(SurvivalLayer::levels().size(), 2u);
    EXPECT_EQ(marks(), std::vector<std::string>{"show"});

    // The placeholders' order, names and places; "2" holds the second level of the list.
    engine::Node* list = screen->getChildByPath("levels");
    ASSERT_EQ(list->childCount(), 2u);
    engine::Node* second = list->children()[0];
    engine::Node* first = list->children()[1];
    EXPECT_EQ(second->name(), "2");
    EXPECT_EQ(second->position(), engine::Vec2(200, 400));
    EXPECT_EQ(first->name(), "1");
    EXPECT_EQ(first->position(), engine::Vec2(600, 400));

    EXPECT_EQ(text(first, "number"), "1 (0)");
    EXPECT_EQ(text(first, "lives"), "15");
    EXPECT_EQ(text(first, "price"), "30");
    EXPECT_EQ(text(first, "score"), "0");
    EXPECT_EQ(text(first, "type"), "play no");
    EXPECT_EQ(text(second, "number"), "5 (4)");
    EXPECT_EQ(text(second, "lives"), "10");
    EXPECT_EQ(text(second, "price"), "50");
    EXPECT_EQ(text(second, "score"), "1234");

    // The argument is the level's own number, not its column: 4 finds the second entry's price,
    // while 2 is not listed and gives -1.
    EXPECT_EQ(SurvivalLayer::getPrice(4), 50);
    EXPECT_EQ(SurvivalLayer::getPrice(2), -1);

    // Any screen button runs the screen's event of its name; "close" closes it so.
    tap(screen->getChildByPath("menu/scores"));
    EXPECT_EQ(marks().back(), "show_score");
    tap(screen->getChildByPath("menu/close"));
    host.step();
    EXPECT_EQ(marks().back(), "close");
    EXPECT_FALSE(static_cast<SmartScene*>(scene.get())->childByName("survival"));
}

TEST_F(SurvivalLayerTest, PlayStartsTheLevelInSurvivalModeWhenTheCrystalsSuffice) {
    struct Row {
        const char* name;
        int crystals;
        const char* column;
        std::vector<std::string> journal;
        bool shop;
    };
    // Each price is tried exactly and one short: 30 crystals start the first level, 29 lead to the
    // shop.
    const Row rows[] = {
        {"enough for the first", 30, "1", {"loading survival_1"}, false},
        {"short of the first", 29, "1", {}, true},
        {"enough for the second", 50, "2", {"loading survival_5"}, false},
        {"short of the second", 49, "2", {}, true},
    };
    for (const Row& row : rows) {
        // The journal would otherwise carry the previous row's loading line into this comparison.
        journal.clear();
        ScoreCounter::shared()->setMoney(mg::Resource::Crystals, row.crystals, false);
        // Every row gets a new map scene, so a shop opened by the row before cannot be found in
        // this one.
        SurvivalLayer* screen = openFromMap();
        ASSERT_TRUE(screen) << row.name;
        tap(screen->getChildByPath(std::string("levels/") + row.column + "/menu/play"));
        host.step();
        auto* smart = static_cast<SmartScene*>(scene.get());
        EXPECT_FALSE(smart->childByName("survival")) << row.name;
        EXPECT_EQ(journal, row.journal) << row.name;
        EXPECT_EQ(smart->childByName("shop") != nullptr, row.shop) << row.name;
        // Nothing is spent on the screen.
        EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource::Crystals), row.crystals) << row.name;
    }
    // A level the list does not have costs nothing here.
    ScoreCounter::shared()->setMoney(mg::Resource::Crystals, 0, false);
    SurvivalLayer* screen = openFromMap();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->payForPlay(2));
}

TEST_F(SurvivalLayerTest, BrokenFilesAreLoggedAndReadTheirDefaults) {
    {
        // Broken counts read 0; the placeholders that name no position get no column.
        useFolders({"survival_broken", "survival"});
        LogCapture log;
        SurvivalLayer* screen = openFromMap();
        ASSERT_TRUE(screen);
        for (const char* line : {"number=\"two\"", "lives=\"-3\"", "price=\"1.5\"", "placeholder '0'", "placeholder '3'",
                                 "placeholder 'first'"})
            EXPECT_TRUE(log.contains(line)) << line;
        engine::Node* list = screen->getChildByPath("levels");
        ASSERT_EQ(list->childCount(), 1u);
        engine::Node* column = list->children()[0];
        EXPECT_EQ(column->name(), "1");
        // The unreadable number "two" became 0, and the label shows it plus one, hence "1 (0)".
        EXPECT_EQ(text(column, "number"), "1 (0)");
        EXPECT_EQ(text(column, "lives"), "0");
        EXPECT_EQ(text(column, "price"), "0");
    }
    {
        // Without its column file the screen opens with no columns.
        useFolders({"survival_broken"});
        LogCapture log;
        SurvivalLayer* screen = openFromMap();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->getChildByPath("levels")->childCount(), 0u);
        EXPECT_TRUE(log.contains("level_panel_ui.xml is missing"));
    }
    struct Row {
        std::vector<std::string> folders;
        const char* line;
    };
    // The second row shows that "survival_nolist" has no level list of its own, so in the first
    // row the list comes from "survival" and the node 'levels' is what fails.
    const Row rows[] = {
        {{"survival_nolist", "survival"}, "has no node 'levels'"},
        {{"survival_nolist"}, "ini/survival/levels.xml is missing"},
        {{}, "ini/survival/levels.xml is missing"},
    };
    for (const Row& row : rows) {
        useFolders(row.folders);
        LogCapture log;
        EXPECT_FALSE(openFromMap()) << row.line;
        // A null screen alone could also mean a map without the callback; the logged line ties it
        // to the expected cause.
        EXPECT_TRUE(log.contains(row.line)) << row.line;
        // The one entry left is the map's layer: a screen that failed to load must not stay on the
        // stack.
        EXPECT_EQ(static_cast<SmartScene*>(scene.get())->getStack().size(), 1u) << row.line;
    }
}

// The screen shows one price and the level table charges another: in the sample they agree, in gold
// also with the fuel switch on, and so do the lives.
using SampleSurvivalTest = testing_support::SampleAssetsTest;

TEST_F(SampleSurvivalTest, TheSampleScreenShowsWhatItsLevelsCost) {
    engine::FileSystem::shared().setSearchPaths({""});
    Config::shared()->load("ini/config.xml");
    ASSERT_TRUE(Config::shared()->get<bool>("useFuel"));
    const xmlLoader::Document doc = xmlLoader::loadDoc(SurvivalLayer::kLevelsFile);
    SurvivalLayer::readLevels(doc->document_element());
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(SurvivalLayer::levels().empty());
    for (const SurvivalLayer::Level& level : SurvivalLayer::levels()) {
        const LevelDescriptor descriptor(static_cast<uint64_t>(level.number), GameMode::survival);
        EXPECT_TRUE(LevelParams::shared()->hasLevel(descriptor)) << level.number;
        // Resource and amount are compared together, so the right number charged in fuel would
        // still fail.
        EXPECT_EQ(LevelParams::shared()->getPayForLevel(descriptor), std::make_pair(mg::Resource(mg::Resource::Crystals), level.price))
            << level.number;
        EXPECT_EQ(LevelParams::shared()->getLives(descriptor), level.lives) << level.number;
    }
}

}  // namespace
}  // namespace game
