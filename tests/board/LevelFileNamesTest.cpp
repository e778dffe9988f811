// The names of a level's files, and the A/B-tested swap of two levels' files.

#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "board/GameBoard.h"
#include "player/ABTestHook.h"

namespace game {
namespace {

class Swaps : public ABTestHook {
public:
    explicit Swaps(std::string value) : value_(std::move(value)) {}
    bool isCorrectXmlNode(const pugi::xml_node&) const override { return true; }
    std::string getStringValue(const std::string& name) const override { return name == "SwapLevels" ? value_ : ""; }

private:
    std::string value_;
};

TEST(LevelFileNames, ByModeAndPath) {
    struct Row {
        LevelDescriptor level;
        const char* swaps;
        const char* file;
        const char* background;
    };
    const Row rows[] = {
        {LevelDescriptor(0, GameMode::normal), "", "map0.xml", "map1.jpg"},
        {LevelDescriptor(1, GameMode::hard), "", "map1.xml", "map2.jpg"},
        {LevelDescriptor(1, GameMode::survival), "", "survival_1.xml", "survival_2.jpg"},
        {LevelDescriptor(0, 2, GameMode::league), "", "league_0_2.xml", "league_1_3.jpg"},
        // One-based keys; the first matching pair wins, in either direction.
        {LevelDescriptor(0, GameMode::normal), "1:3,1:5", "map2.xml", "map3.jpg"},
        {LevelDescriptor(2, GameMode::hard), "1:3", "map0.xml", "map1.jpg"},
        {LevelDescriptor(0, 1, GameMode::normal), "1_2:4", "map3.xml", "map4.jpg"},
        // Survival and league levels keep their files; broken pairs are passed over.
        {LevelDescriptor(0, GameMode::survival), "1:3", "survival_0.xml", "survival_1.jpg"},
        {LevelDescriptor(0, GameMode::normal), "1:2:3,x,1", "map0.xml", "map1.jpg"},
    };
    for (const Row& row : rows) {
        Swaps swaps(row.swaps);
        ABTestHook::install(&swaps);
        EXPECT_EQ(GameBoard::levelToFile(row.level, true), row.file) << row.file << " " << row.swaps;
        EXPECT_EQ(GameBoard::levelToFile(row.level, false), row.background) << row.file << " " << row.swaps;
        ABTestHook::install(nullptr);
    }
}

}  // namespace
}  // namespace game
