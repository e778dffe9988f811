#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using uitest::EventLog;

class WidgetTouchTest : public uitest::UiTest {
protected:
    // A 100x40 button centred at (200, 100): x 150..250, y 80..120.
    Button* makeButton(Node* parent) {
        Button* b = Button::create();
        b->loadTextureNormal("button.png");
        b->setPosition(Vec2(200, 100));
        parent->addChild(b);
        return b;
    }
};

struct Op {
    enum Kind { Down, Move, Up, Cancel, Disable } kind;
    Vec2 p;
};

TEST_F(WidgetTouchTest, PressMoveAndReleaseGiveTheEventsAndTheClick) {
    const Vec2 over(200, 100), near(240, 85), away(400, 400);
    struct Row {
        const char* name;
        std::vector<Op> ops;
        const char* events;
    };
    const std::vector<Row> rows = {
        {"press and release over it", {{Op::Down, over}, {Op::Up, over}}, "Began Ended click"},
        {"release elsewhere on the button", {{Op::Down, over}, {Op::Move, near}, {Op::Up, near}},
         "Began Moved Ended click"},
        {"release outside", {{Op::Down, over}, {Op::Move, away}, {Op::Up, away}}, "Began Moved Canceled"},
        {"leave and come back", {{Op::Down, over}, {Op::Move, away}, {Op::Move, near}, {Op::Up, near}},
         "Began Moved Moved Ended click"},
        {"released outside without a move", {{Op::Down, over}, {Op::Up, away}}, "Began Canceled"},
        {"cancelled", {{Op::Down, over}, {Op::Cancel, {}}}, "Began Canceled"},
        {"disabled while held", {{Op::Down, over}, {Op::Disable, {}}, {Op::Move, near}, {Op::Up, near}},
         "Began Moved Canceled"},
        {"begins outside", {{Op::Down, away}, {Op::Move, over}, {Op::Up, over}}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Button* b = makeButton(scene);
        EventLog log;
        log.attach(b);
        for (const Op& op : row.ops) {
            switch (op.kind) {
                case Op::Down: host.touchDown(1, op.p); break;
                case Op::Move: host.touchMove(1, op.p); break;
                case Op::Up: host.touchUp(1, op.p); break;
                case Op::Cancel: host.touchCancel(1); break;
                case Op::Disable: b->setEnabled(false); break;
            }
        }
        EXPECT_EQ(log.joined(), row.events);
        EXPECT_FALSE(b->isHighlighted());
        b->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, ATouchBeginsOnlyOnAnEnabledShownWidgetInsideEveryClippingAncestor) {
    // The button spans x 150..250; a clipping layout over x 0..180 cuts it at 180.
    const Vec2 inClip(160, 100), outOfClip(220, 100);
    struct Built {
        Button* button;
        Node* parent;
    };
    const auto clipLayout = [](Node* into, bool clipping) {
        Layout* l = Layout::create();
        l->setContentSize(Size(180, 768));
        l->setClippingEnabled(clipping);
        into->addChild(l);
        return l;
    };
    struct Row {
        const char* name;
        std::function<Node*(Scene*)> parent;  // where the button goes
        std::function<void(Button*)> tweak;
        Vec2 at;
        bool begins;
    };
    const auto none = [](Button*) {};
    const std::vector<Row> rows = {
        {"plain", [](Scene* s) { return s; }, none, outOfClip, true},
        {"disabled", [](Scene* s) { return s; }, [](Button* b) { b->setEnabled(false); }, outOfClip, false},
        {"touch disabled", [](Scene* s) { return s; }, [](Button* b) { b->setTouchEnabled(false); }, outOfClip, false},
        {"touch enabled again", [](Scene* s) { return s; },
         [](Button* b) { b->setTouchEnabled(false), b->setTouchEnabled(true); }, outOfClip, true},
        {"invisible", [](Scene* s) { return s; }, [](Button* b) { b->setVisible(false); }, outOfClip, false},
        {"invisible grandparent",
         [](Scene* s) {
             Node* hidden = Node::create();
             hidden->setVisible(false);
             s->addChild(hidden);
             Node* mid = Node::create();
             hidden->addChild(mid);
             return mid;
         },
         none, outOfClip, false},
        {"inside the clipping parent", [&](Scene* s) { return clipLayout(s, true); }, none, inClip, true},
        {"outside the clipping parent", [&](Scene* s) { return clipLayout(s, true); }, none, outOfClip, false},
        {"outside a layout that does not clip", [&](Scene* s) { return clipLayout(s, false); }, none, outOfClip, true},
        {"outside a clipping grandparent",
         [&](Scene* s) {
             Node* mid = Node::create();
             clipLayout(s, true)->addChild(mid);
             return mid;
         },
         none, outOfClip, false},
        {"outside an inner clip, inside the outer one",
         [&](Scene* s) {
             Layout* outer = Layout::create();
             outer->setContentSize(Size(1024, 768));
             outer->setClippingEnabled(true);
             s->addChild(outer);
             return clipLayout(outer, true);
         },
         none, outOfClip, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Button* b = makeButton(row.parent(static_cast<Scene*>(scene.get())));
        row.tweak(b);
        EventLog log;
        log.attach(b);
        host.tap(row.at);
        EXPECT_EQ(log.joined(), row.begins ? "Began Ended click" : "");
        scene->removeAllChildren();
    }
}

TEST_F(WidgetTouchTest, CallbacksReplaceEachOtherAndSwallowingHidesWidgetsBehind) {
    Button* back = makeButton(scene);
    Button* front = makeButton(scene);
    std::vector<std::string> heard;
    back->addClickEventListener([&](Object*) { heard.push_back("back"); });
    front->addClickEventListener([&](Object*) { heard.push_back("front first"); });
    front->addClickEventListener([&](Object* sender) {
        EXPECT_EQ(sender, front);
        heard.push_back("front");
    });
    front->addTouchEventListener([&](Object*, ui::TouchEventType) { heard.push_back("touch first"); });
    front->addTouchEventListener([&](Object*, ui::TouchEventType t) {
        if (t == ui::TouchEventType::Began) heard.push_back("began");
    });
    ASSERT_TRUE(front->clickCallback());

    host.tap(Vec2(200, 100));
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "front"})) << "the front button swallows by default";

    heard.clear();
    front->setSwallowTouches(false);
    host.tap(Vec2(200, 100));
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "front", "back"}));
}

