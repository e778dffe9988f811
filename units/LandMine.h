#pragma once
// A land mine: a unit made from its description with no unit before it. What it does (waiting on the
// road for a creep and blowing up under it) its description says; the class adds nothing. The mines
// that a tower's land-mine upgrade lays are plain units made from the upgrade's mine file.

#include "units/Unit.h"

namespace game {

class LandMine : public Unit {
public:
    TDG_CREATE_FUNC(LandMine)

    using Unit::init;
    bool init(UnitBoard* board, const std::string& path) override;

    const char* kindName() const override { return "LandMine"; }
};

}  // namespace game
