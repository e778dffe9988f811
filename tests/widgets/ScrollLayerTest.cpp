// The scroll layer: its clamps (the bottom border, a content without size), panning and the drift
// after a flick frame by frame, taps on registered nodes, pinches, the mouse wheel, gliding to a
// point, its touch listener switched off and on, and the layer loaded from a node file.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testkit/LogCapture.h"
#include "framework/XmlLoader.h"
#include "tests/support/ControlsTest.h"
#include "widgets/ScrollLayer.h"

namespace game {
namespace {

using engine::Size;
using engine::Vec2;
using engine::testkit::LogCapture;

// In points or pixels of scroll. Positions that are summed up frame by frame or multiplied by a
// scale pick up small float errors, so they are not compared exactly.
constexpr float kTolerance = 1e-3f;

class ScrollLayerTest : public testing_support::ControlsTest {
protected:
    // A 1024x768 view over the content, scrolled to the position, on stage for one frame.
    ScrollLayer* make(const Size& content, const Vec2& at) {
        // The local pointer lets go on return, so the raw pointer is good only while the scene
        // holds the layer. The view and the content are set before the position, because the
        // position is clamped against both, and the frame lets the node take it over.
        IntrusivePtr<ScrollLayer> layer = ScrollLayer::create();
        layer->setVisibled(Size(1024, 768));
        layer->setContent(content);
        layer->setScrollPosition(at);
        scene->addChild(layer.get());
        host.step();
        return layer.get();
    }
};

// The do-while makes the two checks one statement, so the macro also fits under an if without
// braces. Each argument is evaluated twice, so it should have no side effects, and a vector has to
// be written as Vec2(x, y): the parentheses protect its comma, braces would not.
#define EXPECT_NEAR_VEC(a, b)                           \
    do {                                                \
        EXPECT_NEAR((a).x, (b).x, kTolerance) << #a;    \
        EXPECT_NEAR((a).y, (b).y, kTolerance) << #a;    \
    } while (0)

TEST_F(ScrollLayerTest, TheContentCoversTheViewAtEveryAllowedScale) {
    IntrusivePtr<ScrollLayer> layer = ScrollLayer::create();
    layer->setVisibled(Size(1024, 768));
    layer->setContent(Size(2048, 1536));
    // The node's own size is that of the view, not of the content.
    EXPECT_EQ(layer->contentSize(), Size(1024, 768));
    // The smallest scale is the one at which the content still covers the view: 1024 / 2048 and
    // 768 / 1536 both give 0.5, so 0.1 is raised to that.
    EXPECT_FLOAT_EQ(layer->fitScale(0.1f), 0.5f);
    EXPECT_FLOAT_EQ(layer->fitScale(0.7f), 0.7f);
    EXPECT_FLOAT_EQ(layer->fitScale(5), 2) << "the default maximum";

    struct Row {
        const char* what;
        float nodeScale;
        float bottomBorder;
        Vec2 asked, kept;
    };
    // The lowest position is the view less the scaled content, the highest is 0. At scale 1 that
    // is 1024 - 2048 = -1024 and 768 - 1536 = -768; at scale 2 it is -3072 and -2304. At 0.5 the
    // content is exactly as large as the view, so only 0 is left. A border of 100 moves the lowest
    // y to -668.
    const std::vector<Row> rows = {
        {"inside", 1, 0, {-500, -300}, {-500, -300}},
        {"past the left and top", 1, 0, {-5000, 100}, {-1024, 0}},
        {"past the right and bottom", 1, 0, {100, -5000}, {0, -768}},
        {"the bottom border adds room below", 1, 100, {0, -5000}, {0, -668}},
        {"zoomed out, nothing to scroll", 0.5f, 0, {-5000, -5000}, {0, 0}},
        {"zoomed in", 2, 0, {-5000, -5000}, {-3072, -2304}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        layer->setScale(row.nodeScale);
        layer->setBottomBorder(row.bottomBorder);
        EXPECT_EQ(layer->fitPosition(row.asked), row.kept);
        // The setter clamps just as fitPosition() does, and the new value can be read at once,
        // without a frame in between.
        layer->setScrollPosition(row.asked);
        EXPECT_EQ(layer->getScrollPosition(), row.kept);
    }
}

TEST_F(ScrollLayerTest, AContentSideWithoutSizeSetsNoBoundOnTheZoom) {
    struct Row {
        Size content;
        float asked, kept;
    };
    // A side of zero or less is passed over, since dividing the view by it gives no usable limit.
    // With 0x1536 the height alone decides, 768 / 1536 = 0.5. With no usable side the scale may go
    // down freely, but the maximum of 2 still holds.
    const std::vector<Row> rows = {
        {{0, 0}, 0.3f, 0.3f}, {{0, 0}, 5, 2}, {{0, 1536}, 0.1f, 0.5f}, {{2048, 0}, 0.1f, 0.5f}, {{-10, 0}, 0.2f, 0.2f},
    };
    LogCapture log;
    IntrusivePtr<ScrollLayer> layer = ScrollLayer::create();
    layer->setVisibled(Size(1024, 768));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.asked);
        layer->setContent(row.content);
        EXPECT_FLOAT_EQ(layer->fitScale(row.asked), row.kept);
    }
    EXPECT_TRUE(log.contains("content size 0x0"));

