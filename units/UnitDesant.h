#pragma once
// The ground fighter that holds a position: paratroopers, barracks soldiers and heroes. Here it is a
// unit with its base position, the point it guards (its position when it is loaded, unless set).

#include "units/Unit.h"

namespace game {

class UnitDesant : public Unit {
public:
    TDG_CREATE_FUNC(UnitDesant)

    using Unit::init;
    void onLoaded() override;

    virtual void changeBasePoint(const engine::Vec2& point) { setBasePosition(point); }
    virtual const engine::Vec2& getBasePosition() const { return basePosition; }
    virtual void setBasePosition(const engine::Vec2& point) { basePosition = point; }

    const char* kindName() const override { return "UnitDesant"; }

private:
    engine::Vec2 basePosition;
};

}  // namespace game
