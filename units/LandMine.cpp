#include "units/LandMine.h"

namespace game {

// The plain unit's creation; no unit before it hands over its state.
bool LandMine::init(UnitBoard* board, const std::string& path) { return Unit::init(board, path); }

}  // namespace game
