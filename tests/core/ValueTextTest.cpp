// Text forms of values, one table per family.

#include <climits>
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Convert.h"
#include "core/JsonConvert.h"
#include "engine/testkit/EngineTest.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The fixture gives a 1024x768 design resolution, which the anchored point forms read.
class ValueText : public testing_support::GameTest {};

TEST_F(ValueText, Booleans) {
    struct Row { const char* text; bool value; };
    // Matching is by exact spelling: "true" and "True" count, but "TRUE" does not, so case is not
    // simply ignored. Text outside the accepted spellings, the empty string included, reads as
    // false instead of failing.
    for (const Row& r : std::vector<Row>{{"yes", true}, {"Yes", true}, {"True", true}, {"true", true}, {"1", true},
                                         {"TRUE", false}, {"on", false}, {"", false}, {"no", false}, {"2", false}}) {
        EXPECT_EQ(strTo<bool>(r.text), r.value) << r.text;
    }
    EXPECT_EQ(toStr(true), "yes");
    EXPECT_EQ(toStr(false), "no");
}

TEST_F(ValueText, Integers) {
    struct Row { const char* text; int value; };
    // Leading white space is skipped, one sign is taken, then digits up to the first other
    // character, so " -12x" gives -12 and "+-3" gives 0. Numbers out of range stop at the nearest
    // int limit. The two long rows differ: eleven nines still fit in 64 bits, twenty-seven do not,
    // and both must end at INT_MAX.
    for (const Row& r : std::vector<Row>{{"42", 42}, {" -12x", -12}, {"+7", 7}, {"", 0}, {"abc", 0}, {"3.9", 3},
                                         {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"+-3", 0},
                                         {"\t\n 8", 8}, {"-", 0},
                                         {"999999999999999999999999999", INT_MAX}, {"- 4", 0}}) {
        EXPECT_EQ(strTo<int>(r.text), r.value) << r.text;
    }
    EXPECT_EQ(toStr(-5), "-5");

    struct URow { const char* text; unsigned long value; };
    for (const URow& r : std::vector<URow>{{"17", 17}, {"  8", 8}, {"x", 0}, {"", 0},
                                           {"99999999999999999999999", ULONG_MAX}}) {
        EXPECT_EQ(strTo<unsigned long>(r.text), r.value) << r.text;
    }
    // 4294967297 is 2^32 + 1, so its low 32 bits leave 1. An unsigned int therefore wraps where an
    // int stops at its limit.
    EXPECT_EQ(strTo<unsigned int>("4294967297"), 1u) << "cut to 32 bits";
    EXPECT_EQ(toStr(17ul), "17");
    EXPECT_EQ(toStr(17u), "17");
}

TEST_F(ValueText, Floats) {
    struct Row { const char* text; float value; };
    // The longest leading part that forms a number counts: "2e" drops its unfinished exponent, and
    // "-0x1p1" is hexadecimal, -1 times 2^1. Two dots make a range only with a number after them,
    // so "2.5.." and "4..x" give their first number.
    for (const Row& r : std::vector<Row>{{"3.5", 3.5f}, {"5", 5}, {"-0.25", -0.25f}, {"", 0}, {"abc", 0},
                                         {"2.5..", 2.5f}, {"4..x", 4}, {" +1.5", 1.5f}, {"+-1", 0},
                                         {".5", 0.5f}, {"1e3", 1000}, {"2e", 2}, {"0x10", 16}, {"-0x1p1", -2},
                                         {"1.5f", 1.5f}, {".", 0}}) {
        EXPECT_FLOAT_EQ(strTo<float>(r.text), r.value) << r.text;
    }
    // What strtof reads beyond plain decimals reads the same.
    EXPECT_TRUE(std::isinf(strTo<float>("1e50"))) << "beyond the float range";
    EXPECT_TRUE(std::isinf(strTo<float>("-inf")));
    EXPECT_TRUE(std::isnan(strTo<float>("nan")));
    EXPECT_EQ(strTo<float>("1e-50"), 0.0f);
    // The result is random, so one read would prove little. The 200 reads check that the lower
    // bound may be reached and the upper one may not.
    for (int i = 0; i < 200; ++i) {
        float v = strTo<float>("1..2");
        ASSERT_GE(v, 1.0f);
        ASSERT_LT(v, 2.0f);
    }
    // Both reads use the same text, so a reader that remembered its result for a text would fail
    // here.
    float a = strTo<float>("10...20"), b = strTo<float>("10...20");
    EXPECT_NE(a, b) << "a range is a fresh draw at every read";
    // Writing keeps two decimals, so a float with more of them does not come back unchanged, while
    // floatToStr2 writes six.
    EXPECT_EQ(toStr(1.0f / 3.0f), "0.33");
    EXPECT_EQ(floatToStr2(0.5f), "0.500000");
}

