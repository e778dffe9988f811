// JSON text and files: the jsoncpp helper (lenient reading, one-blank indentation, partial results of
// bad texts) and the rapidjson cursor (building, reading, navigation, files, bad input).

#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/JsonConvert.h"
#include "core/JsonHelper.h"
#include "core/RapidJsonNode.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::testkit::LogCapture;

// Checks two JSON layers against texts and files written into the test's own folder. JsonHelper
// turns text into jsoncpp values and keeps whatever was read before an error. RapidJsonNode is a
// cursor into a shared document: several nodes can look at one document, a write through one is
// seen through the others, and a node without a value refuses writes. The last test calls
// parseJson and writeJson directly on a rapidjson document. Unlike JsonHelper, both the node and
// parseJson keep their earlier content when a text is bad.
class JsonDocuments : public testing_support::GameTest {
protected:
    // Returns the path of the written file, ready to hand to a loader.
    std::string file(const std::string& name, const std::string& text) { return writable.write(name, text); }
    std::string readBack(const std::string& path) { return engine::FileSystem::shared().readText(path); }
};

// The output starts as "untouched" because toString leaves it alone for a node without a value.
// That keeps a missing node apart from one holding JSON null, which writes "null".
std::string text(const RapidJsonNode& node) {
    std::string out = "untouched";
    node.toString(out);
    return out;
}

// --- JsonHelper ---

TEST_F(JsonDocuments, HelperReadsLenientTextAndWritesOneMemberALine) {
    const Json::Value v = JsonHelper::strToJson(R"(
        // the league's table
        { "name": "gold", "days": 7, "bots": [ {"level": 3} ] /* trailing note */ })");
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v["name"].asString(), "gold");
    EXPECT_EQ(v["bots"][0]["level"].asInt(), 3);

    // Built in code and so free of comments, which makes the exact layout predictable: one blank
    // of indentation and no line break at the end.
    Json::Value plain(Json::objectValue);
    plain["a"] = 1;
    plain["b"] = "x";
    EXPECT_EQ(JsonHelper::jsonToStr(plain), "{\n \"a\" : 1,\n \"b\" : \"x\"\n}");

    // What is written reads back as the same value, the comments included in the text.
    const std::string written = JsonHelper::jsonToStr(v);
    EXPECT_NE(written.find("// the league's table"), std::string::npos) << written;
    EXPECT_EQ(JsonHelper::strToJson(written), v);
}

// The type is that of the value left after reading; logged tells whether the reader has to
// complain.
struct BadTextRow {
    const char* name;
    std::string text;
    Json::ValueType type;
    bool logged;
};

TEST_F(JsonDocuments, HelperGivesWhatTheReaderBuiltForBadText) {
    // Empty and blank texts are no error and stay silent. 600 nested arrays are balanced JSON but
    // exceed the reader's depth limit, and here nothing of the partial result is kept.
    const std::vector<BadTextRow> rows = {
        {"empty", "", Json::nullValue, false},
        {"blank", " \n\t", Json::nullValue, false},
        {"fails at once", "nonsense", Json::nullValue, true},
        // The object and its first member were read before the error.
        {"fails later", R"({"a": 1, "b": [1, 2)", Json::objectValue, true},
        {"too deep", std::string(600, '[') + std::string(600, ']'), Json::nullValue, true},
    };
    // A capture per row keeps one row's message from counting for the next.
    for (const BadTextRow& row : rows) {
        LogCapture log;
        const Json::Value v = JsonHelper::strToJson(row.text);
        EXPECT_EQ(v.type(), row.type) << row.name;
        EXPECT_EQ(log.contains("JsonHelper: bad JSON text"), row.logged) << row.name;
    }
    // The unfinished array b does not cost the member a that was read before it.
    EXPECT_EQ(JsonHelper::strToJson(R"({"a": 1, "b": [1, 2)")["a"].asInt(), 1);
}

TEST_F(JsonDocuments, HelperLoadsFilesAndAMissingOneIsNull) {
    const std::string path = file("ini/league.json", R"({"seasons": [28800, 86400]})");
    const Json::Value v = JsonHelper::load(path);
    ASSERT_TRUE(v.isMember("seasons"));
    EXPECT_EQ(v["seasons"][1].asInt(), 86400);
    EXPECT_TRUE(JsonHelper::load(writable.path() + "/ini/none.json").isNull());
}

// --- RapidJsonNode ---

