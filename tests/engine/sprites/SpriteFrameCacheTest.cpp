/*
 * Loads sprite sheet plists into SpriteFrameCache objects and checks the frames, their textures
 * and how long both live. The fixture sets up a temporary resource root with plists copied from
 * the fixtures and images written on the spot. A load goes from plist to image to texture cache to
 * named frames. Later tests depend on the ownership chain that follows: a cache or sprite holds a
 * frame and the frame holds its texture, so frames have to go before a sweep can drop a texture.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/FileSystem.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "tests/engine/sprites/TestImages.h"

namespace {

using namespace engine;
using engine::testkit::LogCapture;
using engine::testkit::TempDir;
namespace stdfs = std::filesystem;

// The sheets live in "sheets/" below a resource root that also holds decoys: images of the same
// names but other sizes, which a lookup through the search paths instead of next to the plist
// would find first.
class SpriteFrameCacheTest : public engine::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileSystem::shared().setResourceRoot(dir.path());
        // The root comes before "sheets", so a bare image name resolves to the copy in the root
        // when both places have one.
        FileSystem::shared().setSearchPaths({"", "sheets"});
        for (const char* plist : {"format0", "format1", "format2", "format3", "broken", "format9"}) {
            stdfs::create_directories(dir.path() + "/sheets");
            stdfs::copy_file(std::string(TDG_FIXTURES_DIR) + "/sprites/" + plist + ".plist",
                             dir.path() + "/sheets/" + plist + ".plist");
        }
        // Two of the images are named differently from their plist, format1_sheet.png and
        // atlas2.png, so a loader that just swapped the extension would fail on them.
        spritetest::writePng(sheet("format0.png"), 32, 16);
        spritetest::writePng(sheet("format1_sheet.png"), 32, 8, spritetest::PngKind::Gray);
        spritetest::writePng(sheet("atlas2.png"), 64, 64, spritetest::PngKind::Palette);
        spritetest::writePng(sheet("format3.png"), 128, 64);
        spritetest::writePng(sheet("broken.png"), 4, 4);
        // The decoys are 2x2 and sit in the root, where the search paths look first.
        spritetest::writePng(dir.path() + "/format3.png", 2, 2);
        spritetest::writePng(dir.path() + "/atlas2.png", 2, 2);
    }

    std::string sheet(const std::string& name) const { return dir.path() + "/sheets/" + name; }

    // Being a member, the directory exists before SetUp runs and outlasts TearDown, so the engine
    // does not lose its files while a test is active.
    TempDir dir;
};

struct FrameRow {
    const char* plist;
    const char* frame;
    const char* image;  // below sheets/
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size originalSize;
};

TEST_F(SpriteFrameCacheTest, PlistFormatsZeroToThreeLoadWithTheirImageNextToThePlist) {
    const FrameRow rows[] = {
        {"format0.plist", "coin.png", "format0.png", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},
        // Format 0 stores a negative untrimmed width as some exporters do.
        {"format0.plist", "gem.png", "format0.png", {16, 0, 10, 12}, false, {1, -2}, {14, 16}},
        {"format1.plist", "arrow.png", "format1_sheet.png", {0, 0, 20, 8}, false, {0, 0}, {20, 8}},
        // Format 1 knows no rotation: the key is not read.
        {"format1.plist", "arrow_trim.png", "format1_sheet.png", {20, 0, 12, 8}, false, {2, 0}, {16, 8}},
        {"format2.plist", "tower_base.png", "atlas2.png", {2, 2, 30, 40}, false, {0, 0}, {30, 40}},
        {"format2.plist", "tower_top.png", "atlas2.png", {34, 2, 24, 18}, true, {-1, 3}, {28, 26}},
        {"format3.plist", "hero_idle_0.png", "format3.png", {0, 0, 32, 48}, false, {0, 0}, {32, 48}},
        {"format3.plist", "hero_idle_1.png", "format3.png", {32, 0, 30, 46}, true, {1, -1}, {32, 48}},
    };
    SpriteFrameCache& cache = SpriteFrameCache::global();
    for (const FrameRow& r : rows) {
        SCOPED_TRACE(std::string(r.plist) + " " + r.frame);
        // Rows of the same sheet load it again into the same global cache, so the table also
        // covers repeated loading.
        cache.addFramesFromFile(r.plist);
        SpriteFrame* f = cache.frame(r.frame);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->texture(), nullptr);
        // The full path is compared because the decoys share the file name; the directory is what
        // shows which image was taken.
        EXPECT_EQ(f->texture()->path(), sheet(r.image));
        EXPECT_EQ(f->texture(), TextureCache::shared().find(sheet(r.image))) << "loaded through the texture cache";
        EXPECT_EQ(f->rect(), r.rect);
        EXPECT_EQ(f->isRotated(), r.rotated);
        EXPECT_EQ(f->offset(), r.offset);
        EXPECT_EQ(f->originalSize(), r.originalSize);
        EXPECT_EQ(f->name(), r.frame);
    }
}

TEST_F(SpriteFrameCacheTest, BadSheetsAndFramesAreLeftOutWithALogLine) {
    // A cache of its own keeps the failures below apart from the global one.
    SpriteFrameCache cache;
    cache.init();
    {
        LogCapture logs;
        cache.addFramesFromFile("broken.plist");
        // One bad entry does not spoil the sheet: the readable frame is added although four others
        // are refused.
        EXPECT_NE(cache.frame("ok.png"), nullptr);
        for (const char* bad : {"short.png", "words.png", "negative.png", "not_a_dict.png"}) {
            EXPECT_EQ(cache.frame(bad), nullptr) << bad;
            EXPECT_TRUE(logs.contains(std::string("frame '") + bad + "' does not read")) << bad;
        }
    }
    {
        // Each block has its own capture, so a line logged by an earlier case cannot satisfy a
        // later check.
        LogCapture logs;
        cache.addFramesFromFile("format9.plist");
        EXPECT_EQ(cache.frame("a.png"), nullptr);
        EXPECT_TRUE(logs.contains("unsupported format 9"));
    }
    {
        LogCapture logs;
        // Nothing in this test has loaded this image yet, so removing the file makes the load
        // itself fail. The plist is still readable, and the frames are refused for want of a
        // texture.
        stdfs::remove(sheet("format0.png"));
        cache.addFramesFromFile("format0.plist");
        EXPECT_EQ(cache.frame("coin.png"), nullptr);
        EXPECT_TRUE(logs.contains("cannot load image: " + sheet("format0.png")));
        EXPECT_TRUE(logs.contains("no frames added"));
    }
    {
        LogCapture logs;
        cache.addFramesFromFile("no_such_sheet.plist");
        EXPECT_TRUE(logs.contains("sprite sheet no_such_sheet.plist: nothing to read"));
    }
}

TEST_F(SpriteFrameCacheTest, AnExplicitImageNameIsResolvedThroughTheSearchPaths) {
    SpriteFrameCache cache;
    // Without the second argument this plist takes sheets/format3.png, as the table test shows;
    // with it the root's decoy is the right answer.
    cache.addFramesFromFile("format3.plist", "format3.png");
    ASSERT_NE(cache.frame("hero_idle_0.png"), nullptr);
    EXPECT_EQ(cache.frame("hero_idle_0.png")->texture()->path(), dir.path() + "/format3.png");
}

// A derived cache, as the game builds one to list a sheet's frames.
class ListingCache : public SpriteFrameCache {
public:
    // The names are copied out, so the list stays valid while frames are added or removed. Their
    // order is that of the frames container, which the test below compares directly.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, frame] : frames()) out.push_back(name);
        return out;
    }
};

TEST_F(SpriteFrameCacheTest, PrivateAndGlobalCachesAreIndependent) {
    SpriteFrameCache& global = SpriteFrameCache::global();
    // This reference is declared outside the block so that the frame can be examined after the
    // private cache has been destroyed.
    RefPtr<SpriteFrame> kept;
    {
        auto local = std::make_unique<ListingCache>();
        ASSERT_TRUE(local->init());
        local->addFramesFromFile("format2.plist");
        EXPECT_EQ(local->names(), (std::vector<std::string>{"tower_base.png", "tower_top.png"}));
        EXPECT_EQ(global.frame("tower_top.png"), nullptr);

        // The game copies frames into the global cache under qualified names.
        for (const std::string& name : local->names()) global.addFrame(local->frame(name), "towers::" + name);
        kept = global.frame("towers::tower_top.png");
        // Adding a frame under another name shares the object and does not copy it, so both caches
        // hold the same pointer.
        EXPECT_EQ(kept.get(), local->frame("tower_top.png"));

        global.removeFrame("towers::tower_base.png");
        EXPECT_NE(local->frame("tower_base.png"), nullptr) << "removal from one cache leaves the other";
    }
    // The private cache is gone; the global one still holds its frame and the frame its texture.
    EXPECT_EQ(global.frame("towers::tower_top.png"), kept.get());
    EXPECT_EQ(kept->texture()->path(), sheet("atlas2.png"));
    // The short name was not added here; the qualified key is a separate entry.
    EXPECT_EQ(global.frame("tower_top.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingFramesAndUnusedTextures) {
    SpriteFrameCache& cache = SpriteFrameCache::global();
    TextureCache& textures = TextureCache::shared();
    cache.addFramesFromFile("format3.plist");
    cache.addFramesFromFile("format1.plist");

    // The frames hold their textures, so an unused sweep keeps them.
    textures.removeUnused();
    EXPECT_NE(textures.find(sheet("format3.png")), nullptr);
    EXPECT_NE(textures.find(sheet("format1_sheet.png")), nullptr);

    // From here the sprite refers to hero_idle_1, so the sweep below can drop the other frames
    // while this one must stay.
    RefPtr<Sprite> shown = Sprite::createWithFrame(cache.frame("hero_idle_1.png"));
    cache.removeUnusedFrames();
    EXPECT_EQ(cache.frame("hero_idle_0.png"), nullptr);
    EXPECT_NE(cache.frame("hero_idle_1.png"), nullptr) << "a sprite still shows it";
    EXPECT_EQ(cache.frame("arrow.png"), nullptr);

    // The sweep has just removed this sheet's frames, so they are loaded again to give
    // removeFramesFromFile something to remove.
    cache.addFramesFromFile("format1.plist");
    cache.removeFramesFromFile("format1.plist");
    EXPECT_EQ(cache.frame("arrow.png"), nullptr);
    EXPECT_EQ(cache.frame("arrow_trim.png"), nullptr);
    EXPECT_NE(cache.frame("hero_idle_1.png"), nullptr) << "another sheet's frames stay";
    // The order matters: with the frames of format1 gone its texture is unused and goes, while
    // hero_idle_1 still keeps the format3 texture alive.
    textures.removeUnused();
    EXPECT_EQ(textures.find(sheet("format1_sheet.png")), nullptr);
    EXPECT_NE(textures.find(sheet("format3.png")), nullptr);

    // Clearing the pointer gives up the test's own reference; the step lets the autorelease pool
    // give up the other, and with it the sprite's hold on the frame.
    shown = nullptr;
    host.step();  // the sprite was autoreleased
    // Removing by file takes out the last frame of this sheet, so the sweep after it finds the
    // texture unused.
    cache.removeFramesFromFile("format3.plist");
    textures.removeUnused();
    EXPECT_EQ(textures.find(sheet("format3.png")), nullptr);
}

TEST_F(SpriteFrameCacheTest, ASheetLoadedAgainReusesItsCachedTexture) {
    SpriteFrameCache a, b;
    a.addFramesFromFile("format0.plist");
    b.addFramesFromFile("format0.plist");
    // Each cache builds its own frame objects, but both point at one texture, so loading a sheet
    // twice does not double the image memory.
    EXPECT_NE(a.frame("coin.png"), b.frame("coin.png"));
    EXPECT_EQ(a.frame("coin.png")->texture(), b.frame("coin.png")->texture());
}

}  // namespace
