/*
 * Checks how a Sprite takes its image from a file, a frame or a texture, what size and rect follow
 * from it, and what the renderer records for it. The fixture points the file system at a temporary
 * directory with two good images and a damaged one, and the tests compare the sprite's state with
 * the texture cache or with the host's draw records. The last test puts sprites on a running
 * scene, since draws are recorded there, and then switches the renderer off.
 */
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/files/FileSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/TempDir.h"
#include "tests/engine/sprites/TestImages.h"

namespace {

using namespace engine;
using engine::testkit::TempDir;

class SpriteTest : public engine::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileSystem::shared().setResourceRoot(dir.path());
        spritetest::writePng(dir.path() + "/hero.png", 40, 60);
        spritetest::writePng(dir.path() + "/sheet.png", 64, 64);
        // These are the eight signature bytes alone: the file looks like a PNG at its start but
        // has no header or image data.
        dir.write("corrupt.png", "\x89PNG\r\n\x1a\n");
    }
    std::string full(const std::string& name) const { return dir.path() + "/" + name; }

    TempDir dir;
};

TEST_F(SpriteTest, CreationFromFilesAndFrames) {
    Sprite* hero = Sprite::create("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(hero->contentSize(), Size(40, 60));
    EXPECT_EQ(hero->textureRect(), Rect(0, 0, 40, 60));
    // The cache is asked with the same relative name that created the sprite; the draw records
    // further down hold the full path.
    EXPECT_EQ(hero->texture(), TextureCache::shared().find("hero.png"));
    EXPECT_EQ(hero->blendFunc(), BlendFunc::AlphaPremultiplied);
    EXPECT_EQ(hero->centerRectNormalized(), Rect(0, 0, 1, 1));

    // A failed load gives null and not an empty sprite, so callers have to check. The no-argument
    // create below is the way to get a sprite without an image.
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("corrupt.png"), nullptr);
    EXPECT_EQ(Sprite::createWithFrame(nullptr), nullptr);

    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->texture(), nullptr);
    EXPECT_EQ(empty->anchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(SpriteTest, FramesSetTheImageAndTheUntrimmedSize) {
    Texture* sheet = TextureCache::shared().load("sheet.png");
    // The visible part is 20x30 in the sheet, while the image before trimming was 24x34. The
    // sprite takes its content size from the latter and its texture rect from the former.
    SpriteFrame* trimmed = SpriteFrame::create(sheet, Rect(4, 8, 20, 30), true, Vec2(1, -1), Size(24, 34));
    Sprite* s = Sprite::createWithFrame(trimmed);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contentSize(), Size(24, 34));
    EXPECT_EQ(s->textureRect(), Rect(4, 8, 20, 30));
    EXPECT_EQ(s->texture(), sheet);
    EXPECT_TRUE(s->isFrameDisplayed(trimmed));

    // Another frame object over the same rect counts as displayed; another rect does not.
    SpriteFrame* same = SpriteFrame::create(sheet, Rect(4, 8, 20, 30));
    SpriteFrame* other = SpriteFrame::create(sheet, Rect(0, 0, 8, 8));
    EXPECT_TRUE(s->isFrameDisplayed(same));
    EXPECT_FALSE(s->isFrameDisplayed(other));
    EXPECT_FALSE(s->isFrameDisplayed(nullptr));

    s->setSpriteFrame(nullptr);
    EXPECT_EQ(s->spriteFrame(), trimmed) << "a null frame is ignored";

    // Setting a rect directly detaches the frame: the size becomes that of the rect, and the old
    // frame no longer counts as displayed.
    s->setTextureRect(Rect(0, 0, 10, 12));
    EXPECT_EQ(s->contentSize(), Size(10, 12));
    EXPECT_EQ(s->spriteFrame(), nullptr);
    EXPECT_FALSE(s->isFrameDisplayed(trimmed));
}