TEST_F(WidgetTouchTest, APressedButtonShowsItsPressedImageZoomedAndADisabledOneItsDisabledImage) {
    Button* b = makeButton(scene);
    b->loadTexturePressed("button_pressed.png");
    b->loadTextureDisabled("button_disabled.png");
    b->setPressedActionEnabled(true);
    b->setZoomScale(0.25f);
    b->setTitleText("Play");
    host.step();
    EXPECT_TRUE(host.isDrawn(b->normalRenderer()));
    EXPECT_FALSE(host.isDrawn(b->pressedRenderer()));
    EXPECT_FALSE(host.isDrawn(b->disabledRenderer()));

    host.touchDown(1, Vec2(200, 100));
    host.step();
    EXPECT_FALSE(host.isDrawn(b->normalRenderer()));
    ASSERT_TRUE(host.isDrawn(b->pressedRenderer()));
    EXPECT_EQ(b->pressedRenderer()->scaleX(), 1.25f);
    EXPECT_EQ(b->titleLabel()->scaleX(), 1.25f);
    EXPECT_EQ(b->scale(), 1.0f) << "the button itself keeps its scale";
    EXPECT_EQ(host.drawsOf(b->pressedRenderer()).front().texture, full("button_pressed.png"));

    host.touchMove(1, Vec2(500, 500));
    host.step();
    EXPECT_TRUE(host.isDrawn(b->normalRenderer())) << "off the button it is not pressed";
    EXPECT_EQ(b->normalRenderer()->scaleX(), 1.0f);
    host.touchUp(1, Vec2(500, 500));

    b->setEnabled(false);
    host.step();
    EXPECT_TRUE(host.isDrawn(b->disabledRenderer()));
    EXPECT_FALSE(host.isDrawn(b->normalRenderer()));
}

TEST_F(WidgetTouchTest, WithoutAPressedImageTheNormalOneIsZoomed) {
    Button* b = makeButton(scene);
    b->setPressedActionEnabled(true);
    host.touchDown(1, Vec2(200, 100));
    host.step();
    ASSERT_TRUE(host.isDrawn(b->normalRenderer()));
    EXPECT_FLOAT_EQ(b->normalRenderer()->scaleX(), 1.1f) << "the default zoom is 0.1";
    host.touchUp(1, Vec2(200, 100));
    EXPECT_EQ(b->normalRenderer()->scaleX(), 1.0f);
}

TEST_F(WidgetTouchTest, AWidgetMayRemoveItselfFromItsClickCallback) {
    Button* b = makeButton(scene);
    EventLog log;
    log.attach(b);
    b->addClickEventListener([&](Object* sender) {
        log.events.push_back("click");
        static_cast<Node*>(static_cast<Button*>(sender))->removeFromParent();
    });
    host.tap(Vec2(200, 100));
    EXPECT_EQ(log.joined(), "Began Ended click");
    EXPECT_EQ(scene->childCount(), 0u);
    host.step();
}

}  // namespace
