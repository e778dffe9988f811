/*
 * Checks the reader for text .fnt files and the way a Label measures with the font it gives. The
 * first tests parse fixture files or inline text and look at the metrics, at the log lines for
 * skipped input and at the null result for unusable input. The last one puts the same sample font
 * into labels and works out their sizes from advances, kerning and scale.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace engine;
using engine::texttest::fixture;
using engine::texttest::TextTest;

namespace {

class BitmapFontTest : public TextTest {};

TEST_F(BitmapFontTest, ReadsTheFntTextFormat) {
    auto font = BitmapFont::createFromFile(fixture("sample.fnt"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->nativeSize(), 20);
    EXPECT_EQ(font->lineHeight(), 24);
    EXPECT_EQ(font->base(), 20);
    EXPECT_EQ(font->glyphCount(), 4u);
    ASSERT_TRUE(font->glyph('B'));
    const BitmapFont::Glyph& b = *font->glyph('B');
    // The order is x, y, width, height, xoffset, yoffset, xadvance, page, so one comparison covers
    // the whole glyph.
    EXPECT_EQ((std::vector<int>{b.x, b.y, b.width, b.height, b.xoffset, b.yoffset, b.xadvance, b.page}),
              (std::vector<int>{8, 0, 8, 8, 1, 4, 12, 0}));
    ASSERT_TRUE(font->glyph(0xE9));
    EXPECT_FALSE(font->glyph('z'));
    // Kerning depends on the order of the pair: A before B is tightened by 2, while B before A has
    // no entry and gives 0.
    EXPECT_EQ(font->kerning('A', 'B'), -2);
    EXPECT_EQ(font->kerning('B', 'A'), 0);
    EXPECT_EQ(font->firstPage(), fixture("sample.png")) << "pages resolve next to the .fnt";

    // Our own asset font reads whole.
    FileSystem::shared().addReadableDirectory(TDG_ASSETS_DIR);
    auto score = BitmapFont::createFromFile(std::string(TDG_ASSETS_DIR) + "/fonts/score.fnt");
    ASSERT_TRUE(score);
    for (char c : std::string("0123456789 ABCXYZ+-x/:.,!?%")) EXPECT_TRUE(score->glyph(c)) << c;
    EXPECT_EQ(score->firstPage(), std::string(TDG_ASSETS_DIR) + "/fonts/score.png");
}

TEST_F(BitmapFontTest, MalformedAndTruncatedLinesAreSkippedWithALogLine) {
    testkit::LogCapture logs;
    auto font = BitmapFont::createFromFile(fixture("malformed.fnt"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphCount(), 2u);
    EXPECT_TRUE(font->glyph('A'));
    EXPECT_TRUE(font->glyph('D'));
    EXPECT_EQ(font->lineHeight(), 20) << "a later bad common line changes nothing";
    EXPECT_EQ(font->nativeSize(), 20) << "no usable info size: the line height stands in";
    EXPECT_EQ(font->pages().size(), 1u);
    // The line numbers are those in malformed.fnt. The entries are matched as parts of a log line,
    // so some stop before the closing bracket, where the message goes on.
    const char* reasons[] = {"line 5 skipped (missing xadvance)",     "line 6 skipped (bad id \"abc\")",
                             "line 7 skipped (bad xadvance",          "line 8 skipped (id out of range)",
                             "line 9 skipped (bad second",            "line 10 skipped (missing file)",
                             "line 12 skipped (lineHeight not positive)", "line 13 skipped (missing y)"};
    for (const char* r : reasons) EXPECT_EQ(logs.count(r), 1) << r;
    // The total equals the number of reasons above, so no other line of the file was rejected.
    EXPECT_EQ(logs.count("skipped"), 8);
}

TEST_F(BitmapFontTest, FilesThatAreNoFontGiveNullAndALogLine) {
    testkit::LogCapture logs;
    EXPECT_FALSE(BitmapFont::createFromFile(fixture("no_common.fnt")));
    EXPECT_FALSE(BitmapFont::createFromFile(fixture("no_such.fnt")));
    EXPECT_FALSE(BitmapFont::createFromText("", "empty.fnt"));
    // The first 15 characters are "common lineHeig", so the line breaks off before its value and
    // there is no line height to build a font on.
    EXPECT_FALSE(BitmapFont::createFromText(std::string("common lineHeight=1\0x", 21).substr(0, 15), "cut.fnt"));
    EXPECT_EQ(logs.count("cannot load bitmap font"), 4);
    // Many bad lines: the first ten are logged, the rest counted in one line.
    std::string text = "common lineHeight=10\n";
    for (int i = 0; i < 25; ++i) text += "char id=x\n";
    testkit::LogCapture many;
    EXPECT_TRUE(BitmapFont::createFromText(text, "noisy.fnt"));
    // The opening bracket keeps the summary line out of this count.
    EXPECT_EQ(many.count("skipped ("), 10);
    EXPECT_EQ(many.count("15 more malformed lines skipped"), 1);
}

// "AB" is 10 + 12 - 2 = 20 wide; in "A B" the space parts the pair, giving 10 + 5 + 12 = 27, and
// at size 10 the scale 10 / 20 halves that to 13.5. "AB\nBBB" takes its width from the longer
// line, 3 x 12 = 36, and its height from two lines, 48. The e-acute literal is split before the A,
// because A is a hex digit and would be read into the escape.
TEST_F(BitmapFontTest, LabelAdvancesAreXadvanceTimesTheScale) {
    struct Row {
        const char* text;
        float size;  // 0 = native (20)
        Size expected;
    };
    // A 10, B 12, space 5, e-acute 9; the pair A-B kerns by -2; line height 24 at the native size.
    const Row rows[] = {
        {"A", 0, {10, 24}},
        {"AB", 0, {20, 24}},
        {"BA", 0, {22, 24}},
        {"A B", 0, {27, 24}},
        {"\xC3\xA9" "A", 0, {19, 24}},
        {"AzB", 0, {22, 24}},  // unknown characters advance 0 and break the kerning pair
        {"AB\nBBB", 0, {36, 48}},
        {"AB", 40, {40, 48}},
        {"A B", 10, {13.5f, 12}},
        {"BBB", 30, {54, 36}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " at " + std::to_string(r.size));
        Label* l = Label::createWithBMFont(fixture("sample.fnt"), r.text);
        ASSERT_TRUE(l->hasBitmapFont());
        l->setBMFontSize(r.size);
        EXPECT_FLOAT_EQ(l->contentSize().width, r.expected.width);
        EXPECT_FLOAT_EQ(l->contentSize().height, r.expected.height);
        EXPECT_EQ(l->renderedFontSize(), r.size > 0 ? r.size : 20);
        // The size given with the file does the same.
        Label* other = Label::create();
        ASSERT_TRUE(other->setBMFontFilePath(fixture("sample.fnt"), Vec2::Zero, r.size));
        other->setString(r.text);
        EXPECT_EQ(other->contentSize(), l->contentSize());
    }
    // Wrapping works on bitmap advances too: "AB AB" at 20 wraps after the first "AB".
    Label* wrapped = Label::createWithBMFont(fixture("sample.fnt"), "AB AB", TextHAlign::Left, 30);
    // With 30 to fill, "AB " takes 25 and the next A would make 35, so the line ends there. The
    // space at the break is not measured: 20 wide, 2 x 24 = 48 high.
    EXPECT_EQ(wrapped->lineCount(), 2);
    EXPECT_EQ(wrapped->contentSize(), Size(20, 48));
    // Switching to a system font leaves the bitmap font.
    wrapped->setSystemFontName("Arial");
    EXPECT_FALSE(wrapped->hasBitmapFont());
}

}  // namespace
