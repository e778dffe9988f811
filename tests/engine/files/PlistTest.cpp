/*
 * Feeds property list text to the engine's reader and compares the resulting values and log lines
 * with literal expectations. Most tests write a document to a temporary folder or point the shared
 * FileSystem at the fixtures, then read through readValueMap or readValueVector; the last one
 * hands text straight to the parser. Lookup state lives in that shared object, so the fixture
 * resets it around each test. A LogCapture has to exist before the read it observes: good
 * documents must leave it empty, bad ones must leave exactly one line and an empty result.
 */
#include "engine/files/Plist.h"

#include <gtest/gtest.h>

#include "engine/files/FileSystem.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"

namespace {

using engine::FileSystem;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::testkit::LogCapture;
using engine::testkit::TempDir;

const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The std::string conversion is needed because kHeader is a plain pointer, and two character
// pointers cannot be added. An empty body leaves just whitespace inside <plist>, which the "empty
// plist" case relies on.
std::string plistDoc(const std::string& body) { return kHeader + std::string("<plist version=\"1.0\">\n") + body + "\n</plist>\n"; }

class PlistTest : public ::testing::Test {
protected:
    // The FileSystem outlives the test object, so directories and search paths set by one test
    // would still apply in the next. Resetting on both sides also covers tests outside this
    // fixture.
    void SetUp() override { fs.reset(); }
    void TearDown() override { fs.reset(); }
    FileSystem& fs = FileSystem::shared();
};

TEST_F(PlistTest, EveryElementKindReadsIntoItsValue) {
    TempDir dir;
    fs.addReadableDirectory(dir.path());
    // The raw string keeps quotes and line breaks as typed, while entities are left for the XML
    // parser: &#x263A; must arrive as the three UTF-8 bytes E2 98 BA. There are 22 top-level keys
    // but 21 expected entries, because "repeated" occurs twice and its later value, 2, wins.
    const std::string path = dir.write("kinds.plist", plistDoc(R"(<dict>
  <key>text</key><string>Hello &amp; &lt;welcome&gt; &#x263A;</string>
  <key>padded</key><string>  two sides  </string>
  <key>spaces</key><string>   </string>
  <key>emptyString</key><string/>
  <key>cdata</key><string><![CDATA[<b>bold</b>]]></string>
  <key>int</key><integer>42</integer>
  <key>negative</key><integer>-17</integer>
  <key>spacedInt</key><integer> 7 </integer>
  <key>bigInt</key><integer>4294967296</integer>
  <key>real</key><real>0.25</real>
  <key>exponent</key><real>-1.5e3</real>
  <key>wholeReal</key><real>2</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>when</key><date>2023-11-14T22:13:20Z</date>
  <key>blob</key><data>iVBORw0KGgo=</data>
  <key>emptyArray</key><array/>
  <key>emptyDict</key><dict/>
  <key></key><string>empty key</string>
  <key>repeated</key><integer>1</integer>
  <key>repeated</key><integer>2</integer>
  <key>list</key>
  <array>
    <integer>1</integer>
    <string>two</string>
    <array><real>3.5</real></array>
    <dict><key>four</key><true/></dict>
  </array>
</dict>)"));

    LogCapture log;
    const ValueMap m = fs.readValueMap(path);
    EXPECT_TRUE(log.lines().empty());

    // The kind of each value matters as well as its content. 4294967296 is 2 to the power 32, too
    // big for a 32-bit int, so it is expected as a double; dates and base64 data stay as the text
    // they were written in. Blanks are kept in strings but ignored around the integer 7.
    const std::pair<const char*, Value> expected[] = {
        {"text", Value("Hello & <welcome> \xE2\x98\xBA")},
        {"padded", Value("  two sides  ")},
        {"spaces", Value("   ")},
        {"emptyString", Value("")},
        {"cdata", Value("<b>bold</b>")},
        {"int", Value(42)},
        {"negative", Value(-17)},
        {"spacedInt", Value(7)},
        {"bigInt", Value(4294967296.0)},
        {"real", Value(0.25)},
        {"exponent", Value(-1500.0)},
        {"wholeReal", Value(2.0)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"when", Value("2023-11-14T22:13:20Z")},
        {"blob", Value("iVBORw0KGgo=")},
        {"emptyArray", Value(ValueVector{})},
        {"emptyDict", Value(ValueMap{})},
        {"", Value("empty key")},
        {"repeated", Value(2)},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{Value(3.5)}),
                                   Value(ValueMap{{"four", Value(true)}})})},
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        auto it = m.find(key);
        // A missing key has to end the test here, since the next line dereferences the iterator.
        ASSERT_NE(it, m.end());
        EXPECT_EQ(it->second, value);
    }
    // The loop looks up expected keys and would miss a surplus one; the size comparison catches
    // it.
    EXPECT_EQ(m.size(), std::size(expected));
}

