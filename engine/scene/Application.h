#pragma once
// The game's delegate. The game defines engine::createApplication(); the host calls it once.

#include "engine/scene/View.h"

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();

    virtual ContextAttributes contextAttributes() { return {}; }
    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
    virtual void onMemoryWarning() {}

    static Application* current();
};

// Defined by the game (or by a test delegate). Never destroyed.
Application* createApplication();

}  // namespace engine
