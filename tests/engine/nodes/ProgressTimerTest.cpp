/*
 * Checks a progress timer, a node that owns a sprite and draws it in part, and the actions that
 * animate its percentage. The fixture builds sprites from a cached frame; the tests then look at
 * the timer's properties, at the draw records the host keeps for each frame, and at percentages
 * after actions are started and updated by hand. Draw records change only when a frame runs, so a
 * property change needs a step before it can be seen there.
 */
#include "engine/nodes/ProgressTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/ProgressActions.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

namespace {

using namespace engine;
using engine::testkit::LogCapture;

class ProgressTimerTest : public engine::testkit::EngineTest {
protected:
    // Registers the frame under a fixed name and returns a new sprite for it. Call it before
    // looking that name up in the cache directly.
    Sprite* barSprite() {
        RefPtr<Texture> t = Texture::create("/res/bar.png", Size(120, 20));
        // The frame is smaller than its texture, 100 x 10 within 120 x 20, so a size taken from
        // the wrong one is noticed.
        SpriteFrameCache::global().addFrame(SpriteFrame::create(t.get(), Rect(0, 0, 100, 10)), "hud::bar.png");
        return Sprite::createWithFrame(SpriteFrameCache::global().frame("hud::bar.png"));
    }
};

TEST_F(ProgressTimerTest, TheSpriteIsAnInternalChildThatGivesTheSize) {
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);

    Sprite* sprite = barSprite();
    ProgressTimer* timer = ProgressTimer::create(sprite);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->sprite(), sprite);
    EXPECT_EQ(timer->contentSize(), Size(100, 10));
    EXPECT_EQ(timer->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->type(), ProgressTimer::Type::Radial);
    // The sprite takes part in entering and leaving the stage but is not counted as a child.
    EXPECT_EQ(timer->childCount(), 0u);

    Scene* scene = Scene::create();
    scene->addChild(timer);
    host.run(scene);
    EXPECT_TRUE(sprite->isOnStage()) << "entered with the timer";

    timer->setBlendFunc(BlendFunc::Additive);
    EXPECT_EQ(sprite->blendFunc(), BlendFunc::Additive);
    EXPECT_EQ(timer->blendFunc(), BlendFunc::Additive);

    // Another sprite replaces the first one, which leaves the stage.
    RefPtr<Sprite> first = sprite;
    Sprite* other = Sprite::createWithFrame(SpriteFrame::create(sprite->texture(), Rect(0, 0, 30, 30)));
    timer->setSprite(other);
    EXPECT_FALSE(first->isOnStage());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(other->isOnStage());
    // The size follows the new sprite instead of staying at the 100 x 10 of the first.
    EXPECT_EQ(timer->contentSize(), Size(30, 30));
}

