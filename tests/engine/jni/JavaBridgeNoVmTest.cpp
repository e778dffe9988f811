// The bridge in a process without a VM (this binary never boots one, and a build without a JDK has
// none either): every lookup fails and every call is neutral.
#include <gtest/gtest.h>

#include "engine/jni/JavaBridge.h"
#include "engine/testkit/JavaFakes.h"

namespace engine {
namespace {

TEST(JavaBridgeWithoutVm, LookupsFailAndCallsAreNeutral) {
    JavaBridge& bridge = JavaBridge::shared();
    EXPECT_FALSE(bridge.available());
    EXPECT_EQ(bridge.vm(), nullptr);
    EXPECT_EQ(bridge.env(), nullptr);

    EXPECT_FALSE(bridge.findStatic("com/vintaro/extensions/Utils", "getVersionCode", "()I").has_value());
    EXPECT_FALSE(bridge.findStatic("org/tdgame/fake/Control", "set", "(Ljava/lang/String;Ljava/lang/String;)V"));

    JavaMethod none;
    bridge.callVoid(none, std::string("text"), 3, true);
    EXPECT_FALSE(bridge.callBool(none));
    EXPECT_EQ(bridge.callInt(none), 0);
    EXPECT_EQ(bridge.callFloat(none, 1.5f), 0.0f);
    EXPECT_EQ(bridge.callString(none, u'x'), "");
    EXPECT_FALSE(bridge.callStaticObject(none));

    JavaObject json = bridge.newObject("org/json/JSONObject", "(Ljava/lang/String;)V", "{}");
    EXPECT_FALSE(json);
    bridge.callVoidMethod(json, "toString", "()Ljava/lang/String;");

    EXPECT_EQ(JavaBridge::toJava(nullptr, "text"), nullptr);
    EXPECT_EQ(JavaBridge::fromJava(nullptr, nullptr), "");
}

TEST(JavaBridgeWithoutVm, TheFakesAreNeutralToo) {
    testkit::JavaFakes fakes;
    fakes.set("appodeal.video", "none");
    EXPECT_EQ(fakes.get("appodeal.video"), "");
    EXPECT_TRUE(fakes.calls().empty());
    EXPECT_FALSE(fakes.awaitIdle(10));
    fakes.fire("phoneId", "id");
}

}  // namespace
}  // namespace engine
