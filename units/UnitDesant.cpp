#include "units/UnitDesant.h"

namespace game {

void UnitDesant::onLoaded() {
    Unit::onLoaded();
    if (basePosition.isZero()) basePosition = position();
}

}  // namespace game
