// The shot effects between a shooter and its target: what each type returns, lasting effects once
// per unit that end with the effect on the unit, a bolt that goes with its dying target, ice blocks
// that show the unit's skin again, and an ice patch's fading.

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ShootsEffects.h"
#include "core/TripleRoute.h"
#include "tests/support/BattleTest.h"

namespace game {
namespace {

using testing_support::BattleTest;

class ShotEffectsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        board = makeBoard();
        ShootsEffectsClear();
    }
    void TearDown() override {
        ShootsEffectsClear();
        BattleTest::TearDown();
    }
    // A unit on the field (so that it runs), at the position.
    IntrusivePtr<Unit> placed(const std::string& name, engine::Vec2 at, const std::string& body = {}) {
        IntrusivePtr<Unit> made = fromXml(R"(name=")" + name + R"(" health="100")", body, board.get());
        made->setPosition(at);
        layer->field->addChild(made.get());
        if (!layer->field->isRunning()) layer->field->onEnter();
        return made;
    }
    static std::vector<std::string> kinds(const std::vector<IntrusivePtr<engine::Node>>& nodes) {
        std::vector<std::string> out;
        for (const auto& n : nodes) out.push_back(n->kindName());
        return out;
    }
    // Adds the nodes to the field, as the battlefield layer does.
    void show(const std::vector<IntrusivePtr<engine::Node>>& nodes) {
        for (const auto& n : nodes) layer->field->addChild(n.get());
    }
};

