// The shot effects between a shooter and its target: what each type returns, lasting effects once
// per unit that end with the effect on the unit, a bolt that goes with its dying target, ice blocks
// that show the unit's skin again, and an ice patch's fading.

#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ShootsEffects.h"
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

}  // namespace
}  // namespace game