TEST_F(JsonDocuments, NodeBuildsADocumentAndReadsItBack) {
    RapidJsonNode root;
    RapidJsonNode player = root.append_node("player");
    ASSERT_TRUE(player.set<std::string>("a text first"));
    ASSERT_TRUE(player.set<int>(0));  // a value can change kind
    RapidJsonNode stats = root.append_node("stats");
    EXPECT_TRUE(stats.append_node("gold").set<int>(-250));
    // Larger than the greatest 32-bit int, 2147483647, so it survives only if it is stored
    // unsigned.
    EXPECT_TRUE(stats.append_node("stars").set<unsigned int>(4000000000u));
    EXPECT_TRUE(stats.append_node("speed").set<float>(1.5f));
    // A flag is stored as the text "yes", not as JSON true, as the expected output below shows.
    EXPECT_TRUE(stats.append_node("muted").set<bool>(true));
    EXPECT_TRUE(stats.append_node("name").set("Quote \" slash \\ tab \t bell \x07 \xc3\xa9"));
    RapidJsonNode levels = root.append_array("levels");
    // Each push_back adds an element and returns a node on it; append_node then makes that element
    // an object, giving {"id":1}.
    levels.push_back().append_node("id").set<int>(1);
    levels.push_back().append_node("id").set<int>(2);

    const std::string json = text(root);
    EXPECT_EQ(json,
              R"({"player":0,"stats":{"gold":-250,"stars":4000000000,"speed":1.5,"muted":"yes",)"
              R"("name":"Quote \" slash \\ tab \t bell \u0007 )"
              "\xc3\xa9"
              R"("},"levels":[{"id":1},{"id":2}]})");

    const RapidJsonNode back(json);
    const RapidJsonNode s = back.node("stats");
    EXPECT_EQ(s.get<int>("gold"), -250);
    EXPECT_EQ(s.get<unsigned int>("stars"), 4000000000u);
    EXPECT_EQ(s.get<float>("speed"), 1.5f);
    EXPECT_TRUE(s.get<bool>("muted")) << "the flag goes through its text";
    EXPECT_EQ(s.get<std::string>("name"), "Quote \" slash \\ tab \t bell \x07 \xc3\xa9");
    EXPECT_EQ(back.node("levels").node(1).get<int>("id"), 2);
    EXPECT_EQ(text(back), json);
}

TEST_F(JsonDocuments, NodesKeepTheirValuesWhileTheirContainersGrow) {
    RapidJsonNode root;
    // These three nodes are taken before the containers grow and are used again afterwards.
    RapidJsonNode first = root.append_node("first");
    RapidJsonNode list = root.append_array("list");
    RapidJsonNode item = list.push_back();
    // Far past the first storage of each container, so both move.
    for (int i = 0; i < 100; ++i) {
        root.append_node("m" + std::to_string(i));
        list.push_back();
    }
    // Writes go through the old nodes and reads through fresh ones from the root, so a node still
    // pointing at the earlier storage would be caught.
    EXPECT_TRUE(first.append_node("kept").set<int>(7));
    EXPECT_TRUE(item.append_node("kept").set<int>(8));
    EXPECT_EQ(root.node("first").get<int>("kept"), 7);
    EXPECT_EQ(root.node("list").node(0).get<int>("kept"), 8);
    EXPECT_TRUE(first == root.node("first"));

    // Overwriting an ancestor leaves the nodes below it without a value.
    EXPECT_TRUE(root.node("list").set<int>(0));
    // The item lived in the array that the 0 has just replaced, so it now behaves like a missing
    // member: false, not writable, and no output.
    EXPECT_FALSE(item);
    EXPECT_FALSE(item.set<int>(1));
    EXPECT_EQ(text(item), "untouched");
}

// The size counts members or elements and is 0 for plain values. A json of "untouched" marks a
// node that has no value at all.
struct NavigationRow {
    const char* what;
    RapidJsonNode node;
    bool exists;
    size_t size;
    std::string json;
};

