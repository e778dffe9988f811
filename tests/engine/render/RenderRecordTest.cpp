// The frame's draw record: structure markers, render targets, clipping, global-z sorting, custom
// commands and the scissor state they drive.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ShapeNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

using namespace engine;

namespace {

// "Kind:node" per executed command; markers without a node show the target id instead.
std::vector<std::string> outline(const std::vector<DrawRecord>& cmds) {
    std::vector<std::string> out;
    for (const DrawRecord& c : cmds) {
        std::string s = drawKindName(c.kind);
        if (!c.nodeName.empty()) s += ":" + c.nodeName;
        if (c.stencil) s += "(stencil)";
        out.push_back(s);
    }
    return out;
}

Sprite* named(Sprite* s, const std::string& name) {
    s->setName(name);
    return s;
}

// Adds one custom command per visit; its function runs during flush.
class CustomNode : public Node {
public:
    std::function<void(Renderer&)> fn;
    void draw(Renderer& r, const Affine&, uint32_t) override {
        auto f = fn;
        Renderer* rp = &r;
        r.addCustom(CustomCommand{globalZOrder(), [f, rp] { f(*rp); }}, this);
    }
};

// Turns the scissor on around its subtree while being visited (not from a custom command).
class ScissorBox : public Node {
public:
    Rect rect;
    void visit(Renderer& r, const Affine& parent, uint32_t flags) override {
        r.setScissorEnabled(true);
        r.setScissorRect(rect);
        Node::visit(r, parent, flags);
        r.setScissorEnabled(false);
    }
};

class RenderRecordTest : public testkit::SceneTest {
protected:
    Sprite* sprite(const std::string& name) { return named(Sprite::create("particles/spark.png"), name); }

};

TEST_F(RenderRecordTest, FrameRecordsClipTargetAndLineStructureInTraversalOrder) {
    Sprite* bg = sprite("bg");
    scene->addChild(bg);

    Sprite* mask = sprite("mask");
    auto* clip = ClippingNode::create(mask);
    clip->setName("clip");
    clip->setPosition(200, 100);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(sprite("behind"), -1);
    clip->addChild(sprite("inside"));
    scene->addChild(clip);

    auto* rt = RenderTexture::create(64, 32);
    rt->setName("rt");
    rt->sprite()->setName("rtSprite");
    rt->setPosition(512, 384);
    scene->addChild(rt);

    auto* shape = ShapeNode::create();
    shape->setName("shape");
    shape->setPosition(10, 0);
    shape->drawLine(Vec2(0, 0), Vec2(5, 5), Color4F::White);
    shape->setLineWidth(3);
    shape->drawLine(Vec2(1, 2), Vec2(3, 4), Color4F::Black);
    scene->addChild(shape);

    host.step();
    EXPECT_EQ(outline(host.draws()),
              (std::vector<std::string>{"Quad:bg", "ClipBegin:clip", "Quad:mask(stencil)", "Quad:behind", "Quad:inside",
                                        "ClipEnd:clip", "Quad:rtSprite", "Line:shape", "Line:shape"}));

    const auto& d = host.draws();
    // The clip marker names the stencil and its settings, and spans the stencil's area in world space.
    EXPECT_EQ(d[1].stencilId, mask->objectId());
    EXPECT_TRUE(d[1].inverted);
    EXPECT_EQ(d[1].alphaThreshold, 0.5f);
    EXPECT_EQ(d[1].worldBounds, Rect(196, 96, 8, 8));
    EXPECT_EQ(d[1].clipDepth, 0);
    EXPECT_EQ(d[3].clipDepth, 1);
    EXPECT_EQ(d[5].clipDepth, 0);
    // The render texture's sprite shows its own texture, centred on the node's origin.
    EXPECT_EQ(d[6].texture, "rt:" + std::to_string(rt->objectId()));
    EXPECT_EQ(d[6].worldBounds, Rect(480, 368, 64, 32));
    EXPECT_EQ(d[6].target, 0);
    // Lines are recorded in world space, each with the width it was drawn with.
    EXPECT_EQ(d[7].from, Vec2(10, 0));
    EXPECT_EQ(d[7].to, Vec2(15, 5));
    EXPECT_EQ(d[7].lineWidth, 1);
    EXPECT_EQ(d[8].from, Vec2(11, 2));
    EXPECT_EQ(d[8].lineWidth, 3);

    // A stencil shapes the clip and shows nothing itself.
    EXPECT_FALSE(host.isDrawn(mask));
    EXPECT_EQ(host.drawsOf(mask).size(), 1u);
    EXPECT_TRUE(host.isDrawn(clip->childByName("inside")));
    EXPECT_TRUE(host.drawOrder(bg, clip->childByName("behind"), clip->childByName("inside"), rt->sprite(), shape));
    EXPECT_FALSE(host.drawOrder(shape, bg));
    EXPECT_FALSE(host.drawOrder(bg, mask));
}

TEST_F(RenderRecordTest, StencilEntersAndExitsWithTheClippingNodeAndUnclippedWithoutOne) {
    auto* clip = ClippingNode::create();
    clip->addChild(sprite("inside"));
    scene->addChild(clip);
    host.step();
    // Without a stencil nothing clips.
    EXPECT_EQ(outline(host.draws()), (std::vector<std::string>{"Quad:inside"}));

    Sprite* mask = sprite("mask");
    clip->setStencil(mask);
    EXPECT_TRUE(mask->isOnStage());
    EXPECT_EQ(mask->parent(), clip);
    EXPECT_TRUE(clip->children().size() == 1) << "the stencil is not listed as a child";
    clip->removeFromParent();
    EXPECT_FALSE(mask->isOnStage());
}

TEST_F(RenderRecordTest, RenderTargetsNestAsAStackAndTheirCommandsGoToThem) {
    RefPtr<RenderTexture> outer = RenderTexture::create(128, 128);
    RefPtr<RenderTexture> inner = RenderTexture::create(32, 32);
    outer->setName("outer");
    inner->setName("inner");
    RefPtr<Sprite> brush = sprite("brush");
    RefPtr<Sprite> stamp = sprite("stamp");
    Renderer& r = Director::shared().renderer();

    // Drawn from an update, before the frame's own visit: the commands stay in this frame.
    scene->schedule(
        [&](float) {
            outer->beginWithClear(0, 0, 0, 0.5f);
            brush->visit(r, Affine::Identity, 0);
            inner->begin();
            stamp->visit(r, Affine::Identity, 0);
            inner->end();
            outer->end();
            // Drawing a render texture's sprite into itself.
            inner->begin();
            inner->sprite()->visit(r, Affine::Identity, 0);
            inner->end();
            inner->clear(1, 0, 0, 1);
        },
        "paint", 0, 1);
    scene->addChild(sprite("after"));
    host.step();

    EXPECT_EQ(outline(host.draws()),
              (std::vector<std::string>{"TargetBegin:outer", "Quad:brush", "TargetBegin:inner", "Quad:stamp",
                                        "TargetEnd:inner", "TargetEnd:outer", "TargetBegin:inner", "Quad",
                                        "TargetEnd:inner", "TargetBegin:inner", "TargetEnd:inner", "Quad:after"}));
    const auto& d = host.draws();
    EXPECT_EQ(d[0].target, outer->objectId());
    ASSERT_TRUE(d[0].clearColor.has_value());
    EXPECT_EQ(*d[0].clearColor, Color4F(0, 0, 0, 0.5f));
    EXPECT_FALSE(d[2].clearColor.has_value());
    EXPECT_EQ(d[5].target, outer->objectId());
    EXPECT_EQ(d[7].texture, "rt:" + std::to_string(inner->objectId()));
    EXPECT_EQ(*d[9].clearColor, Color4F(1, 0, 0, 1));
    EXPECT_EQ(host.targetsOf(brush), std::vector<int32_t>{outer->objectId()});
    EXPECT_EQ(host.targetsOf(stamp), std::vector<int32_t>{inner->objectId()});
    EXPECT_EQ(host.targetsOf(inner->sprite()), std::vector<int32_t>{inner->objectId()});
    EXPECT_EQ(host.targetsOf(scene->childByName("after")), std::vector<int32_t>{0});

    // The next frame has none of it.
    host.step();
    EXPECT_EQ(outline(host.draws()), (std::vector<std::string>{"Quad:after"}));
}

TEST_F(RenderRecordTest, MismatchedTargetEndsAreLoggedAndOpenTargetsCloseAtFlush) {
    RefPtr<RenderTexture> a = RenderTexture::create(8, 8);
    RefPtr<RenderTexture> b = RenderTexture::create(8, 8);
    a->setName("a");
    b->setName("b");
    testkit::LogCapture logs;
    a->end();
    a->begin();
    b->begin();
    a->end();  // b is innermost: ignored
    b->end();
    a->end();
    a->begin();  // never ended
    host.step();
    EXPECT_EQ(logs.count("without a begin"), 1);
    EXPECT_EQ(logs.count("innermost"), 1);
    EXPECT_EQ(logs.count("left open"), 1);
    EXPECT_EQ(outline(host.draws()), (std::vector<std::string>{"TargetBegin:a", "TargetBegin:b", "TargetEnd:b",
                                                               "TargetEnd:a", "TargetBegin:a", "TargetEnd:a"}));
}

TEST_F(RenderRecordTest, GlobalZSortsStablyAndGroupsMoveAsOneUnit) {
    struct Row {
        const char* name;
        float globalZ;
    };
    // Traversal order; within one global z it is kept.
    const Row rows[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}, {"f", 0}};
    for (const Row& row : rows) {
        Sprite* s = sprite(row.name);
        s->setGlobalZOrder(row.globalZ);
        scene->addChild(s);
    }
    // A clip group at global z 1: its content sorts inside it, even below the group's own z.
    Sprite* mask = sprite("mask");
    auto* clip = ClippingNode::create(mask);
    clip->setName("clip");
    clip->setGlobalZOrder(1);
    Sprite* low = sprite("low");
    low->setGlobalZOrder(-5);
    Sprite* high = sprite("high");
    high->setGlobalZOrder(9);
    clip->addChild(high);
    clip->addChild(low);
    scene->addChild(clip);

