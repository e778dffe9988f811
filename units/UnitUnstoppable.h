#pragma once
// An active-skill unit that keeps walking its route whatever its state machine does. Here it is a
// unit of its own kind; its walk belongs to its own code.

#include "units/Unit.h"

namespace game {

class UnitUnstoppable : public Unit {
public:
    TDG_CREATE_FUNC(UnitUnstoppable)

    using Unit::init;

    const char* kindName() const override { return "UnitUnstoppable"; }
};

}  // namespace game
