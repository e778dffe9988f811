// The game's slider: its value as a fraction, images by frame name or by file, and the callback
// that hears the player's drags, through the factory and the node loader.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ImageManager.h"
#include "engine/testkit/LogCapture.h"
#include "framework/XmlLoader.h"
#include "tests/support/ControlsTest.h"
#include "widgets/qxSlider.h"

namespace game {
namespace {

using engine::Size;
using engine::Vec2;
using testing_support::journal;

class SliderTest : public testing_support::ControlsTest {
protected:
    void TearDown() override {
        ImageManager::shared()->unload_plist("c");
        ControlsTest::TearDown();
    }
};

TEST_F(SliderTest, TheValueIsAWholePercent) {
    struct Row {
        float asked;
        int percent;
        float read;
    };
    const std::vector<Row> rows = {
        {0.555f, 55, 0.55f}, {0.999f, 99, 0.99f}, {1, 100, 1}, {0, 0, 0},
        {1.5f, 100, 1}, {-0.2f, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {std::numeric_limits<float>::infinity(), 100, 1},
    };
    IntrusivePtr<qxSlider> slider = qxSlider::create();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.asked);
        slider->setProgress(row.asked);
        EXPECT_EQ(slider->percent(), row.percent);
        EXPECT_FLOAT_EQ(slider->getProgress(), row.read);
    }
}

TEST_F(SliderTest, ImagesComeFromLoadedSheetsFirstThenFromFiles) {
    ImageManager::shared()->load_plist("sheets/controls.plist", "c");
    struct Row {
        const char* bar;
        Size size;
    };
    // The sheet's track is 100x10, the file of the same base name 200x20.
    const std::vector<Row> rows = {{"c::track.png", {100, 10}}, {"images/track.png", {200, 20}}, {"", {0, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bar);
        IntrusivePtr<qxSlider> slider = qxSlider::create(row.bar, "", "c::knob.png", "", "", nullptr);
        EXPECT_EQ(slider->contentSize(), row.size);
    }

    // A name neither the sheets nor the files know leaves the bar empty and says so.
    engine::testkit::LogCapture log;
    IntrusivePtr<qxSlider> slider = qxSlider::create("c::nothing.png", "", "", "", "", nullptr);
    EXPECT_EQ(slider->contentSize(), Size(0, 0));
    EXPECT_TRUE(log.contains("c::nothing.png"));
}

TEST_F(SliderTest, DragsSetTheValueAndCallTheCallbackWithTheSlider) {
    std::vector<engine::Object*> senders;
    IntrusivePtr<qxSlider> slider = qxSlider::create("images/track.png", "images/track.png", "images/knob.png", "", "",
                                                     [&](engine::Object* s) { senders.push_back(s); });
    // 200 wide, centred on 300: the bar runs from x 200 to 400.
    slider->setPosition(Vec2(300, 200));
    scene->addChild(slider.get());
    host.step();

    host.touchDown(0, Vec2(250, 200));
    EXPECT_EQ(slider->percent(), 25);
    host.touchMove(0, Vec2(351, 205));
    EXPECT_EQ(slider->percent(), 75);
    // Past the end, and a move that changes nothing.
    host.touchMove(0, Vec2(480, 205));
    host.touchMove(0, Vec2(490, 205));
    host.touchUp(0, Vec2(490, 205));
    EXPECT_EQ(slider->percent(), 100);
    EXPECT_EQ(senders, (std::vector<engine::Object*>{slider.get(), slider.get(), slider.get()}));

    // Set from code: no call.
    slider->setProgress(0.3f);
    EXPECT_EQ(senders.size(), 3u);
    // A new callback replaces the old one; an empty one calls nothing.
    int second = 0;
    slider->setCallback([&](engine::Object*) { ++second; });
    host.tap(Vec2(210, 200));
    slider->setCallback(nullptr);
    host.tap(Vec2(390, 200));
    EXPECT_EQ(senders.size(), 3u);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(slider->percent(), 95);
}

TEST_F(SliderTest, FromANodeFileTheCallbackIsTheOwnersAndWithoutOneNothingIsCalled) {
    IntrusivePtr<engine::Node> panel = xmlLoader::load_node("slider.xml");
    ASSERT_TRUE(panel);
    scene->addChild(panel.get());
    host.step();
    auto* volume = dynamic_cast<qxSlider*>(panel->childByName("volume"));
    auto* mute = dynamic_cast<qxSlider*>(panel->childByName("mute"));
    ASSERT_TRUE(volume && mute);
    EXPECT_EQ(volume->percent(), 25);
    EXPECT_EQ(volume->contentSize(), Size(200, 20));

    host.drag(0, Vec2(260, 200), Vec2(340, 200), 4);
    EXPECT_EQ(volume->percent(), 70);
    // The press and each move that changed the value.
    EXPECT_EQ(journal(), std::vector<std::string>(5, "changed"));

    journal().clear();
    host.drag(1, Vec2(220, 400), Vec2(380, 400), 2);
    EXPECT_EQ(mute->percent(), 90);
    EXPECT_TRUE(journal().empty());
}

}  // namespace
}  // namespace game
