// The skills menu over a tower at its last level, on the sample's second level and driven by taps:
// each of the crossbow's two skills is raised for its price, a raise is refused without the gold
// (also when the gold went after the confirm button showed), a skill at its last level offers no
// raise, the menu closes by itself when the tower goes, and a tower without skills gets the ordinary
// tower menu.

#include <string>

#include <gtest/gtest.h>

#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/MenuTower.h"
#include "battle/MenuTowerSkills.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "shops/TowersEquipment.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

using mg::Resource;

// Free places of the second level: left and right of the screen's middle.
const engine::Vec2 kLeftPlace(300, 420);
const engine::Vec2 kRightPlace(700, 350);

class MenuTowerSkillsTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        loadSamplePlayer();
        UserData::shared()->write_string("equipment_tower_0", "crossbow");
        UserData::shared()->write_string("equipment_tower_1", "barracks");
        TowersEquipment::shared()->load();
        ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
        scene = GameScene::create(LevelDescriptor(1, GameMode::normal));
        ASSERT_TRUE(scene);
        host.run(scene.get());
        layer = scene->getGameLayer();
        ASSERT_TRUE(layer);
        host.step(2);
        ASSERT_EQ(layer->getInterface()->getTouchMode(), GameInterface::TouchMode::normal);
    }
    void TearDown() override {
        layer = nullptr;
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }

    // A tower of the name at its last level on the place.
    IntrusivePtr<Unit> lastLevelTower(const std::string& name, const engine::Vec2& place) {
        GameBoard* board = layer->getGameBoard();
        IntrusivePtr<Unit> tower = board->createTower(name, place, false);
        while (tower && tower->getLevel() < tower->getMaxLevel()) tower = board->upgradeTower(tower, true, false);
        return tower;
    }
    static int gold() { return ScoreCounter::shared()->getMoney(Resource::Level); }
    static void setGold(int value) { ScoreCounter::shared()->setMoney(Resource::Level, value, false); }
    void tapField(const engine::Vec2& point) {
        host.tap(layer->getObjectsNode()->convertToWorldSpace(point));
        host.step();
    }
    void tapNode(engine::Node* node) {
        ASSERT_TRUE(node);
        ASSERT_TRUE(node->isVisible()) << node->name();
        const engine::Rect box = node->boundingBox();
        host.tap(node->parent()->convertToWorldSpace(engine::Vec2(box.midX(), box.midY())));
        host.step();
    }
    MenuTowerSkills* menu() const { return layer->getMenuTowerSkills(); }
    engine::Node* at(const std::string& path) const { return menu() ? menu()->getChildByPath(path) : nullptr; }
    bool shown(const std::string& path) const {
        engine::Node* node = at(path);
        return node && node->isVisible();
    }
    std::string text(const std::string& path) const {
        auto* label = dynamic_cast<engine::Label*>(at(path));
        return label ? label->string() : std::string("<no label>");
    }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
};

