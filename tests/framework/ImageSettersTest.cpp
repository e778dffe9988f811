// Image names resolved to frames or files, and the nine-slice insets of tests/fixtures/props/ini/
// textures.xml: "hud::button.png" (a 100x40 frame on a 128x64 page) and "images/panel.png" (a
// 100x40 file, listed twice) with left 10, right 20, bottom 5, top 15.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ImageManager.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/TextureCache.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "framework/ImageSetters.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Normalised form of an image that is not sliced: the stretchable centre is the whole picture.
const engine::Rect kUnsliced(0, 0, 1, 1);
// left 10, right 20, bottom 5, top 15 of 100x40.
const engine::Rect kCentre(0.1f, 0.375f, 0.7f, 0.5f);
// In pixels, with y counted from the top: x is left 10, y is top 15, the width is 100 - 10 - 20 =
// 70 and the height 40 - 15 - 5 = 20. Divided by 100x40 this gives kCentre.
const engine::Rect kCapInsets(10, 15, 70, 20);

class ImageSettersTest : public testing_support::GameTest {
protected:
    // Points the search path at the fixture folder, so image names and ini/textures.xml resolve
    // there unless a test sets other folders before its first lookup.
    void SetUp() override {
        EngineTest::SetUp();
        useFolder("props");
    }
    // Unloads the sheet while the engine is still up. This runs after each test, including those
    // that never loaded it.
    void TearDown() override {
        ImageManager::shared()->unload_plist("hud");
        EngineTest::TearDown();
    }
    static void useFolder(const std::string& folder) { engine::FileSystem::shared().setSearchPaths({folder}); }
    // The second argument becomes the prefix of the frame names, as in "hud::button.png".
    static void loadHud() { ImageManager::shared()->load_plist("sheets/hud_a.plist", "hud"); }
    static IntrusivePtr<engine::Sprite> sprite() { return IntrusivePtr<engine::Sprite>(engine::Sprite::create()); }
};

// Normalised rectangles come from float divisions, so they are compared with a tolerance and not
// with ==.
bool near(const engine::Rect& a, const engine::Rect& b) {
    return a.origin.fuzzyEquals(b.origin, 1e-5f) && std::abs(a.size.width - b.size.width) < 1e-5f &&
           std::abs(a.size.height - b.size.height) < 1e-5f;
}

