// The action text language: which actions a text builds (kinds, durations, nesting), what the built
// actions do to a node, the frame descriptions of Animate and the animation cache.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "core/ImageManager.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Animate.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "framework/ActionLanguage.h"
#include "framework/Macros.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::testkit::LogCapture;

// The demangled name keeps its namespaces, so the text after the last "::" is what the tables
// compare: engine::ScaleTo gives "ScaleTo". Because typeid looks through the reference, the result
// is the kind of the object itself, not the declared type Action.
std::string kindOf(const engine::Action& a) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the deleter has to be free, not delete.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(a).name(), nullptr, nullptr, &status),
                                                     &std::free);
    // When demangling fails the buffer is null, and building a string from null is undefined, so
    // the raw type name stands in.
    std::string text = status == 0 ? name.get() : typeid(a).name();
    const size_t colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

// %g drops trailing zeros and rounds to six significant digits, so 1.0f prints "1" and the float
// nearest 1.2 prints "1.2". Infinity prints "inf", which the RepeatForever row expects.
std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

// "Kind:duration", followed by the children in brackets for composites: Sequence:1.2[ScaleTo:0.2,...]
std::string describe(const engine::Action* a) {
    // A null action becomes "-", so the rows whose text builds nothing go through the same
    // comparison as the others.
    if (!a) return "-";
    std::string out = kindOf(*a) + ":" + number(a->duration());
    std::vector<const engine::Action*> children;
    if (auto* s = dynamic_cast<const engine::Sequence*>(a)) {
        for (const auto& c : s->actions()) children.push_back(c.get());
    } else if (auto* p = dynamic_cast<const engine::Spawn*>(a)) {
        for (const auto& c : p->actions()) children.push_back(c.get());
    } else if (auto* r = dynamic_cast<const engine::Repeat*>(a)) {
        // The repeat count is not printed; it shows only through the duration, as in
        // Repeat:4[Blink:1] for four blinks of one second.
        children.push_back(r->inner());
    } else if (auto* f = dynamic_cast<const engine::RepeatForever*>(a)) {
        children.push_back(f->inner());
    } else if (auto* e = dynamic_cast<const engine::EaseAction*>(a)) {
        children.push_back(e->inner());
    } else {
        // Leaving here keeps brackets off plain actions, while an empty composite still gets its
        // pair: Show:0 against Sequence:0[].
        return out;
    }
    out += "[";
    for (size_t i = 0; i < children.size(); ++i) out += (i ? "," : "") + describe(children[i]);
    return out + "]";
}

// Gives each test a running scene, and clears the two stores that outlive a test: the animation
// cache and the "fx" sheet of the shared ImageManager.
class ActionLanguageTest : public testing_support::GameTest {
protected:
    // Several tests load the same sheet, and two use the same Animate text. A cached animation
    // left behind would hand the next test frames of an earlier load, so both are dropped before
    // the base class tears down.
    void TearDown() override {
        clearAnimationCache();
        ImageManager::shared()->unload_plist("fx");
        EngineTest::TearDown();
    }

    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        host.run(scene_);
    }

    // A node on stage in the running scene, so that actions run on it.
    engine::Node* stageNode(engine::Node* node) {
        scene_->addChild(node);
        return node;
    }

    // Null means either that the text built nothing or that it built another kind of action, so
    // the table test asserts the pointer before reading frames.
    static engine::Animate* animateOf(const std::string& text) {
        IntrusivePtr<engine::Action> a = xmlLoader::load_action(text);
        return dynamic_cast<engine::Animate*>(a.get());
    }

    engine::Scene* scene_ = nullptr;
};

