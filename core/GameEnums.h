#pragma once
// The game-wide enumerations and the texts that XML files, settings and user data write for them.
// Readings are exact and case-sensitive; a text outside a table reads as that table's default.

#include <string>

#include "core/Convert.h"

namespace game {

// A bit set: a unit moves in one layer and may attack several. "any" covers every layer.
enum class UnitLayer : int { earth = 1, sky = 2, sea = 4, any = 7 };

enum class UnitType : int { creep = 0, tower, desant, hero, airbomb, unstoppable, skill, other, none };

enum class GameMode : int { normal = 1, hard = 2, survival = 3, league = 4 };

// The lane of a three-lane route a unit follows; random picks one when the unit starts.
enum class RouteSubType : int { random = -1, main = 0, left = 1, right = 2 };

// What a unit's body is made of; only flesh ("meat") is told apart. Unscoped, so that it also reads
// as "is it flesh" where a flag is asked for.
enum BodyType : int { BodyOther = 0, BodyMeat = 1 };

// "sky", "sea", "any"; every other text, the empty one included, is earth.
int strToUnitLayer(const std::string& text);
// Empty for a value that is not one of the four layers (a combination, say).
std::string unitLayerToStr(int layer);

// "none" for a text outside the table.
UnitType strToUnitType(const std::string& text);
std::string unitTypeToStr(UnitType type);

// "main", "left", "right"; anything else ("random", "-1") is a random lane.
RouteSubType strToRouteSubType(const std::string& text);

// BodyMeat for "meat", BodyOther for every other text (so it is true exactly for flesh).
BodyType strToBodyType(const std::string& text);

// "hard", "survival", "league"; anything else, "normal" included, is normal.
template <> GameMode strTo<GameMode>(const std::string& text);
// "other" for a value outside the four modes.
template <> std::string toStr<GameMode>(const GameMode& mode);

}  // namespace game
