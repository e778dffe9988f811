#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testkit/LogCapture.h"
#include "framework/Macros.h"
#include "framework/XmlLoader.h"

namespace game {
namespace {

TEST(Macros, Expansion) {
    Macros::set("a", "1");
    Macros::set("chain", "##b##");
    Macros::set("b", "2");
    Macros::set("nested", "<##chain##|##a##>");
    struct Row { const char* text; const char* expanded; };
    for (const Row& r : std::vector<Row>{{"x##a##y", "x1y"},
                                         {"##a####a##", "11"},
                                         {"##unset##", "unset"},
                                         {"####", ""},
                                         {"a##b", "a##b"},
                                         {"##", "##"},
                                         {"##chain##", "2"},
                                         {"##nested##", "<2|1>"},
                                         {"no macros", "no macros"},
                                         {"###a##", "#a"},
                                         {"##a###", "1#"},
                                         {"#a##a##", "#a1"},
                                         {"a#b#c##a##d#", "a#b#c1d#"},
                                         {"#", "#"}}) {
        EXPECT_EQ(Macros::parse(r.text), r.expanded) << r.text;
    }
    EXPECT_EQ(Macros::get("a"), "1");
    EXPECT_EQ(Macros::get("unset"), "unset");
    Macros::erase("a");
    EXPECT_EQ(Macros::parse("##a##"), "a");
    Macros::clear();
    EXPECT_EQ(Macros::parse("##b##"), "b");
}

TEST(Macros, ValuesExpandWithTheTableAtTheTimeOfUse) {
    Macros::set("img", "tower_##level##.png");
    Macros::set("level", "1");
    EXPECT_EQ(xmlLoader::macros::parse("##img##"), "tower_1.png");
    Macros::set("level", "2");
    EXPECT_EQ(xmlLoader::macros::parse("##img##"), "tower_2.png");
}

TEST(Macros, TemporalRestoresWhatWasThereBefore) {
    Macros::set("a", "3");
    {
        Macros::Temporal scope{{"a", "5"}, {"fresh", "x"}};
        EXPECT_EQ(Macros::get("a"), "5");
        EXPECT_EQ(Macros::get("fresh"), "x");
    }
    EXPECT_EQ(Macros::get("a"), "3") << "a was 3, the scope set 5";
    EXPECT_EQ(Macros::parse("##fresh##"), "fresh") << "unset before the scope, unset after it";

    // Nested unit loads set the same name.
    {
        Macros::Temporal outer{{"unit_name", "tank"}};
        {
            Macros::Temporal inner{{"unit_name", "jeep"}, {"tower_level", "2"}};
            EXPECT_EQ(Macros::parse("##unit_name##/##tower_level##"), "jeep/2");
        }
        EXPECT_EQ(Macros::parse("##unit_name##/##tower_level##"), "tank/tower_level");
    }
    EXPECT_EQ(Macros::parse("##unit_name##"), "unit_name");

    // One scope that names the same macro twice still ends with the value from before it.
    {
        Macros::Temporal twice(Macros::Temporal::Pairs{{"a", "6"}, {"a", "7"}});
        EXPECT_EQ(Macros::get("a"), "7");
    }
    EXPECT_EQ(Macros::get("a"), "3");
}

TEST(Macros, ExpansionThatNeverEndsIsBounded) {
    engine::testkit::LogCapture log;
    Macros::set("a", "##a##");
    EXPECT_EQ(Macros::parse("##a##"), "##a##");
    EXPECT_EQ(log.count("macro expansion limit"), 1);
    EXPECT_TRUE(log.contains("'a'"));

    // A value that grows at every step stops at the size bound well before the count bound.
    Macros::set("grow", std::string(100, 'x') + "##grow##");
    std::string out = Macros::parse("##grow##");
    EXPECT_LE(out.size(), Macros::kMaxExpandedSize + 200);
    EXPECT_GT(out.size(), Macros::kMaxExpandedSize);
    EXPECT_EQ(log.count("macro expansion limit"), 2);
}

}  // namespace
}  // namespace game
