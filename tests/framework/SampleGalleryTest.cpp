// The sample gallery in assets/ (frames of "images/ui.plist" under "ui", insets from the sample's
// "ini/textures.xml"): its attributes reach the engine kinds, and the tree dump shows them.

#include <string>

#include <gtest/gtest.h>

#include "core/ImageManager.h"
#include "core/NodePaths.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "framework/NodeTreeText.h"
#include "framework/XmlLoader.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

using SampleGallery = testing_support::SampleAssetsTest;

// Loads one sample screen from XML and follows its attributes into the engine objects they end up
// in, then prints the same tree as text. Children are found by path from the loaded root, cast to
// the engine kind they should be, and read through that kind's own getters. The gallery pointer
// owns the tree, so the raw pointers taken from it are good only while it lives. Each cast is
// asserted before use, because the lines after it dereference the result.
TEST_F(SampleGallery, AttributesReachTheEngineKindsAndTheDumpShowsThem) {
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Node> gallery = xmlLoader::load_node("ini/screens/sample_gallery.xml");
    ASSERT_TRUE(gallery);
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    auto* panel = dynamic_cast<engine::Sprite*>(getNodeByPath(gallery.get(), "panel"));
    ASSERT_TRUE(panel);
    // An atlas frame is asked for as alias, two colons, frame name; the dump prints the same form
    // after image=.
    EXPECT_EQ(panel->spriteFrame(), ImageManager::shared()->spriteFrame("ui::panel.png"));
    EXPECT_EQ(panel->scaleX(), 2) << "300x200 fitted into 600x400";
    // Insets of 24 on every side of 300x200.
    EXPECT_EQ(panel->centerRectNormalized(), engine::Rect(0.08f, 0.12f, 0.84f, 0.76f));

    auto* progress = dynamic_cast<engine::ProgressTimer*>(getNodeByPath(gallery.get(), "progress"));
    ASSERT_TRUE(progress && progress->sprite());
    EXPECT_EQ(progress->type(), engine::ProgressTimer::Type::Bar);
    EXPECT_EQ(progress->percentage(), 60);
    EXPECT_EQ(progress->sprite()->spriteFrame(), ImageManager::shared()->spriteFrame("ui::bar.png"));

    auto* clip = dynamic_cast<engine::ClippingNode*>(getNodeByPath(gallery.get(), "clip"));
    ASSERT_TRUE(clip);
    // A cast of null gives null, so this fails both for a missing stencil and for one of another
    // kind.
    EXPECT_TRUE(dynamic_cast<engine::Sprite*>(clip->stencil()));
    EXPECT_EQ(clip->alphaThreshold(), 0.5f);

    auto* caption = dynamic_cast<engine::ui::Text*>(getNodeByPath(gallery.get(), "caption"));
    ASSERT_TRUE(caption);
    // Shadow and alignment are read from the inner renderer, which shows that the widget passed
    // them on.
    EXPECT_TRUE(caption->virtualRenderer()->effects().shadow);
    EXPECT_EQ(caption->virtualRenderer()->horizontalAlignment(), engine::TextHAlign::Center);

    auto* field = dynamic_cast<engine::ui::TextField*>(getNodeByPath(gallery.get(), "nickname"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeHolder(), "your name");
    EXPECT_TRUE(field->isCursorEnabled());

    auto* strip = dynamic_cast<engine::ui::ScrollView*>(getNodeByPath(gallery.get(), "strip"));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->direction(), engine::ui::ScrollView::Direction::Horizontal);
    EXPECT_EQ(strip->innerContainerSize(), engine::Size(900, 60));
    EXPECT_TRUE(strip->isClippingEnabled());
    // The path starts at the strip here. Two items of 32 lie before the third, and its centre is
    // 16 further: 32 + 32 + 16 = 80.
    EXPECT_EQ(getNodeByPath(strip, "s3")->position().x, 80) << "laid out in a row: 32 wide each, centred";

    const std::string dump = nodeTreeText(gallery.get());
    // The size stays the unscaled 300x200, with the scale printed apart. The slice holds the
    // insets as fractions: 24/300 = 0.08, 24/200 = 0.12, 252/300 = 0.84 and 152/200 = 0.76. The
    // newline at the end means nothing may follow the shader.
    EXPECT_NE(dump.find("Sprite \"panel\" pos=512.00x422.40 size=300.00x200.00 visible=yes z=0 image=ui::panel.png "
                        "slice=0.08x0.12,0.84x0.76 scale=2.00x2.00 opacity=230 color=E0E0FF shader=grayscale\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("image=images/backdrop.png"), std::string::npos) << "a file by the name the screen gives";
    // Name and percentage are searched for separately, so this does not tie them to one line.
    EXPECT_NE(dump.find("ProgressTimer \"progress\""), std::string::npos);
    EXPECT_NE(dump.find("percent=60.00"), std::string::npos);
}

}  // namespace
}  // namespace game
