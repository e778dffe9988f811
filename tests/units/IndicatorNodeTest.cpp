// The health bar: its two pictures (the battle sheet's frames when that sheet is loaded, else the
// square), the bar that shrinks from the right, the short squeeze on a big drop, and the bar of a
// unit following its health.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/ImageManager.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/TempDir.h"
#include "tests/support/BattleTest.h"
#include "units/IndicatorNode.h"

namespace game {
namespace {

// A sheet "hpbar.plist" over the 8x8 square with the frames "hpbar/hpbar_red1.png" (8x8) and
// "hpbar/hpbar_red2.png" (6x4).
std::string hpbarSheet() {
    auto frame = [](const char* name, const char* rect, const char* size) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>" +
               size + "</string></dict>";
    };
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)") +
           frame("hpbar/hpbar_red1.png", "{{0,0},{8,8}}", "{8,8}") + frame("hpbar/hpbar_red2.png", "{{0,0},{6,4}}", "{6,4}") +
           R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>images/square.png</string><key>size</key><string>{8,8}</string></dict></dict></plist>)";
}

class IndicatorNodeTest : public testing_support::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({dir.path(), "battle"});
        // The squeeze is an action: it runs on the stage only.
        scene = engine::Scene::create();
        host.run(scene.get());
    }
    void TearDown() override {
        ImageManager::shared()->unload_plist("gamescene");
        scene = nullptr;
        BattleTest::TearDown();
    }
    IntrusivePtr<IndicatorNode> staged() {
        IntrusivePtr<IndicatorNode> bar = IndicatorNode::create();
        EXPECT_TRUE(bar);
        if (bar) scene->addChild(bar.get());
        return bar;
    }
    static engine::ProgressTimer* progressOf(IndicatorNode& bar) {
        return dynamic_cast<engine::ProgressTimer*>(bar.childByName("progress"));
    }

    engine::testkit::TempDir dir;
    IntrusivePtr<engine::Scene> scene;
};

TEST_F(IndicatorNodeTest, TheBarIsTheSheetsFramesWhenTheSheetIsLoadedElseTheSquare) {
    for (bool sheet : {false, true}) {
        SCOPED_TRACE(sheet ? "with the sheet" : "without it");
        if (sheet) {
            engine::FileSystem& files = engine::FileSystem::shared();
            ASSERT_TRUE(files.createDirectory(dir.path() + "/images"));
            ASSERT_TRUE(files.writeBytes(dir.path() + "/images/square.png", files.readBytes("images/square.png")));
            dir.write("hpbar.plist", hpbarSheet());
            ImageManager::shared()->load_plist("hpbar.plist", "gamescene");
            ASSERT_TRUE(ImageManager::shared()->spriteFrame("gamescene::hpbar/hpbar_red1.png"));
        }
        IntrusivePtr<IndicatorNode> bar = IndicatorNode::create();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->name(), "health_indicator");
        engine::Node* back = bar->childByName("back");
        engine::ProgressTimer* progress = progressOf(*bar);
        ASSERT_TRUE(back);
        ASSERT_TRUE(progress);
        ASSERT_TRUE(progress->sprite());
        EXPECT_EQ(back->localZOrder(), -1);
        EXPECT_EQ(progress->localZOrder(), 1);
        EXPECT_EQ(progress->type(), engine::ProgressTimer::Type::Bar);
        EXPECT_EQ(progress->midpoint(), engine::Vec2(0, 0.5f));
        EXPECT_EQ(progress->barChangeRate(), engine::Vec2(1, 0));
        EXPECT_FLOAT_EQ(progress->percentage(), 100);
        EXPECT_EQ(progress->anchorPoint(), engine::Vec2(0, 0.5f));
        // The bar's left edge half its width left of the centre: both pictures centred on the node.
        const float width = sheet ? 6 : 8;
        EXPECT_FLOAT_EQ(progress->sprite()->contentSize().width, width);
        EXPECT_FLOAT_EQ(progress->position().x, -0.5f * width);
    }
}

