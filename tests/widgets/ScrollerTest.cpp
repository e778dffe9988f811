// The pan-and-zoom layer under injected drags, pinches, wheel turns, mouse hover and arrow keys, its
// clamping rules, and the camera action moving it.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "framework/ActionGameCamera.h"
#include "tests/support/GameTest.h"
#include "widgets/Scroller.h"

namespace game {
namespace {

using engine::Size;
using engine::Vec2;

// Remembers what the touch callbacks answered, as the battle layer would.
class RecordingScroller : public Scroller {
public:
    TDG_CREATE_FUNC(RecordingScroller)
    bool touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override {
        // The base class's answer is passed on unchanged, so recording does not alter how the
        // touch is handled.
        lastMoved = Scroller::touchesMoved(touches, event);
        return lastMoved;
    }
    bool touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override {
        lastEnded = Scroller::touchesEnded(touches, event);
        return lastEnded;
    }
    // These keep the answer of the latest call and are not cleared between gestures, so read them
    // right after the gesture in question.
    bool lastMoved = false, lastEnded = false;
};

// Starts the scene while it is still empty, so a scroller that make() adds goes straight on stage.
class ScrollerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        host.run(scene_);
    }

    // A 1024x768 view over a content of the given size, on stage.
    RecordingScroller* make(const Size& content) {
        IntrusivePtr<RecordingScroller> s = RecordingScroller::create();
        s->setVisibled(Size(1024, 768));
        s->setContent(content);
        scene_->addChild(s.get());
        // The local pointer ends here and the scene keeps the scroller alive, so the returned raw
        // pointer is valid while the node stays in the scene.
        return s.get();
    }

    engine::Scene* scene_ = nullptr;
};

