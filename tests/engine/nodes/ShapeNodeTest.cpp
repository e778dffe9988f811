// The developer overlay's shapes: segments kept for inspection, one Line command each.

#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/nodes/ShapeNode.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"

using namespace engine;

namespace {

using ShapeNodeTest = testkit::EngineTest;

TEST_F(ShapeNodeTest, RectIsFourSegmentsAndClearDropsEverything) {
    RefPtr<Scene> scene = Scene::create();
    host.run(scene);
    ShapeNode* shape = ShapeNode::create();
    scene->addChild(shape);
    // Scaled so that stored and drawn coordinates differ: lines() keeps the node's own, the draw
    // records hold world positions.
    shape->setScale(2);
    const Color4F red(1, 0, 0, 1);
    // Set before drawing, because each segment takes the width in force when it is added.
    shape->setLineWidth(2);
    shape->drawRect(Vec2(1, 1), Vec2(4, 3), red);

    ASSERT_EQ(shape->lines().size(), 4u);
    std::vector<Vec2> corners;
    for (const auto& l : shape->lines()) {
        corners.push_back(l.from);
        EXPECT_EQ(l.color, red);
        EXPECT_EQ(l.width, 2);
    }
    // Each segment starts where the one before it ended, so the four starting points are the
    // corners in order.
    EXPECT_EQ(corners, (std::vector<Vec2>{{1, 1}, {4, 1}, {4, 3}, {1, 3}}));
    EXPECT_EQ(shape->lines().back().to, Vec2(1, 1)) << "the outline closes";

    host.step();
    auto draws = host.drawsOf(shape);
    ASSERT_EQ(draws.size(), 4u);
    // The second segment, (4, 1) to (4, 3), doubled by the scale. Being vertical, its bounds have
    // no width and a height of 4.
    EXPECT_EQ(draws[1].from, Vec2(8, 2));
    EXPECT_EQ(draws[1].to, Vec2(8, 6));
    EXPECT_EQ(draws[1].worldBounds, Rect(8, 2, 0, 4));

    shape->clear();
    host.step();
    EXPECT_TRUE(shape->lines().empty());
    EXPECT_FALSE(host.isDrawn(shape));
}

}  // namespace
