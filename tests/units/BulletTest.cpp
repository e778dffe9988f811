// Bullets stepped frame by frame to their hit along each flight (line, parabola, ring, laser), a
// miss, a bullet without a target or a shooter, one that sticks in its target, a tower's shot that
// launches one, and the harpoon's pull of a light creep off the board.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player/ScoreCounter.h"
#include "tests/support/BattleTest.h"
#include "units/Bullet.h"
#include "units/Garpun.h"

namespace game {
namespace {

using testing_support::BattleTest;
using testing_support::journal;

class BulletTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        board = makeBoard();
    }
    // A tower that hits for 10.
    IntrusivePtr<Unit> shooter(engine::Vec2 at = engine::Vec2()) {
        IntrusivePtr<Unit> made = fromXml(R"(name="shooter" unittype="tower" damage="10")", "", board.get());
        made->setPosition(at);
        return made;
    }
    IntrusivePtr<Unit> creep(engine::Vec2 at, const std::string& name = "creep", const std::string& body = {}) {
        IntrusivePtr<Unit> made = fromXml(R"(name=")" + name + R"(" unittype="creep" health="100")", body, board.get());
        made->setPosition(at);
        return made;
    }
    static IntrusivePtr<Bullet> shoot(const std::string& file, const IntrusivePtr<Unit>& from, const IntrusivePtr<Unit>& to,
                                      engine::Vec2 start = engine::Vec2(), engine::Vec2 offset = engine::Vec2()) {
        return Bullet::create(from ? from->getGameBoard() : nullptr, "ini/units/" + file + ".xml", from, to, 0.0f,
                              start, offset);
    }
    // Frames of dt until the bullet enters its death (at most a limit); the positions it passed.
    static std::vector<engine::Vec2> fly(Bullet& bullet, float dt, int limit = 100) {
        std::vector<engine::Vec2> path;
        for (int i = 0; i < limit && bullet.currentStateId() != MachineUnit::state_death; ++i) {
            bullet.update(dt);
            path.push_back(bullet.position());
        }
        return path;
    }
};

// A line flies at its velocity straight to the target point and hits within its radius of it.
TEST_F(BulletTest, ALineFliesAtItsVelocityToItsHit) {
    struct Row {
        const char* what;
        float distance;
        float dt;
        int frames;
    };
    const Row rows[] = {
        {"velocity 100, 50 away, a frame of 0.5 s: the first frame hits", 50, 0.5f, 1},
        {"250 away in frames of 0.5 s: 50 a frame, the fifth hits", 250, 0.5f, 5},
        {"100 away in frames of 0.3 s: the third frame, 10 short, is within the radius (10)", 100, 0.3f, 3},
    };
    for (const Row& r : rows) {
        IntrusivePtr<Unit> from = shooter();
        IntrusivePtr<Unit> to = creep({r.distance, 0});
        IntrusivePtr<Bullet> arrow = shoot("arrow", from, to);
        ASSERT_TRUE(arrow) << r.what;
        EXPECT_EQ(arrow->getType(), UnitType::skill) << r.what;
        EXPECT_EQ(arrow->getTargetPoint(), engine::Vec2(r.distance, 0)) << r.what;
        journal().clear();
        const std::vector<engine::Vec2> path = fly(*arrow, r.dt);
        ASSERT_EQ(static_cast<int>(path.size()), r.frames) << r.what;
        for (size_t i = 0; i + 1 < path.size(); ++i)
            EXPECT_NEAR(path[i].x, std::min(r.distance, 100 * r.dt * static_cast<float>(i + 1)), 0.001f) << r.what;
        EXPECT_FLOAT_EQ(to->getCurrentHealth(), 90) << r.what;
        // The hit is the shooter's: its type and its shot effect, then the death events.
        EXPECT_EQ(arrow->getType(), UnitType::tower) << r.what;
        EXPECT_EQ(journal(), (std::vector<std::string>{"effect arrow creep ", "bullet dies"})) << r.what;
        EXPECT_EQ(arrow->getShooter(), nullptr) << r.what;
        EXPECT_FLOAT_EQ(arrow->getCurrentHealth(), 0) << r.what;
    }
}

