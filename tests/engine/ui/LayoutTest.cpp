/*
 * Checks how a layout places its children and how it clips them. A helper fills a 300x200 layout
 * with three widgets and a plain sprite in mixed z order, and the stacking tests compare positions
 * and edges after a layout pass that is run directly or requested for the next frame. The clipping
 * tests step the host for a frame and then read its draw records, which show the scissor or clip
 * state around the drawn nodes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using namespace engine;
using engine::ui::ImageView;
using engine::ui::Layout;
using engine::ui::Widget;

class LayoutTest : public uitest::UiTest {
protected:
    // Added in the order a (z 2), b (z 0), s (a plain sprite, z 1), c (z 0) to a 300x200 layout.
    void fill(Layout* l) {
        l->setContentSize(Size(300, 200));
        a = ImageView::create();
        a->loadTexture("panel.png");  // 60x30, anchor (0.5, 0.5)
        a->setPosition(Vec2(11, 12));
        b = ImageView::create();
        b->loadTexture("panel.png");
        b->setPosition(Vec2(13, 14));
        c = Layout::create();  // 100x50, anchor (0, 0)
        c->setContentSize(Size(100, 50));
        c->setPosition(Vec2(15, 16));
        s = Sprite::create("ball.png");
        s->setPosition(Vec2(17, 18));
        l->addChild(a, 2);
        l->addChild(b, 0);
        l->addChild(s, 1);
        l->addChild(c, 0);
    }
    // Z 0 comes first, with b before c because b was added first, then s at 1 and a at 2.
    std::vector<Node*> sorted() const { return {b, c, s, a}; }

    // Null until fill() has run and replaced by its next call, so the four pointers refer to the
    // layout filled last.
    ImageView* a = nullptr;
    ImageView* b = nullptr;
    Layout* c = nullptr;
    Sprite* s = nullptr;
};

TEST_F(LayoutTest, DoLayoutSortsThenStacksTheWidgetChildren) {
    struct Placed {
        Vec2 a, b, c;
    };
    struct Row {
        const char* name;
        Layout::Type type;
        Placed at;
    };
    // The sorted widgets are b, c, a, and s takes no room. Vertical: the cursor starts at 200, so
    // b (30 high, centre anchor) sits at 185, c (50 high, bottom anchor) at 170 - 50 = 120, and a
    // at 120 - 15 = 105. Horizontal: b is centred at 30, c starts at 60, and a is centred at 160 +
    // 30 = 190.
    const std::vector<Row> rows = {
        {"vertical: tops at the cursor from the top down, x kept", Layout::Type::Vertical,
         {{11, 105}, {13, 185}, {15, 120}}},
        {"horizontal: left to right from 0, tops at the content height", Layout::Type::Horizontal,
         {{190, 185}, {30, 185}, {60, 150}}},
        {"absolute: sorted, not moved", Layout::Type::Absolute, {{11, 12}, {13, 14}, {15, 16}}},
        {"relative: sorted, not moved", Layout::Type::Relative, {{11, 12}, {13, 14}, {15, 16}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Layout* l = Layout::create();
        fill(l);
        scene->addChild(l);
        l->setLayoutType(row.type);
        l->doLayout();
        EXPECT_EQ(l->children(), sorted()) << "stable by local z";
        EXPECT_EQ(a->position(), row.at.a);
        EXPECT_EQ(b->position(), row.at.b);
        EXPECT_EQ(c->position(), row.at.c);
        EXPECT_EQ(s->position(), Vec2(17, 18)) << "plain nodes are left alone";
        l->removeFromParent();
    }
}

TEST_F(LayoutTest, TheBoundariesOfAStackGiveItsAutoSize) {
    Layout* l = Layout::create();
    fill(l);
    l->setLayoutType(Layout::Type::Vertical);
    l->doLayout();
    // Each child starts where the one before ended, so first top minus last bottom is the height of
    // the stack, the sum of the heights.
    EXPECT_EQ(b->topBoundary(), 200);
    EXPECT_EQ(b->bottomBoundary(), c->topBoundary());
    EXPECT_EQ(c->bottomBoundary(), a->topBoundary());
    // The bottom of a is 105 - 15 = 90, and 200 - 90 gives the 110 of the three heights.
    EXPECT_EQ(b->topBoundary() - a->bottomBoundary(), 30 + 50 + 30);
    EXPECT_EQ(a->leftBoundary(), 11 - 30);
    EXPECT_EQ(c->rightBoundary(), 15 + 100);

    l->setLayoutType(Layout::Type::Horizontal);
    // The second pass starts from the vertical result and must overwrite both coordinates.
    l->doLayout();
    EXPECT_EQ(b->leftBoundary(), 0);
    EXPECT_EQ(b->rightBoundary(), c->leftBoundary());
    EXPECT_EQ(c->rightBoundary(), a->leftBoundary());
    EXPECT_EQ(a->rightBoundary() - b->leftBoundary(), 60 + 100 + 60);
    EXPECT_EQ(c->topBoundary(), 200);
    EXPECT_EQ(a->topBoundary(), 200);
}

TEST_F(LayoutTest, RequestDoLayoutRunsBeforeTheNextVisitAndNothingElseReorders) {
    Layout* l = Layout::create();
    fill(l);
    l->setLayoutType(Layout::Type::Vertical);
    scene->addChild(l);
    // This differs from sorted(), so the checks can tell whether a sort has taken place.
    const std::vector<Node*> added{a, b, s, c};
    host.step();
    EXPECT_EQ(l->children(), added) << "a visit alone keeps the order of addition";
    EXPECT_EQ(b->position(), Vec2(13, 14));

    l->requestDoLayout();
    EXPECT_EQ(l->children(), added) << "not yet";
    host.step();
    EXPECT_EQ(l->children(), sorted());
    EXPECT_EQ(b->position(), Vec2(13, 185));
    const Node* image = b->internalChildren().front();
    ASSERT_TRUE(host.isDrawn(image));
    // b is 60x30 and centred on (13, 185), which puts its lower left corner at (-17, 170).
    EXPECT_EQ(host.drawsOf(image).front().worldBounds, Rect(-17, 170, 60, 30)) << "drawn where it was laid out";

    // A move by hand would be undone here if the request were still pending at the next step.
    b->setPosition(Vec2(0, 0));
    host.step();
    EXPECT_EQ(b->position(), Vec2(0, 0)) << "one request, one layout";
}

TEST_F(LayoutTest, AScissorLayoutPushesItsWorldRectInsideTheActiveOneAndPopsIt) {
    Layout* outer = Layout::create();
    outer->setContentSize(Size(200, 200));
    outer->setPosition(Vec2(50, 50));
    outer->setClippingEnabled(true);
    outer->setClippingType(Layout::ClippingType::Scissor);
    Layout* inner = Layout::create();
    inner->setContentSize(Size(300, 50));
    inner->setPosition(Vec2(100, 100));
    inner->setClippingEnabled(true);
    inner->setClippingType(Layout::ClippingType::Scissor);
    Sprite* deep = Sprite::create("ball.png");
    Sprite* shallow = Sprite::create("ball.png");
    Sprite* after = Sprite::create("ball.png");
    inner->addChild(deep);
    outer->addChild(inner);
    outer->addChild(shallow);
    scene->addChild(outer);
    scene->addChild(after);
    host.step();
    // The inner world rect spans x 150 to 450 and y 150 to 200; the outer one ends at x 250, which
    // leaves a width of 100.
    EXPECT_EQ(host.scissorOf(deep), Rect(150, 150, 100, 50)) << "the inner rect cut by the outer one";
    EXPECT_EQ(host.scissorOf(shallow), Rect(50, 50, 200, 200)) << "the outer rect is back";
    EXPECT_EQ(host.scissorOf(after), std::nullopt);

    std::vector<std::string> scissors;
    for (const DrawRecord& cmd : host.draws()) {
        if (cmd.kind != DrawKind::Scissor) continue;
        const Rect& r = cmd.scissorRect;
        scissors.push_back(std::string(cmd.scissorEnabled ? "on " : "off ") + std::to_string(int(r.origin.x)) + "," +
                           std::to_string(int(r.origin.y)) + "," + std::to_string(int(r.size.width)) + "," +
                           std::to_string(int(r.size.height)));
    }
    // The outer push gives two records, the rect while scissoring is off and then the switch to
    // on. The nested push and pop change the rect and stay on, and the last pop switches off with
    // the outer rect still set.
    EXPECT_EQ(scissors, (std::vector<std::string>{"off 50,50,200,200", "on 50,50,200,200", "on 150,150,100,50",
                                                  "on 50,50,200,200", "off 50,50,200,200"}));

    outer->setClippingEnabled(false);
    inner->setClippingEnabled(false);
    host.step();
    EXPECT_EQ(host.scissorOf(deep), std::nullopt);
}

TEST_F(LayoutTest, AStencilLayoutClipsItsSubtreeToItsRect) {
    Layout* l = Layout::create();
    l->setContentSize(Size(80, 40));
    l->setPosition(Vec2(10, 20));
    // No clipping type is set here, so the stencil result also fixes the default.
    l->setClippingEnabled(true);
    Sprite* child = Sprite::create("ball.png");
    l->addChild(child);
    scene->addChild(l);
    host.step();
    const std::vector<DrawRecord> marks = host.drawsOf(l);
    // Fatal, because the two records are indexed below. The layout itself marks the start and the
    // end of the clip around its subtree.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].kind, DrawKind::ClipBegin);
    EXPECT_EQ(marks[0].worldBounds, Rect(10, 20, 80, 40));
    EXPECT_EQ(marks[1].kind, DrawKind::ClipEnd);
    ASSERT_TRUE(host.isDrawn(child));
    EXPECT_EQ(host.drawsOf(child).front().clipDepth, 1);
    EXPECT_EQ(host.scissorOf(child), std::nullopt);
}

}  // namespace