TEST_F(MenuTowerSkillsTest, EachSkillIsRaisedForItsPriceAndTheNextMenuShowsTheLevel) {
    IntrusivePtr<Unit> tower = lastLevelTower("crossbow", kLeftPlace);
    ASSERT_TRUE(tower);
    setGold(1000);
    tapField(kLeftPlace);
    ASSERT_TRUE(menu());
    EXPECT_FALSE(menu()->isClosed());
    EXPECT_TRUE(menu()->isVisible());
    EXPECT_TRUE(layer->getMenuTower()->isClosed());
    EXPECT_EQ(tower->getTowerSkillLevels(), (std::vector<int>{0, 0}));
    EXPECT_EQ(text("skill1/cost"), "120");
    EXPECT_EQ(text("skill2/cost"), "100");
    EXPECT_FALSE(shown("skill1/level_1/on"));
    EXPECT_FALSE(shown("flag"));
    EXPECT_EQ(text("sell/cost"), std::to_string(qxTowersInfo::shared()->getSellCost("crossbow", 3)));

    // Skill 1: the first tap shows its confirm button and description; nothing is spent yet.
    tapNode(at("skill1/button"));
    EXPECT_TRUE(shown("skill1/confirm"));
    EXPECT_FALSE(shown("skill2/confirm"));
    EXPECT_TRUE(shown("desc"));
    EXPECT_EQ(text("desc/name"), "skill_fire_bolts");
    EXPECT_EQ(gold(), 1000);
    tapNode(at("skill1/confirm"));
    EXPECT_EQ(gold(), 880);
    EXPECT_EQ(tower->getTowerSkillLevels(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(menu()->isClosed());

    // Skill 2 widens the range with its properties; the new menu shows the levels bought.
    tapField(kLeftPlace);
    ASSERT_TRUE(menu());
    EXPECT_TRUE(shown("skill1/level_1/on"));
    EXPECT_FALSE(shown("skill1/level_2/on"));
    EXPECT_EQ(text("skill1/cost"), "180");
    tapNode(at("skill2/button"));
    tapNode(at("skill2/confirm"));
    EXPECT_EQ(gold(), 780);
    EXPECT_FLOAT_EQ(tower->getRadius(), 190);
    EXPECT_EQ(tower->getTowerSkillLevels(), (std::vector<int>{1, 1}));
}

TEST_F(MenuTowerSkillsTest, NoRaiseWithoutTheGoldOrPastTheLastLevel) {
    IntrusivePtr<Unit> tower = lastLevelTower("crossbow", kLeftPlace);
    ASSERT_TRUE(tower);
    setGold(50);
    tapField(kLeftPlace);
    ASSERT_TRUE(menu());
    // Short of gold: the row is greyed and its first tap shows no confirm button; selling is there.
    host.step();
    tapNode(at("skill2/button"));
    EXPECT_FALSE(shown("skill2/confirm"));
    EXPECT_TRUE(shown("sell"));
    menu()->skill(1);
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(tower->getTowerSkillLevels(), (std::vector<int>{0, 0}));

    // The confirm button showed, then the gold went: the confirm spends nothing.
    setGold(500);
    tapNode(at("skill2/button"));
    ASSERT_TRUE(shown("skill2/confirm"));
    setGold(99);
    tapNode(at("skill2/confirm"));
    EXPECT_EQ(gold(), 99);
    EXPECT_EQ(tower->getTowerSkillLevels(), (std::vector<int>{0, 0}));

    // Invalid indices do nothing.
    setGold(1000);
    tapField(kLeftPlace);
    ASSERT_TRUE(menu());
    menu()->skill(-1);
    menu()->skill(2);
    EXPECT_EQ(gold(), 1000);

    // At the last level: all three marks, no confirm, no price (the cost list has no entry there).
    tower->getTowerSkillLevels() = {3, 2};
    tapField(kLeftPlace);
    tapField(kLeftPlace);
    ASSERT_TRUE(menu());
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(shown("skill1/level_" + std::to_string(k) + "/on")) << k;
    EXPECT_FALSE(shown("skill1/cost"));
    EXPECT_FALSE(shown("skill1/cost_bg"));
    tapNode(at("skill1/button"));
    EXPECT_FALSE(shown("skill1/confirm"));
    menu()->skill(0);
    EXPECT_EQ(gold(), 1000);
    // Skill 1 has two levels of properties only: at level 2 nothing more can be bought.
    tower->getTowerSkillLevels() = {2, 2};
    menu()->skill(0);
    EXPECT_EQ(gold(), 1000);
    EXPECT_EQ(tower->getTowerSkillLevels()[0], 2);
}

TEST_F(MenuTowerSkillsTest, TheMenuClosesWhenItsTowerGoes) {
    IntrusivePtr<Unit> tower = lastLevelTower("crossbow", kRightPlace);
    ASSERT_TRUE(tower);
    setGold(1000);
    tapField(kRightPlace);
    ASSERT_TRUE(menu());
    // Right of the middle, the description goes to the left.
    tapNode(at("skill1/button"));
    EXPECT_LT(at("desc")->position().x, 0);

    IntrusivePtr<MenuTowerSkills> open(menu());
    layer->getGameBoard()->removeTower(tower, false, false);
    tower = nullptr;
    host.step(2);
    EXPECT_TRUE(open->isClosed());
    EXPECT_FALSE(open->isVisible());
    open->skill(0);
    open->sell();
    EXPECT_EQ(gold(), 1000);
}

TEST_F(MenuTowerSkillsTest, SellingFromTheSkillsMenuAndATowerWithoutSkills) {
    IntrusivePtr<Unit> tower = lastLevelTower("crossbow", kLeftPlace);
    ASSERT_TRUE(tower);
    setGold(0);
    tapField(kLeftPlace);
    ASSERT_TRUE(menu());
    tapNode(at("sell/button"));
    EXPECT_TRUE(shown("sell/confirm"));
    tapNode(at("sell/confirm"));
    EXPECT_EQ(gold(), qxTowersInfo::shared()->getSellCost("crossbow", 3));
    EXPECT_FALSE(layer->getGameBoard()->getTowerInLocation(kLeftPlace));

    // The barracks has no skills: its last level opens the tower menu, with the flag.
    IntrusivePtr<Unit> barracks = lastLevelTower("barracks", kRightPlace);
    ASSERT_TRUE(barracks);
    tapField(kRightPlace);
    EXPECT_FALSE(menu());
    EXPECT_FALSE(layer->getMenuTower()->isClosed());
    EXPECT_EQ(layer->getMenuTower()->getUnit(), barracks.get());
    EXPECT_FALSE(MenuTowerSkills::create(layer.get(), barracks.get()));
}

}  // namespace
}  // namespace game
