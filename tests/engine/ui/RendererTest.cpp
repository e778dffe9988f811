// The images widgets show: sources, content sizes, nine-slice records, and renderers as ordinary nodes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using namespace engine;
using engine::testkit::LogCapture;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::TextureSource;

// Adds a sprite frame to the UI fixture: "icon" covers 20x10 of the panel but has an original size
// of 24x12, so a test can tell which of the two a widget uses.
class RendererTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Texture* sheet = TextureCache::shared().load("panel.png");
        // A trimmed frame: its original size is what widgets take.
        SpriteFrameCache::global().addFrame(
            SpriteFrame::create(sheet, Rect(0, 0, 20, 10), false, Vec2::Zero, Size(24, 12)), "icon");
    }
};

TEST_F(RendererTest, TheRenderersAreNodesThatCanBeNamedAndHoldChildren) {
    Button* b = Button::create();
    b->loadTextureNormal("button.png");
    b->loadTexturePressed("button_pressed.png");
    b->setPosition(Vec2(300, 300));
    scene->addChild(b);
    b->normalRenderer()->setName("face");
    Sprite* badge = Sprite::create("ball.png");
    badge->setName("badge");
    b->normalRenderer()->addChild(badge);
    Sprite* glow = Sprite::create("ball.png");
    // The pressed renderer is hidden at rest, so this sprite shows whether visibility passes down
    // to added children.
    b->pressedRenderer()->addChild(glow, 0, "glow");

    EXPECT_EQ(b->childCount(), 0u) << "renderers are internal children";
    EXPECT_EQ(b->childByName("face"), nullptr);
    EXPECT_EQ(b->normalRenderer()->name(), "face");
    EXPECT_EQ(b->normalRenderer()->childByName("badge"), badge);
    EXPECT_EQ(b->pressedRenderer()->childByName("glow"), glow);
    EXPECT_TRUE(badge->isOnStage()) << "entered with the button";

    host.step();
    EXPECT_TRUE(host.isDrawn(badge));
    EXPECT_FALSE(host.isDrawn(glow)) << "the pressed image and its children hide until pressed";
    const std::vector<DrawRecord> face = host.drawsOf(b->normalRenderer());
    ASSERT_EQ(face.size(), 1u);
    EXPECT_EQ(face[0].nodeName, "face");
    EXPECT_EQ(face[0].kind, DrawKind::Quad);
    // The 100x40 image is centred on (300, 300): 300 - 50 = 250 and 300 - 20 = 280.
    EXPECT_EQ(face[0].worldBounds, Rect(250, 280, 100, 40));

    // The touch swaps the images at the next step: the pressed renderer shows together with glow,
    // and the normal one hides together with badge. Lifting it afterwards leaves no touch open at
    // the end of the test.
    host.touchDown(1, Vec2(300, 300));
    host.step();
    EXPECT_TRUE(host.isDrawn(glow));
    EXPECT_FALSE(host.isDrawn(badge));
    host.touchUp(1, Vec2(300, 300));
}