// Checks structure and length only; nothing is run. The arguments that do not affect the duration,
// such as colours and positions, are left to the other tests.
TEST_F(ActionLanguageTest, TextsBuildTheirActions) {
    // The macro must be set before the loop, since ##pause## is replaced while a text is being
    // loaded.
    Macros::set("pause", "0.5");
    struct Row {
        const char* text;
        const char* built;
    };
    // A Sequence adds its children (0.2 + 1 = 1.2), a Spawn takes the longest (2 against 0.5) and
    // a Repeat multiplies (1 x 4). Inside a Sequence an unknown or endless child is dropped and
    // the rest kept, but an unknown keyword at the top yields nothing. Whitespace is ignored even
    // within a keyword, and text after the first complete action is not read.
    const std::vector<Row> rows = {
        {"Sequence[ScaleTo[0.2,1.1,1.1],DelayTime[1]]", "Sequence:1.2[ScaleTo:0.2,DelayTime:1]"},
        {"Sequence[Foo[1],DelayTime[1]]", "Sequence:1[DelayTime:1]"},
        {"Sequence[RepeatForever[DelayTime[1]],DelayTime[2]]", "Sequence:2[DelayTime:2]"},
        {"Sequence[]", "Sequence:0[]"},
        {"Sequence[DelayTime[1]]RotateBy[1,5]", "Sequence:1[DelayTime:1]"},
        {"Spawn[MoveBy[2,1x1],RotateBy[0.5,90]]", "Spawn:2[MoveBy:2,RotateBy:0.5]"},
        {"Spawn[Sequence[DelayTime[1],Show[]],Hide[]]", "Spawn:1[Sequence:1[DelayTime:1,Show:0],Hide:0]"},
        {" Sequence [ Delay\tTime[ 1 ],\r\n FadeIn[2] ] ", "Sequence:3[DelayTime:1,FadeIn:2]"},
        {"DelayTime[##pause##]", "DelayTime:0.5"},
        {"DelayTime[0.5+0.25]", "DelayTime:0.75"},
        {"DelayTime[]", "DelayTime:0"},
        {"RepeatForever[Sequence[FadeOut[0.5],FadeIn[0.5]]]", "RepeatForever:inf[Sequence:1[FadeOut:0.5,FadeIn:0.5]]"},
        {"Repeat[Blink[1,3],4]", "Repeat:4[Blink:1]"},
        {"EaseIn[MoveTo[1,0x0],2]", "EaseIn:1[MoveTo:1]"},
        {"EaseOut[SkewTo[1,10,0],2]", "EaseOut:1[SkewTo:1]"},
        {"EaseInOut[SkewBy[1,10,0],2]", "EaseInOut:1[SkewBy:1]"},
        {"BounceIn[ScaleBy[1,2,2]]", "EaseBounceIn:1[ScaleBy:1]"},
        {"BounceOut[ScaleBy[1,2,2]]", "EaseBounceOut:1[ScaleBy:1]"},
        {"BounceInOut[ScaleBy[1,2,2]]", "EaseBounceInOut:1[ScaleBy:1]"},
        {"BackIn[RotateTo[1,90]]", "EaseBackIn:1[RotateTo:1]"},
        {"BackOut[RotateTo[1,90]]", "EaseBackOut:1[RotateTo:1]"},
        {"BackInOut[RotateTo[1,90]]", "EaseBackInOut:1[RotateTo:1]"},
        {"SineIn[JumpTo[1,5x5,10,2]]", "EaseSineIn:1[JumpTo:1]"},
        {"SineOut[JumpBy[1,5x5,10,2]]", "EaseSineOut:1[JumpBy:1]"},
        {"SineInOut[TintTo[1,1,2,3]]", "EaseSineInOut:1[TintTo:1]"},
        {"Bezier[TintBy[1,1,2,3],0,0.2,0.8,1]", "EaseBezier:1[TintBy:1]"},
        {"FadeTo[0.3,128]", "FadeTo:0.3"},
        {"Show[]", "Show:0"},
        {"Hide[]", "Hide:0"},
        {"RemoveSelf[]", "RemoveSelf:0"},
        {"Text[2,500,+, coins]", "ActionText:2"},
        {"SetProperty[pos,100x200]", "ActionSetProperty:0"},
        {"GameCamera[1,2,100,200]", "ActionGameCamera:1"},
        {"SpineAnimate[hero.json,walk]", "ActionSpineAnimate:0"},
        {"ProgressTo[1,50]", "ProgressTo:1"},
        {"ProgressFromTo[1,0,100]", "ProgressFromTo:1"},
        {"PlaySound[audio/Click.mp3]", "ActionPlaySound:0"},
        // Nothing: no bracket, no text, an unknown or miswritten keyword.
        {"Show", "-"},
        {"", "-"},
        {"[1]", "-"},
        {"Foo[1]", "-"},
        {"sequence[DelayTime[1]]", "-"},
        // Wrappers around nothing, or around an action that takes no time, yield nothing.
        {"RepeatForever[Show[]]", "-"},
        {"Repeat[DelayTime[0],3]", "-"},
        {"EaseIn[Foo[1],2]", "-"},
        {"BounceOut[]", "-"},
        {"Repeat[RepeatForever[DelayTime[1]],2]", "-"},
        {"Sequence[RepeatForever[Hide[]],DelayTime[1]]", "Sequence:1[DelayTime:1]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The temporary pointer returned by load_action lives until the end of this statement, so
        // describe can walk the raw pointer.
        EXPECT_EQ(describe(xmlLoader::load_action(std::string(row.text)).get()), row.built);
    }
}

TEST_F(ActionLanguageTest, BuiltActionsMoveTheNodeAsWritten) {
    engine::Node* node = stageNode(engine::Node::create());
    node->setPosition(10, 10);
    // From (10, 10) the move by 100x-50 ends at (110, -40), and the sum 90+90 is worked out before
    // the rotation is built.
    node->runAction(xmlLoader::load_action("Spawn[MoveBy[ 1 , 100x-50 ],RotateBy[1,90+90],TintTo[1,300,0,-1]]").get());
    host.advance(1.0);
    EXPECT_NEAR(node->position().x, 110, 1e-3);
    EXPECT_NEAR(node->position().y, -40, 1e-3);
    EXPECT_NEAR(node->rotation(), 180, 1e-3);
    // Tint channels are cut to 8 bits.
    EXPECT_EQ(node->color().r, 300 & 0xff);
    // The low eight bits of -1 are 255, just as 300 leaves 44 for red.
    EXPECT_EQ(node->color().b, 255);

    // Value pieces of SetProperty are joined with 'x', commas included.
    node->runAction(xmlLoader::load_action("Sequence[SetProperty[pos,5,6],SetProperty[scale,2x3]]").get());
    // Both steps last no time; two frames are enough for the sequence to go through them. The
    // pieces 5 and 6 reach the property as 5x6.
    host.step(2);
    EXPECT_EQ(node->position(), engine::Vec2(5, 6));
    EXPECT_FLOAT_EQ(node->scaleX(), 2);
    EXPECT_FLOAT_EQ(node->scaleY(), 3);
}

// The count starts from the number the label shows, so its string is set before the action runs.
// Halfway from 100 to 500 is 100 + 400 x 0.5 = 300. The blank before "coins" is lost with the
// other whitespace of the text.
TEST_F(ActionLanguageTest, TextCountsToItsEndWithPrefixAndSuffix) {
    engine::Label* label = engine::Label::create();
    label->setString("100");
    stageNode(label);
    label->runAction(xmlLoader::load_action("Text[2,500,+, coins]").get());
    host.advance(1.0);
    EXPECT_EQ(label->string(), "+300coins");
    host.advance(1.0);
    EXPECT_EQ(label->string(), "+500coins");
}

TEST_F(ActionLanguageTest, ARandomRangeIsDrawnAtEachLoad) {
    std::vector<float> durations;
    for (int i = 0; i < 8; ++i) durations.push_back(xmlLoader::load_action("DelayTime[0.5..1.5]")->duration());
    for (float d : durations) {
        EXPECT_GE(d, 0.5f);
        EXPECT_LE(d, 1.5f);
    }
    // A range drawn once and remembered would pass the bounds above, so the first and the last of
    // the eight loads are compared as well.
    EXPECT_NE(durations.front(), durations.back());
}

// An ease rate that is zero, negative or absent becomes 1, while a positive one passes through
// unchanged.
TEST_F(ActionLanguageTest, NumbersThatWouldBreakTheEngineAreReplaced) {
    struct Row {
        const char* text;
        float rate;
    };
    for (const Row& row : std::vector<Row>{{"EaseIn[FadeTo[1,255],2]", 2},
                                           {"EaseIn[FadeTo[1,255],-2]", 1},
                                           {"EaseIn[FadeTo[1,255],0]", 1},
                                           {"EaseIn[FadeTo[1,255]]", 1}}) {
        SCOPED_TRACE(row.text);
        // The action is held in a variable because ease is only a view of it and is read after
        // this statement.
        IntrusivePtr<engine::Action> a = xmlLoader::load_action(std::string(row.text));
        auto* ease = dynamic_cast<engine::EaseIn*>(a.get());
        ASSERT_TRUE(ease);
        EXPECT_FLOAT_EQ(ease->rate(), row.rate);
    }
    // An overflowing duration reads as 0 rather than reaching the engine as infinity.
    EXPECT_EQ(describe(xmlLoader::load_action("Spawn[FadeTo[1e999,120],DelayTime[1]]").get()),
              "Spawn:1[FadeTo:0,DelayTime:1]");
}

// Tries both sides of the limit: far beyond it the outer sequences are still built but end up
// empty, and exactly at it the innermost action survives.
TEST_F(ActionLanguageTest, DeepNestingIsCutInsteadOfExhaustingTheStack) {
    std::string text = "DelayTime[1]";
    for (int i = 0; i < 10000; ++i) text = "Sequence[" + text + "]";
    LogCapture log;
    IntrusivePtr<engine::Action> a = xmlLoader::load_action(text);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->duration(), 0) << "the delay sat below the cut";
    EXPECT_TRUE(log.contains("nested deeper than"));

    std::string wrapped = "DelayTime[1]";
    // The limit counts the wrappers: kMaxActionNesting sequences may surround the delay, and it is
    // still built.
    for (int i = 0; i < kMaxActionNesting; ++i) wrapped = "Sequence[" + wrapped + "]";
    EXPECT_EQ(xmlLoader::load_action(wrapped)->duration(), 1) << "nesting up to the limit is kept";
}

