// The Java activity hands the device id over from its own thread; the game sees it in the next frame.

#include <string>

#include <gtest/gtest.h>

#include "core/DebugIDs.h"
#include "core/MainThreadFunc.h"
#include "engine/jni/JavaBridge.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/JavaFakes.h"
#include "tests/support/GameTest.h"

#if TDG_HAVE_JNI

namespace game {
namespace {

class PhoneIdJni : public testing_support::GameTest {};

TEST_F(PhoneIdJni, ThePhoneIdEntryPostsTheIdToTheEngineThread) {
    ASSERT_TRUE(engine::JavaBridge::shared().available()) << "no VM: the JvmEnvironment did not boot";
    Singlton<MainThreadFunc>::shared();
    engine::testkit::JavaFakes fakes;
    fakes.reset();
    addTestDevice("0123456789abcdef");

    fakes.fire("phoneId", std::string("0123456789abcdef"));
    ASSERT_TRUE(fakes.awaitIdle());
    EXPECT_EQ(getDeviceID(), DebugIDs::kUnknownDeviceID);
    host.step();
    EXPECT_EQ(getDeviceID(), "0123456789abcdef");
    EXPECT_TRUE(isTestDevice());
}

}  // namespace
}  // namespace game

#endif  // TDG_HAVE_JNI