    host.step();
    EXPECT_EQ(outline(host.draws()),
              (std::vector<std::string>{"Quad:b", "Quad:e", "Quad:a", "Quad:c", "Quad:f", "ClipBegin:clip",
                                        "Quad:low", "Quad:mask(stencil)", "Quad:high", "ClipEnd:clip", "Quad:d"}));
}

TEST_F(RenderRecordTest, CustomCommandsRunInSortedOrderAndTheirScissorStampsLaterQuads) {
    std::vector<std::string> ran;
    auto custom = [&](const char* name, float z, std::function<void(Renderer&)> fn) {
        auto* n = new CustomNode;
        n->autorelease();
        n->setName(name);
        n->setGlobalZOrder(z);
        n->fn = [&ran, name, fn](Renderer& r) {
            ran.push_back(name);
            if (fn) fn(r);
        };
        scene->addChild(n);
    };
    const Rect area(10, 20, 300, 200);
    custom("on", 0, [&](Renderer& r) {
        r.setScissorRect(area);
        r.setScissorEnabled(true);
        EXPECT_TRUE(r.isScissorEnabled());
        EXPECT_EQ(r.scissorRect(), area);
    });
    Sprite* clipped = sprite("clipped");
    scene->addChild(clipped);
    custom("off", 0, [](Renderer& r) { r.setScissorEnabled(false); });
    Sprite* free = sprite("free");
    scene->addChild(free);
    custom("first", -3, nullptr);
    Sprite* label = sprite("late");
    label->setGlobalZOrder(5);
    scene->addChild(label);
    custom("last", 5, [](Renderer& r) { r.setScissorEnabled(true); });

    host.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "on", "off", "last"}));
    EXPECT_EQ(outline(host.draws()),
              (std::vector<std::string>{"Custom:first", "Custom:on", "Scissor", "Scissor", "Quad:clipped", "Custom:off",
                                        "Scissor", "Quad:free", "Quad:late", "Custom:last", "Scissor"}));
    EXPECT_EQ(host.scissorOf(clipped), area);
    EXPECT_EQ(host.scissorOf(free), std::nullopt);
    EXPECT_EQ(host.scissorOf(label), std::nullopt);

    // The state persists across frames, like the device's: the last change left it on, so a quad
    // sorted before "on" in the next frame is still clipped.
    EXPECT_TRUE(Director::shared().renderer().isScissorEnabled());
    Sprite* early = sprite("early");
    early->setGlobalZOrder(-2);
    scene->addChild(early);
    host.step();
    EXPECT_EQ(host.scissorOf(early), area);
    EXPECT_EQ(host.scissorOf(free), std::nullopt);

    // Recording off: custom functions still run; nothing is kept.
    Director::shared().renderer().setLevel(Renderer::Level::Off);
    ran.clear();
    host.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "on", "off", "last"}));
    EXPECT_TRUE(host.draws().empty());
    scene->removeAllChildren();  // their functions refer to this test's locals
}

