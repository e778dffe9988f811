// The developer test runner as the controller's "tester:" callbacks reach it.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace game
