#pragma once
// What the tests of the classes the game controller opens share: the controller's fixture with the
// fixtures folder "callees" in front, and the controller's entries as the game's folders filled them
// (the controller fixture's stand-ins are put back out of the way).

#include <string>

#include "engine/scene/Director.h"
#include "player/BaseController.h"
#include "player/ControllerScreens.h"
#include "tests/support/ControllerTest.h"

namespace game::testing_support {

class ScreensTest : public ControllerTest {
protected:
    void SetUp() override {
        const ControllerScreens registered = BaseController::screens();
        ControllerTest::SetUp();
        BaseController::screens() = registered;
        engine::FileSystem::shared().setSearchPaths({"callees", "controller", "metagame", "player"});
    }

    static engine::Scene* running() { return engine::Director::shared().runningScene(); }
    static std::string runningName() { return running() ? running()->name() : std::string("-"); }
};

}  // namespace game::testing_support
