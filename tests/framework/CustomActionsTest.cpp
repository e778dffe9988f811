// The game's own actions, stepped frame by frame through the engine's action runner: counting and
// typing texts, property and sound steps, and the camera move over a stand-in scroller.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AudioEngine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Create.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "framework/ActionGameCamera.h"
#include "framework/ActionPlaySound.h"
#include "framework/ActionSetProperty.h"
#include "framework/ActionText.h"
#include "framework/ScrollTarget.h"
#include "framework/TypeAction.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Records what the camera asks of a scroller; setScroll only takes the scale.
class FakeScroller : public engine::Node, public ScrollTarget {
public:
    static FakeScroller* create() { return engine::create<FakeScroller>(); }
    float getScrollScale() const override { return scale_; }
    void setScroll(float scale, const engine::Vec2& anchor) override {
        scale_ = scale;
        anchors.push_back(anchor);
    }
    engine::Vec2 getScrollPosition() const override { return position_; }
    void setScrollPosition(const engine::Vec2& p) override { position_ = p; }

    float scale_ = 1;
    engine::Vec2 position_;
    std::vector<engine::Vec2> anchors;
};

class CustomActionsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        host.run(scene_);
    }

    template <class T>
    T* staged(T* node) {
        scene_->addChild(node);
        return node;
    }
    engine::Label* label(const std::string& text) {
        engine::Label* l = staged(engine::Label::create());
        l->setString(text);
        return l;
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(CustomActionsTest, ActionTextCountsFromTheShownNumber) {
    struct Row {
        bool asInteger;
        const char* half;
        const char* end;
    };
    for (const Row& row : std::vector<Row>{{true, "300", "500"}, {false, "300.00", "500.00"}}) {
        SCOPED_TRACE(row.asInteger);
        engine::Label* l = label("100");
        l->runAction(ActionText::create(2.0f, 500.0f, row.asInteger, "", "").get());
        EXPECT_EQ(l->string(), "100") << "nothing changes before the first frame";
        host.advance(1.0);
        EXPECT_EQ(l->string(), row.half);
        host.advance(1.0);
        EXPECT_EQ(l->string(), row.end);
        EXPECT_EQ(l->runningActionCount(), 0u);
    }

    // Not a label: the action runs out doing nothing.
    engine::Node* plain = staged(engine::Node::create());
    plain->runAction(ActionText::create(0.1f, 5.0f, true, "", "").get());
    host.advance(0.2);
    EXPECT_EQ(plain->runningActionCount(), 0u);

    // The reverse counts to the same end: the ends are not swapped.
    engine::Label* back = label("0");
    IntrusivePtr<ActionText> forward = ActionText::create(0.5f, 40.0f, true, "<", ">");
    back->runAction(forward->reverse());
    host.advance(0.5);
    EXPECT_EQ(back->string(), "<40>");
}

TEST_F(CustomActionsTest, TypeActionShowsOneMoreByteEachDelay) {
    engine::Label* l = label("old");
    IntrusivePtr<TypeAction> type = TypeAction::create("hello", 0.1f);
    EXPECT_FLOAT_EQ(type->duration(), 0.5f);
    l->runAction(type.get());
    EXPECT_EQ(l->string(), "") << "the text empties at the start";

    std::vector<std::string> seen;
    for (int frame = 0; frame < 40 && l->runningActionCount() > 0; ++frame) {
        host.step();
        if (seen.empty() || seen.back() != l->string()) seen.push_back(l->string());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "h", "he", "hel", "hell", "hello"}));
    EXPECT_EQ(l->runningActionCount(), 0u) << "the runner stopped it after it stopped itself";
}

TEST_F(CustomActionsTest, TypeActionStoppedEarlyOrInASequenceEndsWithTheWholeText) {
    engine::Label* early = label("");
    engine::Action* running = early->runAction(TypeAction::create("hello", 0.1f).get());
    host.advance(0.1);
    EXPECT_EQ(early->string(), "h");
    early->stopAction(running);
    EXPECT_EQ(early->string(), "hello");

    // In a sequence it stops itself inside the sequence's step; the sequence must not stop it again
    // into a target that is gone.
    engine::Label* chained = label("");
    chained->runAction(engine::Sequence::create({TypeAction::create("abc", 0.05f).get(), engine::DelayTime::create(0.1f)}));
    host.advance(0.5);
    EXPECT_EQ(chained->string(), "abc");
    EXPECT_EQ(chained->runningActionCount(), 0u);

    // A widget text is written through the widget.
    engine::ui::Text* widget = staged(engine::ui::Text::create());
    widget->runAction(TypeAction::create("ok", 0.05f).get());
    host.advance(0.2);
    EXPECT_EQ(widget->string(), "ok");
}