TEST_F(ActionLanguageTest, FrameDescriptionsPickTheFramesOfLoadedSheets) {
    // The second argument becomes the prefix of the frame names, which is why the rows ask for
    // fx::a.png.
    ImageManager::shared()->load_plist("actions/frames.plist", "fx");
    ImageManager* images = ImageManager::shared();
    struct Row {
        const char* text;
        std::vector<const char*> frames;
        float delay;
    };
    // The delay is the duration divided by the number of names asked for: 8:1 counts down over
    // eight frames, 0.8 / 8 = 0.1. Indexes are padded to the widest one, so 1,10 gives run01 and
    // run10. A description without a usable key or file extension leaves no frames and a delay of
    // 0.
    const std::vector<Row> rows = {
        // Only the known frame shows; both names count in the delay.
        {"Animate[1,[folder:fx::,frames:a.png,b.png]]", {"fx::a.png"}, 0.5f},
        {"Animate[1,[frames:fx::a.png,fx::run1.png]]", {"fx::a.png", "fx::run1.png"}, 0.5f},
        {"Animate[0.8,[folder:fx::,indexes:run.png,8:1]]",
         {"fx::run8.png", "fx::run7.png", "fx::run6.png", "fx::run5.png", "fx::run4.png", "fx::run3.png",
          "fx::run2.png", "fx::run1.png"},
         0.1f},
        {"Animate[1,[folder:fx::,indexes:run.png,1,10]]", {"fx::run01.png", "fx::run10.png"}, 0.5f},
        {"Animate[1,[folder:fx::,indexes:run.png,2,4:5]]", {"fx::run2.png", "fx::run4.png", "fx::run5.png"},
         1.0f / 3},
        {"Animate[1,[folder:fx::,indexes:run,1:3]]", {}, 0},
        {"Animate[1,[folder:fx::,a.png]]", {}, 0},
        {"Animate[1]", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        engine::Animate* animate = animateOf(row.text);
        // Even a useless description builds an Animate, one with an empty animation, so null is a
        // failure in every row.
        ASSERT_TRUE(animate);
        const auto& frames = animate->animation()->frames();
        ASSERT_EQ(frames.size(), row.frames.size());
        // Pointers are compared, so the animation must hold the manager's own frame object rather
        // than an equal one.
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].spriteFrame.get(), images->spriteFrame(row.frames[i]));
        EXPECT_FLOAT_EQ(animate->animation()->delayPerUnit(), row.delay);
    }

    // A range from data cannot build an unbounded list.
    LogCapture log;
    engine::Animate* huge = animateOf("Animate[1,[folder:fx::,indexes:run.png,1:2000000000]]");
    ASSERT_TRUE(huge);
    // The delay reveals the cut, since it divides by the names counted and not by the frames
    // found: one second over kMaxAnimationFrames.
    EXPECT_FLOAT_EQ(huge->animation()->delayPerUnit(), 1.0f / kMaxAnimationFrames);
    EXPECT_TRUE(log.contains("cut after"));
}