TEST_F(ShotEffectsTest, EachTypeReturnsItsSprites) {
    IntrusivePtr<Unit> tower = placed("tower", {0, 0});
    IntrusivePtr<Unit> creep = placed("creep", {100, 0});
    struct Row {
        const char* description;
        size_t count;
    };
    const Row rows[] = {
        {"type:bullet", 2},
        {"type:medic,animation:blue", 1},
        {"type:laser,width:2", 1},
        {"type:nothing_known", 0},
        {"type:nothing_known,path:ini/no_such_effect.xml", 0},
        {"type:fire", 0},       // the creep does not burn
        {"type:lighting", 1},   // the bolt; no glow on a unit without electricity
        {"type:freezing", 0},   // not slowed
    };
    for (const Row& r : rows) {
        const auto nodes = ShootsEffectsCreate(tower.get(), creep.get(), r.description);
        EXPECT_EQ(nodes.size(), r.count) << r.description;
    }
    const auto bullet = ShootsEffectsCreate(tower.get(), creep.get(), "type:bullet");
    ASSERT_EQ(bullet.size(), 2u);
    EXPECT_NE(dynamic_cast<ShootsEffectsBullet*>(bullet[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ShootsEffectsSplash*>(bullet[1].get()), nullptr);
    EXPECT_NEAR(bullet[0]->position().x, 100, 25);
    EXPECT_TRUE(ShootsEffectsCreate(nullptr, creep.get(), "type:bullet").empty());

    // A laser from a shooter facing 0 starts at its "position0" and reaches 20 above the target.
    const auto laser = ShootsEffectsCreate(tower.get(), creep.get(), "type:laser,position0:0x10,position2:50x50,width:3");
    ASSERT_EQ(laser.size(), 1u);
    ASSERT_EQ(laser[0]->children().size(), 1u);
    engine::Node* beam = laser[0]->children().front();
    EXPECT_EQ(beam->position(), engine::Vec2(0, 10));
    EXPECT_NEAR(beam->scaleX(), engine::Vec2(0, 10).distance(engine::Vec2(100, 20)), 0.01f);
    EXPECT_FLOAT_EQ(beam->scaleY(), 6);
}

TEST_F(ShotEffectsTest, LastingEffectsAreOncePerUnitAndEndWithTheEffect) {
    IntrusivePtr<Unit> tower = placed("tower", {0, 0});
    IntrusivePtr<Unit> creep = placed("creep", {100, 0});
    qxEffect& e = creep->getEffect();
    e.fireAmount = 10;
    e.electroAmount = 5;
    auto fire = ShootsEffectsCreate(tower.get(), creep.get(), "type:fire");
    ASSERT_EQ(fire.size(), 1u);
    show(fire);
    EXPECT_TRUE(ShootsEffectsCreate(tower.get(), creep.get(), "type:fire").empty());
    auto bolt = ShootsEffectsCreate(tower.get(), creep.get(), "type:lighting");
    ASSERT_EQ(bolt.size(), 2u);  // the bolt, then the glow
    show(bolt);
    EXPECT_EQ(ShootsEffectsCreate(tower.get(), creep.get(), "type:lighting").size(), 1u);

    // The fire ends: its sprite goes, the glow stays, and no second glow starts.
    e.fireAmount = 0;
    fire[0]->update(0.1f);
    EXPECT_EQ(fire[0]->parent(), nullptr);
    bolt[1]->update(0.1f);
    EXPECT_NE(bolt[1]->parent(), nullptr);
    fire.clear();
    EXPECT_EQ(ShootsEffectsCreate(tower.get(), creep.get(), "type:lighting").size(), 1u);
    e.fireAmount = 3;
    EXPECT_EQ(ShootsEffectsCreate(tower.get(), creep.get(), "type:fire").size(), 1u);

    // A bolt whose target dies goes in the next frame.
    creep->setCurrentHealth(0);
    bolt[0]->update(0.01f);
    EXPECT_EQ(bolt[0]->parent(), nullptr);
}

TEST_F(ShotEffectsTest, IceBlocksStackAndShowTheSkinAgainWhenTheSlowingEnds) {
    IntrusivePtr<Unit> tower = placed("tower", {0, 0});
    IntrusivePtr<Unit> creep = placed("creep", {100, 0}, R"(<node name="skin" type="node"/>)");
    qxEffect& e = creep->getEffect();
    e.velocityRate = 0.5f;
    e.velocityMoveTimeLeft = 1;
    auto first = ShootsEffectsCreate(tower.get(), creep.get(), "type:freezing");
    auto second = ShootsEffectsCreate(tower.get(), creep.get(), "type:freezing,hideunit:true");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    show(first);
    show(second);
    engine::Node* skin = creep->childByName("skin");
    EXPECT_FALSE(skin->isVisible());
    e.velocityMoveTimeLeft = 0;
    first[0]->update(0.1f);
    second[0]->update(0.1f);
    EXPECT_EQ(first[0]->parent(), nullptr);
    EXPECT_EQ(second[0]->parent(), nullptr);
    first.clear();
    second.clear();
    EXPECT_TRUE(skin->isVisible());
}

TEST_F(ShotEffectsTest, AnIcePatchFadesInLastsAndFadesOut) {
    IntrusivePtr<Unit> tower = placed("tower", {0, 0});
    IntrusivePtr<ShootsEffectsIce> patch = ShootsEffectsIce::create(tower.get(), engine::Vec2(10, 10), 3.0f);
    ASSERT_TRUE(patch);
    ShootsEffectsIce::registry()[tower.get()].second.push_back(patch);
    layer->field->addChild(patch.get());
    EXPECT_EQ(patch->opacity(), 0);
    struct Step {
        float to;
        int opacity;
    };
    float t = 0;
    for (const Step& s : {Step{0.5f, 200}, Step{2.0f, 200}, Step{2.5f, 100}}) {
        while (t + 1e-4f < s.to) {
            patch->update(0.1f);
            t += 0.1f;
        }
        EXPECT_NEAR(patch->opacity(), s.opacity, 2) << s.to;
    }
    while (t < 3.05f) {
        patch->update(0.1f);
        t += 0.1f;
    }
    EXPECT_EQ(patch->parent(), nullptr);
    EXPECT_TRUE(ShootsEffectsIce::registry().empty());
}

// Ice patches lie only near the roads of the layers the description names (earth and sea when it
// names none), and a second shot restarts the patches instead of laying new ones.
TEST_F(ShotEffectsTest, IcePatchesLieOnTheNamedLayersRoads) {
    // Roads of three layers across the tower's range, 60 apart on the ground.
    auto road = [](UnitLayer layer, float y) {
        TripleRoute r;
        r.layer = static_cast<int>(layer);
        r.main = {engine::Vec2(100, y), engine::Vec2(900, y)};
        return r;
    };
    board->setCreepsRoutes({road(UnitLayer::earth, 500), road(UnitLayer::sea, 560), road(UnitLayer::sky, 440)});
    struct Row {
        const char* layers;
        std::vector<float> roads;  // the ground heights of the roads the patches may lie on
    };
    const Row rows[] = {
        {"", {500, 560}},
        {"earth", {500}},
        {"sky", {440}},
        {"earth|sky", {500, 440}},
    };
    for (const Row& row : rows) {
        IntrusivePtr<Unit> tower = placed("tower", {500, 500});
        tower->setRadius(150);
        tower->getEffect().velocityTime = 3;
        const std::string description = std::string("type:ice,unitlayers:") + row.layers;
        const auto patches = ShootsEffectsCreate(tower.get(), tower.get(), description);
        std::vector<int> perRoad(row.roads.size());
        for (const auto& node : patches) {
            auto* patch = dynamic_cast<ShootsEffectsIce*>(node.get());
            ASSERT_NE(patch, nullptr);
            EXPECT_FLOAT_EQ(patch->getDuration(), 3);
            bool near = false;
            for (size_t i = 0; i < row.roads.size(); ++i) {
                if (std::abs(node->position().y - row.roads[i]) <= 20) {
                    near = true;
                    ++perRoad[i];
                }
            }
            EXPECT_TRUE(near) << row.layers << " " << node->position().y;
        }
        for (size_t i = 0; i < row.roads.size(); ++i) EXPECT_GT(perRoad[i], 0) << row.layers << " " << row.roads[i];

        // A second shot only restarts the patches.
        for (const auto& node : patches) node->update(1.0f);
        EXPECT_TRUE(ShootsEffectsCreate(tower.get(), tower.get(), description).empty()) << row.layers;
        for (const auto& node : patches) EXPECT_EQ(dynamic_cast<ShootsEffectsIce*>(node.get())->getElapsed(), 0);
        ShootsEffectsClear();
    }
}

// The laser starts at the offset of the shooter's facing: 135, 225 and 315 pick the offsets 1 to 3,
// every other angle the offset 0.
TEST_F(ShotEffectsTest, ALaserStartsAtTheOffsetOfTheShootersFacing) {
    IntrusivePtr<Unit> tower = placed("tower", {0, 0});
    IntrusivePtr<Unit> creep = placed("creep", {100, 0});
    const std::string description = "type:laser,position0:0x10,position1:0x20,position2:0x30,position3:0x40";
    const std::pair<unsigned, float> rows[] = {{0, 10}, {45, 10}, {90, 10}, {135, 20}, {180, 10},
                                               {225, 30}, {270, 10}, {315, 40}};
    for (const auto& [angle, y] : rows) {
        tower->getMover().setCurrentAngle(angle);
        const auto laser = ShootsEffectsCreate(tower.get(), creep.get(), description);
        ASSERT_EQ(laser.size(), 1u);
        ASSERT_EQ(laser[0]->children().size(), 1u);
        EXPECT_EQ(laser[0]->children().front()->position(), engine::Vec2(0, y)) << angle;
    }
}

}  // namespace
}  // namespace game
