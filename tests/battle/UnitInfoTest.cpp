// The decorations' own rules and the unit info icon of a creep type met for the first time: shown
// once per player and type (the user data remembers it), never in survival battles; tapping it opens
// the creep's page over the battle and takes the icon away.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "battle/Decoration.h"
#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/TutorialManager.h"
#include "battle/UnitInfo.h"
#include "board/GameBoard.h"
#include "core/Config.h"
#include "engine/testkit/LogCapture.h"
#include "framework/SmartScene.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "player/BaseController.h"
#include "tests/support/SampleAssetsTest.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

using mg::Resource;

class UnitInfoTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::FileSystem::shared().setSearchPaths(
            {"unit_info", "battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config::shared()->params.set("useFuel", "no");
        LevelParams::shared()->loadLevelParams();
    }
    void TearDown() override {
        layer = nullptr;
        scene = nullptr;
        ScreensTest::TearDown();
    }
    void play(GameMode mode = GameMode::normal) {
        layer = nullptr;
        ScoreCounter::shared()->setMoney(Resource::Crystals, 100, true);
        scene = GameScene::create(LevelDescriptor(0, mode));
        host.run(scene.get());
        layer = scene->getGameLayer();
        host.step(2);
    }
    // A rat walks in, as a wave brings it.
    void ratEnters() {
        layer->getGameBoard()->createCreep("rat", RouteSubType::main, 0);
        host.step(1);
    }
    std::vector<UnitInfo*> icons() const {
        std::vector<UnitInfo*> found;
        for (engine::Node* child : layer->getInterface()->children())
            if (auto* icon = dynamic_cast<UnitInfo*>(child)) found.push_back(icon);
        return found;
    }
    static bool ran(const std::string& event) { return UserData::shared()->get<bool>("ran_" + event, false); }
    static bool seen(const std::string& unit) { return UserData::shared()->get<bool>("showunitinfo_" + unit, false); }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
};

TEST_F(UnitInfoTest, AFirstSeenCreepShowsItsIconOnceAndATapOpensItsPage) {
    play();
    EXPECT_FALSE(seen("rat"));
    ratEnters();
    std::vector<UnitInfo*> shown = icons();
    ASSERT_EQ(shown.size(), 1u);
    IntrusivePtr<UnitInfo> icon = shown[0];
    EXPECT_EQ(icon->getTutorialPath(), "ini/tutorial/units/rat.xml");
    EXPECT_TRUE(ran("unitinfo_oninit"));
    EXPECT_TRUE(seen("rat"));
    // A second rat of the same battle brings no second icon.
    ratEnters();
    EXPECT_EQ(icons().size(), 1u);

    engine::Node* button = icon->getChildByPath("button");
    ASSERT_TRUE(button);
    host.tap(button->convertToWorldSpace(engine::Vec2(20, 20)));
    EXPECT_TRUE(ran("info_rat_onenter"));
    EXPECT_FALSE(icon->parent()) << "the icon goes once tapped";
    EXPECT_TRUE(icons().empty());
    // The page stands over the battle, which leaves the scene until a tap closes the page.
    auto* page = dynamic_cast<Tutorial*>(scene->childByName("info_rat"));
    ASSERT_TRUE(page) << "the page is pushed onto the battle scene";
    EXPECT_FALSE(layer->isRunning());
    host.tap(engine::Vec2(5, 5));
    host.step(1);
    EXPECT_FALSE(scene->childByName("info_rat"));
    EXPECT_TRUE(layer->isRunning());

    // The player's store remembers the type: the next battle shows no icon for it.
    ASSERT_TRUE(UserData::shared()->save(false));
    play();
    ratEnters();
    EXPECT_TRUE(icons().empty());
}

TEST_F(UnitInfoTest, NoIconInSurvivalNorForACreepWithoutAPage) {
    play(GameMode::survival);
    ratEnters();
    EXPECT_TRUE(icons().empty());
    EXPECT_FALSE(seen("rat")) << "the type stays unseen for the other modes";

    play();
    IntrusivePtr<Unit> scout = layer->getGameBoard()->createCreep("rat", RouteSubType::main, 0);
    ASSERT_TRUE(scout);
    scout->setName("nopage");
    layer->onCreateUnit(scout.get());
    EXPECT_FALSE(seen("nopage"));
}