TEST_F(ActionLanguageTest, AnAnimationIsBuiltOnceAndClonedUntilSheetsAreUnloaded) {
    ImageManager* images = ImageManager::shared();
    images->load_plist("actions/frames.plist", "fx");
    const std::string text = "Animate[1,[folder:fx::,frames:a.png]]";
    // Holding the first animation keeps its address and its frame's address from being reused, so
    // the inequality checks further down compare objects that are all alive.
    IntrusivePtr<engine::Animation> first = animateOf(text)->animation();
    engine::SpriteFrame* oldFrame = images->spriteFrame("fx::a.png");

    // Gone from the image manager, yet the cached animation still has it: built once, cloned since.
    images->unload_plist("fx");
    // Unloading the sheet directly leaves the cache alone, and the same text still finds its
    // entry.
    engine::Animation* second = animateOf(text)->animation();
    EXPECT_NE(second, first.get());
    ASSERT_EQ(second->frames().size(), 1u);
    EXPECT_EQ(second->frames()[0].spriteFrame.get(), oldFrame);

    // Unloading reserved sheets empties the cache, so a reload is seen.
    images->load_plist("actions/frames.plist", "fx");
    images->addUnloadPlist("fx");
    images->unloadReservedPlists();
    images->load_plist("actions/frames.plist", "fx");
    engine::Animation* third = animateOf(text)->animation();
    ASSERT_EQ(third->frames().size(), 1u);
    EXPECT_EQ(third->frames()[0].spriteFrame.get(), images->spriteFrame("fx::a.png"));
    EXPECT_NE(third->frames()[0].spriteFrame.get(), oldFrame);
}

