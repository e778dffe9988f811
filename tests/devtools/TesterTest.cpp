// The developer test runner as the controller's "tester:" callbacks reach it.

#include <gtest/gtest.h>

#include "core/AppArguments.h"
#include "devtools/TestCommands.h"
#include "devtools/Tester.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

class TesterTest : public testing_support::ScreensTest {};

TEST_F(TesterTest, AScriptIsFoundButNotRun) {
    BaseController* controller = started();
    engine::testkit::LogCapture log;
    controller->get_callback_by_description("tester:smoke")(nullptr);
    EXPECT_TRUE(log.contains("dev/tests/smoke.xml: the scenario harness is not available"));
    testing::Tester::shared()->start("dev/tests/missing.xml");
    EXPECT_TRUE(log.contains("dev/tests/missing.xml: no such test script"));
}

// A launch is scripted when "-scenario" names a script: its run starts (here: found, not run).
TEST_F(TesterTest, ALaunchWithAScenarioIsAScriptedOne) {
    started();
    engine::testkit::LogCapture log;
    const char* plain[] = {"tdgame"};
    AppArguments::inst.parse(1, plain);
    EXPECT_FALSE(testing::Tester::shared()->checkLaunch());
    EXPECT_FALSE(BaseController::screens().checkTesterLaunch());
    const char* scripted[] = {"tdgame", "-scenario", "dev/tests/smoke.xml"};
    AppArguments::inst.parse(3, scripted);
    EXPECT_TRUE(BaseController::screens().checkTesterLaunch());
    EXPECT_TRUE(log.contains("dev/tests/smoke.xml: the scenario harness is not available"));
    AppArguments::inst.parse(1, plain);
}

// The new-user command gives the player a fresh model, written at once.
TEST_F(TesterTest, TheNewUserCommandStartsTheModelOver) {
    BaseController* controller = started();
    const int64_t before = controller->getUser()->initialized_time;
    host.advance(5);
    engine::FileSystem::shared().removeFile(BaseController::PATH_TO_USER);
    BaseController::screens().runNewUserCommand();
    EXPECT_GT(controller->getUser()->initialized_time, before);
    EXPECT_TRUE(engine::FileSystem::shared().exists(BaseController::PATH_TO_USER));
}

}  // namespace
}  // namespace game
