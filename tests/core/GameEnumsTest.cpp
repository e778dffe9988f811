// Texts of the game-wide enumerations: exact readings, the defaults for text outside the tables,
// and values without a text.

#include <string>

#include <gtest/gtest.h>

#include "core/GameEnums.h"

namespace game {
namespace {

TEST(GameEnums, UnitLayerTexts) {
    struct Row {
        const char* text;
        int layer;
    };
    // The layers are bits, 1, 2 and 4, and "any" is their sum, 7. Text outside the table,
    // including a wrong case and an empty text, reads as earth.
    const Row rows[] = {{"earth", 1}, {"sky", 2}, {"sea", 4}, {"any", 7}, {"Sky", 1}, {"", 1}, {"air", 1}};
    for (const Row& r : rows) EXPECT_EQ(strToUnitLayer(r.text), r.layer) << r.text;
    EXPECT_EQ(unitLayerToStr(1), "earth");
    EXPECT_EQ(unitLayerToStr(7), "any");
    // A combination has no text of its own.
    EXPECT_EQ(unitLayerToStr(3), "");
    // An empty text reads back as earth, so 0 and combinations such as 3 do not survive a trip
    // through text.
    EXPECT_EQ(unitLayerToStr(0), "");
}

TEST(GameEnums, UnitTypeTextsRoundTripAndUnknownIsNone) {
    // Covers the values 0 to 8; a value added after them needs a higher bound here. One without a
    // text of its own would come back as a different type and fail.
    for (int v = 0; v <= 8; ++v) {
        const auto type = static_cast<UnitType>(v);
        EXPECT_EQ(strToUnitType(unitTypeToStr(type)), type) << v;
    }
    EXPECT_EQ(strToUnitType("hero"), UnitType::hero);
    EXPECT_EQ(strToUnitType("Hero"), UnitType::none);
    EXPECT_EQ(strToUnitType("dragon"), UnitType::none);
}

TEST(GameEnums, GameModeTexts) {
    EXPECT_EQ(strTo<GameMode>("hard"), GameMode::hard);
    EXPECT_EQ(strTo<GameMode>("survival"), GameMode::survival);
    EXPECT_EQ(strTo<GameMode>("league"), GameMode::league);
    EXPECT_EQ(strTo<GameMode>("normal"), GameMode::normal);
    EXPECT_EQ(strTo<GameMode>("Hard"), GameMode::normal);
    EXPECT_EQ(strTo<GameMode>(""), GameMode::normal);
    EXPECT_EQ(toStr<GameMode>(GameMode::survival), "survival");
    // Unlike the unit layers, a mode outside the table gives the text "other" and not an empty
    // one.
    EXPECT_EQ(toStr<GameMode>(static_cast<GameMode>(9)), "other");
}

TEST(GameEnums, RouteLanesAndBodies) {
    EXPECT_EQ(strToRouteSubType("main"), RouteSubType::main);
    EXPECT_EQ(strToRouteSubType("left"), RouteSubType::left);
    EXPECT_EQ(strToRouteSubType("right"), RouteSubType::right);
    EXPECT_EQ(strToRouteSubType("random"), RouteSubType::random);
    // Lanes are read by name only: numbers are unknown text and give the random lane, even "0".
    EXPECT_EQ(strToRouteSubType("-1"), RouteSubType::random);
    EXPECT_EQ(strToRouteSubType("0"), RouteSubType::random);
    // The result is also used as a yes or no, so `BodyMeat` has to convert to true and the value
    // for other bodies to false.
    EXPECT_TRUE(strToBodyType("meat"));
    EXPECT_FALSE(strToBodyType("metal"));
    EXPECT_FALSE(strToBodyType("Meat"));
    EXPECT_EQ(strToBodyType("meat"), BodyMeat);
    EXPECT_EQ(strToBodyType(""), BodyOther);
}

}  // namespace
}  // namespace game