TEST_F(RenderRecordTest, ScissorChangedWhileVisitingTakesEffectAtItsPlaceInTheFrame) {
    auto* box = new ScissorBox;
    box->autorelease();
    box->rect = Rect(0, 0, 100, 50);
    Sprite* inside = sprite("inside");
    box->addChild(inside);
    scene->addChild(box);
    Sprite* outside = sprite("outside");
    scene->addChild(outside);

    host.step();
    EXPECT_EQ(host.scissorOf(inside), Rect(0, 0, 100, 50));
    EXPECT_EQ(host.scissorOf(outside), std::nullopt);
    EXPECT_FALSE(Director::shared().renderer().isScissorEnabled());
}

}  // namespace

namespace {

// The two frames take turns and keep their storage: what a frame records is read back as that frame
// recorded it, with nothing of an earlier frame left in its names or its kinds' fields.
TEST_F(RenderRecordTest, EachFrameIsReadAsItWasRecorded) {
    Sprite* a = sprite("a");
    scene->addChild(a);
    auto* shape = ShapeNode::create();
    shape->setName("shape");
    shape->drawLine(Vec2(0, 0), Vec2(10, 0), Color4F(1, 0, 0, 1));
    scene->addChild(shape);
    host.step();
    ASSERT_EQ(outline(host.draws()), (std::vector<std::string>{"Quad:a", "Line:shape"}));
    EXPECT_EQ(host.draws()[1].to, Vec2(10, 0));
    EXPECT_EQ(host.draws()[0].lineWidth, 1) << "a quad has no line fields of its own";

    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        a->setName("a" + std::to_string(frame));
        shape->clear();
        shape->setLineWidth(2.0f + frame);
        shape->drawLine(Vec2(0, 0), Vec2(0, 5.0f * (frame + 1)), Color4F(0, 1, 0, 1));
        host.step();
        const std::vector<DrawRecord> d = host.draws();
        ASSERT_EQ(outline(d), (std::vector<std::string>{"Quad:a" + std::to_string(frame), "Line:shape"}))
            << "a renamed node records its new name";
        EXPECT_EQ(d[1].to, Vec2(0, 5.0f * (frame + 1)));
        EXPECT_EQ(d[1].lineWidth, 2.0f + frame);
        EXPECT_EQ(d[0].texture.empty(), false);
    }
    a->removeFromParent();
    shape->removeFromParent();
    host.step();
    EXPECT_TRUE(host.draws().empty());
    Director::shared().renderer().setLevel(Renderer::Level::Off);
    scene->addChild(sprite("off"));
    host.step();
    EXPECT_TRUE(host.draws().empty()) << "nothing is kept at level Off";
}

}  // namespace
