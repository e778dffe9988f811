/*
 * Checks where a scroll view puts its inner container and which touches it takes over from its
 * children. The tests jump, auto-scroll, resize or drag, then compare the container's position,
 * the scrolled percentage and the events a button received. The position is that of the
 * container's lower left corner in the view, so y is negative while the top is shown and rises to
 * 0 at the bottom. Auto-scrolls advance as the host steps frames, while jumps and resizes take
 * effect at once.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using namespace engine;
using engine::ui::Button;
using engine::ui::ScrollView;
using uitest::EventLog;

class ScrollViewTest : public uitest::UiTest {
protected:
    // A 200x100 view at (100, 100) over a 600x400 container: positions range over x -400..0 and
    // y -300..0.
    ScrollView* makeView(ScrollView::Direction d = ScrollView::Direction::Both) {
        ScrollView* v = ScrollView::create();
        v->setDirection(d);
        v->setContentSize(Size(200, 100));
        // Set after the view's size, since the container is kept at least as large as the view.
        // The lowest position is view minus container: 200 - 600 = -400 and 100 - 400 = -300.
        v->setInnerContainerSize(Size(600, 400));
        v->setPosition(Vec2(100, 100));
        scene->addChild(v);
        return v;
    }
};

TEST_F(ScrollViewTest, PercentJumpAndScrollTo) {
    using Fn = std::function<void(ScrollView*)>;
    // The action runs on a fresh view, then frames are stepped at timeScale, and the remaining
    // fields are the state expected after that. Percentages count from the left and from the top.
    struct Row {
        const char* name;
        Fn action;
        int frames;
        float timeScale;
        Vec2 position;
        float percentH, percentV;
        bool scrolling;
    };
    // Vertical percent p means y = -300 + 3p, so 25 gives -225; horizontal means x = -4p, so 50
    // gives -200. A step is 1/60 second: 15 frames are half of a 0.5 second scroll, or the whole
    // of it at time scale 2. The attenuated scroll has covered 87.5% by its half time, leaving
    // 37.5 of 300. Scrolling both to 50 in 1 second is half done after 30 frames, at 25%.
    const std::vector<Row> rows = {
        {"the container starts with its top shown", [](ScrollView*) {}, 0, 1, {0, -300}, 0, 0, false},
        {"vertical 100 shows the bottom", [](ScrollView* v) { v->jumpToPercentVertical(100); }, 0, 1, {0, 0}, 0, 100, false},
        {"vertical 25", [](ScrollView* v) { v->jumpToPercentVertical(25); }, 0, 1, {0, -225}, 0, 25, false},
        {"horizontal 50", [](ScrollView* v) { v->jumpToPercentHorizontal(50); }, 0, 1, {-200, -300}, 50, 0, false},
        {"horizontal 100 shows the right edge", [](ScrollView* v) { v->jumpToPercentHorizontal(100); }, 0, 1,
         {-400, -300}, 100, 0, false},
        {"both", [](ScrollView* v) { v->jumpToPercentBothDirection(Vec2(25, 75)); }, 0, 1, {-100, -75}, 25, 75, false},
        {"above 100 is clamped", [](ScrollView* v) { v->jumpToPercentVertical(150); }, 0, 1, {0, 0}, 0, 100, false},
        {"below 0 is clamped", [](ScrollView* v) { v->jumpToPercentHorizontal(-20); }, 0, 1, {0, -300}, 0, 0, false},
        {"scroll, half way", [](ScrollView* v) { v->scrollToPercentVertical(100, 0.5f, false); }, 15, 1, {0, -150}, 0, 50,
         true},
        {"scroll, attenuated half way", [](ScrollView* v) { v->scrollToPercentVertical(100, 0.5f, true); }, 15, 1,
         {0, -37.5f}, 0, 87.5f, true},
        {"scroll, arrived on its last frame", [](ScrollView* v) { v->scrollToPercentVertical(100, 0.5f, true); }, 30, 1,
         {0, 0}, 0, 100, false},
        {"scroll, one frame short", [](ScrollView* v) { v->scrollToPercentHorizontal(100, 0.5f, false); }, 29, 1,
         {-400 * 29.0f / 30, -300}, 100 * 29.0f / 30, 0, true},
        {"scroll at time scale 2", [](ScrollView* v) { v->scrollToPercentHorizontal(100, 0.5f, false); }, 15, 2,
         {-400, -300}, 100, 0, false},
        {"scroll at time scale 0 waits", [](ScrollView* v) { v->scrollToPercentHorizontal(100, 0.5f, false); }, 15, 0,
         {0, -300}, 0, 0, true},
        {"scroll both", [](ScrollView* v) { v->scrollToPercentBothDirection(Vec2(50, 50), 1, false); }, 30, 1,
         {-100, -225}, 25, 25, true},
        {"a time of 0 jumps", [](ScrollView* v) { v->scrollToPercentVertical(100, 0, true); }, 0, 1, {0, 0}, 0, 100,
         false},
        {"stopped where it was",
         [](ScrollView* v) {
             v->scrollToPercentVertical(100, 0.5f, false);
             // 0.2 seconds are 12 frames out of 30, so the scroll halts at 40%: -300 + 120 = -180.
             // The later frames must not move it.
             v->scheduleOnce([v](float) { v->stopAutoScroll(); }, "stop", 0.2f);
         },
         30, 1, {0, -180}, 0, 40, false},
        {"a jump ends a scroll",
         [](ScrollView* v) {
             v->scrollToPercentVertical(100, 0.5f, false);
             // The jump is horizontal and the scroll vertical, yet the jump ends it: y is still
             // -300 after 10 frames.
             v->jumpToPercentHorizontal(100);
         },
         10, 1, {-400, -300}, 100, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollView* v = makeView();
        // The scheduler is shared, so the scale is put back to 1 below. The checks in between are
        // non-fatal, which keeps a failed one from skipping that.
        Director::shared().scheduler().setTimeScale(row.timeScale);
        row.action(v);
        host.step(row.frames);
        EXPECT_NEAR(v->innerContainerPosition().x, row.position.x, 1e-3);
        EXPECT_NEAR(v->innerContainerPosition().y, row.position.y, 1e-3);
        EXPECT_NEAR(v->scrolledPercentHorizontal(), row.percentH, 1e-3);
        EXPECT_NEAR(v->scrolledPercentVertical(), row.percentV, 1e-3);
        EXPECT_EQ(v->isAutoScrolling(), row.scrolling);
        Director::shared().scheduler().setTimeScale(1);
        v->removeFromParent();
    }
}

TEST_F(ScrollViewTest, TheChildListIsTheInnerContainers) {
    ScrollView* v = makeView();
    ui::Layout* inner = v->innerContainer();
    Sprite* a = Sprite::create("ball.png");
    Sprite* b = Sprite::create("ball.png");
    Sprite* c = Sprite::create("ball.png");
    v->addChild(a);
    v->addChild(b, 2, "bee");
    v->addChild(c, 0, 7);
    // Compares addresses: the view hands out the container's own list, not a copy with equal
    // content.
    EXPECT_EQ(&v->children(), &inner->children());
    EXPECT_EQ(v->children(), (std::vector<Node*>{a, b, c}));
    EXPECT_EQ(v->childCount(), 3u);
    EXPECT_EQ(v->childByName("bee"), b);
    EXPECT_EQ(b->parent(), inner);
    EXPECT_EQ(b->localZOrder(), 2);
    EXPECT_EQ(c->tag(), 7);
    EXPECT_TRUE(a->isOnStage());
    EXPECT_EQ(v->internalChildren(), (std::vector<Node*>{inner}));

    v->removeChildByName("bee");
    EXPECT_EQ(v->childCount(), 2u);
    EXPECT_EQ(v->childByName("bee"), nullptr);
    a->removeFromParent();
    EXPECT_EQ(v->children(), (std::vector<Node*>{c}));
    v->removeChild(c);
    EXPECT_EQ(v->childCount(), 0u);
    v->addChild(Sprite::create("ball.png"));
    v->addChild(Sprite::create("ball.png"));
    v->removeAllChildren();
    EXPECT_EQ(inner->childCount(), 0u);
}

TEST_F(ScrollViewTest, TheContainerIsAtLeastTheViewAndKeepsItsTopEdge) {
    ScrollView* v = ScrollView::create();
    v->setContentSize(Size(200, 100));
    EXPECT_EQ(v->innerContainerSize(), Size(200, 100));
    v->setInnerContainerSize(Size(50, 300));
    // The width of 50 is raised to the view's 200, while 300 already exceeds the view's height.
    EXPECT_EQ(v->innerContainerSize(), Size(200, 300));
    EXPECT_EQ(v->innerContainerPosition(), Vec2(0, -200)) << "its top stays at the view's top";
    v->jumpToPercentVertical(50);
    // The range is 300 - 100 = 200, and half of it up from -200 is -100.
    EXPECT_EQ(v->innerContainerPosition().y, -100);
    // The top is at 200 now; growing by 200 keeps it there.
    v->setInnerContainerSize(Size(200, 500));
    EXPECT_EQ(v->innerContainerPosition().y, -300);
    // The range is now 400 and the container stands 100 above its lowest position of -400, hence
    // 25%.
    EXPECT_FLOAT_EQ(v->scrolledPercentVertical(), 25);
    v->setInnerContainerSize(Size(200, 150));
    // Keeping the top would put the container at 200 - 150 = 50, above the highest position of 0.
    EXPECT_EQ(v->innerContainerPosition().y, 0) << "the top kept at 200 would leave a gap: clamped";
    v->setInnerContainerSize(Size(200, 500));
    v->jumpToPercentVertical(0);
    v->setInnerContainerSize(Size(200, 150));
    // At percent 0 the top is at 100, the view's height, so the new position is 100 - 150 = -50.
    EXPECT_EQ(v->innerContainerPosition().y, -50) << "shrinking keeps the top where it was";
    v->setContentSize(Size(300, 400));
    EXPECT_EQ(v->innerContainerSize(), Size(300, 400)) << "a larger view grows the container";
    EXPECT_EQ(v->innerContainerPosition(), Vec2(0, 0));
    // View and container are equally large, so the range is 0 and the percentage must still come
    // out as 0.
    EXPECT_EQ(v->scrolledPercentVertical(), 0) << "nothing to scroll";
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerAlongItsDirectionWithinItsRange) {
    struct Row {
        const char* name;
        ScrollView::Direction direction;
        Vec2 drag;
        Vec2 position;
    };
    // The container starts at (0, -300), and the drag is added along the allowed axes and clamped:
    // 50 up gives -250, 900 up stops at 0, and 40 down has no room left.
    const std::vector<Row> rows = {
        {"vertical", ScrollView::Direction::Vertical, {-30, 50}, {0, -250}},
        {"vertical, clamped", ScrollView::Direction::Vertical, {0, 900}, {0, 0}},
        {"vertical, clamped at the top", ScrollView::Direction::Vertical, {0, -40}, {0, -300}},
        {"horizontal", ScrollView::Direction::Horizontal, {-60, 20}, {-60, -300}},
        {"both", ScrollView::Direction::Both, {-60, 20}, {-60, -280}},
        {"none", ScrollView::Direction::None, {-60, 20}, {0, -300}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollView* v = makeView(row.direction);
        const Vec2 from(180, 140);
        host.drag(1, from, from + row.drag, 4);
        EXPECT_EQ(v->innerContainerPosition(), row.position);
        v->removeFromParent();
    }
}

TEST_F(ScrollViewTest, AMoveOfMoreThanSevenPointsTakesAChildsTouchOver) {
    ScrollView* v = makeView(ScrollView::Direction::Vertical);
    // At (200, 150) in the world: the container is at (0, -300) in the view at (100, 100).
    Button* b = Button::create();
    b->loadTextureNormal("button.png");
    // In the world this is x 100 + 0 + 100 = 200 and y 100 - 300 + 350 = 150, the touch point.
    b->setPosition(Vec2(100, 350));
    v->addChild(b);
    EventLog log;
    log.attach(b);
    const Vec2 at(200, 150);

    host.touchDown(1, at);
    host.touchMove(1, at + Vec2(0, 7));
    EXPECT_EQ(log.joined(), "Began Moved");
    EXPECT_EQ(v->innerContainerPosition().y, -300) << "7 points is still the button's";
    host.touchUp(1, at + Vec2(0, 7));
    EXPECT_EQ(log.joined(), "Began Moved Ended click");

    log.events.clear();
    host.touchDown(1, at);
    host.touchMove(1, at + Vec2(0, 5));
    host.touchMove(1, at + Vec2(0, 7));
    // This move is 1 point long but ends 8 from the start, past the limit of 7. The container
    // moves by that 1 point, not by 8; the next move adds 12 more and brings it to -287.
    host.touchMove(1, at + Vec2(0, 8));
    EXPECT_EQ(log.joined(), "Began Moved Moved Canceled") << "the distance counts from where the touch began";
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(v->innerContainerPosition().y, -299) << "the taking move drags";
    host.touchMove(1, at + Vec2(0, 20));
    host.touchUp(1, at + Vec2(0, 20));
    EXPECT_EQ(log.joined(), "Began Moved Moved Canceled") << "nothing more for the button";
    EXPECT_EQ(v->innerContainerPosition().y, -287);

    log.events.clear();
    v->scrollToPercentVertical(100, 1, false);
    // With the container at -287 the button is centred 13 higher, at y 163, so the touch point
    // moves up with it. The touch that stops the scroll still reaches the button and ends as a
    // click.
    host.touchDown(1, at + Vec2(0, 13));
    EXPECT_FALSE(v->isAutoScrolling()) << "a touch stops an auto-scroll";
    host.touchUp(1, at + Vec2(0, 13));
    EXPECT_EQ(log.joined(), "Began Ended click");
}

TEST_F(ScrollViewTest, ItClipsWithAScissorAndTouchesOutsideItDoNotReachItsChildren) {
    ScrollView* v = makeView(ScrollView::Direction::Vertical);
    Button* b = Button::create();
    b->loadTextureNormal("button.png");
    // World (200, 90): half of it hangs below the view's bottom edge at y 100.
    b->setPosition(Vec2(100, 290));
    // The button is 40 high and spans y 70 to 110 in the world, so its top 10 points lie inside
    // the view. That is why a tap at y 80 must be ignored and one at 105 must click.
    v->addChild(b);
    Sprite* outside = Sprite::create("ball.png");
    outside->setPosition(Vec2(600, 600));
    scene->addChild(outside);
    host.step();
    EXPECT_EQ(host.scissorOf(b->normalRenderer()), Rect(100, 100, 200, 100));
    EXPECT_EQ(host.scissorOf(outside), std::nullopt) << "the scissor is popped after the view";

    EventLog log;
    log.attach(b);
    host.tap(Vec2(200, 80));
    EXPECT_EQ(log.joined(), "") << "on the button, outside the view";
    host.tap(Vec2(200, 105));
    EXPECT_EQ(log.joined(), "Began Ended click");
}

}  // namespace