TEST_F(ActionLanguageTest, CreateAnimationTakesFramesThenImageFiles) {
    ImageManager::shared()->load_plist("actions/frames.plist", "fx");
    // A name is looked up among the loaded frames first and then as an image file. The missing one
    // adds no frame but still counts: 1.5 / 3 = 0.5.
    engine::Animation* a = createAnimation({"fx::a.png", "actions/poster.png", "actions/none.png"}, 1.5f);
    ASSERT_EQ(a->frames().size(), 2u);
    EXPECT_EQ(a->frames()[0].spriteFrame.get(), ImageManager::shared()->spriteFrame("fx::a.png"));
    EXPECT_EQ(a->frames()[1].spriteFrame->rect(), engine::Rect(0, 0, 16, 16)) << "a whole image";
    EXPECT_FLOAT_EQ(a->delayPerUnit(), 0.5f) << "every name counts";

    // With first above last the frames run backwards, from run8 to run1, and single digits get no
    // padding.
    engine::Animation* down = createAnimation("fx::run", 8, 1, ".png", 0.8f);
    ASSERT_EQ(down->frames().size(), 8u);
    EXPECT_EQ(down->frames()[0].spriteFrame.get(), ImageManager::shared()->spriteFrame("fx::run8.png"));
    // An empty list has no names to divide the duration by, and must still return an animation.
    EXPECT_EQ(createAnimation(std::vector<std::string>{}, 1)->frames().size(), 0u);

    struct Pad {
        int first, last, index;
        const char* text;
    };
    // The width is that of the longer end of the range, whichever side it is on: 0 to 100 needs
    // three digits, so 7 becomes 007, while 8 to 1 needs one.
    for (const Pad& p : std::vector<Pad>{{1, 12, 1, "01"}, {1, 12, 12, "12"}, {8, 1, 3, "3"}, {0, 100, 7, "007"}})
        EXPECT_EQ(padFrameIndex(p.first, p.last, p.index), p.text);
}

TEST_F(ActionLanguageTest, ActionFilesAndElementsCarryTheTextInValue) {
    EXPECT_EQ(describe(xmlLoader::load_action_from_file("actions/pulse.xml").get()),
              "Sequence:1[ScaleTo:0.5,ScaleTo:0.5]");
    LogCapture log;
    EXPECT_FALSE(xmlLoader::load_action_from_file("actions/none.xml"));

    pugi::xml_document doc;
    // The second element has no value attribute, so it reads as an empty text and yields no
    // action.
    doc.load_string("<a value='FadeOut[0.25]'/><b/>");
    EXPECT_EQ(describe(xmlLoader::load_action(doc.child("a")).get()), "FadeOut:0.25");
    EXPECT_FALSE(xmlLoader::load_action(doc.child("b")));
}

}  // namespace
}  // namespace game
