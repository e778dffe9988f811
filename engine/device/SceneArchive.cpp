#include "engine/device/SceneArchive.h"

#include "engine/base/Log.h"

namespace engine {

Node* SceneArchive::load(const std::string& path) {
    log("scene archive not supported: %s", path.c_str());
    return nullptr;
}

}  // namespace engine
