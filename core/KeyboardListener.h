#pragma once
// A process-wide holder of keyboard handlers by integer id, for key presses and for releases. It only
// holds them: nothing in this program registers it with the engine's dispatcher or calls them.

#include <functional>
#include <map>

#include "core/Singlton.h"
#include "engine/base/KeyCode.h"

namespace game {

class KeyboardListener : public Singlton<KeyboardListener> {
public:
    using Handler = std::function<bool(engine::KeyCode)>;

    std::map<int, Handler> pressHandlers;
    std::map<int, Handler> releaseHandlers;
};

}  // namespace game