TEST_F(ValueText, PointsSizesAndRectangles) {
    struct Row { const char* text; engine::Vec2 value; };
    // A prefix works on the value of what follows it. "frame:" multiplies by the resolution, so
    // 0.5x0.5 gives 512x384. The side names add to the coordinates: "right:-10x20" is 1024 - 10
    // and 20. In "frame:right:0x0" the inner part gives 1024x0 first, which is then multiplied to
    // 1024 * 1024. "add:" separates whole terms, each with its own prefix:
    // "frame:1x1add:right:0x0" is 1024x768 plus 1024x0. Text without an "x" gives zero for both.
    const std::vector<Row> rows = {
        {"100x50", {100, 50}},         {"frame:0.5x0.5", {512, 384}}, {"right:-10x20", {1014, 20}},
        {"top:1x-2", {1, 766}},        {"righttop:0x0", {1024, 768}}, {"halfbottom:1x1", {513, 1}},
        {"halftop:0x0", {512, 768}},   {"lefthalf:0x0", {0, 384}},    {"righthalf:0x0", {1024, 384}},
        {"10x10add:5x5", {15, 15}},    {"1x1add:2x2add:3x3", {6, 6}}, {"frame:1x1add:right:0x0", {2048, 768}},
        {"frame:right:0x0", {1024 * 1024, 0}}, {"12", {0, 0}},       {"", {0, 0}},
        // Whole numbers read at once, and the forms next to them that the general reader takes.
        {"-20x-3", {-20, -3}},         {"1234567x-7654321", {1234567, -7654321}}, {"12345678x1", {12345678, 1}},
        {" 5x6", {5, 6}},              {"5x6 ", {5, 6}},              {"+5x6", {5, 6}},
        {"0x0.5", {0, 0.5f}},          {"5x", {5, 0}},                {"x5", {0, 5}},
        {"5x6x7", {5, 6}},             {"-x1", {0, 1}},
    };
    for (const Row& r : rows) {
        engine::Vec2 p = strTo<engine::Vec2>(r.text);
        EXPECT_FLOAT_EQ(p.x, r.value.x) << r.text;
        EXPECT_FLOAT_EQ(p.y, r.value.y) << r.text;
    }
    // EXPECT_FLOAT_EQ takes 0 and -0 as equal, so the table could not notice a lost sign.
    EXPECT_TRUE(std::signbit(strTo<engine::Vec2>("-0x1").x)) << "a minus zero stays one";
    EXPECT_EQ(toStr(engine::Vec2(1, 2)), "1.00x2.00");
    EXPECT_EQ(toStr(engine::Size(3, 4.5f)), "3.00x4.50");
    EXPECT_EQ(strTo<engine::Size>("30x40"), engine::Size(30, 40));

    EXPECT_EQ(toStr(engine::Rect(0, 0, 10, 20)), "0.00x0.00,10.00x20.00");
    EXPECT_EQ(strTo<engine::Rect>("1x2,30x40"), engine::Rect(1, 2, 30, 40));
    EXPECT_EQ(strTo<engine::Rect>("1x2"), engine::Rect(1, 2, 0, 0)) << "a missing size stays zero";
    // The round trip is exact because 7.25 fits in the two decimals that are written; 1/3 would
    // return as 0.33.
    engine::Rect back = strTo<engine::Rect>(toStr(engine::Rect(-5, 6, 7.25f, 8)));
    EXPECT_EQ(back, engine::Rect(-5, 6, 7.25f, 8));
}

TEST_F(ValueText, Colours) {
    struct Row { const char* text; engine::Color4B value; };
    // Each pair of digits is read on its own as a hexadecimal number up to the first character
    // that is none: "f?" gives 15, not 240, and "zz" gives 0. Text that is too short gives white,
    // not a partly filled colour.
    for (const Row& r : std::vector<Row>{{"ff8000", {255, 128, 0, 255}}, {"", {255, 255, 255, 255}},
                                         {"00ff", {255, 255, 255, 255}}, {"0A0b0C", {10, 11, 12, 255}},
                                         {"f?zz00", {15, 0, 0, 255}}}) {
        engine::Color3B c = strTo<engine::Color3B>(r.text);
        EXPECT_EQ(c, engine::Color3B(r.value.r, r.value.g, r.value.b)) << r.text;
    }
    // The form with alpha needs all eight digits. Six digits, a full colour for Color3B, give
    // opaque white here and not that colour with alpha 255.
    for (const Row& r : std::vector<Row>{{"ff800080", {255, 128, 0, 128}}, {"", {255, 255, 255, 255}},
                                         {"ff8000", {255, 255, 255, 255}}, {"000000FF", {0, 0, 0, 255}}}) {
        EXPECT_EQ(strTo<engine::Color4B>(r.text), r.value) << r.text;
    }
}

