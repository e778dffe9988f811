#pragma once
// The movement of a unit: walks a position along a route at a velocity scaled by a rate (slowing and
// speeding effects) and, on the isometric ground, faster across than up and down; and turns any
// direction into a view angle chosen from the unit's allowed angles (the directions it has pictures
// for). It knows no node: each new position goes to its position callback, the end of the route to
// its finish callback.
//
// Angles are degrees clockwise from the positive x axis (down is 90, up 270 once made non-negative).

#include <functional>
#include <set>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Types.h"

namespace game {

class Mover {
public:
    using PositionCallback = std::function<void(const engine::Vec2& position, const engine::Vec2& direction)>;
    using FinishCallback = std::function<void()>;

    Mover() = default;
    virtual ~Mover() = default;

    // "params"/"thresold" "value": the angle threshold; "params"/"allowangles" "value": the allowed
    // angles, comma-separated, replacing any earlier list when the element exists.
    void load(const pugi::xml_node& xml);

    // One step along the route; nothing once the route is finished, while the speed (velocity times
    // rate) or the frame time is not above 0, or when their product is no finite length.
    void update(float dt);

    // Starts a route at its first point (jumping there and reporting it); an empty route only calls
    // the finish callback.
    void setRoute(const std::vector<engine::Vec2>& route);
    const std::vector<engine::Vec2>& getRoute() const { return route; }

    // Jumps to the point, turning towards it first.
    void setLocation(const engine::Vec2& point);
    const engine::Vec2& getPosition() const { return position; }
    const engine::Vec2& getDirection() const { return direction; }

    // Chooses the current angle: the first allowed angle whose sector (threshold to each side, both
    // bounds exclusive) holds the direction's angle; none keeps the angle. The zero vector changes
    // nothing.
    void setDirection(const engine::Vec2& direction);
    // A random allowed angle; 0 without any.
    float getRandomAngle() const;
    // Keeps only the allowed angles that the set holds (in their order); an empty set keeps all.
    void filterAlowedAngles(const std::set<int>& keep);

    void onFinish();

    void setRouteCurrentSegment(unsigned long segment, bool alsoCurrent);
    unsigned long getRouteCurrentSegment() const { return currentSegment; }
    // The squared distance from the previous route point over the squared length of the segment
    // being walked; 0 before the first point and after the last.
    float getRouteCurrentSegmentPercent() const;
    // Speeds up by 1.1 while behind the target segment, slows down by 1.1 while ahead of it.
    void setRouteCurrentSegmentPercent(float);

    virtual float getVelocity() const { return velocity; }
    virtual void setVelocity(float value) { velocity = value; }
    virtual float getDefaultVelocity() const { return defaultVelocity; }
    virtual void setDefaultVelocity(float value) { defaultVelocity = value; }
    virtual float getVelocityRate() const { return velocityRate; }
    virtual void setVelocityRate(float value) { velocityRate = value; }
    virtual const std::vector<unsigned>& getAllowAngles() const { return allowAngles; }
    virtual void setAllowAngles(const std::vector<unsigned>& angles) { allowAngles = angles; }
    virtual unsigned getAngleThresold() const { return angleThreshold; }
    virtual void setAngleThresold(unsigned value) { angleThreshold = value; }
    virtual unsigned getCurrentAngle() const { return currentAngle; }
    virtual void setCurrentAngle(unsigned value) { currentAngle = value; }
    virtual const PositionCallback& getOnChangePosition() const { return onChangePosition; }
    virtual void setOnChangePosition(PositionCallback callback) { onChangePosition = std::move(callback); }
    virtual const FinishCallback& getOnFinish() const { return onFinishCallback; }
    virtual void setOnFinish(FinishCallback callback) { onFinishCallback = std::move(callback); }

private:
    void reportPosition();

    std::vector<engine::Vec2> route;
    unsigned long targetSegment = 0;
    unsigned long currentSegment = 0;
    engine::Vec2 position;
    engine::Vec2 direction;
    float velocity = 0;
    float defaultVelocity = 0;
    float velocityRate = 1;
    std::vector<unsigned> allowAngles;
    unsigned angleThreshold = 0;
    unsigned currentAngle = 0;
    PositionCallback onChangePosition;
    FinishCallback onFinishCallback;
};

}  // namespace game
