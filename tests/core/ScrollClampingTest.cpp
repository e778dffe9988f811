// Keeping a scrolled field over the visible area, and scrolling it while the mouse rests at an edge.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/MouseHoverScroll.h"
#include "core/ScrollTouchInfo.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::Size;
using engine::Vec2;

class ScrollClamping : public testing_support::GameTest {};

struct FitRow {
    const char* what;
    Size content;
    float ownScale;
    float parentScale;
    Vec2 wanted;
    Vec2 fitted;
};

TEST_F(ScrollClamping, FitPositionTable) {
    const Size view(1000, 500);
    const std::vector<FitRow> rows = {
        {"inside", {2000, 1000}, 1, 1, {-300, -200}, {-300, -200}},
        {"past the origin", {2000, 1000}, 1, 1, {50, -10}, {0, -10}},
        {"past the far edge", {2000, 1000}, 1, 1, {-1500, 0}, {-1000, 0}},
        {"past both on y", {2000, 1000}, 1, 1, {-10, -900}, {-10, -500}},
        {"narrower than the view: x centred", {800, 600}, 1, 1, {-40, -150}, {100, -100}},
        {"lower than the view: y centred", {1200, 400}, 1, 1, {-500, 0}, {-200, 50}},
        // Scaled by itself: the limits are in the parent's units.
        {"own scale 2", {1000, 500}, 2, 1, {-1500, -600}, {-1000, -500}},
        // Scaled by its parent: limits in the node's parent's units, which the parent scales.
        {"parent scale 2", {1000, 500}, 1, 2, {-1500, -600}, {-500, -250}},
        {"mirrored parent", {1000, 500}, 1, -2, {-1500, -600}, {-500, -250}},
        {"zero scale above counts as 1", {2000, 1000}, 1, 0, {-1500, -600}, {500, 250}},
    };
    for (const FitRow& row : rows) {
        IntrusivePtr<engine::Node> parent = engine::Node::create();
        IntrusivePtr<engine::Node> field = engine::Node::create();
        parent->addChild(field.get());
        parent->setScale(row.parentScale);
        field->setScale(row.ownScale);
        field->setContentSize(row.content);
        IntrusivePtr<ScrollTouchInfo> info = ScrollTouchInfo::create();
        info->node = field;
        const Vec2 p = info->fitPosition(row.wanted, view);
        EXPECT_FLOAT_EQ(p.x, row.fitted.x) << row.what;
        EXPECT_FLOAT_EQ(p.y, row.fitted.y) << row.what;
    }
    IntrusivePtr<ScrollTouchInfo> empty = ScrollTouchInfo::create();
    EXPECT_EQ(empty->fitPosition({50, 50}, view), Vec2(50, 50)) << "no node, no clamp";
}

struct HoverRow {
    Vec2 pointer;  // design coordinates, y up
    Vec2 direction;
};

TEST_F(ScrollClamping, EdgeHoverDirectionTable) {
    MouseHoverScroll hover;  // the view is 1024 x 768, border 100
    const std::vector<HoverRow> rows = {
        {{50, 400}, {0.5f, 0}},
        {{0, 400}, {1, 0}},
        {{100, 400}, {0, 0}},
        {{512, 384}, {0, 0}},
        {{1024 - 25, 400}, {-0.75f, 0}},
        // Near the bottom the field moves up, near the top down: the event counts y from the top.
        {{512, 20}, {0, 0.8f}},
        {{512, 768 - 10}, {0, -0.9f}},
        {{0, 0}, {1, 1}},
    };
    for (const HoverRow& row : rows) {
        host.mouseMove(row.pointer);
        EXPECT_FLOAT_EQ(hover.getDirection().x, row.direction.x) << row.pointer.x << "," << row.pointer.y;
        EXPECT_FLOAT_EQ(hover.getDirection().y, row.direction.y) << row.pointer.x << "," << row.pointer.y;
    }
    hover.setVelocity(0.5f);
    host.mouseMove({0, 400});
    EXPECT_FLOAT_EQ(hover.getDirection().x, 0.5f) << "a direction is at most the velocity";
    hover.setBorder(0);
    host.mouseMove({0, 0});
    EXPECT_EQ(hover.getDirection(), Vec2(0, 0)) << "no edge zone without a border";
}

TEST_F(ScrollClamping, EdgeHoverScrollsTheFieldWithinItsLimitsUntilAButtonIsPressed) {
    MouseHoverScroll hover;
    IntrusivePtr<engine::Scene> scene = engine::Scene::create();
    IntrusivePtr<engine::Node> field = engine::Node::create();
    field->setContentSize({3000, 2000});
    field->setPosition(-10, -1000);
    scene->addChild(field.get());
    host.run(scene.get());

    host.mouseMove({0, 384});  // left edge: the field moves right
    host.step();
    EXPECT_EQ(field->position(), Vec2(-10, -1000)) << "no scroll state yet";

    hover.setNode(field);
    hover.setScroller(ScrollTouchInfo::create());
    host.step();  // 300 points a second for 1/60 s
    EXPECT_FLOAT_EQ(field->position().x, -5);
    EXPECT_EQ(hover.getScroller()->node, field);
    host.step(5);
    EXPECT_FLOAT_EQ(field->position().x, 0) << "held at the limit";

    host.mouseMove({1024, 0});  // bottom-right corner: left and up
    host.mouseDown({1024, 0});
    host.step(3);
    EXPECT_EQ(field->position(), Vec2(0, -1000)) << "a pressed button stops the scrolling";
    host.mouseUp({1024, 0});
    host.step();
    EXPECT_FLOAT_EQ(field->position().x, -5);
    EXPECT_FLOAT_EQ(field->position().y, -995);
}

}  // namespace
}  // namespace game