    // A zoom of 0 (a minimum of 0 over no content) and a zoom from there keep the position finite.
    layer->setContent(Size(0, 0));
    layer->setScroll(0, Vec2(100, 100));
    // Zooming about a point stretches distances by the new scale over the old one, and from 0 that
    // ratio does not exist. The position must come out as a plain 0x0 and not as an infinity or a
    // NaN.
    layer->setScroll(1, Vec2(300, 300));
    EXPECT_EQ(layer->getScrollPosition(), Vec2(0, 0));
    EXPECT_TRUE(log.contains("zoom from scale 0"));
}

TEST_F(ScrollLayerTest, AFlickDriftsOnLosingTheSameSpeedEveryFrame) {
    // Two frame times, because the speed is lost per frame and not per second: the drift takes 25
    // frames either way, but goes twice as far when the frames are twice as long.
    for (float dt : {1.0f / 60, 1.0f / 30}) {
        SCOPED_TRACE(dt);
        host.setDt(dt);
        ScrollLayer* layer = make(Size(4096, 4096), Vec2(-1000, -1000));
        host.touchDown(0, Vec2(500, 400));
        host.touchMove(0, Vec2(530, 400));
        // The last move decides: 10 points, so 150 points a second to the right.
        host.touchMove(0, Vec2(540, 400));
        host.touchUp(0, Vec2(540, 400));
        // The content has followed the finger by 40 points in all. The drift adds nothing until
        // the next frame.
        EXPECT_EQ(layer->getScrollPosition(), Vec2(-960, -1000));

        float x = -960;
        for (int frame = 0; frame < 25; ++frame) {
            host.step();
            // The first frame still moves at the full 150, and each later one is 6 slower, so the
            // 25th moves at 6 and the next would be at 0.
            x += (150 - 6.f * static_cast<float>(frame)) * dt;
            ASSERT_NEAR(layer->getScrollPosition().x, x, kTolerance) << frame;
            EXPECT_EQ(layer->position(), layer->getScrollPosition()) << "the node follows in the same frame";
        }
        EXPECT_FLOAT_EQ(layer->getScrollPosition().y, -1000);
        host.step(5);
        EXPECT_NEAR(layer->getScrollPosition().x, x, kTolerance) << "stopped";
        // The speeds add up to 25 * 150 - 6 * 300 = 1950, which makes 32.5 points at 60 frames a
        // second and 65 at 30.
        EXPECT_NEAR(x, -960 + 1950 * dt, kTolerance);
        // Takes the layer off the scene, so that it gets no touches meant for the next one. The
        // pointer must not be used after this.
        layer->removeFromParent();
    }
}

TEST_F(ScrollLayerTest, AFingerPutDownStopsTheDrift) {
    ScrollLayer* layer = make(Size(4096, 4096), Vec2(-1000, -1000));
    host.touchDown(0, Vec2(500, 400));
    host.touchMove(0, Vec2(500, 430));
    host.touchUp(0, Vec2(500, 430));
    host.step(3);
    const Vec2 held = layer->getScrollPosition();
    // The drag alone leads to -970, so anything above it is drift: the layer was really moving
    // when the second finger came down.
    EXPECT_GT(held.y, -970);

    host.touchDown(1, Vec2(100, 100));
    host.step(5);
    EXPECT_EQ(layer->getScrollPosition(), held);
    host.touchUp(1, Vec2(100, 100));
    host.step(5);
    EXPECT_EQ(layer->getScrollPosition(), held) << "the drift does not come back";

    // The drift stops at the edge of the content.
    layer->setScrollPosition(Vec2(-3000, -1000));
    host.step();
    host.touchDown(0, Vec2(500, 400));
    host.touchMove(0, Vec2(450, 400));
    host.touchUp(0, Vec2(450, 400));
    host.step(40);
    EXPECT_EQ(layer->getScrollPosition(), Vec2(-3072, -1000));
}

TEST_F(ScrollLayerTest, ATapRunsTheFirstRegisteredNodeUnderTheFinger) {
    ScrollLayer* layer = make(Size(2048, 1536), Vec2(-1000, -100));
    // At 1200x300 in the content, so 200..300 x 200..300 on the screen.
    engine::Node* castle = engine::Node::create();
    castle->setPosition(Vec2(1200, 300));
    castle->setContentSize(Size(100, 100));
    layer->addChild(castle);
    engine::Node* keep = engine::Node::create();
    keep->setPosition(Vec2(1150, 250));
    keep->setContentSize(Size(200, 200));
    layer->addChild(keep);
    std::vector<std::string> hits;
    // The order of these calls decides who gets the tap, not the order of drawing: the keep is the
    // later child and covers the castle completely, yet the castle is asked first.
    layer->addTouchable(castle, [&] { hits.push_back("castle"); });
    layer->addTouchable(keep, [&] { hits.push_back("keep"); });

    struct Row {
        const char* what;
        Vec2 from, to;
        std::vector<std::string> hits;
    };
    // The content follows the finger, so both drags end on the castle and only their length tells
    // them apart. The corner at 200x200 does not belong to the castle, but it lies well inside the
    // keep, which spans 150 to 350.
    const std::vector<Row> rows = {
        {"a tap on both: the first added", {250, 250}, {250, 250}, {"castle"}},
        {"only the second", {160, 160}, {160, 160}, {"keep"}},
        {"a drag of 30 ending on it is a tap", {250, 250}, {280, 250}, {"castle"}},
        {"a drag of 60 ending on it is not", {250, 250}, {310, 250}, {}},
        {"the edge is outside", {200, 200}, {200, 200}, {"keep"}},
        {"nothing there", {900, 700}, {900, 700}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A drag in the row before has moved the content. It goes back, and one frame puts the
        // nodes where the rows expect them.
        layer->setScrollPosition(Vec2(-1000, -100));
        host.step();
        hits.clear();
        host.touchDown(0, row.from);
        if (row.to != row.from) host.touchMove(0, row.to);
        host.touchUp(0, row.to);
        // A drag leaves a drift behind, which would otherwise move the content under the next row.
        layer->stopAccelerate();
        EXPECT_EQ(hits, row.hits);
    }

    // A function may drop every touchable, itself included.
    layer->clearTouchableNodes();
    // The function empties the list it is being called from, so the layer must not depend on that
    // entry during or after the call. The second tap finds nothing registered, hence a single
    // "cleared".
    layer->addTouchable(castle, [&] {
        hits.push_back("cleared");
        layer->clearTouchableNodes();
    });
    hits.clear();
    host.tap(Vec2(250, 250));
    host.tap(Vec2(250, 250));
    EXPECT_EQ(hits, std::vector<std::string>{"cleared"});
}

TEST_F(ScrollLayerTest, APinchZoomsAboutTheMiddleOfTheFingers) {
    ScrollLayer* layer = make(Size(2048, 1536), Vec2(-500, -300));
    host.touches({{0, {400, 400}}, {1, {600, 400}}}, engine::TouchEvent::Phase::Began);
    // Twice as far apart: scale 2 about 600x400.
    host.touches({{0, {400, 400}}, {1, {800, 400}}}, engine::TouchEvent::Phase::Moved);
    EXPECT_FLOAT_EQ(layer->scaleX(), 1) << "the node follows at the next frame";
    host.step();
    EXPECT_FLOAT_EQ(layer->scaleX(), 2);
    // The point under the middle of the fingers stays there: 600 - 2 * (600 + 500) = -1600 and 400
    // - 2 * (400 + 300) = -1000.
    EXPECT_NEAR_VEC(layer->getScrollPosition(), Vec2(-1600, -1000));

    // Nearly together: down to the smallest scale that covers the view, where nothing scrolls.
    host.touches({{0, {400, 400}}, {1, {401, 400}}}, engine::TouchEvent::Phase::Moved);
    host.step();
    EXPECT_FLOAT_EQ(layer->scaleX(), 0.5f);
    EXPECT_EQ(layer->getScrollPosition(), Vec2(0, 0));

    // One finger lifts and another comes down: the two pinch anew, three times as far apart.
    host.touches({{1, {401, 400}}}, engine::TouchEvent::Phase::Ended);
    // The distance is measured anew for the new pair: fingers 0 and 2 are 100 apart, then 300, so
    // 0.5 becomes 1.5. About their middle at 550x400 this gives 550 - 3 * 550 = -1100 and 400 - 3
    // * 400 = -800.
    host.touches({{2, {500, 400}}}, engine::TouchEvent::Phase::Began);
    host.touches({{2, {700, 400}}}, engine::TouchEvent::Phase::Moved);
    host.step();
    EXPECT_FLOAT_EQ(layer->scaleX(), 1.5f);
    EXPECT_NEAR_VEC(layer->getScrollPosition(), Vec2(-1100, -800));
    host.touches({{0, {400, 400}}, {2, {700, 400}}}, engine::TouchEvent::Phase::Ended);
}

TEST_F(ScrollLayerTest, TheWheelZoomsAboutTheCursor) {
    ScrollLayer* layer = make(Size(2048, 1536), Vec2(-500, -300));
    host.scroll(Vec2(512, 300), 0, 1);
    // One notch zooms by 1.2. The cursor is 512 + 500 = 1012 and 300 + 300 = 600 from the
    // content's corner, and both distances grow by that factor. The position is there at once, the
    // node's scale only after a frame.
    EXPECT_NEAR_VEC(layer->getScrollPosition(), Vec2(512 - 1.2f * 1012, 300 - 1.2f * 600));
    host.step();
    EXPECT_FLOAT_EQ(layer->scaleX(), 1.2f);
    host.scroll(Vec2(512, 300), 0, -10);
    host.step();
    EXPECT_FLOAT_EQ(layer->scaleX(), 0.5f);
    EXPECT_EQ(layer->getScrollPosition(), Vec2(0, 0));
}

TEST_F(ScrollLayerTest, GlidingBringsAPointToTheMiddle) {
    ScrollLayer* layer = make(Size(2048, 1536), Vec2(0, 0));
    layer->scrollToPosition(Vec2(1024, 768), 0);
    // The point goes to the middle of the view: 512 - 1024 = -512 and 384 - 768 = -384. With no
    // time given it is a jump, so no glide is reported.
    EXPECT_EQ(layer->getScrollPosition(), Vec2(-512, -384));
    EXPECT_FALSE(layer->isScrolledNow());

    // The glide leads to 512 - 1536 = -1024 and 384 - 1152 = -768, just at the edge, in 90 frames.
    // Half-way from -512x-384 is -768x-576.
    layer->scrollToPosition(Vec2(1536, 1152), 1.5f);
    EXPECT_TRUE(layer->isScrolledNow());
    host.step(45);
    // Half the time: half the way, easing in and out.
    EXPECT_NEAR_VEC(layer->getScrollPosition(), Vec2(-768, -576));
    EXPECT_TRUE(layer->isScrolledNow());
    host.step(45);
    EXPECT_EQ(layer->getScrollPosition(), Vec2(-1024, -768));
    EXPECT_FALSE(layer->isScrolledNow());

    // A point past the content glides only to the edge; a new glide replaces the running one.
    layer->scrollToPosition(Vec2(0, 0), 1);
    host.step(10);
    layer->scrollToPosition(Vec2(5000, 5000), 0.5f);
    // 30 frames are the whole half second of the second glide. The first would have run longer and
    // towards 0x0, so if it were still alive the position or the flag would give it away.
    host.step(30);
    EXPECT_EQ(layer->getScrollPosition(), Vec2(-1024, -768));
    EXPECT_FALSE(layer->isScrolledNow());
}

TEST_F(ScrollLayerTest, TouchesCanBeSwitchedOffAndOn) {
    ScrollLayer* layer = make(Size(4096, 4096), Vec2(-1000, -1000));
    // The layer takes touches from the start, so this call is one too many. With two listeners the
    // drag of 30 would count twice and lead to -940.
    layer->enableEventTouches();
    EXPECT_TRUE(layer->isEventTouchesEnabled());
    host.drag(0, Vec2(500, 400), Vec2(530, 400), 1);
    layer->stopAccelerate();
    EXPECT_EQ(layer->getScrollPosition(), Vec2(-970, -1000)) << "one listener, however often enabled";

    EXPECT_TRUE(layer->disableEventTouches());
    EXPECT_FALSE(layer->isEventTouchesEnabled());
    host.drag(0, Vec2(500, 400), Vec2(530, 400), 1);
    EXPECT_EQ(layer->getScrollPosition(), Vec2(-970, -1000));

    // Switching on again must add a listener that works: another 30 points, from -970 to -940.
    layer->enableEventTouches();
    host.drag(0, Vec2(500, 400), Vec2(530, 400), 1);
    layer->stopAccelerate();
    EXPECT_EQ(layer->getScrollPosition(), Vec2(-940, -1000));
}

TEST_F(ScrollLayerTest, EnteringTheSceneClampsTheZoomAndThePosition) {
    IntrusivePtr<ScrollLayer> layer = ScrollLayer::create();
    layer->setVisibled(Size(1024, 768));
    layer->setContent(Size(2048, 1536));
    // Both values are set on the node directly, past the clamps of the scroll layer, and are put
    // right only on the way into the scene: 3 becomes the maximum of 2.
    layer->setScale(3);
    layer->setPosition(Vec2(-9000, 50));
    scene->addChild(layer.get());
    host.step();
    EXPECT_FLOAT_EQ(layer->scaleX(), 2);
    // The scroll position is what counts: the node's own position was the start value only.
    EXPECT_EQ(layer->position(), Vec2(0, 0));
}

TEST_F(ScrollLayerTest, LoadsFromANodeFile) {
    LogCapture log;
    IntrusivePtr<ScrollLayer> layer = dynamic_pointer_cast<ScrollLayer>(xmlLoader::load_node("scroll.xml"));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->contentSize(), Size(1024, 768));
    EXPECT_FLOAT_EQ(layer->getMaxScale(), 1.5f);
    EXPECT_FLOAT_EQ(layer->getMinScale(), 0.25f);
    // The file allows 0.25, but the content needs 0.5 to cover the view, and the larger of the two
    // limits counts. At the other end the file's 1.5 takes the place of the default 2.
    EXPECT_FLOAT_EQ(layer->fitScale(0.3f), 0.5f);
    EXPECT_FLOAT_EQ(layer->fitScale(3), 1.5f);
    EXPECT_EQ(layer->getScrollPosition(), Vec2(-1024, -100));
    EXPECT_TRUE(layer->childByName("castle"));
    EXPECT_FALSE(log.contains("unknown property"));

    scene->addChild(layer.get());
    host.step();
    EXPECT_EQ(layer->position(), Vec2(-1024, -100));
    // 100 to the right and 100 down, so from -1024x-100 to -924x-200. The drift is stopped before
    // the position is read.
    host.drag(0, Vec2(500, 400), Vec2(600, 300), 2);
    layer->stopAccelerate();
    EXPECT_EQ(layer->getScrollPosition(), Vec2(-924, -200));
}

}  // namespace
}  // namespace game
