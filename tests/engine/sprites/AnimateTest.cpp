/*
 * Drives Animate actions both by hand and on a running stage, and checks which sprite frame the
 * target shows at chosen moments. Most tests call start, update with a progress from 0 to 1, then
 * stop, and compare the sprite's frame pointer with the fixture's frames. The stage test instead
 * lets the host step time and reads the recorded draws. The fixture rebuilds its texture, four
 * animation frames and a separate start frame for every test, so a sprite still on its start frame
 * can be told from one the action has touched.
 */
#include "engine/sprites/Animate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

namespace {

using namespace engine;

class AnimateTest : public engine::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sheet is 64 pixels wide, so the four 16-pixel columns built below fill it exactly.
        sheet = Texture::create("sheet.png", Size(64, 16));
        for (int i = 0; i < 4; ++i) {
            // Trimmed differently, so that the content size tells the frame apart as well.
            frames.push_back(SpriteFrame::create(sheet.get(), Rect(16.f * i, 0, 16, 16), false, Vec2::Zero,
                                                 Size(16.f + i, 16)));
        }
        // This rect overlaps the first animation frame, but the 1x1 size and the distinct object
        // keep the two apart.
        start = SpriteFrame::create(sheet.get(), Rect(0, 0, 1, 1));
    }
    void TearDown() override {
        // The references are dropped before the base teardown, so that no frame or texture is
        // still held by the fixture when the engine goes down.
        frames.clear();
        start = nullptr;
        sheet = nullptr;
        EngineTest::TearDown();
    }

    // The index of the animation frame the sprite shows, -1 for the start frame, -2 for anything else.
    int shown(const Sprite* s) const {
        // Frames are compared by address, so an equal-looking copy of a frame would give -2.
        if (s->spriteFrame() == start.get()) return -1;
        for (size_t i = 0; i < frames.size(); ++i)
            if (s->spriteFrame() == frames[i].get()) return int(i);
        return -2;
    }

    std::vector<AnimationFrame> withUnits(std::vector<float> units) const {
        // Unit i is paired with frames[i], so a caller may pass at most four units.
        std::vector<AnimationFrame> out;
        for (size_t i = 0; i < units.size(); ++i) out.push_back({frames[i], units[i]});
        return out;
    }

    RefPtr<Texture> sheet;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<SpriteFrame> start;
};

TEST_F(AnimateTest, FrameAtHalfwayAndEndDurationAndReverse) {
    struct Row {
        const char* label;
        std::vector<float> units;
        float delay;
        unsigned loops;
        float duration;
        int at0, atHalf, atEnd;     // frame shown at t = 0, 0.5, 1
        int revAt0, revAtHalf;      // the reverse at t = 0, 0.5
    };
    // Progress maps to elapsed delay units across all loops. With units 4, 1, 1, 1 the total is 7,
    // so t = 0.5 is unit 3.5, still inside the first frame; reversed, the order is 1, 1, 1, 4 and
    // 3.5 lies past the three short frames, which is frame 0 again. With two frames and three
    // loops, t = 0.5 is 1.5 loops in, the middle of the second loop, where frame 1 begins. The
    // durations are units times delay times loops, such as 2 * 0.25 * 3 = 1.5.
    const Row rows[] = {
        {"four even frames", {1, 1, 1, 1}, 0.1f, 1, 0.4f, 0, 2, 3, 3, 1},
        {"uneven delays: the long first frame covers the middle", {4, 1, 1, 1}, 0.1f, 1, 0.7f, 0, 0, 3, 3, 0},
        {"two loops: halfway is the second loop's start", {1, 1, 1, 1}, 0.1f, 2, 0.8f, 0, 0, 3, 3, 3},
        {"three loops", {1, 1}, 0.25f, 3, 1.5f, 0, 1, 1, 1, 0},
        {"a single frame", {2}, 0.5f, 1, 1.0f, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        Animation* animation = Animation::create(withUnits(r.units), r.delay, r.loops);
        Animate* animate = Animate::create(animation);
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->duration(), r.duration);

        Sprite* s = Sprite::createWithFrame(start.get());
        animate->start(s);
        animate->update(0);
        EXPECT_EQ(shown(s), r.at0);
        animate->update(0.5f);
        EXPECT_EQ(shown(s), r.atHalf);
        // The size must follow the frame's untrimmed size, which differs per frame: 16, 17, 18 and
        // 19 wide.
        EXPECT_EQ(s->contentSize(), frames[size_t(r.atHalf)]->originalSize());
        animate->update(1);
        EXPECT_EQ(shown(s), r.atEnd);
        animate->stop();
        EXPECT_EQ(shown(s), r.atEnd) << "without the restore flag the last frame stays";

        Animate* reversed = animate->reverse();
        ASSERT_NE(reversed, nullptr);
        EXPECT_FLOAT_EQ(reversed->duration(), r.duration);
        // The reverse runs on the same sprite, which still shows the forward run's last frame, so
        // the check at t = 0 proves that the first update sets a frame.
        reversed->start(s);
        reversed->update(0);
        EXPECT_EQ(shown(s), r.revAt0);
        reversed->update(0.5f);
        EXPECT_EQ(shown(s), r.revAtHalf);
        reversed->stop();
    }
}

