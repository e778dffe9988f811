/*
 * Measures labels set in a real DejaVuSans face and compares the sizes with one another, so no
 * glyph metric is written down here. The fixture finds the font and opens its directory, and its
 * measuring helper builds a fresh label per call. The tests then set a label's size against sizes
 * measured from its parts, such as prefixes, single letters, words and lines, to check wrapping,
 * spacing, shrinking and changes of config.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace engine;
using engine::texttest::TextTest;

namespace {

class TrueTypeLabelTest : public TextTest {
protected:
    // The base set-up comes first because it resets the shared font library. The assertion is
    // fatal, so a machine without the font fails here and the test body does not run. Cutting the
    // path at its last slash leaves the directory that holds the font.
    void SetUp() override {
        TextTest::SetUp();
        font = texttest::dejaVuSans();
        ASSERT_FALSE(font.empty()) << "DejaVuSans.ttf not found (Debian package fonts-dejavu-core)";
        // Named by its absolute path, outside the fixtures.
        FileSystem::shared().addReadableDirectory(font.substr(0, font.rfind('/')));
    }
    // Zero for maxLineWidth leaves lines unwrapped, so only newlines split the text. The spacing
    // is set after creation, and the size read back must already include it.
    Size measure(const std::string& text, float size, float maxLineWidth = 0, float lineSpacing = 0) {
        Label* l = Label::createWithTTF(TTFConfig(font, size), text, TextHAlign::Left, maxLineWidth);
        l->setLineSpacing(lineSpacing);
        return l->contentSize();
    }
    std::string font;
};

TEST_F(TrueTypeLabelTest, LoadsTheFaceOnceAndMeasuresWithIt) {
    testkit::LogCapture logs;
    Label* a = Label::createWithTTF(TTFConfig(font, 24), "Tower");
    Label* b = Label::createWithSystemFont("Tower", "Arial", 24);
    EXPECT_NE(a->contentSize(), b->contentSize()) << "real glyph advances, not the system formula";
    EXPECT_TRUE(FontLibrary::shared().face(font) == FontLibrary::shared().face(font));
    EXPECT_EQ(logs.count("cannot load font"), 0);
}

TEST_F(TrueTypeLabelTest, WidthGrowsWithTheTextAndBothGrowWithTheSize) {
    const std::string text = "The quick brown fox jumps over 13 lazy dogs";
    // Starting at 0 makes the first prefix, "T", prove a positive width. The prefix "The " must
    // also be wider than "The", so a trailing space counts on an unwrapped line.
    float previous = 0;
    for (size_t n = 1; n <= text.size(); ++n) {
        SCOPED_TRACE(text.substr(0, n));
        const Size s = measure(text.substr(0, n), 20);
        EXPECT_GT(s.width, previous);
        EXPECT_EQ(s.width, std::floor(s.width)) << "advances are whole pixels";
        previous = s.width;
    }
    Size before;
    for (float size = 6; size <= 96; size += 2.5f) {
        SCOPED_TRACE(size);
        const Size s = measure("Wave 12 of 20", size);
        EXPECT_GT(s.width, before.width);
        EXPECT_GT(s.height, before.height);
        before = s;
    }
    // The line height is the face's ascender-to-descender span scaled, so it is linear in the size.
    EXPECT_FLOAT_EQ(measure("x", 40).height, 2 * measure("x", 20).height);
    EXPECT_FLOAT_EQ(measure("x", 20).height, measure("W", 20).height);
}

TEST_F(TrueTypeLabelTest, KerningPullsPairsTogether) {
    // DejaVuSans kerns "AV"; a space between them breaks the pair.
    const float pair = measure("AV", 32).width;
    const float apart = measure("A", 32).width + measure("V", 32).width;
    EXPECT_LT(pair, apart);
    // Exact equality of summed floats relies on advances being whole pixels, and requires that
    // neither letter kerns with the space.
    EXPECT_EQ(measure("A V", 32).width, apart + measure(" ", 32).width);
}

TEST_F(TrueTypeLabelTest, WrappingSplitsAtSpacesAndElseBetweenCodePoints) {
    const float size = 18;
    const float first = measure("alpha beta", size).width;
    const float second = measure("gamma delta", size).width;
    const float wrap = std::max(first, second) + 1;
    // Precondition: three words must be too wide, which forces the break after "beta" and makes
    // the two measured pairs the two lines.
    ASSERT_GT(measure("alpha beta gamma", size).width, wrap);
    Label* l = Label::createWithTTF(TTFConfig(font, size), "alpha beta gamma delta", TextHAlign::Left, wrap);
    EXPECT_EQ(l->lineCount(), 2);
    EXPECT_EQ(l->contentSize().width, std::max(first, second)) << "the breaking space is dropped";
    EXPECT_FLOAT_EQ(l->contentSize().height, 2 * measure("a", size).height);

    // One word wider than the width: it breaks between code points.
    const float ws = measure("WWWW", size).width;
    // The half point lets the four W's fit but is less than a whole-pixel advance, so the first i
    // has to start the second line.
    Label* word = Label::createWithTTF(TTFConfig(font, size), "WWWWiii", TextHAlign::Left, ws + 0.5f);
    EXPECT_EQ(word->lineCount(), 2);
    EXPECT_EQ(word->contentSize().width, ws);

    // A dimension width wraps the same way and becomes the width.
    Label* boxed = Label::createWithTTF(TTFConfig(font, size), "alpha beta gamma delta");
    boxed->setDimensions(wrap, 0);
    EXPECT_EQ(boxed->lineCount(), 2);
    EXPECT_EQ(boxed->contentSize().width, wrap);
}

TEST_F(TrueTypeLabelTest, NewlinesAndLineSpacingAddHeight) {
    const float one = measure("Gold", 24).height;
    EXPECT_FLOAT_EQ(measure("Gold\nGems", 24).height, 2 * one);
    EXPECT_FLOAT_EQ(measure("Gold\nGems\nLives", 24).height, 3 * one);
    // Three lines have two gaps, so a spacing of 6 adds 12.
    EXPECT_FLOAT_EQ(measure("Gold\nGems\nLives", 24, 0, 6).height, 3 * one + 2 * 6);
    EXPECT_FLOAT_EQ(measure("Gold", 24, 0, 6).height, one) << "no spacing under a single line";
    EXPECT_EQ(measure("Gold\nGems", 24).width, std::max(measure("Gold", 24).width, measure("Gems", 24).width));
}

TEST_F(TrueTypeLabelTest, ShrinkChoosesTheLargestHalfStepThatFits) {
    const std::string text = "Build towers along the road to stop every wave before it reaches the gate";
    const Size box(220, 60);
    Label* l = Label::createWithTTF(TTFConfig(font, 40), text);
    l->setDimensions(box.width, box.height);
    l->setOverflow(Label::Overflow::Shrink);
    const float chosen = l->renderedFontSize();
    EXPECT_LT(chosen, 40);
    EXPECT_GT(chosen, 0);
    // Halves are exact in floats, so the remainder can be compared with 0: a chosen size of 17.5
    // would leave 22.5, which is 45 steps.
    EXPECT_EQ(std::fmod(40 - chosen, 0.5f), 0) << "steps of 0.5";
    EXPECT_EQ(l->contentSize(), box);

    // Measures independently of the shrinking label: the text is wrapped to the box width with no
    // height limit, so a size fails when its lines stack higher than 60 or one is wider than 220.
    const auto fits = [&](float size) {
        const Size s = measure(text, size, box.width);
        return s.width <= box.width && s.height <= box.height;
    };
    EXPECT_TRUE(fits(chosen));
    EXPECT_FALSE(fits(chosen + 0.5f)) << "the step above does not fit";

    // Shrink starts again from the configured size when the text gets shorter.
    l->setString("Go!");
    EXPECT_EQ(l->renderedFontSize(), 40);
}

TEST_F(TrueTypeLabelTest, ChangingTheConfigRemeasuresAndAFailedOneKeepsTheFace) {
    Label* l = Label::createWithTTF(TTFConfig(font, 20), "Upgrade");
    const Size at20 = l->contentSize();
    EXPECT_TRUE(l->setTTFConfig(TTFConfig(font, 30)));
    EXPECT_GT(l->contentSize().width, at20.width);
    EXPECT_FALSE(l->setTTFConfig(TTFConfig("fonts/missing.ttf", 10)));
    // The failed call must leave both the config and the measured size at 30, not at the rejected
    // 10.
    EXPECT_EQ(l->ttfConfig().size, 30);
    EXPECT_EQ(l->contentSize(), measure("Upgrade", 30));
    // Non-font settings of the config do not change measuring.
    TTFConfig bold(font, 30);
    bold.bold = true;
    bold.outlineSize = 2;
    EXPECT_TRUE(l->setTTFConfig(bold));
    EXPECT_EQ(l->contentSize(), measure("Upgrade", 30));
    // Code points the face lacks advance by its missing-glyph box; bad bytes do too.
    EXPECT_GT(measure("\xE4\xB8\x80\xFF", 20).width, 0);
}

}  // namespace