TEST_F(IndicatorNodeTest, TheBarIsClampedAndSqueezesOnceOnADropOfMoreThanFivePercent) {
    struct Step {
        float fraction;
        double after;  // seconds of play after it
        float percent;
        bool squeezing;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Row rows[] = {
        {"above full shows a full bar, below 0 an empty one", {{1.5f, 0, 100, false}, {-0.2f, 0, 0, true}}},
        {"no number shows an empty bar", {{nan, 0, 0, true}}},
        {"a drop of 4 % does not squeeze", {{0.96f, 0, 96, false}}},
        {"a drop of 6 % squeezes, for 0.1 s", {{0.94f, 0.05, 94, true}, {0.94f, 0.06, 94, false}}},
        {"a rise never squeezes", {{0.2f, 0.2, 20, false}, {1.0f, 0, 100, false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        IntrusivePtr<IndicatorNode> bar = staged();
        ASSERT_TRUE(bar);
        for (const Step& step : row.steps) {
            bar->setProgress(step.fraction);
            EXPECT_FLOAT_EQ(progressOf(*bar)->percentage(), step.percent);
            EXPECT_FLOAT_EQ(bar->getProgress(), step.percent / 100);
            host.advance(step.after);
            EXPECT_EQ(bar->actionByTag(IndicatorNode::kSqueezeTag) != nullptr, step.squeezing) << step.fraction;
        }
        host.advance(0.2);
        EXPECT_FLOAT_EQ(bar->scaleX(), 1) << "back to its size";
        bar->removeFromParent();
    }

    // A second big drop while the squeeze runs does not start it again.
    IntrusivePtr<IndicatorNode> bar = staged();
    bar->setProgress(0.5f);
    engine::Action* squeeze = bar->actionByTag(IndicatorNode::kSqueezeTag);
    ASSERT_TRUE(squeeze);
    host.advance(0.05);
    bar->setProgress(0.2f);
    EXPECT_EQ(bar->actionByTag(IndicatorNode::kSqueezeTag), squeeze);
    host.advance(0.06);
    EXPECT_FALSE(bar->actionByTag(IndicatorNode::kSqueezeTag)) << "one squeeze of 0.1 s in all";
    bar->removeFromParent();
}

// A unit's bar follows its health: hidden at full health and at 0, shown in between with the part
// of health left; the unit file places it through a child named "health_indicator".
TEST_F(IndicatorNodeTest, AUnitsBarFollowsItsHealth) {
    board = makeBoard();
    IntrusivePtr<Unit> unit = fromXml(R"(unittype="creep" health="200")", R"(<node name="health_indicator" pos="0x28"/>)",
                                      board.get());
    IntrusivePtr<Unit> attacker = fromXml(R"(unittype="tower" damage="50")", "", board.get());
    IndicatorNode* bar = unit->getHealthIndicator();
    ASSERT_TRUE(bar);
    EXPECT_EQ(unit->childByName("health_indicator"), bar) << "the file's child is the bar itself";
    EXPECT_EQ(bar->position(), engine::Vec2(0, 28));
    EXPECT_FALSE(bar->isVisible());

    struct Row {
        const char* what;
        float damage;  // < 0: heals to full
        float fraction;
        bool visible;
    };
    const Row rows[] = {
        {"a hit shows it", 50, 0.75f, true},
        {"another hit shrinks it", 50, 0.5f, true},
        {"healed to full it hides", -1, 1, false},
        {"the killing hit hides it, empty", 250, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.damage < 0) unit->setCurrentHealth(unit->getHealth());
        else {
            attacker->getEffect().damage = row.damage;
            unit->applyDamage(attacker.get(), 1.0f, false);
        }
        EXPECT_FLOAT_EQ(bar->getProgress(), row.fraction);
        EXPECT_EQ(bar->isVisible(), row.visible);
    }

    // A unit that shows no bar leaves it as it stands.
    IntrusivePtr<Unit> quiet = fromXml(R"(unittype="creep" health="100")", "", board.get());
    quiet->setIsShowHealthIndicator(false);
    quiet->setCurrentHealth(40);
    EXPECT_FALSE(quiet->getHealthIndicator()->isVisible());
    EXPECT_FLOAT_EQ(quiet->getHealthIndicator()->getProgress(), 1);
}

}  // namespace
}  // namespace game