TEST_F(AnimateTest, TheRestoreFlagBringsTheOriginalFrameBackOnStop) {
    Animation* animation = Animation::create(std::vector<SpriteFrame*>{frames[0].get(), frames[1].get()}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Sprite* s = Sprite::createWithFrame(start.get());
    Animate* animate = Animate::create(animation);
    animate->start(s);
    // Going straight to the end skips the updates in between; the last frame must show all the
    // same.
    animate->update(1);
    EXPECT_EQ(shown(s), 1);
    animate->stop();
    EXPECT_EQ(shown(s), -1);
    // The size comes back together with the frame, since the start frame is 1x1.
    EXPECT_EQ(s->contentSize(), Size(1, 1));

    // The reverse and the clone keep the flag.
    for (Animate* other : {animate->reverse(), animate->clone()}) {
        other->start(s);
        other->update(0.5f);
        // The sprite is on its start frame before each pass, so this shows that the action did
        // change it and that the restore below is not trivially true.
        EXPECT_NE(shown(s), -1);
        other->stop();
        EXPECT_EQ(shown(s), -1);
    }
}

TEST_F(AnimateTest, CloneIsIndependentAndOtherTargetsAreLeftAlone) {
    Animation* animation = Animation::create(std::vector<SpriteFrame*>{frames[0].get(), frames[1].get()}, 0.1f);
    Animate* a = Animate::create(animation);
    a->setTag(7);
    Animate* b = a->clone();
    EXPECT_EQ(b->tag(), 7);
    // The clone owns a separate Animation, so changing one action's animation does not reach the
    // other.
    EXPECT_NE(b->animation(), a->animation());
    EXPECT_FLOAT_EQ(b->duration(), a->duration());

    Sprite* s1 = Sprite::createWithFrame(start.get());
    Sprite* s2 = Sprite::createWithFrame(start.get());
    a->start(s1);
    b->start(s2);
    // Both actions are started but one is updated: the second sprite must keep its start frame.
    a->update(1);
    EXPECT_EQ(shown(s1), 1);
    EXPECT_EQ(shown(s2), -1);

    Node* plain = Node::create();
    Animate* c = a->clone();
    // A plain node has no frame to set, so the action must run through without touching it.
    c->start(plain);
    c->update(0.7f);
    c->stop();
    EXPECT_EQ(plain->contentSize(), Size::Zero);

    engine::testkit::LogCapture logs;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_TRUE(logs.contains("null animation"));
}

TEST_F(AnimateTest, RunOnStageItDrawsEachFrameInTurnAndRestoresWhenDone) {
    SpriteFrameCache& cache = SpriteFrameCache::global();
    const char* names[] = {"walk_0.png", "walk_1.png", "walk_2.png"};
    // The names given here are what the draw records report further down, so each drawn frame can
    // be identified by a string.
    for (int i = 0; i < 3; ++i) cache.addFrame(frames[size_t(i)].get(), names[i]);
    cache.addFrame(start.get(), "stand.png");

    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithFrame(start.get());
    scene->addChild(s);
    host.run(scene);
    // Five frames of 1/60 s per animation frame: 0.25 s in all.
    Animation* animation =
        Animation::create(std::vector<SpriteFrame*>{frames[0].get(), frames[1].get(), frames[2].get()}, 5.0f / 60);
    animation->setRestoreOriginalFrame(true);
    s->runAction(Animate::create(animation));

    auto drawnFrame = [&] {
        auto draws = host.drawsOf(s);
        return draws.empty() ? std::string("(none)") : draws[0].frame;
    };
    // Each pair is a host frame count and the image expected after it. Animation frames change at
    // 5 and 10 host frames and the action ends at 15; the samples 4, 6, 11 and 14 keep off the two
    // change points, where float rounding could decide the result. At 15 the start frame is
    // already drawn again.
    const std::pair<int, const char*> rows[] = {
        {1, "walk_0.png"}, {4, "walk_0.png"}, {6, "walk_1.png"}, {11, "walk_2.png"}, {14, "walk_2.png"}, {15, "stand.png"},
    };
    int stepped = 0;
    for (auto [frame, name] : rows) {
        // The rows hold running totals, so the host steps by the difference: 1, 3, 2, 5, 3, 1.
        host.step(frame - stepped);
        stepped = frame;
        EXPECT_EQ(drawnFrame(), name) << "after " << frame << " frames";
    }
    EXPECT_EQ(s->runningActionCount(), 0u);
}

TEST_F(AnimateTest, AnimationDurationCountsDelayUnits) {
    // The units add up to 1 + 2 + 0.5 = 3.5, times 0.2 s gives 0.7 s for one loop. The Animation
    // reports a single loop, and the Animate multiplies by the 4 loops to reach 2.8 s.
    Animation* a = Animation::create(withUnits({1, 2, 0.5f}), 0.2f, 4);
    EXPECT_FLOAT_EQ(a->totalDelayUnits(), 3.5f);
    EXPECT_FLOAT_EQ(a->duration(), 0.7f);
    EXPECT_FLOAT_EQ(Animate::create(a)->duration(), 2.8f);
    // Null frames are left out.
    Animation* b = Animation::create(std::vector<SpriteFrame*>{frames[0].get(), nullptr, frames[1].get()}, 0.1f);
    EXPECT_EQ(b->frames().size(), 2u);
}

}  // namespace