TEST_F(JsonDocuments, NodeNavigation) {
    const RapidJsonNode root(R"({"a": {"x": 1, "y": [10, 20, 30]}, "b": "text", "n": null, "dup": 1, "dup": 2})");
    const RapidJsonNode a = root.node("a");
    // A step of the wrong kind, a key on an array or an index on an object, stays on the same node
    // instead of failing. at() differs: it goes by position in objects too, so root.at(1) is the
    // member b. For JSON null the bool and the output part ways: false, yet "null" is written.
    const std::vector<NavigationRow> rows = {
        {"member", a, true, 2, R"({"x":1,"y":[10,20,30]})"},
        {"element", a.node("y").node(2), true, 0, "30"},
        {"missing member", root.node("zzz"), false, 0, "untouched"},
        {"element past the end", a.node("y").node(3), false, 0, "untouched"},
        {"key on an array is the array", a.node("y").node("x"), true, 3, "[10,20,30]"},
        {"index on an object is the object", a.node(0), true, 2, R"({"x":1,"y":[10,20,30]})"},
        {"key on a missing node stays missing", root.node("zzz").node("x"), false, 0, "untouched"},
        {"at on an object: member by position", root.at(1), true, 0, R"("text")"},
        {"at on an array", a.node("y").at(0), true, 0, "10"},
        {"at past the end", root.at(5), false, 0, "untouched"},
        {"at on a text: a new empty document", root.node("b").at(0), true, 0, "{}"},
        {"JSON null exists as a value but is false", root.node("n"), false, 0, "null"},
        {"the first of two equal names", root.node("dup"), true, 0, "1"},
    };
    for (const NavigationRow& row : rows) {
        EXPECT_EQ(static_cast<bool>(row.node), row.exists) << row.what;
        EXPECT_EQ(!row.node, !row.exists) << row.what;
        EXPECT_EQ(row.node.size(), row.size) << row.what;
        EXPECT_EQ(text(row.node), row.json) << row.what;
    }
    EXPECT_TRUE(root.contain("b"));
    EXPECT_FALSE(root.contain("x"));
    // contain() is stricter than node(): the array does not contain x, although node("x") on it
    // answers with the array itself.
    EXPECT_FALSE(a.node("y").contain("x"));
    EXPECT_TRUE(a.node("y").node("x") == a.node("y"));
    EXPECT_FALSE(root.node("a") == root.node("b"));
    // A missing member cannot be written to.
    RapidJsonNode missing = root.node("zzz");
    EXPECT_FALSE(missing.set<int>(1));
    EXPECT_FALSE(missing.append_node("k"));
    // A text is no array, so nothing is appended and the returned node is false.
    EXPECT_FALSE(root.node("b").push_back());
}

TEST_F(JsonDocuments, NodeReadsGiveDefaultsForMissingOrOtherTypes) {
    const RapidJsonNode root(R"({"i": 5, "neg": -5, "d": 2.75, "s": "7", "yes": "yes", "t": true, "big": 1e300,
                               "list": ["a", 3, 0.5, "no"]})");
    EXPECT_EQ(root.get<int>("i"), 5);
    EXPECT_EQ(root.get<int>("d"), 0) << "a fraction is no int";
    EXPECT_EQ(root.get<int>("s"), 0) << "a text is no number";
    // A negative number gives the default 0 rather than wrapping round to a large unsigned value.
    EXPECT_EQ(root.get<unsigned int>("neg"), 0u);
    EXPECT_EQ(root.get<float>("i"), 5.f);
    EXPECT_EQ(root.get<float>("big"), FLT_MAX) << "limited to the float range";
    EXPECT_EQ(root.get<float>("s"), 0.f);
    // Numbers are not turned into text, just as texts are not turned into numbers.
    EXPECT_EQ(root.get<std::string>("i"), "");
    EXPECT_TRUE(root.get<bool>("yes"));
    EXPECT_TRUE(root.get<bool>("t"));
    EXPECT_FALSE(root.get<bool>("i"));
    EXPECT_EQ(root.get<std::string>("missing"), "");
    // node(0) on an object stays on the object, but get(0) does not fall back to its first member,
    // which would be 5.
    EXPECT_EQ(root.get<int>(0), 0) << "indices read arrays only";

    const RapidJsonNode list = root.node("list");
    EXPECT_EQ(list.get<std::string>(0), "a");
    EXPECT_EQ(list.get<int>(1), 3);
    EXPECT_EQ(list.get<float>(2), 0.5f);
    EXPECT_FALSE(list.get<bool>(3));
    EXPECT_EQ(list.get<int>(9), 0);
    EXPECT_EQ(list.get<int>("a"), 0) << "keys read objects only";
}