TEST_F(RendererTest, ContentSizesFollowTheImageUnlessNineSliceHasAGivenSize) {
    struct Row {
        const char* name;
        std::string image;
        TextureSource source;
        bool scale9;
        bool giveSize;
        Size content;
        Rect worldBounds;  // of the image, centred at (100, 100)
    };
    // World rects follow from the centre at (100, 100): 60x30 starts at 100 - 30 = 70 and 100 - 15
    // = 85, 24x12 at (88, 94), and 90x50 at (55, 75). The plain frame row expects the original
    // 24x12, not the trimmed 20x10.
    const std::vector<Row> rows = {
        {"file", "panel.png", TextureSource::File, false, false, {60, 30}, {70, 85, 60, 30}},
        {"frame", "icon", TextureSource::Frame, false, false, {24, 12}, {88, 94, 24, 12}},
        {"a given size without nine-slice is ignored", "panel.png", TextureSource::File, false, true, {60, 30},
         {70, 85, 60, 30}},
        {"nine-slice without a size", "panel.png", TextureSource::File, true, false, {60, 30}, {70, 85, 60, 30}},
        {"nine-slice with a size", "panel.png", TextureSource::File, true, true, {90, 50}, {55, 75, 90, 50}},
        {"nine-slice frame with a size", "icon", TextureSource::Frame, true, true, {90, 50}, {55, 75, 90, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Button* b = Button::create();
        ImageView* v = ImageView::create();
        b->setScale9Enabled(row.scale9);
        v->setScale9Enabled(row.scale9);
        // The size is given before the image is loaded, so loading must replace it without
        // nine-slice and keep it with nine-slice.
        if (row.giveSize) {
            b->setContentSize(Size(90, 50));
            v->setContentSize(Size(90, 50));
        }
        b->loadTextureNormal(row.image, row.source);
        v->loadTexture(row.image, row.source);
        b->setPosition(Vec2(100, 100));
        v->setPosition(Vec2(100, 100));
        scene->addChild(b);
        scene->addChild(v);
        EXPECT_EQ(b->contentSize(), row.content);
        EXPECT_EQ(v->contentSize(), row.content);
        host.step();
        ASSERT_TRUE(host.isDrawn(b->normalRenderer()));
        EXPECT_EQ(host.drawsOf(b->normalRenderer()).front().worldBounds, row.worldBounds);
        // The image view's inner node is not looked up; instead the frame's quads are searched for
        // one with the expected rect. The button's own quad lies on that very rect, so its node is
        // excluded, or the check would pass without the view.
        bool imageDrawn = false;
        for (const DrawRecord& c : host.draws()) {
            if (c.kind == DrawKind::Quad && c.nodeId != b->normalRenderer()->objectId() &&
                c.worldBounds == row.worldBounds)
                imageDrawn = true;
        }
        EXPECT_TRUE(imageDrawn) << "the image view's image covers the same rect";
        if (row.source == TextureSource::Frame) {
            EXPECT_EQ(host.drawsOf(b->normalRenderer()).front().frame, "icon");
        }
        // Several rows share a rect, so an image left over from one row could satisfy the search
        // in a later one.
        scene->removeAllChildren();
    }
}

TEST_F(RendererTest, NineSliceRecordsTheCapInsetsAsTheNormalisedCentre) {
    Button* b = Button::create();
    b->loadTextureNormal("panel.png");
    b->loadTexturePressed("panel.png");
    b->setScale9Enabled(true);
    b->setContentSize(Size(120, 60));
    // Insets are given in image pixels and recorded as fractions of the 60x30 image, not of the
    // 120x60 size: 15/60 = 0.25, 6/30 = 0.2, 30/60 = 0.5 and 18/30 = 0.6.
    b->setCapInsets(Rect(15, 6, 30, 18));
    b->setCapInsetsPressedRenderer(Rect(6, 3, 48, 24));
    scene->addChild(b);
    host.step();
    ASSERT_TRUE(host.isDrawn(b->normalRenderer()));
    const DrawRecord c = host.drawsOf(b->normalRenderer()).front();
    EXPECT_EQ(c.centerRect, Rect(0.25f, 0.2f, 0.5f, 0.6f));
    EXPECT_EQ(c.worldBounds.size, Size(120, 60)) << "stretched, not scaled";
    EXPECT_EQ(b->normalRenderer()->scaleX(), 1.0f);
    // Asked of the node itself, since the pressed image is not drawn at rest. Here 6/60 and 3/30
    // give 0.1, and 48/60 and 24/30 give 0.8.
    EXPECT_EQ(b->pressedRenderer()->centerRectNormalized(), Rect(0.1f, 0.1f, 0.8f, 0.8f));

    // Turning nine-slice off drops the given size for the image's own, and the recorded centre
    // becomes the whole image.
    b->setScale9Enabled(false);
    EXPECT_EQ(b->contentSize(), Size(60, 30));
    host.step();
    EXPECT_EQ(host.drawsOf(b->normalRenderer()).front().centerRect, Rect(0, 0, 1, 1));
}

TEST_F(RendererTest, ANameNotFoundLeavesTheRendererWithoutAnImage) {
    for (TextureSource source : {TextureSource::File, TextureSource::Frame}) {
        SCOPED_TRACE(source == TextureSource::File ? "file" : "frame");
        ImageView* v = ImageView::create();
        // A good image comes first, so the failed load has to clear it and not merely leave an
        // empty view empty.
        v->loadTexture("panel.png");
        scene->addChild(v);
        LogCapture logs;
        v->loadTexture("no_such_image", source);
        EXPECT_TRUE(logs.contains(source == TextureSource::File ? "cannot load image" : "sprite frame not found"));
        EXPECT_EQ(v->contentSize(), Size::Zero);
        host.step();
        for (const DrawRecord& c : host.draws()) EXPECT_NE(c.kind, DrawKind::Quad) << "nothing drawn";
        scene->removeAllChildren();
    }
}

TEST_F(RendererTest, TheTitleIsMadeOnFirstUseAndCentred) {
    Button* b = Button::create();
    b->loadTextureNormal("button.png");
    b->setPosition(Vec2(200, 100));
    scene->addChild(b);
    EXPECT_EQ(b->titleLabel(), nullptr);
    EXPECT_EQ(b->titleText(), "");
    // The first title setter called creates the label; until then the text reads as empty.
    b->setTitleFontSize(20);
    ASSERT_NE(b->titleLabel(), nullptr);
    b->setTitleText("Go");
    b->setTitleFontName("Tahoma");
    EXPECT_EQ(b->titleText(), "Go");
    EXPECT_EQ(b->titleLabel()->systemFontName(), "Tahoma");
    // Two characters of half the font size give 2 * 10 = 20, and the line height is 1.25 * 20 =
    // 25. Centred on (200, 100), that becomes (190, 87.5) in the draw record below.
    EXPECT_EQ(b->titleLabel()->contentSize(), Size(20, 25)) << "system metrics at size 20";
    EXPECT_EQ(b->childCount(), 0u);
    host.step();
    const std::vector<DrawRecord> title = host.drawsOf(b->titleLabel());
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].text, "Go");
    EXPECT_EQ(title[0].worldBounds, Rect(190, 87.5f, 20, 25));
    EXPECT_TRUE(host.drawOrder(b->normalRenderer(), b->titleLabel())) << "the title is over the image";
}

