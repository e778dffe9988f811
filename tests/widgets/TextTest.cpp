// The game's label: localised texts that follow the language, the stretch and the wrapping width kept
// through text and scale changes (measured with DejaVuSans), and the font rules of the language.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FontSearchPath.h"
#include "core/Language.h"
#include "core/Strech.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Label.h"
#include "framework/Factory.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"
#include "widgets/Text.h"

namespace game {
namespace {

// Tests the label mostly against the engine's own plain label, which lays out the same text in the
// same font, so that expected sizes and scales are computed instead of written down. The language
// is shared state: each test starts in English, and a change makes living labels set their text
// again through setString. That path is used to count updates and to create or destroy labels in
// the middle of a change. Search paths have to be in place before fonts and languages are used.
constexpr char kFont[] = "DejaVuSans.ttf";

class TextTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FontLibrary::shared().reset();
        // The fixture languages (en, de, de_sys) under tests/fixtures/text; the device speaks English.
        engine::FileSystem::shared().setSearchPaths({"text", ""});
        // Comes after setSearchPaths, which sets the list as a whole; the font folders are then
        // added to it.
        addSystemFontSearchPath();
        engine::Device::shared().setLanguage(engine::Language::English);
        // A failed assertion here ends SetUp, and the test body is then skipped, so a missing font
        // shows as this one message and not as many wrong sizes.
        ASSERT_TRUE(engine::FileSystem::shared().exists(kFont)) << "DejaVuSans.ttf (fonts-dejavu-core) not found";
        Language::shared()->set("en");
    }
    // File system and device are shared objects, so the paths and the language set above would
    // otherwise reach the tests that follow.
    void TearDown() override {
        engine::FileSystem::shared().reset();
        engine::Device::shared().reset();
        EngineTest::TearDown();
    }

    // What the engine measures for the text in the font: the reference the label is fitted against.
    static engine::Size measured(const std::string& text, unsigned size, float wrap = 0) {
        IntrusivePtr<engine::Label> label(engine::Label::createWithTTF(engine::TTFConfig(kFont, float(size)), text));
        // A width of 0 means no wrapping, and the height is left open, so the content size is that
        // of the text itself.
        label->setDimensions(wrap, 0);
        return label->contentSize();
    }

    // Leaves the scale limits of the record at their defaults; a test that needs limits sets them
    // on the result.
    static Strech fit(float w, float h, Strech::Mode mode = Strech::Mode::min) {
        Strech s;
        s.mode = mode;
        s.size = engine::Size(w, h);
        return s;
    }
};

TEST_F(TextTest, ShowsTheLocalisedTextAndFollowsTheLanguageWithItsFirstKey) {
    IntrusivePtr<Text> label = Text::create();
    label->setString("play");
    EXPECT_EQ(label->string(), "Play");
    label->setString("42");
    EXPECT_EQ(label->string(), "42") << "a text that is no key shows as it is";
    // The label shows 42 at this point, yet it turns to the text of "play": later texts do not
    // replace the remembered key.
    Language::shared()->set("de");
    EXPECT_EQ(label->string(), "Spielen") << "the first key is the one that follows the language";
    Language::shared()->set("en");
    EXPECT_EQ(label->string(), "Play");

    IntrusivePtr<Text> empty = Text::create();
    // If the empty text were taken as the first key, "quit" would not be remembered and the label
    // would not follow the change to German.
    empty->setString("");
    empty->setString("quit");
    Language::shared()->set("de");
    EXPECT_EQ(empty->string(), "Beenden") << "an empty text is no key";
}