TEST_F(JsonDocuments, NodeParseOfNullEmptyAndBadText) {
    for (const char* empty : {"", "null"}) {
        const RapidJsonNode n(empty);
        EXPECT_TRUE(n) << "an empty object, not JSON null: " << empty;
        EXPECT_EQ(text(n), "{}");
    }
    // The root may be an array, and 2.0 keeps its fraction, so it stays apart from an integer.
    EXPECT_EQ(text(RapidJsonNode("[1, 2.0, -3]")), "[1,2.0,-3]");

    RapidJsonNode n(R"({"kept": 1})");
    // Taken before the parses below, to show later what happens to a node when its origin moves to
    // a new document.
    const RapidJsonNode sharing = n.node("kept");
    LogCapture log;
    EXPECT_FALSE(n.parse(R"({"a": [1, 2})"));
    EXPECT_TRUE(log.contains("RapidJsonNode: bad JSON text"));
    EXPECT_EQ(text(n), R"({"kept":1})") << "a failed parse changes nothing";
    EXPECT_FALSE(n.parse(std::string(600, '[')));
    EXPECT_TRUE(log.contains("nesting deeper than"));
    // The explicit length of 5 keeps the zero byte and the second pair of braces in the string.
    // Without it the text would end after the first pair and be valid.
    EXPECT_FALSE(n.parse(std::string("{}\0{}", 5)));

    // A new text gives this node a new document; nodes into the old one still read it.
    EXPECT_TRUE(n.parse(R"({"other": 2})"));
    EXPECT_EQ(n.get<int>("other"), 2);
    EXPECT_EQ(text(sharing), "1");
}

TEST_F(JsonDocuments, NodeFiles) {
    LogCapture log;
    RapidJsonNode n(R"({"before": true})");
    // Loading over existing content: neither this failure nor the next may disturb the member
    // "before".
    EXPECT_FALSE(n.loadFile(writable.path() + "/missing.json"));
    EXPECT_TRUE(log.contains("RapidJsonNode: no file"));
    EXPECT_FALSE(n.loadFile(file("bad.json", "{\"a\": ")));
    EXPECT_TRUE(log.contains("bad.json is not read"));
    EXPECT_EQ(text(n), R"({"before":true})");

    ASSERT_TRUE(n.loadFile(file("good.json", R"({ "a" : [ {"b": "c"} ] })")));
    // The new member goes into the object inside the loaded array, so the saved text shows it
    // behind b.
    EXPECT_TRUE(n.node("a").node(0).append_node("d").set<int>(4));
    const std::string saved = writable.path() + "/saved.json";
    ASSERT_TRUE(n.saveFile(saved));
    EXPECT_EQ(readBack(saved), R"({"a":[{"b":"c","d":4}]})");
    // No file with the added .tmp ending may remain beside the target after a save.
    EXPECT_FALSE(engine::FileSystem::shared().exists(saved + ".tmp"));
    // A part of a document saves on its own.
    ASSERT_TRUE(n.node("a").saveFile(saved));
    EXPECT_EQ(readBack(saved), R"([{"b":"c","d":4}])");

    // Nothing to write, or nowhere to write it: false, and the saved file stays.
    EXPECT_FALSE(n.node("none").saveFile(saved));
    // saved.json is a file, so no path can exist below it.
    EXPECT_FALSE(n.saveFile(writable.path() + "/saved.json/inside"));
    EXPECT_EQ(readBack(saved), R"([{"b":"c","d":4}])");
}

TEST_F(JsonDocuments, WriterOutputOfNumbersAndTextsReadsBackAlike) {
    rapidjson::Document doc;
    // The integers sit at the edges of their types: 4294967295 is the largest 32-bit unsigned
    // value, the next two the smallest signed and largest unsigned 64-bit ones. A double could not
    // hold the last exactly, so integers have to stay integers.
    ASSERT_TRUE(parseJson(doc, R"([0, -1, 4294967295, -9223372036854775808, 18446744073709551615, 0.1, 1e21,
                                  -0.0, "\u0000\u001f/\u00e9\ud83c\udfae"])"));
    const std::string json = writeJson(doc);
    EXPECT_EQ(json, "[0,-1,4294967295,-9223372036854775808,18446744073709551615,0.1,1e+21,-0.0,"
                    "\"\\u0000\\u001F/\xc3\xa9\xf0\x9f\x8e\xae\"]");
    rapidjson::Document again;
    ASSERT_TRUE(parseJson(again, json));
    EXPECT_EQ(writeJson(again), json);
    std::string error;
    EXPECT_FALSE(parseJson(again, "[1,]", &error));
    // Offsets count from 0, so in "[1,]" offset 3 is the closing bracket, where a value was
    // expected.
    EXPECT_NE(error.find("at offset 3"), std::string::npos) << error;
    EXPECT_EQ(writeJson(again), json) << "a failed parse keeps the value";
}

}  // namespace
}  // namespace game
