/*
 * Converts the game's enumerations to and from their texts through comparison chains, switches and
 * one name table. Reading never reports failure: an unknown or misspelt text becomes the default
 * of its enumeration, so a caller cannot tell it from a deliberate one.
 */
#include "core/GameEnums.h"

#include <array>

namespace game {

namespace {

// Indexed by the value of UnitType, so the order must follow the enumeration: "tower" at index 1
// is UnitType::tower. A new type needs its name at the same position.
constexpr std::array<const char*, 9> kUnitTypeNames = {
    "creep", "tower", "desant", "hero", "airbomb", "unstoppable", "skill", "other", "none",
};

}  // namespace

int strToUnitLayer(const std::string& text) {
    if (text == "sky") return static_cast<int>(UnitLayer::sky);
    if (text == "sea") return static_cast<int>(UnitLayer::sea);
    if (text == "any") return static_cast<int>(UnitLayer::any);
    return static_cast<int>(UnitLayer::earth);
}

std::string unitLayerToStr(int layer) {
    switch (static_cast<UnitLayer>(layer)) {
        case UnitLayer::earth: return "earth";
        case UnitLayer::sky: return "sky";
        case UnitLayer::sea: return "sea";
        case UnitLayer::any: return "any";
    }
    // A combination such as 3 (earth and sky) matches no case and ends here.
    return std::string();
}

UnitType strToUnitType(const std::string& text) {
    for (size_t i = 0; i < kUnitTypeNames.size(); ++i)
        if (text == kUnitTypeNames[i]) return static_cast<UnitType>(i);
    return UnitType::none;
}

std::string unitTypeToStr(UnitType type) {
    // A negative value turns into a huge index, so the one comparison below covers both ends of
    // the table.
    const auto i = static_cast<size_t>(type);
    return i < kUnitTypeNames.size() ? kUnitTypeNames[i] : std::string();
}

RouteSubType strToRouteSubType(const std::string& text) {
    if (text == "main") return RouteSubType::main;
    if (text == "left") return RouteSubType::left;
    if (text == "right") return RouteSubType::right;
    return RouteSubType::random;
}

BodyType strToBodyType(const std::string& text) { return text == "meat" ? BodyMeat : BodyOther; }

template <>
GameMode strTo<GameMode>(const std::string& text) {
    if (text == "hard") return GameMode::hard;
    if (text == "survival") return GameMode::survival;
    if (text == "league") return GameMode::league;
    return GameMode::normal;
}

template <>
std::string toStr<GameMode>(const GameMode& mode) {
    switch (mode) {
        case GameMode::normal: return "normal";
        case GameMode::hard: return "hard";
        case GameMode::survival: return "survival";
        case GameMode::league: return "league";
    }
    // This text does not survive a round trip: strTo reads "other" as normal.
    return "other";
}

}  // namespace game