// Checks the clamp through setPosition alone, with no gestures involved.
TEST_F(ScrollerTest, ThePositionKeepsTheContentOverTheView) {
    struct Row {
        const char* what;
        Size visible, content;
        float visibleScale;
        MethodSizeCalc method;
        Vec2 asked, kept;
    };
    // At scale 1 each axis is held between view minus content and 0: 1000 - 2000 = -1000, so -1500
    // becomes -1000 and 50 becomes 0. Content narrower than the view is centred instead, (1000 -
    // 800) / 2 = 100. A view scale of 2 makes the view as large as the 2000x1000 content, which
    // leaves no slack.
    const std::vector<Row> rows = {
        {"inside the slack", {1000, 500}, {2000, 1000}, 1, kSizeScaledView, {-300, -200}, {-300, -200}},
        {"past the low end", {1000, 500}, {2000, 1000}, 1, kSizeScaledView, {-1500, -900}, {-1000, -500}},
        {"past the high end", {1000, 500}, {2000, 1000}, 1, kSizeScaledView, {50, 10}, {0, 0}},
        {"smaller content is centred", {1000, 500}, {800, 1000}, 1, kSizeScaledView, {-300, -50}, {100, -50}},
        {"the view scaled", {1000, 500}, {2000, 1000}, 2, kSizeScaledView, {-300, -200}, {0, 0}},
        {"height divided by the view scale", {1000, 500}, {2000, 1500}, 2, kSizeScaledHeight, {-900, -900},
         {0, -500}},
        {"an unknown method pins the origin", {1000, 500}, {2000, 1000}, 1, static_cast<MethodSizeCalc>(7),
         {-300, -200}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new scroller for each row keeps one row's sizes and method from reaching the next.
        IntrusivePtr<Scroller> s = Scroller::create();
        s->setVisibled(row.visible);
        s->setContent(row.content);
        s->setVisibledSizeScale(row.visibleScale);
        s->setMethodSizeScale(row.method);
        // Comes last because the clamp works with the sizes, scale and method set before it.
        s->setPosition(row.asked);
        EXPECT_EQ(s->position(), row.kept);
        EXPECT_EQ(s->getScrollPosition(), row.kept);
    }

    // A parent's scale counts in the clamp.
    engine::Node* parent = engine::Node::create();
    scene_->addChild(parent);
    parent->setScale(2);
    IntrusivePtr<Scroller> s = Scroller::create();
    parent->addChild(s.get());
    s->setVisibled(Size(1000, 500));
    s->setContent(Size(2000, 1000));
    s->setPosition(Vec2(-5000, 0));
    // The parent doubles the content to 4000, so the low end is 1000 - 4000 = -3000.
    EXPECT_EQ(s->position(), Vec2(-3000, 0));
}

TEST_F(ScrollerTest, TheScaleStaysBetweenCoveringTheViewAndTheMaximum) {
    IntrusivePtr<Scroller> s = Scroller::create();
    s->setVisibled(Size(1000, 500));
    s->setContent(Size(2000, 2000));
    EXPECT_FLOAT_EQ(s->fitScale(0.1f), 0.5f) << "the width decides: 1000 / 2000";
    EXPECT_FLOAT_EQ(s->fitScale(1.3f), 1.3f);
    EXPECT_FLOAT_EQ(s->fitScale(5), 2) << "the default maximum";
    s->setScaleLower(2);
    // The value set here divides the lower bound: 0.5 / 2 = 0.25.
    EXPECT_FLOAT_EQ(s->fitScale(0.1f), 0.25f);
    s->setContent(Size(0, 0));
    EXPECT_FLOAT_EQ(s->fitScale(0.1f), 1) << "no content: no lower bound below 1";

    s->setContent(Size(4000, 2000));
    s->setMaxScale(3);
    s->showMinScroll(true);
    // Covering the view needs 1000 / 4000 = 0.25, and true also applies the divisor of 2 set
    // earlier. With false, the next call leaves the divisor out and gives 0.25.
    EXPECT_FLOAT_EQ(s->scale(), 0.125f);
    s->showMinScroll(false);
    EXPECT_FLOAT_EQ(s->scale(), 0.25f);
    s->setContent(Size(40000, 20000));
    s->showMinScroll(false);
    // The covering scale would be 1000 / 40000 = 0.025, so the floor takes over.
    EXPECT_FLOAT_EQ(s->scale(), 0.1f) << "never below 0.1";
    EXPECT_FLOAT_EQ(s->getScrollScale(), 1) << "only the node's scale changes";
}

// The drags run one after another on the same scroller, each starting from the position the last
// one left.
TEST_F(ScrollerTest, AOneFingerDragPansAndCountsAsADragPastFiftyPoints) {
    RecordingScroller* s = make(Size(3000, 2000));
    s->setPosition(Vec2(-500, -500));

    host.drag(0, Vec2(500, 400), Vec2(540, 400), 4);
    EXPECT_FALSE(s->lastMoved) << "40 points is a tap";
    EXPECT_FALSE(s->lastEnded);
    // The content moves even though the gesture still counts as a tap: the 50 point limit affects
    // the answer given to the caller, not the panning.
    EXPECT_EQ(s->getScrollPosition(), Vec2(-460, -500));
    host.step();
    EXPECT_EQ(s->position(), Vec2(-460, -500)) << "the node follows in the next frame";

    host.drag(0, Vec2(500, 400), Vec2(440, 400), 6);
    EXPECT_TRUE(s->lastMoved) << "60 points is a drag";
    EXPECT_TRUE(s->lastEnded);
    EXPECT_EQ(s->getScrollPosition(), Vec2(-520, -500));

    // A drag past the edge is held at it.
    host.drag(0, Vec2(100, 100), Vec2(900, 100), 8);
    // -520 + 800 would be 280, which the clamp brings back to 0.
    EXPECT_EQ(s->getScrollPosition(), Vec2(0, -500));
}

TEST_F(ScrollerTest, APinchZoomsAboutItsMidpointOnlyWhileEnabled) {
    RecordingScroller* s = make(Size(3000, 2000));
    s->setPosition(Vec2(-500, -500));
    // Puts two fingers on either side of (400, 300) and changes their distance in five moves with
    // a frame after each. The midpoint stays put, so any change of position comes from the zoom
    // and not from a pan.
    auto pinch = [this](float from, float to) {
        host.touches({{1, Vec2(400 - from / 2, 300)}, {2, Vec2(400 + from / 2, 300)}}, engine::TouchEvent::Phase::Began);
        for (int i = 1; i <= 5; ++i) {
            const float d = from + (to - from) * i / 5;
            host.touches({{1, Vec2(400 - d / 2, 300)}, {2, Vec2(400 + d / 2, 300)}}, engine::TouchEvent::Phase::Moved);
            host.step();
        }
        host.touches({{1, Vec2(400 - to / 2, 300)}, {2, Vec2(400 + to / 2, 300)}}, engine::TouchEvent::Phase::Ended);
    };

    pinch(100, 150);
    EXPECT_FALSE(s->lastMoved) << "a change of 50 points is not yet a drag";
    pinch(100, 200);
    EXPECT_TRUE(s->lastMoved);
    // With zooming off, the pinch is still reported as a drag but changes neither scale nor
    // position.
    EXPECT_FLOAT_EQ(s->getScrollScale(), 1) << "zooming is off by default";
    EXPECT_EQ(s->getScrollPosition(), Vec2(-500, -500));

    s->enableScroller(true);
    pinch(100, 150);
    // The scale follows the ratio of the finger distances, 150 / 100. It builds up over five
    // moves, hence the tolerance.
    EXPECT_NEAR(s->getScrollScale(), 1.5f, 1e-4);
    // About the midpoint (400, 300): p = 1.5 x ((-500, -500) - mid) + mid.
    EXPECT_NEAR(s->getScrollPosition().x, 1.5f * (-500 - 400) + 400, 1e-2);
    EXPECT_NEAR(s->getScrollPosition().y, 1.5f * (-500 - 300) + 300, 1e-2);
    host.step();
    EXPECT_NEAR(s->scale(), 1.5f, 1e-4);

    pinch(100, 300);
    // 1.5 * 300 / 100 would be 4.5, and the default maximum of 2 stops it.
    EXPECT_FLOAT_EQ(s->getScrollScale(), 2) << "capped at the maximum";
}

TEST_F(ScrollerTest, LiftingOneFingerOfAPinchLeavesAPan) {
    RecordingScroller* s = make(Size(3000, 2000));
    s->setPosition(Vec2(-500, -500));
    host.touchDown(1, Vec2(300, 300));
    host.touchDown(2, Vec2(500, 300));
    host.touchUp(1, Vec2(300, 300));
    host.touchMove(2, Vec2(530, 300));
    // The pan is measured from the remaining finger's own last point, 500 to 530. Measured from
    // the old midpoint of 400, the content would jump by 130.
    EXPECT_EQ(s->getScrollPosition(), Vec2(-470, -500));
    host.touchUp(2, Vec2(530, 300));

    // A third finger is not part of the gesture and its end does not end it.
    host.touchDown(1, Vec2(300, 300));
    host.touchDown(2, Vec2(500, 300));
    host.touchDown(3, Vec2(700, 300));
    host.touchUp(3, Vec2(700, 300));
    s->enableScroller(true);
    host.touchMove(2, Vec2(600, 300));
    EXPECT_NEAR(s->getScrollScale(), 1.5f, 1e-4) << "still pinching: 200 -> 300 apart";
    // Both fingers are cancelled so that the gesture does not stay open at the end of the test.
    host.touchCancel(1);
    host.touchCancel(2);
}

TEST_F(ScrollerTest, TheWheelZoomsAboutTheCursorOnlyWhileEnabled) {
    RecordingScroller* s = make(Size(3000, 2000));
    s->setPosition(Vec2(-500, -500));
    host.scroll(Vec2(200, 100), 0, 1);
    EXPECT_FLOAT_EQ(s->getScrollScale(), 1);

    s->enableScroller(true);
    host.scroll(Vec2(200, 100), 0, 1);
    // One wheel step multiplies the scale by 1.2. The point under the cursor stays in place, which
    // puts the position at (-640, -620).
    EXPECT_FLOAT_EQ(s->getScrollScale(), 1.2f);
    EXPECT_NEAR(s->getScrollPosition().x, 1.2f * (-500 - 200) + 200, 1e-2);
    EXPECT_NEAR(s->getScrollPosition().y, 1.2f * (-500 - 100) + 100, 1e-2);
}

TEST_F(ScrollerTest, HoveringNearAnEdgePushesTheViewUntilAButtonIsHeld) {
    RecordingScroller* s = make(Size(3000, 2000));
    s->setPosition(Vec2(-1000, -600));
    s->enableMouseHover();

    // (20 - 5) / 20 gives the 0.75, and 225 points in one second then mean a full speed of 300
    // points per second. Near the left edge x grows, which brings the content's left part into
    // view.
    host.mouseMove(Vec2(5, 384));  // 5 points from the left edge, border 20: 0.75 of full speed
    host.advance(1.0);
    EXPECT_NEAR(s->getScrollPosition().x, -1000 + 225, 0.5);
    EXPECT_NEAR(s->getScrollPosition().y, -600, 1e-3);

    host.mouseDown(Vec2(5, 384));
    host.advance(1.0);
    EXPECT_NEAR(s->getScrollPosition().x, -775, 0.5) << "held still while a button is down";
    host.mouseUp(Vec2(5, 384));

    // Near the top the view moves so that more of the content's top shows.
    host.mouseMove(Vec2(512, 768 - 10));
    host.advance(1.0);
    // 10 points from the edge is half speed, so y falls by 150 in the second. The cursor is in the
    // middle of the width, so x is not pushed.
    EXPECT_NEAR(s->getScrollPosition().y, -600 - 150, 0.5);

    host.mouseMove(Vec2(512, 384));
    s->disableMouseHover();
    const Vec2 here = s->getScrollPosition();
    // 4 points from the right edge would push the view if hovering were still on.
    host.mouseMove(Vec2(1020, 384));
    host.advance(0.5);
    EXPECT_EQ(s->getScrollPosition(), here);
}

TEST_F(ScrollerTest, ArrowKeysPanAndReleasingUpOrDownStopsBothAxes) {
    RecordingScroller* s = make(Size(3000, 2000));
    s->setPosition(Vec2(-1000, -600));
    s->initKeyboardListener();

    host.keyDown(engine::KeyCode::LeftArrow);
    host.advance(0.5);
    // Keys pan at 300 points per second, so half a second moves the content 150 to the right.
    EXPECT_NEAR(s->getScrollPosition().x, -850, 0.5);
    host.keyDown(engine::KeyCode::UpArrow);
    host.advance(0.5);
    EXPECT_NEAR(s->getScrollPosition().x, -700, 0.5);
    EXPECT_NEAR(s->getScrollPosition().y, -750, 0.5);
    host.keyUp(engine::KeyCode::UpArrow);
    host.advance(0.5);
    EXPECT_NEAR(s->getScrollPosition().x, -700, 0.5) << "left is still held, yet x stopped too";

    host.keyDown(engine::KeyCode::RightArrow);
    host.keyUp(engine::KeyCode::RightArrow);
    host.advance(0.5);
    // No frame runs between press and release, so the right key adds no movement, and x stays
    // stopped afterwards.
    EXPECT_NEAR(s->getScrollPosition().x, -700, 0.5);
}

TEST_F(ScrollerTest, TheCameraActionZoomsAndCentresThePoint) {
    RecordingScroller* s = make(Size(3000, 2000));
    s->setPosition(Vec2(-500, -500));
    s->runAction(ActionGameCamera::create(0.5f, 1.5f, Vec2(800, 600)).get());
    // Runs past the end of the action, so the checks see the finished zoom after the scroller has
    // applied its own clamp.
    host.advance(0.6);
    EXPECT_FLOAT_EQ(s->getScrollScale(), 1.5f);
    EXPECT_FLOAT_EQ(s->scale(), 1.5f);
    // The last update put (view / 2 - p x scale) with p from the pan rule; the frame clamps it.
    const Vec2 p = s->position();
    EXPECT_LE(p.x, 0);
    // At scale 1.5 the content is 4500x3000, so the lowest positions that still cover the view are
    // -3476 for x and -2232 for y.
    EXPECT_GE(p.x, 1024 - 1.5f * 3000);
    EXPECT_LE(p.y, 0);
    EXPECT_GE(p.y, 768 - 1.5f * 2000);
}

}  // namespace
}  // namespace game