// A label that counts its texts and, at a language change, lets another label go and makes one.
class ChangingText : public Text {
public:
    TDG_CREATE_FUNC(ChangingText)
    int texts = 0;
    // Held until the next setString of this label. When this is the last reference, the other
    // label is destroyed at that moment, in the middle of the language change.
    IntrusivePtr<Text> victim;
    IntrusivePtr<Text> made;
    bool makeOne = false;
    // Being virtual, this is also reached when a language change updates the label, which is what
    // lets the test act during the update. The count therefore includes direct calls and language
    // updates alike.
    void setString(const std::string& text) override {
        ++texts;
        Text::setString(text);
        victim = nullptr;
        if (makeOne) {
            // Cleared first, so that one request makes one label and a later language change does
            // not make another.
            makeOne = false;
            made = ChangingText::create();
            made->setString("quit");
        }
    }
};

TEST_F(TextTest, LabelsMadeOrDestroyedDuringALanguageChange) {
    // The order in which the labels are made matters: one stands before the changer, two after it,
    // and the first of those two is the one destroyed.
    IntrusivePtr<ChangingText> before = ChangingText::create();
    before->setString("play");
    IntrusivePtr<ChangingText> changer = ChangingText::create();
    changer->setString("play");
    IntrusivePtr<ChangingText> after = ChangingText::create();
    after->setString("quit");
    IntrusivePtr<ChangingText> last = ChangingText::create();
    last->setString("quit");
    // Only the changer holds them: they go during the change, before their turn.
    changer->victim = after;
    // Drops the test's own reference, so the changer's is the last one.
    after = nullptr;
    changer->makeOne = true;
    Language::shared()->set("de");
    EXPECT_EQ(before->string(), "Spielen");
    EXPECT_EQ(changer->string(), "Spielen");
    EXPECT_EQ(last->string(), "Beenden") << "the labels after a destroyed one are told";
    auto* made = static_cast<ChangingText*>(changer->made.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->texts, 1) << "a label made during the change is told from the next one on";
    // Its single setString ran during the change and already gave the German text, so the new
    // language is in force before the labels are told.
    EXPECT_EQ(made->string(), "Beenden");
    Language::shared()->set("en");
    EXPECT_EQ(made->texts, 2);
    EXPECT_EQ(made->string(), "Quit");
    // Three texts: the direct call, the change to German and the change back to English.
    EXPECT_EQ(before->texts, 3);

    // The last label of the list going while the change is told: nothing after it is told.
    IntrusivePtr<ChangingText> first = ChangingText::create();
    first->setString("play");
    IntrusivePtr<ChangingText> end = ChangingText::create();
    end->setString("play");
    // The first label now does the destroying, while the one created last is its victim.
    before->victim = end;
    end = nullptr;
    // Clears away the other labels so that the victim is really the last in the list. The changer
    // goes last of the three because the made label is reached through it.
    changer->made = nullptr;
    last = nullptr;
    changer = nullptr;
    Language::shared()->set("de");
    EXPECT_EQ(first->string(), "Spielen");
}

TEST_F(TextTest, StretchIsFittedAgainAfterEveryTextChangeWithTrueTypeMetrics) {
    IntrusivePtr<Text> label = Text::create();
    label->setTTFFontName(kFont);
    label->setFontSize(24);
    // Set before there is any text, so the fit checked below comes from setString and not from
    // this call.
    label->setStretch(fit(100, 40));
    label->setString("play");

    const engine::Size en = measured("Play", 24);
    ASSERT_GT(en.width, 0);
    // The smaller ratio wins, so the text fits both ways and keeps its proportions. A text of
    // 200x20 would get min(100 / 200, 40 / 20) = 0.5.
    EXPECT_FLOAT_EQ(label->scaleX(), std::min(100 / en.width, 40 / en.height));
    EXPECT_EQ(label->scaleX(), label->scaleY());

    Language::shared()->set("de");
    const engine::Size de = measured("Spielen", 24);
    // Makes sure the German text is really the wider one; otherwise an unchanged scale could pass
    // for a new fit.
    ASSERT_GT(de.width, en.width);
    EXPECT_FLOAT_EQ(label->scaleX(), std::min(100 / de.width, 40 / de.height)) << "the longer text fits again";
    // The small excess over 100 allows for float rounding.
    EXPECT_LE(label->contentSize().width * label->scaleX(), 100.001f);

    // The limits of the record hold as well.
    Strech capped = fit(1000, 1000);
    // A box this large would ask for a far greater scale, so the result is decided by the limits
    // alone.
    capped.maxScaleX = 1.5f;
    capped.maxScaleY = 1.5f;
    label->setStretch(capped);
    label->setString("Spielen");
    EXPECT_FLOAT_EQ(label->scaleX(), 1.5f);
}

