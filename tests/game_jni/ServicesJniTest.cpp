// The services that talk to the Java side on their own: the product-analytics client (also the A/B
// report's) and the application's version code, against the stand-in jar.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ABTest.h"
#include "engine/files/FileSystem.h"
#include "engine/jni/JavaBridge.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/JavaFakes.h"
#include "framework/ParamCollection.h"
#include "player/UserData.h"
#include "services/Amplitude.h"
#include "services/Utils.h"
#include "tests/support/GameTest.h"

#if TDG_HAVE_JNI

namespace game {
namespace {

using engine::testkit::JavaFakes;

class ServicesJni : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::JavaBridge::shared().available()) << "no VM: the JvmEnvironment did not boot";
        fakes.reset();
    }
    JavaFakes fakes;
};

TEST_F(ServicesJni, AnAmplitudeEventReachesTheClientWithItsProperties) {
    ParamCollection event;
    event.set("event", "TitleGreeting_bold");
    event.set("level", "3");
    event.set("place", "shop");
    amplitude::logEvent(event);
    fakes.set("utils.versionCode", "42");
    EXPECT_EQ(Utils::getAppVersionCode(), 42);
    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{
                                 "Amplitude.getInstance()",
                                 "AmplitudeClient.logEvent(TitleGreeting_bold,{\"level\":3.0,\"place\":\"shop\"})",
                                 "Utils.getVersionCode()",
                             }));
}

// The A/B report goes to the product analytics directly: one event per current test and rate, named
// by the test and its value, without properties.
TEST_F(ServicesJni, TheABTestReportIsOneEventPerTest) {
    engine::FileSystem::shared().setSearchPaths({"abtests"});
    UserData::shared()->write_string(ABTest::storeKey("Two"), "0");
    UserData::shared()->write_string(ABTest::storeKey("Three"), "2");
    ABTest::shared()->sendToAmplitude();
    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{
                                 "Amplitude.getInstance()",
                                 "AmplitudeClient.logEvent(Three_C,{})",
                                 "Amplitude.getInstance()",
                                 "AmplitudeClient.logEvent(Two_X,{})",
                                 "Amplitude.getInstance()",
                                 "AmplitudeClient.logEvent(LevelsHPRate_1.5,{})",
                             }));
}

}  // namespace
}  // namespace game

#endif
