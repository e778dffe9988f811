/*
 * Loads real image files from a temporary folder through the shared texture cache and checks what
 * comes back, at once or frames later. The fixture writes the files and points the resource root
 * at their folder, so tests ask by short name while the cache keys on the full path. Asynchronous
 * tests queue requests with loadAsync and then advance the engine with host.step; their callbacks
 * append to a local list that is compared with the expected deliveries. The cache and the Director
 * are shared objects, so frame numbers and settings are state that tests have to account for.
 */
#include "engine/sprites/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "tests/engine/sprites/TestImages.h"

namespace {

using namespace engine;
using engine::testkit::LogCapture;
using engine::testkit::TempDir;

class TextureCacheTest : public engine::testkit::EngineTest {
protected:
    // The engine fixture is set up first, then the root is moved to the temporary folder. The four
    // good images differ in size, so a texture delivered under the wrong name shows up as a wrong
    // size.
    void SetUp() override {
        EngineTest::SetUp();
        FileSystem::shared().setResourceRoot(dir.path());
        spritetest::writePng(dir.path() + "/a.png", 8, 4);
        spritetest::writePng(dir.path() + "/b.png", 16, 16, spritetest::PngKind::Gray);
        spritetest::writePng(dir.path() + "/img/c.png", 3, 5, spritetest::PngKind::Palette);
        // 0xC2 is the progressive frame header, so the size must be found behind a marker other
        // than the baseline default.
        spritetest::writeFile(dir.path() + "/photo.jpg", spritetest::jpegBytes(320, 200, 0xC2));
        // The PNG signature is intact but no header chunk follows, so a check of the first bytes
        // passes and the failure comes later, in decoding.
        dir.write("corrupt.png", "\x89PNG\r\n\x1a\n but then nothing of an image");
    }

    std::string full(const std::string& name) const { return dir.path() + "/" + name; }