TEST_F(SpriteTest, AFailedTextureLeavesNoImageAndTheSizeAlone) {
    Sprite* s = Sprite::create("hero.png");
    s->setTexture("sheet.png");
    EXPECT_EQ(s->contentSize(), Size(64, 64));
    for (const char* bad : {"missing.png", "corrupt.png"}) {
        SCOPED_TRACE(bad);
        // The good texture is set again in each pass, so that the bad name has an image to clear
        // and a known 64x64 size to leave alone.
        s->setTexture("sheet.png");
        s->setTexture(bad);
        EXPECT_EQ(s->texture(), nullptr);
        EXPECT_EQ(s->contentSize(), Size(64, 64));
    }
    // The cast selects the overload that takes a texture, since a bare nullptr could also match
    // one that takes a path.
    s->setTexture(static_cast<Texture*>(nullptr));
    EXPECT_EQ(s->contentSize(), Size(64, 64));
}

TEST_F(SpriteTest, DrawsRecordTheImageFrameSliceBlendAndShader) {
    Scene* scene = Scene::create();
    Sprite* plain = Sprite::create("hero.png");
    plain->setPosition(100, 200);
    scene->addChild(plain);

    SpriteFrameCache& frames = SpriteFrameCache::global();
    // Adding the frame to the cache gives it the name that the draw record carries; a sprite made
    // from a file records an empty frame name.
    frames.addFrame(SpriteFrame::create(TextureCache::shared().load("sheet.png"), Rect(0, 0, 32, 16)), "ui::bar.png");
    Sprite* styled = Sprite::createWithFrame(frames.frame("ui::bar.png"));
    styled->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    styled->setBlendFunc(BlendFunc::Additive);
    styled->setShaderProgram(ShaderLibrary::grayscale());
    scene->addChild(styled);

    Sprite* empty = Sprite::create();
    scene->addChild(empty);
    Sprite* failed = Sprite::create("hero.png");
    // This sprite keeps its 40x60 size after the failed load but has no texture, so it shows that
    // a size alone does not lead to a draw.
    failed->setTexture("missing.png");
    scene->addChild(failed);

    host.run(scene);
    const auto plainDraws = host.drawsOf(plain);
    ASSERT_EQ(plainDraws.size(), 1u);
    const DrawRecord& a = plainDraws[0];
    EXPECT_EQ(a.kind, DrawKind::Quad);
    EXPECT_EQ(a.nodeKind, "Sprite");
    EXPECT_EQ(a.texture, full("hero.png"));
    EXPECT_EQ(a.frame, "");
    EXPECT_EQ(a.centerRect, Rect(0, 0, 1, 1));
    EXPECT_EQ(a.blend, BlendFunc::AlphaPremultiplied);
    EXPECT_EQ(a.shader, ShaderLibrary::kStandardName);
    // The anchor is the middle of a 40x60 image, so the lower corner is 100 - 20 = 80 and 200 - 30
    // = 170.
    EXPECT_EQ(a.worldBounds, Rect(80, 170, 40, 60)) << "centred on its position";

    const auto styledDraws = host.drawsOf(styled);
    ASSERT_EQ(styledDraws.size(), 1u);
    const DrawRecord& b = styledDraws[0];
    EXPECT_EQ(b.texture, full("sheet.png"));
    EXPECT_EQ(b.frame, "ui::bar.png");
    EXPECT_EQ(b.centerRect, Rect(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(b.blend, BlendFunc::Additive);
    EXPECT_EQ(b.shader, ShaderLibrary::kGrayscaleName);

    EXPECT_FALSE(host.isDrawn(empty));
    EXPECT_FALSE(host.isDrawn(failed));

    // The scene stays as it was, so the empty list after the next step comes from the renderer's
    // level and not from missing sprites.
    Director::shared().renderer().setLevel(Renderer::Level::Off);
    host.step();
    EXPECT_TRUE(host.draws().empty());
}

}  // namespace
