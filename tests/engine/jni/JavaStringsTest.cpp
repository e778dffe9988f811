// UTF-8 <-> UTF-16 as the bridge converts Java strings.
#include <gtest/gtest.h>

#include "engine/jni/Utf16.h"

namespace engine {
namespace {

TEST(JavaStrings, WellFormedTextRoundTrips) {
    struct Row {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // The embedded NUL row passes explicit lengths, as construction from a plain literal would
    // stop at the NUL. For the emoji, 0x1F3F0 minus 0x10000 is 0xF3F0; its upper bits 0x3C and
    // lower ten bits 0x3F0 give the pair D83C DFF0.
    const Row rows[] = {
        {"empty", "", u""},
        {"ascii", "tower", u"tower"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two-byte", "\xC3\xBC", u"\u00FC"},
        {"three-byte", "\xE5\xA1\x94", u"\u5854"},
        {"last BMP character", "\xEF\xBF\xBF", u"\uFFFF"},
        {"first supplementary", "\xF0\x90\x80\x80", u"\U00010000"},
        {"emoji", "\xF0\x9F\x8F\xB0", u"\U0001F3F0"},
        {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(utf8ToUtf16(r.utf8), r.utf16);
        EXPECT_EQ(utf16ToUtf8(r.utf16), r.utf8);
    }
    EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x8F\xB0").size(), 2u) << "a surrogate pair, not one unit";
}

TEST(JavaStrings, IllFormedUtf8BecomesReplacementCharacters) {
    struct Row {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // One U+FFFD stands for each longest valid prefix or single bad byte. E5 A1 is a valid start,
    // so it yields one; E0 cannot be followed by 80, so E0 80 AF yields three. The literal "a\x80"
    // "b" is split because b would otherwise be read as another hex digit.
    const Row rows[] = {
        {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
        {"invalid lead byte", "\xFF", u"\uFFFD"},
        {"overlong NUL (modified UTF-8)", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate (CESU-8)", "\xED\xA0\xBC\xED\xBF\xB0", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "a\xE5\xA1", u"a\uFFFD"},
        {"truncated before ASCII", "\xF0\x9F" "b", u"\uFFFDb"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(utf8ToUtf16(r.utf8), r.utf16);
    }
}

// Units are built from numbers because a literal may not name a surrogate. A lone half must not
// consume its neighbour: the 'a' after D83C survives, and the later complete pair still converts.
TEST(JavaStrings, UnpairedSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD83C))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDFF0), u'a'}), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD83C), u'a', char16_t(0xD83C), char16_t(0xDFF0)}),
              "\xEF\xBF\xBD" "a\xF0\x9F\x8F\xB0");
}

}  // namespace
}  // namespace engine
