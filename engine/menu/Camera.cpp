#include "engine/menu/Camera.h"

namespace engine {

Camera::~Camera() = default;

const Camera* Camera::defaultCamera() {
    // Never destroyed, like the other services.
    static const Camera* camera = new Camera;
    return camera;
}

}  // namespace engine
