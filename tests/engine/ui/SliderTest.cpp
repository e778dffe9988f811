#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using namespace engine;
using engine::ui::Slider;

class SliderTest : public uitest::UiTest {
protected:
    // A 200x20 bar centred at (300, 200): x 200..400, y 190..210; a 20x30 ball.
    Slider* makeSlider() {
        Slider* s = Slider::create();
        s->loadBarTexture("bar.png");
        s->loadProgressBarTexture("progress.png");
        s->loadSlidBallTextureNormal("ball.png");
        s->setPosition(Vec2(300, 200));
        scene->addChild(s);
        return s;
    }
};

TEST_F(SliderTest, ADragSetsThePercentAndCallsItsOneCallback) {
    Slider* s = makeSlider();
    std::vector<int> first, heard;
    s->setPercentChangedCallback([&](Object*) { first.push_back(s->percent()); });
    s->setPercentChangedCallback([&](Object* sender) {
        EXPECT_EQ(sender, s);
        heard.push_back(s->percent());
    });
    host.drag(1, Vec2(250, 200), Vec2(350, 200), 5);
    EXPECT_EQ(s->percent(), 75);
    EXPECT_EQ(heard, (std::vector<int>{25, 35, 45, 55, 65, 75}));
    EXPECT_TRUE(first.empty()) << "the callback set later replaced it";

    heard.clear();
    host.touchDown(1, Vec2(350.5f, 200));
    host.touchMove(1, Vec2(351, 205));
    host.touchUp(1, Vec2(351, 205));
    EXPECT_TRUE(heard.empty()) << "only changes call it";
    s->setPercent(10);
    s->setPercent(150);
    EXPECT_EQ(s->percent(), 100);
    EXPECT_TRUE(heard.empty()) << "setting it from code does not call it";
}

TEST_F(SliderTest, ThePercentIsTheTruncatedShareOfTheBarClamped) {
    struct Row {
        Vec2 to;
        int percent;
    };
    const std::vector<Row> rows = {
        {{200, 200}, 0},    {{201.99f, 200}, 0}, {{202, 200}, 1},  {{300, 200}, 50},  {{399, 200}, 99},
        {{400, 200}, 100},  {{520, 200}, 100},   {{80, 200}, 0},   {{330, 500}, 65},  {{330.9f, 10}, 65},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "x " << row.to.x << " y " << row.to.y);
        Slider* s = makeSlider();
        host.touchDown(1, Vec2(250, 200));
        ASSERT_EQ(s->percent(), 25);
        host.touchMove(1, row.to);
        EXPECT_EQ(s->percent(), row.percent);
        host.touchUp(1, row.to);
        s->removeFromParent();
    }
}

TEST_F(SliderTest, ATouchBeginsOnTheBarOrTheBallAndTheImagesFollowThePercent) {
    Slider* s = makeSlider();
    s->setPercent(50);
    int calls = 0;
    s->setPercentChangedCallback([&](Object*) { ++calls; });

    host.tap(Vec2(305, 214));  // above the bar, on the ball
    EXPECT_EQ(s->percent(), 52);
    EXPECT_EQ(calls, 1);
    host.tap(Vec2(250, 214));  // above the bar, beside the ball
    EXPECT_EQ(s->percent(), 52);
    EXPECT_EQ(calls, 1);

    s->setPercent(25);
    host.step();
    const auto boundsOf = [&](const char* texture) {
        for (const DrawRecord& c : host.draws())
            if (c.texture == full(texture)) return c.worldBounds;
        return Rect::Zero;
    };
    EXPECT_EQ(boundsOf("bar.png"), Rect(200, 190, 200, 20));
    EXPECT_EQ(boundsOf("progress.png"), Rect(200, 190, 50, 20)) << "the left quarter of the bar";
    EXPECT_EQ(boundsOf("ball.png"), Rect(240, 185, 20, 30)) << "centred at 25 %";
    EXPECT_TRUE(host.drawOrder(s->internalChildren()[0], s->internalChildren()[1], s->internalChildren()[2]));

    s->setEnabled(false);
    host.tap(Vec2(350, 200));
    EXPECT_EQ(s->percent(), 25) << "a disabled slider takes no touch";
}

}  // namespace
