/*
 * Keeps a touch's start, previous and current points in view coordinates and converts them through
 * the Director on each call, storing no converted value.
 */
#include "engine/events/Touch.h"

#include "engine/base/Create.h"
#include "engine/scene/Director.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& viewPoint) { return engine::create<Touch>(id, viewPoint); }

bool Touch::init(int id, const Vec2& viewPoint) {
    id_ = id;
    point_ = previous_ = start_ = viewPoint;
    return true;
}

void Touch::update(const Vec2& viewPoint) {
    // Must come first: after the assignment below, both points would be equal and delta() zero.
    previous_ = point_;
    point_ = viewPoint;
}

Vec2 Touch::location() const { return Director::shared().convertToGL(point_); }
Vec2 Touch::previousLocation() const { return Director::shared().convertToGL(previous_); }
Vec2 Touch::startLocation() const { return Director::shared().convertToGL(start_); }
Vec2 Touch::delta() const { return location() - previousLocation(); }

}  // namespace engine