// A parabola of height 0 flies the arc of 200, at its top halfway; each frame counts at most 1/15 s.
TEST_F(BulletTest, AParabolaArcsOverItsDurationToItsHit) {
    IntrusivePtr<Unit> from = shooter();
    IntrusivePtr<Unit> to = creep({100, 0});
    IntrusivePtr<Bullet> stone = shoot("stone", from, to);
    ASSERT_TRUE(stone);
    EXPECT_FLOAT_EQ(stone->getParabolicHeight(), 200);
    EXPECT_FLOAT_EQ(stone->getParabolicDuration(), 1);
    // Frames of 0.1 s count only 1/15 s each (0.0667 < 0.1): fifteen frames.
    std::vector<engine::Vec2> path = fly(*stone, 0.1f);
    ASSERT_EQ(path.size(), 15u);
    EXPECT_NEAR(path[0].x, 100.0f / 15, 0.01f);
    EXPECT_NEAR(path[0].y, 200 * (1 - std::pow(2.0f / 15 - 1, 2.0f)), 0.01f);
    EXPECT_EQ(path.back(), engine::Vec2(100, 0));
    EXPECT_FLOAT_EQ(to->getCurrentHealth(), 90);

    // Frames of 1/20 s: twenty frames, the top (200 above the line) at the tenth.
    IntrusivePtr<Unit> other = creep({100, 0}, "other");
    IntrusivePtr<Bullet> second = shoot("stone", from, other);
    path = fly(*second, 0.05f);
    ASSERT_EQ(path.size(), 20u);
    EXPECT_NEAR(path[9].x, 50, 0.01f);
    EXPECT_NEAR(path[9].y, 200, 0.01f);
}

// A ring loops over its two seconds (counting at most 0.1 s a frame) and ends on the target point.
TEST_F(BulletTest, ARingLoopsToItsTargetPoint) {
    IntrusivePtr<Unit> from = shooter();
    IntrusivePtr<Unit> to = creep({120, 40});
    IntrusivePtr<Bullet> loop = shoot("loop", from, to);
    ASSERT_TRUE(loop);
    const std::vector<engine::Vec2> path = fly(*loop, 0.25f);
    ASSERT_EQ(path.size(), 20u);
    // Towards +x against the loop's direction (-1): x = 120 sin(k 3π/2) x -1, swinging out and back.
    EXPECT_NEAR(path[0].x, -120 * std::sin(0.05f * 1.5f * 3.14159265f), 0.01f);
    float highest = 0;
    for (const engine::Vec2& p : path) highest = std::max(highest, p.y);
    EXPECT_NEAR(highest, 200, 1);
    EXPECT_NEAR(path.back().x, 120, 0.01f);
    EXPECT_NEAR(path.back().y, 40, 0.01f);
    EXPECT_FLOAT_EQ(to->getCurrentHealth(), 90);
}

// A laser of 300 in 0.5 s grows from its start towards the target, hurting every creep within its
// radius of the tip in every frame of its growth; its picture stretches with it.
TEST_F(BulletTest, ALaserGrowsAndHurtsTheAreaOfItsTipEveryFrame) {
    IntrusivePtr<Unit> from = shooter();
    board->addUnit(from);
    IntrusivePtr<Unit> near = creep({150, 0}, "near");
    IntrusivePtr<Unit> far = creep({400, 0}, "far");
    board->addUnit(near);
    board->addUnit(far);
    IntrusivePtr<Bullet> beam = shoot("beam", from, far);
    ASSERT_TRUE(beam);
    // The beam points at its target even from a shooter without a skin.
    for (int i = 0; i < 5; ++i) beam->update(0.05f);
    EXPECT_NEAR(beam->position().x, 150, 0.01f);
    EXPECT_NEAR(beam->position().y, 0, 0.01f);
    engine::Node* light = beam->childByName("light");
    ASSERT_NE(light, nullptr);
    EXPECT_NEAR(light->scaleX() * light->contentSize().width, 150, 0.01f);
    // The tip within 30 of "near" from 120 to 180: frames at 120, 150 and 180 hurt it, 10 each.
    for (int i = 0; i < 10 && beam->currentStateId() != MachineUnit::state_death; ++i) beam->update(0.05f);
    EXPECT_EQ(beam->currentStateId(), MachineUnit::state_death);
    EXPECT_NEAR(beam->position().x, 300, 0.01f);
    EXPECT_FLOAT_EQ(near->getCurrentHealth(), 70);
    // "far" stood beyond the beam: the end of the growth hits the area of the tip, not the target.
    EXPECT_FLOAT_EQ(far->getCurrentHealth(), 100);
}

