#include "units/UnitWithFadeEffects.h"

namespace game {

bool UnitWithFadeEffects::init(UnitBoard* board, const std::string& path) {
    if (!Unit::init(board, path)) return false;
    setCascadeColorEnabled(true);
    return true;
}

}  // namespace game