TEST_F(CustomActionsTest, TypeActionWithoutDelayFinishesInOneStep) {
    for (float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        engine::Label* l = label("");
        IntrusivePtr<TypeAction> type = TypeAction::create("whole", delay);
        EXPECT_EQ(type->duration(), 0);
        l->runAction(type.get());
        host.step();
        EXPECT_EQ(l->string(), "whole");
        EXPECT_EQ(l->runningActionCount(), 0u);
    }
}

TEST_F(CustomActionsTest, SetPropertyAppliesAtTheStartAndIsDoneAfterOneFrame) {
    engine::Node* node = staged(engine::Node::create());
    node->runAction(ActionSetProperty::create("visible", "false").get());
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->runningActionCount(), 1u);
    host.step();
    EXPECT_EQ(node->runningActionCount(), 0u);

    // The clone and the reverse set the same value.
    IntrusivePtr<ActionSetProperty> pos = ActionSetProperty::create("pos", "30x40");
    node->runAction(pos->reverse());
    EXPECT_EQ(node->position(), engine::Vec2(30, 40));
}

TEST_F(CustomActionsTest, PlaySoundPlaysTheEffectOnce) {
    engine::Node* node = staged(engine::Node::create());
    node->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), ActionPlaySound::create("audio/Click.mp3").get()}));
    host.advance(0.5);
    const std::string full = engine::FileSystem::shared().fullPath("audio/Click.mp3");
    int plays = 0;
    for (const auto& e : engine::AudioBackend::shared().events()) plays += e.op == "play" && e.path == full;
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(CustomActionsTest, GameCameraZoomsAboutThePointAndPansTowardsIt) {
    FakeScroller* camera = staged(FakeScroller::create());
    camera->setContentSize(engine::Size(1000, 500));
    IntrusivePtr<ActionGameCamera> move = ActionGameCamera::create(1.0f, 2.0f, engine::Vec2(100, 50));

    // Driven by hand to pin the pan rule: p = point + (point - current) x t, times the node scale,
    // and the scroll position becomes half the view minus p.
    move->start(camera);
    move->update(0.5f);
    EXPECT_FLOAT_EQ(camera->scale_, 1.5f);
    EXPECT_EQ(camera->anchors.back(), engine::Vec2(100, 50));
    EXPECT_EQ(camera->position_, engine::Vec2(500 - 150, 250 - 75));
    move->update(1.0f);
    EXPECT_FLOAT_EQ(camera->scale_, 2.0f);
    EXPECT_EQ(camera->position_, engine::Vec2(500 - (100 + (100 - 350)), 250 - (50 + (50 - 175))));

    camera->setScale(2);
    move->update(1.0f);
    const engine::Vec2 before(650, 325);
    EXPECT_EQ(camera->position_, engine::Vec2(500 - 2 * (100 + (100 - before.x)), 250 - 2 * (50 + (50 - before.y))));
    move->stop();

    // The reverse goes back to the scale the action started from, about the same point.
    camera->anchors.clear();
    IntrusivePtr<engine::Action> back(move->reverse());
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->duration(), 1.0f);
    camera->runAction(back.get());
    host.advance(1.0);
    EXPECT_FLOAT_EQ(camera->scale_, 1.0f);
    EXPECT_EQ(camera->anchors.back(), engine::Vec2(100, 50));

    // Not a scroller: nothing happens.
    engine::Node* plain = staged(engine::Node::create());
    plain->runAction(ActionGameCamera::create(0.1f, 2.0f, engine::Vec2(1, 1)).get());
    host.advance(0.2);
    EXPECT_EQ(plain->position(), engine::Vec2::Zero);
}

}  // namespace
}  // namespace game
