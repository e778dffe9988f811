// The services that talk to the Java side on their own: the product-analytics client and the
// application's version code, against the stand-in jar.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jni/JavaBridge.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/JavaFakes.h"
#include "framework/ParamCollection.h"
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

}  // namespace
}  // namespace game

#endif
