#pragma once
// The ground fighter that holds a position: paratroopers, barracks soldiers and heroes. Here it is a
// unit with its base position, the point it guards (its position when it is loaded, unless set),
// and its walk there along the level's routes.

#include <vector>

#include "core/TripleRoute.h"
#include "units/Unit.h"

namespace game {

class UnitDesant : public Unit {
public:
    TDG_CREATE_FUNC(UnitDesant)

    using Unit::init;
    void onLoaded() override;

    // Base position = the point, then moveTo the point.
    virtual void changeBasePoint(const engine::Vec2& point);
    virtual const engine::Vec2& getBasePosition() const { return basePosition; }
    virtual void setBasePosition(const engine::Vec2& point) { basePosition = point; }

    // Orders a walk to the point along the board's routes of the unit's layer (through a second
    // route when no single one joins both ends) and makes it the base position. Refused while a
    // skill executes or in death; false, with the unit and its base left alone, without a path (the
    // point farther than 50 from every such route, or the unit farther than 200 from them).
    virtual bool moveTo(const engine::Vec2& point);
    // The sum of the path's segment lengths; 0 for fewer than two points.
    static float getRouteLength(const std::vector<engine::Vec2>& path);

    const char* kindName() const override { return "UnitDesant"; }

protected:
    using Path = std::vector<engine::Vec2>;
    bool findOneRoute(const engine::Vec2& point, Path& path) const;
    bool findTwoRoute(const engine::Vec2& point, Path& path) const;
    void finalizateRoute(const engine::Vec2& point, Path& path) const;
    // Appends the main-line points from the one nearest to from up to (not including) the one
    // nearest to to; the nearest point alone when they are the same. Nothing unless from lies within
    // 200 (strict) or 50 of the route and to within 50.
    static bool checkRoute(const TripleRoute& route, const engine::Vec2& from, const engine::Vec2& to, Path& path,
                           bool strict);

private:
    engine::Vec2 basePosition;
};

}  // namespace game
