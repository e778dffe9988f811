// Tower ranges: the isometric ratio and its guard, the elliptic range test, and the one range circle
// moving between parents.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/TowerRadius.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Checks the tower range helpers through their visible results: the ratio read from the
// configuration, the inside or outside answer for a point, and the scale, parent and position of
// the circle node. Each test sets "isometricValue" in the shared Config before the first call that
// needs the ratio, because a later change would not be read. The fixture supplies the folder of
// the circle image, and one test replaces it so that the image is missing.
class TowerRadiusTest : public testing_support::GameTest {
protected:
    // showRadius looks for "circle.png" in this folder, so the folder has to be set before a
    // circle is first shown.
    void SetUp() override {
        EngineTest::SetUp();
        Config::shared()->params.set("resourceGameSceneFolder", "geometry/battle/");
    }
};

// The ratio is read once and kept until the singletons are reset, so each setting is its own test.
struct RatioCase {
    const char* setting;  // null: the key is absent
    float ratio;
    bool logged;
};

class IsometricRatioTest : public TowerRadiusTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(IsometricRatioTest, ReadsThroughTheGuard) {
    const RatioCase& c = GetParam();
    if (c.setting) Config::shared()->params.set("isometricValue", c.setting);
    // The capture has to begin before the first read: a bad setting is logged by that read alone,
    // and the second call returns the kept ratio silently, so two calls still give a count of 1.
    engine::testkit::LogCapture log;
    EXPECT_FLOAT_EQ(getIsometricRatio(), c.ratio);
    EXPECT_FLOAT_EQ(getIsometricRatio(), c.ratio);
    EXPECT_EQ(log.count("isometricValue"), c.logged ? 1 : 0);

    // The circle's scale never divides by a bad ratio: 64x40 image, radius 48.
    auto scene = engine::Scene::create();
    showRadius(scene, {0, 0}, 48);
    ASSERT_FALSE(radiusTowerIsHidden());
    const engine::Node* circle = scene->children().back();
    EXPECT_FLOAT_EQ(circle->scaleX(), 48.f / 32.f);
    EXPECT_TRUE(std::isfinite(circle->scaleY()));
    // Half the image height is 20, so radius 48 gives a y scale of 2.4 at ratio 1, 1.2 at ratio 2
    // and 4.8 at ratio 0.5, while the x scale stays 1.5.
    EXPECT_FLOAT_EQ(circle->scaleY(), 48.f / 20.f / c.ratio);
}

INSTANTIATE_TEST_SUITE_P(Settings, IsometricRatioTest,
                         ::testing::Values(RatioCase{nullptr, 1, true}, RatioCase{"0", 1, true},
                                           RatioCase{"-2", 1, true}, RatioCase{"flat", 1, true},
                                           RatioCase{"2", 2, false}, RatioCase{"0.5", 0.5f, false}));

TEST_F(TowerRadiusTest, TheRangeIsAnEllipseFlattenedByTheRatio) {
    Config::shared()->params.set("isometricValue", "2");
    const engine::Vec2 centre{100, 100};
    struct Row {
        engine::Vec2 p;
        bool inside;
    };
    const Row rows[] = {
        {{100, 106}, false},  // 6 above counts 12
        {{100, 95}, true},    // 5 below counts 10: the boundary is inside
        {{109, 100}, true},
        {{110, 100}, true},
        {{111, 100}, false},
        {{106, 104}, true},   // 36 + 64
        {{106, 105}, false},  // 36 + 100
    };
    // With ratio 2 the vertical offset counts double: (106, 104) gives 36 + 64 = 100, equal to the
    // squared radius and so inside, while (106, 105) gives 136 and is outside.
    for (const Row& r : rows)
        EXPECT_EQ(checkRadiusByEllipse(centre, r.p, 10), r.inside) << r.p.x << "x" << r.p.y;
}

TEST_F(TowerRadiusTest, OneCircleMovesBetweenParents) {
    Config::shared()->params.set("isometricValue", "2");
    EXPECT_TRUE(radiusTowerIsHidden());
    auto scene = engine::Scene::create();
    // The scene has to be running before the circle is added, or the isRunning check below would
    // fail.
    host.run(scene);
    auto* board = engine::Node::create();
    auto* menu = engine::Node::create();
    scene->addChild(board);
    scene->addChild(menu);

    showRadius(board, {30, 40}, 64);
    ASSERT_EQ(board->childCount(), 1u);
    engine::Node* circle = board->children()[0];
    EXPECT_EQ(circle->localZOrder(), 99999);
    EXPECT_EQ(circle->position(), engine::Vec2(30, 40));
    EXPECT_FLOAT_EQ(circle->scaleX(), 2);
    EXPECT_FLOAT_EQ(circle->scaleY(), 64.f / 20.f / 2.f);
    EXPECT_TRUE(circle->isRunning());

    showRadius(menu, {5, 5}, 32);
    EXPECT_EQ(board->childCount(), 0u);
    ASSERT_EQ(menu->childCount(), 1u);
    // The same node is moved rather than a second one made, so showing a range under one parent
    // takes it away from the other.
    EXPECT_EQ(menu->children()[0], circle);
    EXPECT_FLOAT_EQ(circle->scaleX(), 1);

    hideRadius(board);  // not its parent: nothing happens
    EXPECT_FALSE(radiusTowerIsHidden());
    hideRadius(menu);
    EXPECT_TRUE(radiusTowerIsHidden());
    EXPECT_EQ(menu->childCount(), 0u);
}

TEST_F(TowerRadiusTest, AMissingCircleImageShowsNothing) {
    Config::shared()->params.set("isometricValue", "1");
    Config::shared()->params.set("resourceGameSceneFolder", "nowhere/");
    engine::testkit::LogCapture log;
    auto scene = engine::Scene::create();
    showRadius(scene, {0, 0}, 10);
    // The second call shows that a missing image is reported once, not on each attempt.
    showRadius(scene, {0, 0}, 10);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_TRUE(radiusTowerIsHidden());
    EXPECT_EQ(log.count("no range circle image 'nowhere/circle.png'"), 1);
}

}  // namespace
}  // namespace game
