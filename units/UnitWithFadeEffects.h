#pragma once
// A creep that shows its running fire, ice and electric effects. Here it is a unit whose colour
// cascades to its children; the pulses and effect nodes belong to the effects' own code.

#include "units/Unit.h"

namespace game {

class UnitWithFadeEffects : public Unit {
public:
    TDG_CREATE_FUNC(UnitWithFadeEffects)

    using Unit::init;
    // As Unit, then the unit's colour reaches its children.
    bool init(UnitBoard* board, const std::string& path) override;

    const char* kindName() const override { return "UnitWithFadeEffects"; }
};

}  // namespace game
