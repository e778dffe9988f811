#pragma once
// The base of every game test: the engine's fixture (a fresh engine, a fixed clock and seed, the
// fixtures folder, a writable directory, the live-object check at the end), and before that check
// the game's process-wide state let go:
// - the hook tables the subsystems fill as they register (the controller's screen entries, the
//   board's, the model's, the core's and the badges' sources) are put back as they were when the
//   test began (a test's stand-ins capture the test), as taken when the fixture was made;
// - every Singlton instance is destroyed, newest first, together with the caches that join the reset
//   (addSingletonReset): the next shared() makes a fresh one.
// - every type registry made during the test books the game's names after the framework's
//   (registerGameTypes, as the launch's registration() does), so XML builds the game's classes by name.
// So a test that made the controller, the score counter or the fuel timer leaves no object behind,
// and the live-object check stays on.
//
// The other fixtures of the kit build on it: PlayerTest, ControllerTest, MetagameTest, ScreensTest
// (the player's model and the controller), WindowTest (windows and events), ControlsTest (widgets
// on a running scene), SampleAssetsTest and SampleTextsTest (the sample game in assets/).

#include <utility>

#include "app/Registration.h"
#include "board/BoardHooks.h"
#include "core/CoreHooks.h"
#include "core/Singlton.h"
#include "engine/testkit/EngineTest.h"
#include "framework/Factory.h"
#include "player/BaseController.h"
#include "player/ControllerScreens.h"
#include "player/ModelHooks.h"
#include "widgets/NotificationSources.h"

namespace game::testing_support {

template <class Base>
class BasicGameTest : public Base {
protected:
    // Taken before any SetUp, so a fixture that calls EngineTest::SetUp directly keeps it too. A
    // plain TEST before this one, run in the same process, may have left game state behind: it is
    // let go first, so that every game test starts from the state of a fresh process.
    BasicGameTest()
        : screens_((resetSingletons(), BaseController::screens())),
          boardHooks_(BoardHooks::shared()),
          modelHooks_(ModelHooks::shared()),
          coreHooks_(CoreHooks::shared()),
          sources_(NotificationSources::current()) {
        Factory::onCreated() = registerGameTypes;
    }

    void releaseSharedState() override {
        BaseController::screens() = std::exchange(screens_, ControllerScreens());
        BoardHooks::shared() = std::exchange(boardHooks_, BoardHooks());
        ModelHooks::shared() = std::exchange(modelHooks_, ModelHooks());
        CoreHooks::shared() = std::exchange(coreHooks_, CoreHooks());
        NotificationSources::current() = std::exchange(sources_, NotificationSources());
        resetSingletons();
        Factory::onCreated() = nullptr;
        Base::releaseSharedState();
    }

private:
    ControllerScreens screens_;
    BoardHooks boardHooks_;
    ModelHooks modelHooks_;
    CoreHooks coreHooks_;
    NotificationSources sources_;
};

using GameTest = BasicGameTest<engine::testkit::EngineTest>;
// With a plain scene already running.
using GameSceneTest = BasicGameTest<engine::testkit::SceneTest>;

}  // namespace game::testing_support
