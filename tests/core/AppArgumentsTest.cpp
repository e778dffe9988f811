/*
 * Checks how a command line becomes key and value pairs: each table row is parsed by a fresh
 * object and compared as a whole, then single lookups are tried.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AppArguments.h"

namespace game {
namespace {

TEST(AppArguments, PairsAfterTheProgramName) {
    struct Row {
        std::vector<const char*> argv;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // The program name is skipped and the rest is read two by two, so a last key without a partner
    // is dropped. A repeated key keeps its last value.
    const std::vector<Row> rows = {
        {{"prog", "-scenario", "s1"}, {{"-scenario", "s1"}}},
        {{"prog", "-a", "1", "-b"}, {{"-a", "1"}}},
        {{"prog", "-a", "1", "-a", "2"}, {{"-a", "2"}}},
        {{"prog", "-root", ""}, {{"-root", ""}}},
        {{"prog", "-x"}, {}},
        {{"prog"}, {}},
    };
    for (const Row& r : rows) {
        AppArguments args;
        args.parse(static_cast<int>(r.argv.size()), r.argv.data());
        std::vector<std::pair<std::string, std::string>> got(args.getAll().begin(), args.getAll().end());
        EXPECT_EQ(got, r.expected) << r.argv.size();
    }

    AppArguments args;
    const char* argv[] = {"prog", "-root", ""};
    args.parse(3, argv);
    EXPECT_TRUE(args.has("-root")) << "a key with an empty value is present";
    EXPECT_FALSE(args.has("-scenario"));
    // `get` returns the same empty text for an absent key and for an empty value; only `has` tells
    // them apart.
    EXPECT_EQ(args.get("-scenario"), "");
    EXPECT_TRUE(AppArguments::inst.getAll().empty()) << "the global instance starts empty";
}

}  // namespace
}  // namespace game
