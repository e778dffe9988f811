/*
 * Checks how a Label measures, wraps, shrinks and draws its text. With system fonts the sizes
 * follow from fixed formulas, so the expected values can be worked out by hand and depend on no
 * installed font. Setters mark a change, and the first reader, such as contentSize, lineCount or
 * boundingBox, does the measuring; several tests set a size by hand to see whether that happened.
 * The last test runs a scene for one frame and reads the draw records.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace engine;
using engine::texttest::TextTest;

namespace {

using Overflow = Label::Overflow;

class LabelTest : public TextTest {};

// System-font metrics: every code point advances 0.5 x size; a line is 1.25 x size high.
TEST_F(LabelTest, SystemFontMetricsFollowTheFixedFormulas) {
    // A zero in dimensions or maxLineWidth leaves that side unlimited. The rendered size differs
    // from size where Shrink had to reduce it.
    struct Row {
        const char* name;
        std::string text;
        float size;
        Size dimensions;
        float maxLineWidth;
        float lineSpacing;
        Overflow overflow;
        Size expected;
        int lines;
        float rendered;
    };
    // Worked from the formulas: the text with the emoji has 13 code points, so 13 x 5 = 65 at size
    // 10. Three lines with spacing 3 have two gaps: 3 x 12.5 + 2 x 3 = 43.5. "abcdefghij" in a
    // width of 22 takes four code points a line, 4 + 4 + 2, so three lines. "aaa bbb " wraps at 40
    // but measures 35, since the space at the break is left out. The literal is split before "b"
    // because b would be read as part of the hex escape.
    const Row rows[] = {
        {"empty text has no lines", "", 20, {}, 0, 0, Overflow::None, {0, 0}, 0, 20},
        {"one line", "abc", 20, {}, 0, 0, Overflow::None, {30, 25}, 1, 20},
        {"code points, not bytes", "h\xC3\xA9llo w\xC3\xB6rld \xF0\x9F\x98\x80", 10, {}, 0, 0, Overflow::None,
         {65, 12.5f}, 1, 10},
        {"bad bytes count one each", "a\xFF\xFE" "b\xC3", 10, {}, 0, 0, Overflow::None, {25, 12.5f}, 1, 10},
        {"overlong forms and surrogates count per byte", "\xC0\xAF\xED\xA0\x80", 10, {}, 0, 0, Overflow::None,
         {25, 12.5f}, 1, 10},
        {"newline splits, widest line wins", "ab\ncdef", 10, {}, 0, 0, Overflow::None, {20, 25}, 2, 10},
        {"a trailing newline is an empty line", "a\n", 16, {}, 0, 0, Overflow::None, {8, 40}, 2, 16},
        {"line spacing between lines only", "ab\ncdef\ng", 10, {}, 0, 3, Overflow::None, {20, 43.5f}, 3, 10},
        {"negative spacing", "ab\ncd", 10, {}, 0, -2, Overflow::None, {10, 23}, 2, 10},
        // 5 per code point: "aaa bbb " is 40 and still fits; the next 'c' does not.
        {"wrap at the last space that fits", "aaa bbb ccc", 10, {}, 40, 0, Overflow::None, {35, 25}, 2, 10},
        {"a space that overflows is the break", "aaaa bbbb", 10, {}, 20, 0, Overflow::None, {20, 25}, 2, 10},
        {"no space: break between code points", "abcdefghij", 10, {}, 22, 0, Overflow::None, {20, 37.5f}, 3, 10},
        {"wrapping keeps the newlines", "aaa bbb\ncc", 10, {}, 20, 0, Overflow::None, {15, 37.5f}, 3, 10},
        {"one code point wider than the width still takes a line", "ab", 10, {}, 3, 0, Overflow::None,
         {5, 25}, 2, 10},
        {"dimension width replaces the width and wraps", "aaa bbb ccc", 10, {40, 0}, 0, 0, Overflow::None,
         {40, 25}, 2, 10},
        {"dimension width wins over the max line width", "aaa bbb ccc", 10, {60, 0}, 20, 0, Overflow::None,
         {60, 12.5f}, 1, 10},
        {"dimension height replaces the height", "abc", 20, {0, 60}, 0, 0, Overflow::None, {30, 60}, 1, 20},
        {"clamp keeps the dimensions", "aaaa aaaa aaaa", 20, {50, 30}, 0, 0, Overflow::Clamp, {50, 30}, 3, 20},
        {"resize height follows the text", "aaaa aaaa aaaa", 20, {50, 30}, 0, 0, Overflow::ResizeHeight,
         {50, 75}, 3, 20},
        // Size 12: "aaaa aaaa" is 54 wide, so it wraps to two lines of 15: 30 fits.
        {"shrink steps down by 0.5 until it fits", "aaaa aaaa", 20, {50, 30}, 0, 0, Overflow::Shrink,
         {50, 30}, 2, 12},
        // 1.25 x 15.5 = 19.375 fits 19.5; 16 would not.
        {"shrink stops on a half step", "abc", 20, {0, 19.5f}, 0, 0, Overflow::Shrink, {23.25f, 19.5f}, 1, 15.5f},
        {"shrink on a height alone", "abc\nabc", 20, {0, 20}, 0, 0, Overflow::Shrink, {12, 20}, 2, 8},
        {"shrink that already fits keeps the size", "ab", 20, {100, 100}, 0, 0, Overflow::Shrink,
         {100, 100}, 1, 20},
        {"shrink without dimensions does nothing", "abc", 20, {}, 0, 0, Overflow::Shrink, {30, 25}, 1, 20},
        {"non-positive size measures as zero", "abc", -4, {}, 0, 0, Overflow::None, {0, 0}, 1, -4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Created empty and given its text last, so the settings are all in place when the string
        // arrives.
        Label* l = Label::createWithSystemFont("", "Tahoma", r.size, r.dimensions);
        l->setMaxLineWidth(r.maxLineWidth);
        l->setLineSpacing(r.lineSpacing);
        l->setOverflow(r.overflow);
        l->setString(r.text);
        EXPECT_FLOAT_EQ(l->contentSize().width, r.expected.width);
        EXPECT_FLOAT_EQ(l->contentSize().height, r.expected.height);
        EXPECT_EQ(l->lineCount(), r.lines);
        EXPECT_FLOAT_EQ(l->renderedFontSize(), r.rendered);

        // The same configuration given at creation measures the same.
        Label* made = Label::createWithSystemFont(r.text, "Tahoma", r.size, r.dimensions);
        made->setMaxLineWidth(r.maxLineWidth);
        made->setLineSpacing(r.lineSpacing);
        made->setOverflow(r.overflow);
        EXPECT_EQ(made->contentSize(), l->contentSize());
    }
}

// The steps build on one another, so a failure early on also shifts the later values.
TEST_F(LabelTest, EverySettingThatChangesMeasuringTakesEffectAtOnce) {
    Label* l = Label::createWithSystemFont("abcd", "Arial", 10);
    EXPECT_EQ(l->contentSize(), Size(20, 12.5f));
    l->setSystemFontSize(20);
    EXPECT_EQ(l->contentSize(), Size(40, 25));
    l->setMaxLineWidth(25);
    // At size 20 a code point is 10 wide, so 25 holds two of them: two lines, 20 wide and 2 x 25
    // high.
    EXPECT_EQ(l->contentSize(), Size(20, 50));
    l->setLineSpacing(4);
    EXPECT_EQ(l->contentSize(), Size(20, 54));
    l->setWidth(100);
    // The width of 100 takes over from the max line width of 25, so the text is back on one line
    // and the spacing of 4 has no gap to fill.
    EXPECT_EQ(l->contentSize(), Size(100, 25));
    l->setHeight(10);
    EXPECT_EQ(l->contentSize(), Size(100, 10));
    l->setOverflow(Overflow::Shrink);
    // 1.25 x 8 = 10 just fits the height; 8.5 would need 10.625.
    EXPECT_EQ(l->renderedFontSize(), 8);
    l->setDimensions(0, 0);
    // Shrink is still set but has no box to fit, so the size returns to 20 and the lines to 2 x 25
    // + 4 = 54.
    EXPECT_EQ(l->contentSize(), Size(20, 54)) << "the max line width wraps again";
    EXPECT_EQ(l->renderedFontSize(), 20);
}

TEST_F(LabelTest, TheSameTextAgainDoesNotMeasureAgain) {
    Label* l = Label::createWithSystemFont("score", "Arial", 10);
    ASSERT_EQ(l->contentSize(), Size(25, 12.5f));
    // A size set from outside survives anything that does not measure.
    l->setContentSize(Size(1, 1));
    l->setString("score");
    EXPECT_EQ(l->contentSize(), Size(1, 1));
    l->refresh();
    EXPECT_EQ(l->contentSize(), Size(1, 1)) << "refresh with nothing changed measures nothing";
    // Both values are the ones already in force.
    l->setSystemFontSize(10);
    l->setLineSpacing(0);
    EXPECT_EQ(l->contentSize(), Size(1, 1)) << "unchanged settings measure nothing";
    l->setString("score!");
    EXPECT_EQ(l->contentSize(), Size(30, 12.5f));
}


// A run of setters measures once, when something first asks; whatever asks sees the size of the
// last change, and a size set from outside after a change stands until the next change.
TEST_F(LabelTest, MeasuringWaitsForTheFirstReaderAndASizeSetSinceTheChangeStands) {
    Label* l = Label::createWithSystemFont("ab", "Arial", 10);
    l->setAnchorPoint(Vec2(0.5f, 0.5f));
    l->setPosition(Vec2(100, 100));
    // Reading the box here settles the first measurement, so the changes below start with nothing
    // pending.
    ASSERT_EQ(l->boundingBox().size, Size(10, 12.5f));
    l->setString("abcd");
    l->setSystemFontSize(20);
    // The bounding box (through the transform's anchor in points) is the first reader here.
    EXPECT_EQ(l->boundingBox().origin, Vec2(80, 87.5f));
    // Four code points at size 20 give 40 x 25; centred on (100, 100) the origin is 100 - 20 = 80
    // and 100 - 12.5 = 87.5.
    EXPECT_EQ(l->boundingBox().size, Size(40, 25));
    EXPECT_EQ(l->anchorPointInPoints(), Vec2(20, 12.5f));

    l->setString("abcdef");
    // The size is set while the new string is still unmeasured. The line count read next must
    // measure it without overwriting 7 x 7.
    l->setContentSize(Size(7, 7));
    EXPECT_EQ(l->lineCount(), 1) << "the line count measures the change";
    EXPECT_EQ(l->renderedFontSize(), 20);
    EXPECT_EQ(l->contentSize(), Size(7, 7)) << "the size set after the change stands";
    // A new change ends the hold of the size set by hand: six code points, two a line, make three
    // lines of 25.
    l->setMaxLineWidth(20);
    EXPECT_EQ(l->lineCount(), 3);
    EXPECT_EQ(l->contentSize(), Size(20, 75));
}
// Two labels ask for the same missing file at different sizes, yet one log line is expected: the
// failure is remembered by path, not by size.
TEST_F(LabelTest, MissingFontFilesFallBackToSystemMetricsAndAreLoggedOnce) {
    testkit::LogCapture logs;
    Label* a = Label::createWithTTF(TTFConfig("fonts/no_such_font.ttf", 20), "abcd");
    Label* b = Label::createWithTTF(TTFConfig("fonts/no_such_font.ttf", 10), "abcd");
    EXPECT_EQ(a->contentSize(), Size(40, 25));
    EXPECT_EQ(b->contentSize(), Size(20, 12.5f));
    EXPECT_EQ(logs.count("cannot load font: fonts/no_such_font.ttf"), 1);

    Label* c = Label::createWithBMFont("fonts/no_such_font.fnt", "ab");
    Label* d = Label::createWithBMFont("fonts/no_such_font.fnt", "abc");
    EXPECT_FALSE(c->hasBitmapFont());
    // Two code points at 12 are 2 x 6 = 12 wide, and the line is 1.25 x 12 = 15 high.
    EXPECT_EQ(c->contentSize(), Size(12, 15)) << "the default system size, 12";
    EXPECT_EQ(d->contentSize(), Size(18, 15));
    EXPECT_EQ(logs.count("cannot load bitmap font: fonts/no_such_font.fnt"), 1);

    // A file that exists but is no font is treated the same way.
    Label* e = Label::createWithTTF(TTFConfig(texttest::fixture("not_a_font.ttf"), 8), "abcd");
    EXPECT_EQ(e->contentSize(), Size(16, 10));
    // One line for each of the two bad TTF paths. The bitmap message reads "bitmap font" and does
    // not match this text.
    EXPECT_EQ(logs.count("cannot load font: "), 2);
}

TEST_F(LabelTest, AFailedFontChangeKeepsTheCurrentFont) {
    Label* l = Label::createWithSystemFont("abcd", "Arial", 10);
    // The failed calls also carry a size of 40; it must not be taken over either, or the label
    // would grow without its font having changed.
    EXPECT_FALSE(l->setTTFConfig(TTFConfig("missing.ttf", 40)));
    EXPECT_FALSE(l->setBMFontFilePath("missing.fnt", Vec2::Zero, 40));
    EXPECT_FALSE(l->hasBitmapFont());
    EXPECT_EQ(l->contentSize(), Size(20, 12.5f));
    EXPECT_EQ(l->renderedFontSize(), 10);
}

TEST_F(LabelTest, DrawsOneTextCommandWithTheStringFontAndRenderedSize) {
    RefPtr<Scene> scene = Scene::create();
    host.run(scene);
    Label* sys = Label::createWithSystemFont("wave 3", "Arial", 20, Size(30, 10));
    sys->setOverflow(Overflow::Shrink);
    sys->setName("wave");
    Label* bm = Label::createWithBMFont(texttest::fixture("sample.fnt"), "AB");
    scene->addChild(sys);
    scene->addChild(bm);
    host.step();

    // Records are matched by node id, and the total of 2 shows that each label drew once.
    int texts = 0;
    for (const DrawRecord& c : Director::shared().renderer().records()) {
        if (c.nodeId == sys->objectId()) {
            ++texts;
            EXPECT_EQ(c.kind, DrawKind::Text);
            EXPECT_EQ(c.text, "wave 3");
            EXPECT_EQ(c.font, "Arial");
            EXPECT_EQ(c.fontSize, sys->renderedFontSize());
            // The box is 10 high, so the size comes down to 8, where the text is 24 wide and fits
            // 30. Drawing with the size as set would give 20.
            EXPECT_LT(c.fontSize, 20);
            EXPECT_EQ(c.nodeName, "wave");
        } else if (c.nodeId == bm->objectId()) {
            ++texts;
            EXPECT_EQ(c.kind, DrawKind::Text);
            EXPECT_EQ(c.font, texttest::fixture("sample.fnt"));
            EXPECT_EQ(c.fontSize, 20) << "the native size";
            EXPECT_EQ(c.texture, texttest::fixture("sample.png"));
        }
    }
    EXPECT_EQ(texts, 2);

    // Anchor (0.5, 0.5): the label is centred on its position.
    bm->setPosition(100, 100);
    // The sample font is 24 high at its native size, so half of it is 12.
    EXPECT_EQ(bm->boundingBox().origin, Vec2(100 - bm->contentSize().width / 2, 100 - 12));
}

}  // namespace