TEST_F(ProgressTimerTest, PercentageIsClamped) {
    ProgressTimer* timer = ProgressTimer::create(barSprite());
    // Pairs of the value set and the value read back: -5 becomes 0, 250 becomes 100, and both
    // limits themselves are kept.
    const std::pair<float, float> rows[] = {{-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {250, 100}};
    for (auto [set, got] : rows) {
        timer->setPercentage(set);
        EXPECT_EQ(timer->percentage(), got) << set;
    }
}

TEST_F(ProgressTimerTest, DrawsOneProgressCommandInPlaceOfItsSprite) {
    Scene* scene = Scene::create();
    Sprite* sprite = barSprite();
    ProgressTimer* timer = ProgressTimer::create(sprite);
    timer->setType(ProgressTimer::Type::Bar);
    timer->setPercentage(37.5f);
    timer->setPosition(200, 100);
    // Uses the same frame as the timer's sprite but is added with addChild, so it must produce a
    // draw of its own.
    Node* marker = Sprite::createWithFrame(SpriteFrameCache::global().frame("hud::bar.png"));
    timer->addChild(marker);
    scene->addChild(timer);
    host.run(scene);

    const auto draws = host.drawsOf(timer);
    ASSERT_EQ(draws.size(), 1u);
    const DrawRecord& c = draws[0];
    EXPECT_EQ(c.kind, DrawKind::Progress);
    EXPECT_EQ(c.nodeKind, "ProgressTimer");
    EXPECT_EQ(c.progressType, int(ProgressTimer::Type::Bar));
    EXPECT_FLOAT_EQ(c.percentage, 37.5f);
    EXPECT_EQ(c.texture, "/res/bar.png");
    EXPECT_EQ(c.frame, "hud::bar.png");
    // Centred on (200, 100): 200 - 50 = 150 and 100 - 5 = 95. The bounds cover the whole sprite,
    // not just the 37.5 percent shown.
    EXPECT_EQ(c.worldBounds, Rect(150, 95, 100, 10));
    EXPECT_FALSE(host.isDrawn(sprite)) << "the timer draws its sprite";
    EXPECT_TRUE(host.isDrawn(marker)) << "ordinary children still draw";

    timer->setPercentage(80);
    timer->setType(ProgressTimer::Type::Radial);
    host.step();
    EXPECT_FLOAT_EQ(host.drawsOf(timer)[0].percentage, 80);
    EXPECT_EQ(host.drawsOf(timer)[0].progressType, int(ProgressTimer::Type::Radial));
}

// Calls start, update and stop directly, without a scene or a clock. The argument of update is the
// fraction of the action done, so 0.5 is halfway whatever the duration.
TEST_F(ProgressTimerTest, ProgressActionsAtStartHalfwayAndEnd) {
    struct Row {
        const char* label;
        std::function<FiniteAction*()> make;
        float startPct;
        float duration;
        // Expected percentages at fractions 0, 0.5 and 1. From 20 to 100, halfway is 20 + 0.5 * 80
        // = 60; from -50 to 150 it is 50, while the ends are clamped to 0 and 100.
        float at0, atHalf, atEnd;
        bool hasReverse;
        float revAt0, revAtEnd;
    };
    const std::vector<Row> rows = {
        {"ProgressTo from the current percentage", [] { return ProgressTo::create(2, 100); }, 20, 2, 20, 60, 100,
         false, 0, 0},
        {"ProgressTo downwards", [] { return ProgressTo::create(0.5f, 0); }, 80, 0.5f, 80, 40, 0, false, 0, 0},
        {"ProgressFromTo ignores the current percentage", [] { return ProgressFromTo::create(1, 10, 90); }, 55, 1,
         10, 50, 90, true, 90, 10},
        {"ProgressFromTo beyond the range is clamped by the timer", [] { return ProgressFromTo::create(1, -50, 150); },
         0, 1, 0, 50, 100, true, 100, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        ProgressTimer* timer = ProgressTimer::create(barSprite());
        // Must come before start, where ProgressTo takes the current percentage as its starting
        // point.
        timer->setPercentage(r.startPct);
        FiniteAction* a = r.make();
        EXPECT_FLOAT_EQ(a->duration(), r.duration);
        a->start(timer);
        a->update(0);
        EXPECT_FLOAT_EQ(timer->percentage(), r.at0);
        a->update(0.5f);
        EXPECT_FLOAT_EQ(timer->percentage(), r.atHalf);
        a->update(1);
        EXPECT_FLOAT_EQ(timer->percentage(), r.atEnd);
        a->stop();

        // The clone runs on its own target without touching the first.
        FiniteAction* copy = a->clone();
        ProgressTimer* second = ProgressTimer::create(barSprite());
        second->setPercentage(r.startPct);
        copy->start(second);
        copy->update(0.5f);
        EXPECT_FLOAT_EQ(second->percentage(), r.atHalf);
        EXPECT_FLOAT_EQ(timer->percentage(), r.atEnd);

        LogCapture logs;
        FiniteAction* rev = a->reverse();
        EXPECT_EQ(rev != nullptr, r.hasReverse);
        if (!rev) {
            // ProgressTo cannot be reversed: it returns null and logs the fact, and the remaining
            // checks do not apply.
            EXPECT_TRUE(logs.contains("action has no reverse"));
            continue;
        }
        // The timer stands at the end value here, and the reversed action runs back from there: 90
        // to 10, or 150 to -50 clamped to 100 and 0.
        rev->start(timer);
        rev->update(0);
        EXPECT_FLOAT_EQ(timer->percentage(), r.revAt0);
        rev->update(1);
        EXPECT_FLOAT_EQ(timer->percentage(), r.revAtEnd);
    }
}

// A target that is not a progress timer must be passed over through the whole life of an action,
// from start to stop, without being changed.
TEST_F(ProgressTimerTest, ProgressActionsLeaveOtherTargetsAlone) {
    Node* plain = Node::create();
    for (FiniteAction* a : std::vector<FiniteAction*>{ProgressTo::create(1, 50), ProgressFromTo::create(1, 0, 50)}) {
        a->start(plain);
        a->update(0.5f);
        a->update(1);
        a->stop();
    }
    EXPECT_EQ(plain->contentSize(), Size::Zero);
}

}  // namespace
