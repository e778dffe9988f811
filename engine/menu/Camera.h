#pragma once
// The default orthographic camera: world points are design points.

#include "engine/base/Types.h"

namespace engine {

class Camera {
public:
    virtual ~Camera();
    static const Camera* defaultCamera();
    // The world point under a point on the screen (y up).
    virtual Vec2 worldPoint(const Vec2& screenPoint) const { return screenPoint; }
};

}  // namespace engine
