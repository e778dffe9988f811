#pragma once
// One finger. View points are window coordinates in design units with y from the top; locations are
// the same points with y up.

#include "engine/base/Object.h"
#include "engine/base/Types.h"

namespace engine {

class Touch : public Object {
public:
    static Touch* create(int id, const Vec2& viewPoint);
    bool init(int id, const Vec2& viewPoint);

    // The current point becomes the previous one.
    void update(const Vec2& viewPoint);

    int id() const { return id_; }
    // y up, design units.
    Vec2 location() const;
    Vec2 previousLocation() const;
    Vec2 startLocation() const;
    // location() - previousLocation()
    Vec2 delta() const;
    // y from the top.
    const Vec2& locationInView() const { return point_; }

private:
    int id_ = 0;
    Vec2 point_, previous_, start_;
};

}  // namespace engine