// A bullet whose target moved away (no steering) lands on the old point: farther than its radius
// from the target, it hurts no one and still runs its death events. A steering one follows.
TEST_F(BulletTest, ATargetThatMovedAwayIsMissedUnlessTheBulletSteers) {
    IntrusivePtr<Unit> from = shooter();
    IntrusivePtr<Unit> to = creep({100, 0});
    IntrusivePtr<Bullet> arrow = shoot("arrow", from, to);
    arrow->update(0.5f);
    to->setPosition({100, 60});
    journal().clear();
    fly(*arrow, 0.5f);
    EXPECT_FLOAT_EQ(to->getCurrentHealth(), 100);
    EXPECT_EQ(journal(), std::vector<std::string>{"bullet dies"});
    EXPECT_EQ(arrow->getShooter(), from.get());

    IntrusivePtr<Unit> runner = creep({100, 0}, "runner");
    IntrusivePtr<Bullet> steering = shoot("arrow", from, runner);
    steering->setProperty("steering", "yes");
    steering->update(0.5f);
    runner->setPosition({100, 60});
    fly(*steering, 0.5f);
    EXPECT_FLOAT_EQ(runner->getCurrentHealth(), 90);
}

// A target that dies or leaves the board before the hit: the bullet still lands and ends, and the
// board takes it off after its death.
TEST_F(BulletTest, ATargetGoneBeforeTheHitLeavesTheBulletToEnd) {
    IntrusivePtr<Unit> from = shooter();
    IntrusivePtr<Unit> to = creep({100, 0});
    board->addUnit(to);
    Unit::BulletFactory& make = Unit::bulletFactory();
    ASSERT_TRUE(make);
    IntrusivePtr<Unit> shot = make(board.get(), "ini/units/arrow.xml", from.get(), to.get(), 0, engine::Vec2(), engine::Vec2());
    ASSERT_TRUE(shot);
    board->addUnit(shot);
    board->remove(to, true);
    to->setCurrentHealth(0);
    auto* arrow = dynamic_cast<Bullet*>(shot.get());
    ASSERT_NE(arrow, nullptr);
    fly(*arrow, 0.5f);
    EXPECT_EQ(arrow->currentStateId(), MachineUnit::state_death);
    board->dispatchDeathUnits();
    // The death state's end is taken in the frame after it.
    arrow->update(0.5f);
    arrow->update(0.5f);
    EXPECT_EQ(arrow->parent(), nullptr);
    EXPECT_EQ(arrow->getTarget(), nullptr);
}

// Without a shooter there is no bullet; without a target it flies to its start's point, hurts no
// one and ends; a bad file value is logged and kept at its default.
TEST_F(BulletTest, NoShooterNoBulletAndNoTargetNoHit) {
    IntrusivePtr<Unit> to = creep({50, 0});
    EXPECT_FALSE(shoot("arrow", nullptr, to));
    IntrusivePtr<Unit> from = shooter();
    IntrusivePtr<Bullet> lost = shoot("arrow", from, nullptr, {30, 0});
    ASSERT_TRUE(lost);
    journal().clear();
    fly(*lost, 0.5f);
    EXPECT_EQ(lost->currentStateId(), MachineUnit::state_death);
    EXPECT_TRUE(journal().empty());
    EXPECT_FLOAT_EQ(lost->getCurrentHealth(), 0);

    IntrusivePtr<Bullet> bad = shoot("bad_bullet", from, to);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->getTrajectory(), Bullet::line);
    EXPECT_FLOAT_EQ(bad->getParabolicHeight(), 0);
}

// A stuck bullet aimed at its target's "chest" moves into the target's "bullet_node" where it hit.
TEST_F(BulletTest, AStuckBulletStaysInItsTarget) {
    IntrusivePtr<Unit> from = shooter();
    IntrusivePtr<Unit> to = creep({100, 0}, "creep",
                                  R"(<paramcollection><chest value="0x20"/></paramcollection><node name="bullet_node" type="node" pos="5x5"/>)");
    layer->field->addChild(to.get());
    IntrusivePtr<Bullet> dart = shoot("dart", from, to);
    layer->field->addChild(dart.get());
    EXPECT_EQ(dart->getTargetPoint(), engine::Vec2(100, 20));
    fly(*dart, 0.5f);
    EXPECT_FLOAT_EQ(to->getCurrentHealth(), 90);
    engine::Node* holder = to->childByName("bullet_node");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(dart->parent(), holder);
    EXPECT_EQ(dart->localZOrder(), -10);
    // Where it landed, within its radius of the chest.
    const engine::Vec2 landed = holder->convertToWorldSpace(dart->position());
    EXPECT_LT(landed.distance(engine::Vec2(100, 20)), 10);
    EXPECT_GT(landed.x, 90);
}