TEST_F(UnitInfoTest, AMissingIconFileIsLoggedAndLeavesAnEmptyIcon) {
    engine::FileSystem::shared().setSearchPaths({"battle_scene", "callees", "controller", "metagame", "player"});
    engine::testkit::LogCapture log;
    IntrusivePtr<UnitInfo> icon = UnitInfo::create("rat");
    ASSERT_TRUE(icon);
    EXPECT_TRUE(log.contains("ini/tutorial/units/unitinfoicon.xml"));
    EXPECT_TRUE(icon->children().empty());
    EXPECT_TRUE(icon->get_callback_by_description("showinfo"));
    EXPECT_FALSE(icon->get_callback_by_description("runevent:oninit"));
    // Its page is missing too: the tap still takes the icon away.
    IntrusivePtr<engine::Node> holder = engine::Node::create();
    holder->addChild(icon.get());
    icon->cb_click(nullptr);
    EXPECT_FALSE(icon->parent());
}

TEST_F(UnitInfoTest, ADecorationKeepsItsActionAndRunsACopy) {
    play();
    pugi::xml_document doc;
    doc.load_string("<decorations><tree x='10' y='20' action='RotateBy[1,90]'/><rock x='5' y='6' z='3'/></decorations>");
    IntrusivePtr<Decoration> tree;
    layer->createDecorFromXmlNode(doc.first_child().first_child(), tree);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->name(), "tree");
    EXPECT_EQ(tree->localZOrder(), -20);
    engine::Action* kept = tree->getAction();
    ASSERT_TRUE(kept);
    EXPECT_EQ(tree->runningActionCount(), 1u);
    layer->getObjectsNode()->addChild(tree.get());
    host.advance(1.5);
    // The copy turned the tree and ended; the kept action is as it was built, ready for reuse.
    EXPECT_EQ(tree->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(tree->rotation(), 90);
    EXPECT_EQ(tree->getAction(), kept);
    EXPECT_FALSE(kept->isDone());

    // A prop whose description is missing is still made, with its name, place and height.
    engine::testkit::LogCapture log;
    IntrusivePtr<Decoration> rock;
    layer->createDecorFromXmlNode(doc.first_child().last_child(), rock);
    ASSERT_TRUE(rock);
    EXPECT_EQ(rock->name(), "rock");
    EXPECT_EQ(rock->getStartPosition(), engine::Vec2(5, 6));
    EXPECT_EQ(rock->localZOrder(), 3);
    EXPECT_FALSE(rock->getAction());
    EXPECT_EQ(rock->runningActionCount(), 0u);
    EXPECT_TRUE(log.contains("ini/maps/animations/rock.xml"));
}

// The sample's first level: its props stand on the field, and its brute brings its info icon.
class SampleUnitInfoTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        loadSamplePlayer();
        UserData::shared()->clear();
        ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
    }
    void TearDown() override {
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }
    IntrusivePtr<GameScene> scene;
};

TEST_F(SampleUnitInfoTest, TheFirstLevelCarriesItsPropsAndAnnouncesTheBrute) {
    scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
    ASSERT_TRUE(scene);
    host.run(scene.get());
    GameLayer* layer = scene->getGameLayer();
    ASSERT_TRUE(layer);
    host.step(2);
    EXPECT_EQ(layer->getDecorations("tree").size(), 3u);
    EXPECT_EQ(layer->getDecorations("rock").size(), 2u);
    const std::vector<engine::Node*> mill = layer->getDecorations("windmill");
    ASSERT_EQ(mill.size(), 1u);
    EXPECT_EQ(mill[0]->runningActionCount(), 1u) << "the windmill turns";
    EXPECT_GT(mill[0]->contentSize().width, 0) << "its description gave it its image";

    layer->getGameBoard()->createCreep("brute", RouteSubType::main, 0);
    host.step(1);
    IntrusivePtr<UnitInfo> icon;
    for (engine::Node* child : layer->getInterface()->children())
        if (auto* found = dynamic_cast<UnitInfo*>(child)) icon = found;
    ASSERT_TRUE(icon);
    engine::Node* button = icon->getChildByPath("button");
    ASSERT_TRUE(button);
    host.advance(0.5);
    const engine::Size size = button->contentSize();
    host.tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    EXPECT_TRUE(scene->childByName("unitinfo_brute"));
    EXPECT_FALSE(icon->parent());
}

}  // namespace
}  // namespace game
