#include "player/ModelHooks.h"

namespace game {

ModelHooks& ModelHooks::shared() {
    // Filled while the library loads: never destroyed.
    static auto* hooks = new ModelHooks;
    return *hooks;
}

}  // namespace game