// A unit whose file names a bullet launches one per target at its shot, added to the board.
TEST_F(BulletTest, AShotLaunchesABulletPerTarget) {
    IntrusivePtr<Unit> from = fromXml(R"(name="bow" unittype="tower" damage="10" bullet="ini/units/arrow.xml")", "",
                                      board.get());
    IntrusivePtr<Unit> a = creep({50, 0}, "a");
    IntrusivePtr<Unit> b = creep({0, 50}, "b");
    from->capture_targets({a, b});
    journal().clear();
    from->on_shoot(0);
    const auto& others = board->getAllUnits().at(GameBoard::UnitParty::others);
    ASSERT_EQ(others.size(), 2u);
    for (const IntrusivePtr<Unit>& shot : others) {
        auto* arrow = dynamic_cast<Bullet*>(shot.get());
        ASSERT_NE(arrow, nullptr);
        fly(*arrow, 0.5f);
    }
    EXPECT_FLOAT_EQ(a->getCurrentHealth(), 90);
    EXPECT_FLOAT_EQ(b->getCurrentHealth(), 90);
    // A bullet itself never shoots.
    auto* arrow = dynamic_cast<Bullet*>(others.front().get());
    arrow->capture_targets({a});
    arrow->on_shoot(0);
    EXPECT_EQ(board->getAllUnits().at(GameBoard::UnitParty::others).size(), 2u);
}

// The harpoon: the chain flies out for 0.3 s, then the creep leaves the board (costing no life and
// no longer counting for the level's end) and is pulled in until 1.2 s, when it is destroyed for 50
// of the level's money and the harpoon goes.
TEST_F(BulletTest, TheHarpoonPullsALightCreepOffTheBoard) {
    ScoreCounter::shared()->setMoney(mg::Resource::Level, 0, false);
    ScoreCounter::shared()->setMoney(mg::Resource::Health, 20, false);
    IntrusivePtr<Unit> tower = fromXml(R"(name="tower" unittype="tower" radius="120")",
                                       R"(<events><e name="on_destroy_target_by_garpun"><record mark="destroyed"/></e></events>)",
                                       board.get());
    IntrusivePtr<Unit> heavy = fromXml(R"(name="heavy" unittype="creep" health="150" lifecost="1")", "", board.get());
    heavy->setPosition({40, 0});
    board->addUnit(heavy);
    // The tower's first target of exactly 150 stays its target.
    tower->capture_targets({heavy});
    IntrusivePtr<Garpun> first = Garpun::create(board.get(), tower.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getTarget(), heavy.get());
    // Around the tower only units below 150 are light enough.
    tower->capture_targets({});
    EXPECT_FALSE(Garpun::create(board.get(), tower.get()));

    IntrusivePtr<Unit> light = fromXml(R"(name="light" unittype="creep" health="80" lifecost="1")", "", board.get());
    light->setPosition({60, 30});
    board->addUnit(light);
    IntrusivePtr<Garpun> harpoon = Garpun::create(board.get(), tower.get());
    ASSERT_TRUE(harpoon);
    harpoon->load(std::string("ini/units/harpoon.xml"));
    layer->field->addChild(harpoon.get());
    EXPECT_EQ(harpoon->getTarget(), light.get());
    EXPECT_EQ(harpoon->localZOrder(), -99999);  // the target stands above the tower

    journal().clear();
    for (int i = 0; i < 2; ++i) harpoon->update(0.1f);
    EXPECT_FALSE(harpoon->isCaptured());
    engine::Node* chain2 = harpoon->childByName("chain2");
    ASSERT_NE(chain2, nullptr);
    EXPECT_NEAR(chain2->position().x, 40, 0.01f);  // two thirds of the way out
    harpoon->update(0.15f);                         // 0.35 s
    EXPECT_TRUE(harpoon->isCaptured());
    EXPECT_EQ(light->parent(), harpoon.get());
    EXPECT_TRUE(light->isRemovedFromGameBoard());
    const auto& creeps = board->getAllUnits().at(GameBoard::UnitParty::creeps);
    EXPECT_EQ(std::count(creeps.begin(), creeps.end(), light), 0);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Health)), 20);
    EXPECT_FALSE(chain2->isVisible());
    // Pulled in: (3D - (t - D)) / 3D of the way at t = 0.35 s.
    EXPECT_NEAR(light->position().x, 60 * (0.9f - 0.05f) / 0.9f, 0.01f);

    for (int i = 0; i < 8; ++i) harpoon->update(0.1f);  // 1.15 s
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Level)), 0);
    EXPECT_NE(harpoon->parent(), nullptr);
    harpoon->update(0.1f);  // 1.25 s
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Level)), 50);
    EXPECT_EQ(journal(), (std::vector<std::string>{"remove light", "destroyed"}));
    EXPECT_EQ(harpoon->parent(), nullptr);
}

}  // namespace
}  // namespace game
