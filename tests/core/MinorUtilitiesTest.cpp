// The trace-scope log and the name/value table read from XML.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/GarbageParams.h"
#include "core/qxLog.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Checks two small helpers: qxLog, which keeps a stack of named scopes, and GarbageParams, a table
// of texts filled by set() or from XML children by load().
class MinorUtilities : public testing_support::GameTest {};

TEST_F(MinorUtilities, TraceScopesNestAndAnExtraPopIsHarmless) {
    engine::testkit::LogCapture log;
    qxLog trace;
    trace.pop();
    EXPECT_TRUE(trace.getScopes().empty());
    trace.push("load");
    trace.push("level 3");
    trace.say("reading routes");
    trace.pop();
    trace.push("waves");
    // "level 3" was popped before "waves" was pushed, so "waves" takes its place on top of "load".
    EXPECT_EQ(std::vector<std::string>(trace.getScopes().begin(), trace.getScopes().end()),
              (std::vector<std::string>{"load", "waves"}));
    trace.pop();
    trace.pop();
    // Two scopes were open, so this third pop meets an empty stack and must leave it empty.
    trace.pop();
    EXPECT_TRUE(trace.getScopes().empty());
    EXPECT_TRUE(log.lines().empty()) << "the trace writes nothing";
}

TEST_F(MinorUtilities, GarbageParamsReadChildrenInOrderTheLaterWins) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<params>
        <param name="speed" value="2"/>
        text between
        <!-- a note -->
        <param name="speed" value="3"/>
        <param name="title"/>
        <param value="no name"/>
    </params>)"));
    GarbageParams params;
    // Set before load() to show that loading adds to the table and does not clear it first.
    params.set("kept", "from code");
    params.load(doc.child("params"));
    EXPECT_EQ(params.get("speed"), "3");
    EXPECT_TRUE(params.isExist("title"));
    EXPECT_EQ(params.get("title"), "");
    EXPECT_EQ(params.get(""), "no name") << "a missing name reads as the empty text";
    EXPECT_EQ(params.get("kept"), "from code");
    // get() gives the empty text both for "title", which has no value, and for an absent name;
    // only isExist() tells them apart.
    EXPECT_FALSE(params.isExist("missing"));
    EXPECT_EQ(params.get("missing"), "");
}

}  // namespace
}  // namespace game
