// Formats from data: accepted only when their conversions match the supplied values one to one;
// everything printf could misuse (%n, %*, positional forms, wrong kinds or counts) is refused and
// logged once, leaving the output alone.

#include <string>

#include <gtest/gtest.h>

#include "core/SafeFormat.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class SafeFormatTest : public testing_support::GameTest {};

TEST_F(SafeFormatTest, OneWholeNumber) {
    struct Row {
        const char* format;
        const char* expected;  // null: rejected
    };
    const Row rows[] = {
        {"rank_%d.png", "rank_7.png"},
        {"%i", "7"},
        {"100%%_%d", "100%_7"},
        {"%%%d%%", "%7%"},
        {"no_%03d", "no_007"},
        {"[%-4d]", "[7   ]"},
        {"%+d", "+7"},
        {"%s", nullptr},
        {"%d%d", nullptr},
        {"plain.png", nullptr},
        {"%n", nullptr},
        {"%d%n", nullptr},
        {"%*d", nullptr},
        {"%1$d", nullptr},
        {"%.2d", nullptr},
        {"%ld", nullptr},
        {"%x", nullptr},
        {"%f", nullptr},
        {"rank_%", nullptr},
        {"%-", nullptr},
        {"%65d", nullptr},
        {"%99999999999d", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        engine::testkit::LogCapture log;
        std::string out = "unchanged";
        const bool ok = safeFormat(row.format, {7}, out);
        EXPECT_EQ(ok, row.expected != nullptr);
        EXPECT_EQ(out, row.expected ? row.expected : "unchanged");
        EXPECT_EQ(log.count("rejected"), row.expected ? 0 : 1);
    }
}

TEST_F(SafeFormatTest, SeveralValuesOfBothKindsInOrder) {
    std::string out;
    EXPECT_TRUE(safeFormat("%d/%d", {3, 10}, out));
    EXPECT_EQ(out, "3/10");
    EXPECT_TRUE(safeFormat("%s %5d", {"Damage", 42}, out));
    EXPECT_EQ(out, "Damage    42");
    EXPECT_TRUE(safeFormat("%-6s|", {std::string("ab")}, out));
    EXPECT_EQ(out, "ab    |");
    EXPECT_FALSE(safeFormat("%d %s", {"Damage", 42}, out)) << "kinds out of order";
    EXPECT_FALSE(safeFormat("%d", {3, 10}, out)) << "fewer conversions than values";
    EXPECT_EQ(out, "ab    |");
    // A text as long as it likes passes whole.
    const std::string longText(5000, 'x');
    EXPECT_TRUE(safeFormat("<%s>", {longText}, out));
    EXPECT_EQ(out, "<" + longText + ">");
}

TEST_F(SafeFormatTest, ARejectedFormatIsLoggedOnce) {
    engine::testkit::LogCapture log;
    std::string out;
    for (int i = 0; i < 3; ++i) safeFormat("%n%d", {1}, out);
    EXPECT_EQ(log.count("format '%n%d' rejected"), 1);
}

}  // namespace
}  // namespace game