TEST_F(ImageSettersTest, SetImageCallsTheSetterOfWhatTheNameIs) {
    loadHud();
    engine::SpriteFrame* button = ImageManager::shared()->spriteFrame("hud::button.png");
    struct Case {
        const char* name;
        bool withResType;
        // The setter calls joined in order, so an extra call fails the test as surely as a missing
        // one. With a type setter given, neither the frame setter nor the file setter may run.
        std::string expectCalls;
        engine::Rect expectRect;
    };
    const std::vector<Case> cases = {
        {"hud::button.png", false, "frame", engine::Rect(0, 16, 100, 40)},
        {"images/panel.png", false, "file:images/panel.png", engine::Rect::Zero},
        {"images/missing.png", false, "file:images/missing.png", engine::Rect::Zero},
        {"hud::button.png", true, "restype:frame", engine::Rect(0, 16, 100, 40)},
        {"images/panel.png", true, "restype:file", engine::Rect::Zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string calls;
        // A value no case expects. For files the expected rectangle is Zero, and starting from
        // Zero would hide a rectangle setter that was never called.
        engine::Rect rect(-1, -1, -1, -1);
        ImageResTypeSetter onResType;
        if (c.withResType) {
            onResType = [&](const std::string&, ImageResType type) {
                calls += type == ImageResType::SpriteFrame ? "restype:frame" : "restype:file";
            };
        }
        // The rectangle is reported with and without a type setter: a frame passes its own place
        // on the page, (0, 16, 100, 40), and a file passes Zero.
        setImage(
            c.name,
            [&](engine::SpriteFrame* frame) {
                calls += "frame";
                EXPECT_EQ(frame, button);
            },
            [&](const std::string& file) { calls += "file:" + file; }, [&](const engine::Rect& r) { rect = r; },
            onResType);
        EXPECT_EQ(calls, c.expectCalls);
        EXPECT_EQ(rect, c.expectRect);
    }
}

TEST_F(ImageSettersTest, ListedImagesGetTheirInsetsOnSpritesAndButtons) {
    loadHud();
    struct Case {
        const char* name;
        engine::Rect centre;
    };
    // The third case worked out: only top 3 survives of its insets, so the height is 10 - 3 = 7,
    // and dividing by 20x10 gives y 0.3 and height 0.7.
    const std::vector<Case> cases = {
        // The frame's own rectangle is the size, not its 128x64 page.
        {"hud::button.png", kCentre},
        // A file measures by its texture; of its two entries the second counts.
        {"images/panel.png", kCentre},
        // "two" and "" read as 0: (0, 3, 20, 7) of 20x10.
        {"hud::f.png", engine::Rect(0, 0.3f, 1, 0.7f)},
        // Not listed: left whole.
        {"sheets/hud_b.png", kUnsliced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntrusivePtr<engine::Sprite> s = sprite();
        // One call both shows the image and applies its insets, which is why the texture and the
        // centre are checked together.
        setTexture(s.get(), c.name);
        EXPECT_TRUE(s->texture()) << "the image is shown";
        EXPECT_TRUE(near(s->centerRectNormalized(), c.centre))
            << s->centerRectNormalized().origin.x << "," << s->centerRectNormalized().origin.y << ","
            << s->centerRectNormalized().size.width << "," << s->centerRectNormalized().size.height;
    }

    IntrusivePtr<engine::ui::Button> button(engine::ui::Button::create());
    button->loadTextureNormal("hud::button.png", engine::ui::TextureSource::Frame);
    // Only switches slicing on and sets the insets; the picture was loaded by the line before. The
    // size is taken from the rectangle passed in.
    xmlLoader::check9Scale(button.get(), "hud::button.png", engine::Rect(0, 16, 100, 40));
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_TRUE(near(button->normalRenderer()->centerRectNormalized(), kCentre)) << "cap insets (10, 15, 70, 20)";
    // With false the insets come back in pixels, with true they are normalised to the image size.
    EXPECT_EQ(xmlLoader::getRect9Scale("hud::button.png", false, engine::Rect(0, 16, 100, 40)), kCapInsets);

    IntrusivePtr<engine::ui::Slider> slider(engine::ui::Slider::create());
    xmlLoader::check9Scale(slider.get(), "images/unlisted.png", engine::Rect::Zero);
    EXPECT_FALSE(slider->isScale9Enabled()) << "an unlisted image leaves the slider alone";
    xmlLoader::check9Scale(slider.get(), "hud::button.png", engine::Rect(0, 16, 100, 40));
    EXPECT_TRUE(slider->isScale9Enabled());
}

TEST_F(ImageSettersTest, AListedImageWithoutASizeGetsNoInsets) {
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Sprite> s = sprite();
    setTexture(s.get(), "images/absent.png");
    EXPECT_EQ(s->centerRectNormalized(), kUnsliced);
    // Without a size there is nothing to divide by. The fallback depends on the form asked for:
    // the whole image when normalised, Zero in pixels.
    EXPECT_EQ(xmlLoader::getRect9Scale("images/absent.png", true, engine::Rect::Zero), kUnsliced);
    EXPECT_EQ(xmlLoader::getRect9Scale("images/absent.png", false, engine::Rect::Zero), engine::Rect::Zero);
    // Three lookups of the same image have run by now, yet the message appears a single time.
    EXPECT_EQ(log.count("nine-slice image 'images/absent.png' has no size"), 1) << "logged once";

    IntrusivePtr<engine::ui::Button> button(engine::ui::Button::create());
    xmlLoader::check9Scale(button.get(), "images/absent.png", engine::Rect::Zero);
    EXPECT_FALSE(button->isScale9Enabled());
}

TEST_F(ImageSettersTest, AMissingTableGivesNoInsetsAndIsReadOnce) {
    // Neither folder has an ini/textures.xml.
    engine::FileSystem::shared().setSearchPaths({"loader", ""});
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Sprite> s = sprite();
    setTexture(s.get(), "props/images/panel.png");
    EXPECT_TRUE(s->texture());
    EXPECT_EQ(s->centerRectNormalized(), kUnsliced);
    EXPECT_TRUE(log.contains("no 'ini/textures.xml'"));

    // Read once for the run: the file is not looked for again.
    useFolder("props");
    setTexture(s.get(), "images/panel.png");
    // The table in this folder lists the image and would give kCentre. Staying whole shows that
    // the empty result of the first lookup was kept.
    EXPECT_EQ(s->centerRectNormalized(), kUnsliced);
    EXPECT_TRUE(xmlLoader::_nineScaleInfo.empty());
}

TEST_F(ImageSettersTest, ABrokenTableKeepsTheEntriesBeforeTheError) {
    // The order matters: the broken table is found before the intact one in "props", while images
    // can still come from the second folder.
    engine::FileSystem::shared().setSearchPaths({"props_broken", "props"});
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Sprite> s = sprite();
    setTexture(s.get(), "images/panel.png");
    // The entry for this image stands before the error, so it survives the failed parse.
    EXPECT_TRUE(near(s->centerRectNormalized(), kCentre));
    EXPECT_TRUE(log.contains("cannot parse 'ini/textures.xml'"));
}

}  // namespace
}  // namespace game
