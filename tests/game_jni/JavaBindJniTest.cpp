// The JNI call wrapper against a real JVM and the stand-in jar: every call form reaches its method,
// texts keep their characters, and unknown methods stay neutral.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/JavaBind.h"
#include "engine/jni/JavaBridge.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/JavaFakes.h"
#include "engine/testkit/LogCapture.h"
#include "framework/NodeExt.h"
#include "tests/support/GameTest.h"

#if TDG_HAVE_JNI

namespace game {
namespace {

using engine::testkit::JavaFakes;
using engine::testkit::LogCapture;

class JavaBindJni : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::JavaBridge::shared().available()) << "no VM: the JvmEnvironment did not boot";
        fakes.reset();
    }
    JavaFakes fakes;
};

TEST_F(JavaBindJni, EveryCallFormReachesItsStandIn) {
    fakes.set("utils.versionCode", "42");
    fakes.set("utils.versionName", "2.7.1");
    fakes.set("utils.internet", "false");
    // The last four bytes are one character outside the Basic Multilingual Plane. JNI's modified
    // UTF-8 writes such a character as two three-byte surrogates, so a plain pass through the JNI
    // UTF functions would not give these bytes back.
    fakes.set("facebook.token", "t\xc3\xb6ken \xf0\x9f\x8e\xae");  // "tōken 🎮"

    JavaBind("com.vintaro.extensions", "Utils", "openStorePage", "").call();
    EXPECT_EQ(JavaBind("com.vintaro.extensions", "Utils", "getVersionCode", "").int_call(), 42);
    EXPECT_FALSE(JavaBind("com.vintaro.extensions", "Utils", "isInternetAvailable", "").bool_call());
    EXPECT_EQ(JavaBind("com.vintaro.extensions", "Utils", "getVersionName", "").string_call(), "2.7.1");
    EXPECT_EQ(JavaBind("org.lanthorn.cpp", "AppActivity", "getToken", "").string_call(),
              "t\xc3\xb6ken \xf0\x9f\x8e\xae");
    JavaBind("com.vintaro.flurry", "Flurry", "logEvent", "%s").call("{\"event\":\"\xc3\xa9t\xc3\xa9\"}");
    JavaBind("org.lanthorn.cpp", "FirebaseImpl", "add_crashlytics_key", "%s%s").call("level", "12");

    // Comparing the whole vector pins order, count and arguments at once: a call made twice or a
    // lost argument fails here. Arguments are recorded joined by a bare comma, as in (level,12).
    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{
                                 "Utils.openStorePage()",
                                 "Utils.getVersionCode()",
                                 "Utils.isInternetAvailable()",
                                 "Utils.getVersionName()",
                                 "AppActivity.getToken()",
                                 "Flurry.logEvent({\"event\":\"\xc3\xa9t\xc3\xa9\"})",
                                 "FirebaseImpl.add_crashlytics_key(level,12)",
                             }));
}

TEST_F(JavaBindJni, TheLookupIsLoggedWithItsFullSignature) {
    LogCapture log;
    JavaBind("com.vintaro.extensions", "Utils", "getVersionCode", "").int_call();
    JavaBind("com.vintaro.extensions", "Utils", "getVersionCode", "%d").int_call();
    EXPECT_TRUE(log.contains("JavaBind: find method [ com/vintaro/extensions/Utils \n\t\t ()I getVersionCode ] exist"));
    EXPECT_TRUE(
        log.contains("JavaBind: find method [ com/vintaro/extensions/Utils \n\t\t (I)I getVersionCode ] not found"));
}

TEST_F(JavaBindJni, UnknownMethodsAndWrongNotationsCallNothing) {
    fakes.set("utils.versionCode", "42");
    JavaBind missing("com.vintaro.extensions", "Utils", "noSuchMethod", "");
    missing.call();
    EXPECT_EQ(missing.int_call(), 0);
    EXPECT_EQ(missing.string_call(), "");
    EXPECT_FALSE(missing.bool_call());
    // The class exists, but not with these argument lists.
    JavaBind("com.vintaro.extensions", "Utils", "openStorePage", "%b").call<bool>(true);
    JavaBind("com.vintaro.flurry", "Flurry", "logEvent", "%s%s%f").call<float>("a", "b", 1.f);
    // The trailing space alone makes this notation wrong: with a plain "%s" the same method takes
    // one string and is reached.
    JavaBind("com.vintaro.flurry", "Flurry", "logEvent", "%s ").call("invalid bind");
    JavaBind("no.such", "Class", "m", "").call();
    EXPECT_TRUE(fakes.calls().empty());
    // A failed JNI class or method lookup leaves a Java exception pending, and most JNI calls are
    // illegal until it is cleared. The failed lookups above must therefore leave none behind.
    EXPECT_FALSE(engine::JavaBridge::shared().env()->ExceptionCheck());
}

TEST_F(JavaBindJni, AJavaCallbackOfANodeFileCallsItsMethod) {
    IntrusivePtr<NodeExt_> node = NodeExt_::create();
    // Slashes separate class path, method and notation; nothing follows the last one, so the
    // method is called without arguments.
    NodeExt::MenuCallback rate = node->get_callback_by_description("javabind:com.vintaro.extensions/Utils/openStorePage/");
    ASSERT_TRUE(rate);
    rate(nullptr);
    // The second call shows that the callback can be used again, with one recorded call per
    // invocation.
    rate(nullptr);
    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{"Utils.openStorePage()", "Utils.openStorePage()"}));
}

}  // namespace
}  // namespace game

#endif  // TDG_HAVE_JNI