TEST_F(TextTest, WrappingWidthStaysInTheParentsUnitsWhateverTheScale) {
    struct Row {
        float width;
        float scaleX;
        float labelWidth;
    };
    // The label width is the given width divided by the scale: 300 / 2 = 150 and 100 / 0.5 = 200.
    // A scale of 0 cannot be divided by, so 80 stays 80.
    const std::vector<Row> rows = {{300, 2, 150}, {100, 0.5f, 200}, {240, 1, 240}, {80, 0, 80}};
    for (const Row& row : rows) {
        IntrusivePtr<Text> label = Text::create();
        // The width is set first, so it is the change of scale that must work out the label width
        // again.
        label->setWidth(row.width);
        label->setScale(row.scaleX, row.scaleX);
        EXPECT_FLOAT_EQ(label->dimensions().width, row.labelWidth) << row.width << " at " << row.scaleX;
    }

    // The visible wrap of a long text: half the scale, twice the label width, the same lines on screen.
    IntrusivePtr<Text> label = Text::create();
    label->setTTFFontName(kFont);
    label->setFontSize(20);
    label->setWidth(200);
    label->setString("long");
    const int lines = label->lineCount();
    EXPECT_GT(lines, 1);
    // The parent still sees 200 units, so the label wraps at 200 / 0.5 = 400 of its own and needs
    // fewer lines.
    label->setScale(0.5f, 0.5f);
    EXPECT_LT(label->lineCount(), lines) << "wrapped at 400 label units";
    EXPECT_EQ(label->contentSize(), measured("The quick brown fox jumps over the lazy dog", 20, 400));
    label->setScale(1);  // the one-argument scale keeps the remembered one
    EXPECT_FLOAT_EQ(label->dimensions().width, 400);
}

TEST_F(TextTest, FontSizeGoesToTheFontInUse) {
    IntrusivePtr<Text> fresh = Text::create();
    // No font has been chosen yet, so the size goes to the default system font.
    fresh->setFontSize(30);
    EXPECT_EQ(fresh->systemFontName(), "Tahoma");
    EXPECT_EQ(fresh->systemFontSize(), 30);

    IntrusivePtr<Text> bitmap = Text::create();
    ASSERT_TRUE(bitmap->setBMFontFilePath("fonts/sample.fnt"));
    bitmap->setString("play");
    const engine::Size before = bitmap->contentSize();
    bitmap->setFontSize(90);
    // The size is remembered and can be read back even though the bitmap font does not use it.
    EXPECT_EQ(bitmap->getFontSize(), 90u);
    EXPECT_TRUE(bitmap->hasBitmapFont());
    EXPECT_EQ(bitmap->contentSize(), before) << "the bitmap font keeps its size";

    IntrusivePtr<Text> ttf = Text::create();
    ttf->setTTFFontName(kFont);
    ttf->setString("play");
    // Comes after font and text on purpose: the label has to be laid out again at the new size.
    ttf->setFontSize(12);
    EXPECT_EQ(ttf->ttfConfig().size, 12);
    EXPECT_EQ(ttf->contentSize(), measured("Play", 12));
}