TEST_F(PlistTest, ATopLevelArrayReadsAsAVector) {
    TempDir dir;
    fs.addReadableDirectory(dir.path());
    const std::string path =
        dir.write("waves.plist", plistDoc("<array><dict><key>count</key><integer>12</integer></dict><string>boss</string></array>"));
    LogCapture log;
    // Comparing whole vectors checks element order and the nested dict in one step.
    EXPECT_EQ(fs.readValueVector(path),
              (ValueVector{Value(ValueMap{{"count", Value(12)}}), Value("boss")}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlistTest, TexturePackerSheetsReadThroughTheSearchPaths) {
    fs.setResourceRoot(TDG_FIXTURES_DIR);
    // The search path is relative to the resource root, so a bare file name resolves to
    // <root>/plist/<name>.
    fs.setSearchPaths({"plist"});
    LogCapture log;

    const ValueMap sheet = fs.readValueMap("tower_icons.plist");
    const ValueMap frames = sheet.at("frames").asMap();
    ASSERT_EQ(frames.size(), 4u);
    const ValueMap frost = frames.at("tower_frost_lvl2.png").asMap();
    EXPECT_EQ(frost.at("textureRect").asString(), "{{100,2},{120,84}}");
    EXPECT_EQ(frost.at("spriteOffset").asString(), "{-3,5}");
    EXPECT_EQ(frost.at("spriteSourceSize").asString(), "{96,134}");
    EXPECT_TRUE(frost.at("textureRotated").asBool());
    EXPECT_TRUE(frost.at("spriteTrimmed").asBool());
    const ValueMap cannon = frames.at("tower_cannon_lvl1.png").asMap();
    EXPECT_FALSE(cannon.at("textureRotated").asBool());
    // An absent key is different from a false one: this frame has no spriteTrimmed entry, and the
    // reader must not invent a default.
    EXPECT_EQ(cannon.count("spriteTrimmed"), 0u);
    EXPECT_EQ(cannon.at("aliases"), Value(ValueVector{}));
    EXPECT_EQ(frames.at("tower_laser_lvl3.png").asMap().at("aliases"),
              Value(ValueVector{Value("tower_laser_lvl3_idle.png"), Value("tower_laser_lvl3_locked.png")}));
    const ValueMap meta = sheet.at("metadata").asMap();
    EXPECT_EQ(meta.at("format"), Value(3));
    EXPECT_EQ(meta.at("textureFileName").asString(), "tower_icons.png");
    EXPECT_EQ(meta.at("size").asString(), "{512,256}");
    EXPECT_FALSE(meta.at("premultiplyAlpha").asBool());

    // This sheet uses other key names, such as frame and rotated in place of textureRect and
    // textureRotated. The reader passes them through unchanged, so telling the formats apart is
    // left to the caller.
    const ValueMap legacy = fs.readValueMap("legacy_effects.plist");
    const ValueMap spark = legacy.at("frames").asMap().at("spark_02.png").asMap();
    EXPECT_EQ(spark.at("frame").asString(), "{{26,0},{28,20}}");
    EXPECT_EQ(spark.at("sourceColorRect").asString(), "{{2,6},{28,20}}");
    EXPECT_TRUE(spark.at("rotated").asBool());
    EXPECT_EQ(legacy.at("metadata").asMap().at("format").asInt(), 2);

    // One capture spans both reads, so a warning from either sheet fails here.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlistTest, ABrokenSheetLogsWhereAndGivesAnEmptyMap) {
    fs.setResourceRoot(TDG_FIXTURES_DIR);
    fs.setSearchPaths({"plist"});
    LogCapture log;
    EXPECT_TRUE(fs.readValueMap("broken_sheet.plist").empty());
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.lines()[0];
    // The message must hold the full resolved path although the call passed a bare name. The line
    // number checked below belongs to the fixture, so adding or removing lines above its bad tag
    // changes the expected text.
    EXPECT_NE(line.find("cannot read property list " + std::string(TDG_FIXTURES_DIR) + "/plist/broken_sheet.plist"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("mismatch"), std::string::npos) << line;
    EXPECT_NE(line.find("line 27"), std::string::npos) << line;
}

struct BadCase {
    const char* label;
    std::string text;
    const char* clue;  // part of the one log line
};

TEST_F(PlistTest, MalformedDocumentsLogOnceAndGiveNothing) {
    // 100000 levels would exhaust the stack of a parser that recursed without a limit, whereas 300
    // dicts merely exceed the limit of 256. Each dict level has its own key and the innermost
    // holds a value, so depth is the one thing wrong with that text.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    for (int i = 0; i < 100000; ++i) deep += "</array>";
    std::string deepDicts;
    for (int i = 0; i < 300; ++i) deepDicts += "<dict><key>k</key>";
    deepDicts += "<true/>";
    for (int i = 0; i < 300; ++i) deepDicts += "</dict>";

    // Clues are fragments, so the wording around them may change. The deep array case also fixes a
    // priority: its top value is an array where a dict is wanted, yet the nesting error must be
    // the one reported.
    const BadCase cases[] = {
        {"empty file", "", "No document element"},
        {"not XML", "frames = { a = 1 }", "No document element"},
        {"binary property list", std::string("bplist00\xd1\x01\x02\x53", 12), "No document element"},
        {"unclosed tag", plistDoc("<dict><key>a</key><string>x</dict>"), "mismatch"},
        {"not a property list", "<html><body>hello</body></html>", "the root element is <html>, not <plist>"},
        {"empty plist", plistDoc(""), "<plist> holds no value"},
        {"key without a value", plistDoc("<dict><key>lonely</key></dict>"), "key \"lonely\" has no value"},
        {"value without a key", plistDoc("<dict><string>x</string></dict>"), "<key> expected in <dict>, found <string>"},
        {"unknown element", plistDoc("<dict><key>a</key><float>1</float></dict>"), "unknown element <float>"},
        {"bad integer", plistDoc("<dict><key>a</key><integer>12abc</integer></dict>"), "bad integer \"12abc\""},
        {"empty integer", plistDoc("<dict><key>a</key><integer/></dict>"), "bad integer \"\""},
        {"integer out of range", plistDoc("<dict><key>a</key><integer>99999999999999999999</integer></dict>"),
         "bad integer"},
        {"bad real", plistDoc("<dict><key>a</key><real>1.2.3</real></dict>"), "bad real \"1.2.3\""},
        {"element inside a string", plistDoc("<dict><key>a</key><string>x<b/>y</string></dict>"),
         "unexpected <b> inside <string>"},
        {"top value an array", plistDoc("<array/>"), "the top value is an array, not a dict"},
        {"top value a string", plistDoc("<string>x</string>"), "the top value is a string, not a dict"},
        {"deeply nested arrays", plistDoc(deep), "nested deeper than 256 levels"},
        {"deeply nested dicts", plistDoc(deepDicts), "nested deeper than 256 levels"},
    };
    TempDir dir;
    fs.addReadableDirectory(dir.path());
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each round overwrites the same file, so the reader has to see the new text and not a
        // result kept from the round before.
        const std::string path = dir.write("bad.plist", c.text);
        // Created inside the loop so that the count of one applies to a single case.
        LogCapture log;
        EXPECT_TRUE(fs.readValueMap(path).empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("cannot read property list " + path + ": ")) << log.lines()[0];
        EXPECT_TRUE(log.contains(c.clue)) << log.lines()[0];
    }
}

TEST_F(PlistTest, ADictWhereAnArrayIsExpectedLogsAndGivesNothing) {
    LogCapture log;
    // The second argument serves as the name shown in the message; no file is written here.
    // Comparing the complete list pins both the exact wording and the number of lines.
    EXPECT_TRUE(engine::plist::parseVector(plistDoc("<dict/>"), "levels.plist").empty());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"cannot read property list levels.plist: the top value is a dict, not an array"}));
}

}  // namespace