    TextureCache& cache = TextureCache::shared();
    TempDir dir;
};

TEST_F(TextureCacheTest, SynchronousLoadsAreCachedByFullPathAndFailuresGiveNull) {
    struct Row {
        const char* name;
        float width, height;  // 0: the load fails
    };
    const Row rows[] = {
        {"a.png", 8, 4}, {"b.png", 16, 16}, {"img/c.png", 3, 5}, {"photo.jpg", 320, 200},
        {"missing.png", 0, 0}, {"corrupt.png", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LogCapture logs;
        Texture* t = cache.load(r.name);
        // Failing rows end here with continue, because the checks below dereference the texture.
        if (r.width == 0) {
            EXPECT_EQ(t, nullptr);
            // A name found nowhere is reported as given.
            std::string tried = std::string(r.name) == "missing.png" ? r.name : full(r.name);
            // corrupt.png exists, so its name resolves and the log line carries the full path;
            // missing.png resolves to nothing and keeps its short name.
            EXPECT_EQ(logs.count("cannot load image: " + tried), 1);
            // A failed load leaves no entry behind.
            EXPECT_EQ(cache.find(r.name), nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->path(), full(r.name));
        EXPECT_EQ(t->pixelSize(), Size(r.width, r.height));
        EXPECT_EQ(t->contentSize(), Size(r.width, r.height));
        // The same pointer, not just an equal size, shows that the second load was answered from
        // the cache.
        EXPECT_EQ(cache.load(r.name), t);
        EXPECT_EQ(cache.load(full(r.name)), t) << "the full path is the key";
        EXPECT_EQ(cache.find(r.name), t);
    }
}

TEST_F(TextureCacheTest, PixelFormatIsTheDefaultAtCreation) {
    Texture::setDefaultPixelFormat(PixelFormat::RGBA4444);
    Texture* a = cache.load("a.png");
    // The default changes between the two loads and before either check, so a.png must have kept
    // the format that was in force when it was created.
    Texture::setDefaultPixelFormat(PixelFormat::RGBA8888);
    Texture* b = cache.load("b.png");
    EXPECT_EQ(a->pixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(b->pixelFormat(), PixelFormat::RGBA8888);
}

TEST_F(TextureCacheTest, RemovalByPointerKeyUnusedAndAll) {
    // The reference does two jobs: it makes a.png count as used for removeUnused, and it keeps the
    // old object alive to the end, so its address cannot be reused by the reload that is compared
    // with it below.
    RefPtr<Texture> held = cache.load("a.png");
    cache.load("b.png");
    cache.load("img/c.png");

    // b.png and c.png are held by nothing but the cache, so they go.
    cache.removeUnused();
    EXPECT_EQ(cache.find("a.png"), held.get()) << "held elsewhere";
    EXPECT_EQ(cache.find("b.png"), nullptr);
    EXPECT_EQ(cache.find("img/c.png"), nullptr);

    cache.load("b.png");
    cache.removeForKey("b.png");
    EXPECT_EQ(cache.find("b.png"), nullptr);
    cache.remove(held.get());
    EXPECT_EQ(cache.find("a.png"), nullptr);
    EXPECT_NE(cache.load("a.png"), held.get()) << "a removed texture is loaded afresh";

    cache.load("b.png");
    cache.removeAll();
    EXPECT_EQ(cache.find("a.png"), nullptr);
    EXPECT_EQ(cache.find("b.png"), nullptr);
}

// --- asynchronous loading ---

struct Op {
    enum Kind {
        Request,         // loadAsync between frames, before the first step
        RequestInFrame,  // loadAsync from the engine-thread queue, in the first frame's tick
        Cancel,          // cancelAsync between frames
        Preload,         // a synchronous load first
    } kind;
    const char* name;
};

// One scenario: the ops run in list order before any frame is stepped, then the deliveries are
// compared as text, order included.
struct AsyncRow {
    const char* label;
    int delay;
    std::vector<Op> ops;
    // "<frame> <name> <w>x<h>" or "<frame> <name> null"; frame 1 is the first frame after the requests.
    std::vector<std::string> expected;
    // Names that must be in the cache after the last frame, even if their callbacks were
    // cancelled. Rows that leave it out check nothing here.
    std::vector<const char*> cachedAfter = {};
};

TEST_F(TextureCacheTest, AsyncDeliveryFramesOrderFailuresAndCancellation) {
    const std::vector<AsyncRow> rows = {
        {"default delay: the next frame", 1, {{Op::Request, "a.png"}}, {"1 a.png 8x4"}},
        {"delay 3", 3, {{Op::Request, "a.png"}}, {"3 a.png 8x4"}},
        {"delay 0 between frames: the next frame", 0, {{Op::Request, "a.png"}}, {"1 a.png 8x4"}},
        {"request order across paths", 2,
         {{Op::Request, "b.png"}, {Op::Request, "photo.jpg"}, {Op::Request, "a.png"}},
         {"2 b.png 16x16", "2 photo.jpg 320x200", "2 a.png 8x4"}},
        {"failures are delivered too, with null, in order", 1,
         {{Op::Request, "missing.png"}, {Op::Request, "a.png"}, {Op::Request, "corrupt.png"}},
         {"1 missing.png null", "1 a.png 8x4", "1 corrupt.png null"}},
        {"one path requested twice: one load, two callbacks", 1,
         {{Op::Request, "a.png"}, {Op::Request, "b.png"}, {Op::Request, "a.png"}},
         {"1 a.png 8x4", "1 b.png 16x16", "1 a.png 8x4"}},
        {"cancelAsync drops the callbacks; the texture still arrives in the cache", 1,
         {{Op::Request, "a.png"}, {Op::Request, "b.png"}, {Op::Request, "a.png"}, {Op::Cancel, "a.png"}},
         {"1 b.png 16x16"},
         {"a.png", "b.png"}},
        {"a cached texture is still delivered a frame later", 1,
         {{Op::Preload, "a.png"}, {Op::Request, "a.png"}}, {"1 a.png 8x4"}},
        {"a request inside a frame counts from that frame", 2,
         {{Op::RequestInFrame, "a.png"}, {Op::Request, "b.png"}},
         {"2 b.png 16x16", "3 a.png 8x4"}},
    };
    Director& director = Director::shared();
    for (const AsyncRow& row : rows) {
        SCOPED_TRACE(row.label);
        // Rows share one cache, so a texture left by an earlier row must not turn a fresh load
        // into a cached one. The delay is set after the reset so that the row's own value is in
        // force.
        cache.reset();
        cache.setAsyncDelayFrames(row.delay);
        // The frame count keeps growing from row to row; subtracting this start value makes the
        // expected frame numbers relative to the row.
        const uint64_t base = director.totalFrames();
        std::vector<std::string> got;
        std::vector<Texture*> delivered;
        // Builds a callback that remembers its name by value, since it runs long after this call
        // has returned. The lists and the base are captured by reference and must outlive the
        // frames stepped below.
        auto callback = [&](const std::string& name) {
            return [&, name](Texture* t) {
                std::string size = t ? std::to_string(int(t->pixelSize().width)) + "x" +
                                           std::to_string(int(t->pixelSize().height))
                                     : "null";
                // During the first frame the count still equals base, hence the + 1. With delay 3,
                // a.png arrives at base + 2 and is recorded as frame 3.
                got.push_back(std::to_string(director.totalFrames() - base + 1) + " " + name + " " + size);
                if (t) {
                    EXPECT_EQ(cache.find(name), t) << "delivered textures are the cached ones";
                }
            };
        };
        for (const Op& op : row.ops) {
            switch (op.kind) {
                case Op::Request: cache.loadAsync(op.name, callback(op.name)); break;
                case Op::RequestInFrame:
                    // The posted closure runs during the first frame, so the delay counts from
                    // there: with delay 2, a.png comes in frame 1 + 2 = 3, while b.png, requested
                    // before that frame, comes in frame 2.
                    director.scheduler().post([&, name = std::string(op.name)] { cache.loadAsync(name, callback(name)); });
                    break;
                case Op::Cancel: cache.cancelAsync(op.name); break;
                case Op::Preload: ASSERT_NE(cache.load(op.name), nullptr); break;
            }
        }
        EXPECT_TRUE(got.empty()) << "never delivered inside loadAsync";
        // The latest expected delivery is in frame 3; the two frames after it would expose a late
        // or repeated callback.
        host.step(5);
        EXPECT_EQ(got, row.expected);
        for (const char* name : row.cachedAfter) EXPECT_NE(cache.find(name), nullptr) << name;
    }
}

TEST_F(TextureCacheTest, SharedLoadsGiveOneTextureAndFailuresLogOnce) {
    std::vector<Texture*> got;
    {
        LogCapture logs;
        // Three requests for one path share a single load, so there is one log line but still
        // three null callbacks.
        for (int i = 0; i < 3; ++i) cache.loadAsync("corrupt.png", [&](Texture* t) { got.push_back(t); });
        host.step();
        EXPECT_EQ(logs.count("cannot load image: " + full("corrupt.png")), 1);
    }
    EXPECT_EQ(got, (std::vector<Texture*>{nullptr, nullptr, nullptr}));
    got.clear();
    for (int i = 0; i < 3; ++i) cache.loadAsync("b.png", [&](Texture* t) { got.push_back(t); });
    host.step();
    // Stops the test before the indexing below if a callback is missing.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0], nullptr);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(got[2], got[0]);
}

TEST_F(TextureCacheTest, CallbacksThatRequestAgainWaitForALaterFrame) {
    // With delay 0 the request made inside the callback would be due at once; it must still wait
    // for the next frame, or a callback that keeps requesting could hold up the frame.
    cache.setAsyncDelayFrames(0);
    std::vector<std::string> got;
    Director& director = Director::shared();
    std::function<void(Texture*)> again = [&](Texture*) {
        got.push_back("b@" + std::to_string(director.totalFrames()));
    };
    cache.loadAsync("a.png", [&](Texture*) {
        got.push_back("a@" + std::to_string(director.totalFrames()));
        cache.loadAsync("b.png", again);
    });
    host.step(3);
    // These are absolute counts, so the test relies on the Director starting at frame 0.
    EXPECT_EQ(got, (std::vector<std::string>{"a@0", "b@1"}));
}

TEST_F(TextureCacheTest, CancellingFromACallbackDropsLaterRequestsOfTheSameFrame) {
    std::vector<std::string> got;
    // All three requests fall due in the same frame and a.png was requested first, so its callback
    // runs while b.png is still waiting. Dropping b.png must not disturb c.png behind it.
    cache.loadAsync("a.png", [&](Texture*) {
        got.push_back("a");
        cache.cancelAsync("b.png");
    });
    cache.loadAsync("b.png", [&](Texture*) { got.push_back("b"); });
    cache.loadAsync("img/c.png", [&](Texture*) { got.push_back("c"); });
    host.step(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "c"}));
    // Cancelling drops the callback, not the load.
    EXPECT_NE(cache.find("b.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncWaitsWhileAnimationIsStopped) {
    // Stopped frames do no frame work, so they are not frames the delay counts.
    std::vector<Texture*> got;
    Director::shared().stopAnimation();
    cache.loadAsync("a.png", [&](Texture* t) { got.push_back(t); });
    host.step(3);
    EXPECT_TRUE(got.empty());
    Director::shared().startAnimation();
    // One running frame is enough for the default delay, so the three stopped frames neither
    // delivered the texture nor lost the request.
    host.step();
    EXPECT_EQ(got.size(), 1u);
}

}  // namespace