TEST_F(ValueText, BlendFunctions) {
    struct Row { const char* text; engine::BlendFunc value; };
    for (const Row& r : std::vector<Row>{{"disable", engine::BlendFunc::Disable},
                                         {"additive", engine::BlendFunc::Additive},
                                         {"alphapremultiplied", engine::BlendFunc::AlphaPremultiplied},
                                         {"alphanonpremultiplied", engine::BlendFunc::AlphaNonPremultiplied}}) {
        EXPECT_EQ(strTo<engine::BlendFunc>(r.text), r.value) << r.text;
        EXPECT_EQ(toStr(r.value), r.text);
    }
    // Names are case-sensitive, and an unknown one falls back to Disable.
    EXPECT_EQ(strTo<engine::BlendFunc>("Additive"), engine::BlendFunc::Disable);
    EXPECT_EQ(toStr(engine::BlendFunc{0, 0}), "");
}

TEST_F(ValueText, Stretches) {
    struct Row {
        const char* text;
        Strech::Mode mode;
        engine::Size size;
        float maxX, maxY, minX, minY;
    };
    // A limit that is not given stays -1. "max" and "min" set both axes and win over the keys for
    // one axis wherever they stand: "maxx:1,max:4" gives 4 and 4, and "min:0.1,miny:9" gives 0.1
    // twice. The mode follows the last colon before the bracket, so "frame:1x1:xy" keeps
    // "frame:1x1" as its size. Without a colon both size and mode are lost, yet the limits are
    // still read.
    const std::vector<Row> rows = {
        {"200x100:min", Strech::Mode::min, {200, 100}, -1, -1, -1, -1},
        {"200x100:xy[max:2]", Strech::Mode::xy, {200, 100}, 2, 2, -1, -1},
        {"200x100:min[max:1.5]", Strech::Mode::min, {200, 100}, 1.5f, 1.5f, -1, -1},
        {"10x10:x[maxx:1,maxu:2,minx:0.5,miny:0.25]", Strech::Mode::x, {10, 10}, 1, 2, 0.5f, 0.25f},
        {"10x10:y[maxy:3]", Strech::Mode::y, {10, 10}, -1, -1, -1, -1},  // "maxy" is not a key
        {"10x10:max[maxx:1,max:4,min:0.1,miny:9]", Strech::Mode::max, {10, 10}, 4, 4, 0.1f, 0.1f},
        {"10x10:stretch", Strech::Mode::none, {10, 10}, -1, -1, -1, -1},
        {"no colon[max:2]", Strech::Mode::none, {0, 0}, 2, 2, -1, -1},
        {"frame:1x1:xy", Strech::Mode::xy, {1024, 768}, -1, -1, -1, -1},
    };
    for (const Row& r : rows) {
        Strech s = strTo<Strech>(r.text);
        EXPECT_EQ(s.mode, r.mode) << r.text;
        EXPECT_EQ(s.size, r.size) << r.text;
        EXPECT_FLOAT_EQ(s.maxScaleX, r.maxX) << r.text;
        EXPECT_FLOAT_EQ(s.maxScaleY, r.maxY) << r.text;
        EXPECT_FLOAT_EQ(s.minScaleX, r.minX) << r.text;
        EXPECT_FLOAT_EQ(s.minScaleY, r.minY) << r.text;
    }
}