TEST_F(TextTest, OnlySystemFontLanguagesTurnFontRequestsIntoTheirSystemFont) {
    Language::shared()->set("de_sys");
    IntrusivePtr<Text> label = Text::create();
    label->setTTFFontName(kFont);
    // The request went to the system font of the language, so no TrueType name is reported.
    EXPECT_EQ(label->getTTFFontName(), "");
    EXPECT_EQ(label->systemFontName(), "DejaVu Sans");
    // False tells the caller that the bitmap font was not taken, although the same file loads in
    // English.
    EXPECT_FALSE(label->setBMFontFilePath("fonts/sample.fnt"));
    EXPECT_FALSE(label->hasBitmapFont());
    EXPECT_EQ(label->getSystemFontName(), "DejaVu Sans");

    Language::shared()->set("en");
    // The font is asked for again after the change of language, and this time the request is taken
    // as it stands.
    label->setTTFFontName(kFont);
    EXPECT_EQ(label->getTTFFontName(), kFont);
    EXPECT_EQ(label->ttfConfig().file, kFont);
}

TEST_F(TextTest, CodeMadeLabelsFallBackToTheSystemFont) {
    // The text passed to create is a key like any other and is localised; 120 is the width at
    // which lines wrap.
    IntrusivePtr<Text> bitmap = Text::create("fonts/sample.fnt", "play", 120, engine::TextHAlign::Center);
    EXPECT_TRUE(bitmap->hasBitmapFont());
    EXPECT_EQ(bitmap->maxLineWidth(), 120);
    EXPECT_EQ(bitmap->string(), "Play");
    EXPECT_EQ(bitmap->horizontalAlignment(), engine::TextHAlign::Center);

    // A font file that cannot be loaded still gives a usable label, with a system font and the
    // localised text.
    IntrusivePtr<Text> fallback = Text::create("fonts/missing.fnt", "quit");
    EXPECT_FALSE(fallback->hasBitmapFont());
    EXPECT_EQ(fallback->systemFontName(), "Arial");
    EXPECT_EQ(fallback->systemFontSize(), 27);
    EXPECT_EQ(fallback->string(), "Quit");
}

TEST_F(TextTest, MadeFromXmlWithLocalisedTextFontAndStretch) {
    engine::testkit::TempDir dir;
    engine::FileSystem::shared().addReadableDirectory(dir.path());
    dir.write("screen.xml",
              "<node type=\"node\">"
              "<node type=\"label\" name=\"title\" fontttf=\"DejaVuSans.ttf\" fontsize=\"24\" strech=\"100x40:min\" "
              "text=\"play\"/>"
              "<node type=\"bmlabel\" name=\"score\" font=\"fonts/sample.fnt\" text=\"#n#/#m#\" textwidth=\"50\"/>"
              "</node>");
    IntrusivePtr<engine::Node> root = xmlLoader::load_node(dir.path() + "/screen.xml");
    ASSERT_TRUE(root);
    auto* title = dynamic_cast<Text*>(root->childByName("title"));
    auto* score = dynamic_cast<Text*>(root->childByName("score"));
    ASSERT_TRUE(title && score);
    EXPECT_EQ(title->string(), "Play");
    EXPECT_FLOAT_EQ(title->scaleX(), std::min(100 / measured("Play", 24).width, 40 / measured("Play", 24).height));
    // Each part between hash signs is replaced on its own: #n# gives N, #m# gives 1, and the slash
    // stays.
    EXPECT_EQ(score->string(), "N/1");
    EXPECT_EQ(score->dimensions().width, 50);

    // The property hands the label its text already localised, so that text is the label's key: a
    // screen shows a new language when it is loaded again.
    Language::shared()->set("de");
    // The remembered key is "Play", not "play". It is no key in German, so it shows as it is.
    EXPECT_EQ(title->string(), "Play");
    // Loading reads "play" from the file once more and localises it in German; the stretch is then
    // fitted to the longer text.
    IntrusivePtr<engine::Node> again = xmlLoader::load_node(dir.path() + "/screen.xml");
    ASSERT_TRUE(again);
    auto* retitled = dynamic_cast<Text*>(again->childByName("title"));
    ASSERT_TRUE(retitled);
    EXPECT_EQ(retitled->string(), "Spielen");
    EXPECT_FLOAT_EQ(retitled->scaleX(),
                    std::min(100 / measured("Spielen", 24).width, 40 / measured("Spielen", 24).height));
}

}  // namespace
}  // namespace game
