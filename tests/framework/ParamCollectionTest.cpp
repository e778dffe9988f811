/*
 * Checks that ParamCollection reads a "key:value,..." line into entries ordered by key, prints
 * them as a line that parses back to an equal collection, and treats existing, new and missing
 * keys differently in set and get.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Macros.h"
#include "framework/ParamCollection.h"

namespace game {
namespace {

TEST(ParamCollection, LinesParseAndPrintBack) {
    struct Row {
        std::string line;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string printed;
    };
    // The last duplicate wins, the first colon splits an entry, and an entry without a key is
    // dropped. A \x01 in a value reads as a comma and prints as \x01 again, so it cannot end the
    // entry; the literals are split because the hex escape would take in the next digit.
    const std::vector<Row> rows = {
        {"a:1,b:2,a:3", {{"a", "3"}, {"b", "2"}}, "a:3,b:2"},
        {"x", {{"x", ""}}, "x"},
        {"k:v:w", {{"k", "v:w"}}, "k:v:w"},
        {"a:1,", {{"a", "1"}}, "a:1"},
        {":skipped,b:2", {{"b", "2"}}, "b:2"},
        {"", {}, ""},
        {",,", {}, ""},
        {std::string("list:1\x01" "2\x01" "3"), {{"list", "1,2,3"}}, std::string("list:1\x01" "2\x01" "3")},
        {"z:last,m:mid,a:first", {{"a", "first"}, {"m", "mid"}, {"z", "last"}}, "a:first,m:mid,z:last"},
        {" key : v ", {{" key ", " v "}}, " key : v "},
    };
    for (const Row& r : rows) {
        ParamCollection pc(r.line);
        std::vector<std::pair<std::string, std::string>> got(pc.values().begin(), pc.values().end());
        EXPECT_EQ(got, r.entries) << r.line;
        EXPECT_EQ(pc.string(), r.printed) << r.line;
        EXPECT_EQ(ParamCollection(pc.string()), pc) << "prints back to the same collection: " << r.line;
    }
}

TEST(ParamCollection, ValuesExpandMacrosKeysDoNot) {
    Macros::set("speed", "7");
    // The entry is stored under its raw key, so get needs the ##speed## text itself.
    ParamCollection pc("##speed##:##speed##");
    EXPECT_EQ(pc.get("##speed##"), "7");
    EXPECT_FALSE(pc.isExist("7"));
}

TEST(ParamCollection, SetGetAndDefaults) {
    ParamCollection pc("a:1");
    pc.set("a", "2", false);
    EXPECT_EQ(pc.get("a"), "1") << "an existing key changes only with replace";
    pc.set("a", "2", true);
    EXPECT_EQ(pc.get("a"), "2");
    pc.set("b", "3", false);
    EXPECT_EQ(pc.get("b"), "3") << "a new key is stored either way";
    EXPECT_EQ(pc.get("missing", "fallback"), "fallback");
    EXPECT_FALSE(pc.isExist("missing"));
    EXPECT_EQ(ParamCollection().string(), "");
}

}  // namespace
}  // namespace game