TEST_F(ValueText, KeyCodes) {
    using engine::KeyCode;
    struct Row { const char* text; KeyCode code; const char* back; };
    // Several names may read as one code, but a code writes one name, so text need not survive a
    // round trip: "SHIFT" comes back as "LEFT_SHIFT", and "LEFT_CTRL" as "CTRL". Letters must be
    // capitals; "k" gives None, which writes as empty text.
    for (const Row& r : std::vector<Row>{{"ESCAPE", KeyCode::Escape, "ESCAPE"},
                                         {"SHIFT", KeyCode::Shift, "LEFT_SHIFT"},
                                         {"LEFT_CTRL", KeyCode::Ctrl, "CTRL"},
                                         {"LEFT_ALT", KeyCode::Alt, "ALT"},
                                         {"RETURN", KeyCode::Return, "RETURN"},
                                         {"ENTER", KeyCode::Enter, "ENTER"},
                                         {"F9", KeyCode::F9, "F9"},
                                         {"3", KeyCode::Digit3, "3"},
                                         {"K", KeyCode::K, "K"},
                                         {"=", KeyCode::Equal, "="},
                                         {"-", KeyCode::Minus, "-"},
                                         {"k", KeyCode::None, ""},
                                         {"", KeyCode::None, ""}}) {
        EXPECT_EQ(strTo<KeyCode>(r.text), r.code) << r.text;
        EXPECT_EQ(toStr(r.code), r.back) << r.text;
    }
}

TEST_F(ValueText, ListsAndPrefixes) {
    struct SplitRow { const char* text; std::vector<std::string> pieces; };
    for (const SplitRow& r : std::vector<SplitRow>{{"a/b/", {"a", "b", ""}}, {"", {}}, {"a//b", {"a", "", "b"}},
                                                   {"/", {"", ""}}, {"one", {"one"}}}) {
        // The list starts with an element to show that split appends and does not clear. Empty
        // text adds nothing, whereas a lone "/" adds two empty pieces.
        std::vector<std::string> out{"kept"};
        split(out, r.text, '/');
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), r.pieces.begin(), r.pieces.end());
        EXPECT_EQ(out, expected) << r.text;
    }
    std::list<std::string> asList;
    split(asList, "x,y", ',');
    EXPECT_EQ(asList, (std::list<std::string>{"x", "y"}));

    std::vector<int> ints{9};
    split_t(ints, "1,-2,x", ',');
    // A piece that is no number is not skipped but becomes 0, so positions in the list still match
    // those in the text.
    EXPECT_EQ(ints, (std::vector<int>{9, 1, -2, 0}));
    EXPECT_EQ((split_t<std::vector<float>>("0.5,2", ',')), (std::vector<float>{0.5f, 2}));
    EXPECT_EQ((split_t<std::vector<unsigned int>>("", ',')), std::vector<unsigned int>{});

    EXPECT_EQ(join_t(std::vector<std::string>{"a", "b", "c"}, "/"), "a/b/c");
    EXPECT_EQ(join_t(std::vector<unsigned int>{1, 20}, ", "), "1, 20");
    EXPECT_EQ(join_t(std::vector<std::string>{}, ","), "");

    struct PrefixRow { const char* text; const char* prefix; bool match; const char* rest; };
    // One colon right after the prefix is dropped from the rest, and only one: "name::v" leaves
    // ":v". The colon is optional, so "namevalue" matches too.
    for (const PrefixRow& r : std::vector<PrefixRow>{{"name:value", "name", true, "value"},
                                                     {"name:value", "name:", true, "value"},
                                                     {"runevent:close", "runevent:", true, "close"},
                                                     {"namevalue", "name", true, "value"},
                                                     {"name::v", "name", true, ":v"},
                                                     {"nam", "name", false, "unchanged"},
                                                     {"xname", "name", false, "unchanged"}}) {
        // The preset text shows that a failed match leaves the caller's string as it was.
        std::string rest = "unchanged";
        EXPECT_EQ(startsWith(r.text, r.prefix, rest), r.match) << r.text;
        EXPECT_EQ(rest, r.rest) << r.text;
        EXPECT_EQ(startsWith(r.text, r.prefix), r.match) << r.text;
    }
}

TEST_F(ValueText, JsonDocuments) {
    rapidjson::Document doc = strTo<rapidjson::Document>(R"({ "a" : [1, 2.5, "x"], "b": {"c": true} })");
    // The lookups below need an object, so the test stops here if the parse failed.
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["a"].Size(), 3u);
    EXPECT_EQ(toStr(doc), R"({"a":[1,2.5,"x"],"b":{"c":true}})") << "written compactly";
    // Text that does not parse gives a null document, not the part read before the error; it is
    // then written as "null", so the broken text is not kept.
    EXPECT_TRUE(strTo<rapidjson::Document>("{broken").IsNull());
    EXPECT_TRUE(strTo<rapidjson::Document>("").IsNull());
    EXPECT_EQ(toStr(strTo<rapidjson::Document>("{broken")), "null");
}

}  // namespace
}  // namespace game