TEST_F(RendererTest, TextTakesTheLabelsSize) {
    ui::Text* t = ui::Text::create();
    t->setFontSize(10);
    t->setString("Hello");
    EXPECT_EQ(t->contentSize(), Size(25, 12.5f));
    // At size 10 a character is 5 wide, so 14 holds two and "Hello" splits into "He", "ll" and
    // "o": three lines of 12.5 make 37.5.
    t->setTextAreaSize(Size(14, 0));
    EXPECT_EQ(t->contentSize().width, 14);
    EXPECT_EQ(t->virtualRenderer()->lineCount(), 3) << "wrapped between code points at 14 points";
    EXPECT_EQ(t->contentSize().height, 37.5f) << "height 0 follows the text";
    t->setTextAreaSize(Size::Zero);
    // With false the widget takes a size given to it instead of following the text, which the next
    // call depends on.
    t->ignoreContentAdaptWithSize(false);
    t->setContentSize(Size(50, 20));
    EXPECT_EQ(t->contentSize(), Size(50, 20)) << "a given size becomes the text area";
    EXPECT_EQ(t->virtualRenderer()->dimensions(), Size(50, 20));
    t->setPosition(Vec2(100, 100));
    scene->addChild(t);
    host.step();
    ASSERT_TRUE(host.isDrawn(t->virtualRenderer()));
    // Centred on (100, 100), the 50x20 text area starts at 100 - 25 = 75 and 100 - 10 = 90.
    EXPECT_EQ(host.drawsOf(t->virtualRenderer()).front().worldBounds, Rect(75, 90, 50, 20));
}

}  // namespace
