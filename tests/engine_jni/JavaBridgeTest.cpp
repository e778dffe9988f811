// The bridge against a real JVM and the stand-in jar: lookups, typed calls, strings, failures, threads.
#include <gtest/gtest.h>

#include "engine/jni/JavaBridge.h"

#if TDG_HAVE_JNI

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/testkit/JavaFakes.h"
#include "engine/testkit/LogCapture.h"

namespace engine {
namespace {

using testkit::JavaFakes;
using testkit::LogCapture;

JavaBridge& bridge() { return JavaBridge::shared(); }

std::optional<JavaMethod> find(const char* cls, const char* method, const char* sig) {
    return bridge().findStatic(cls, method, sig);
}

bool exceptionPending() {
    JNIEnv* env = bridge().env();
    return env && env->ExceptionCheck();
}

class JavaBridgeJni : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bridge().available()) << "no VM: the JvmEnvironment did not boot";
        fakes.reset();
    }
    JavaFakes fakes;
};

TEST_F(JavaBridgeJni, CallsStandInsOfEverySignatureShape) {
    fakes.set("utils.versionCode", "42");
    fakes.set("utils.versionName", "2.7.1");
    fakes.set("utils.internet", "false");

    auto openStore = find("com/vintaro/extensions/Utils", "openStorePage", "()V");
    auto internet = find("com/vintaro/extensions/Utils", "isInternetAvailable", "()Z");
    auto versionCode = find("com/vintaro/extensions/Utils", "getVersionCode", "()I");
    auto versionName = find("com/vintaro/extensions/Utils", "getVersionName", "()Ljava/lang/String;");
    auto crashKey = find("org/lanthorn/cpp/FirebaseImpl", "add_crashlytics_key",
                         "(Ljava/lang/String;Ljava/lang/String;)V");
    auto flurry = find("com/vintaro/flurry/Flurry", "logEvent", "(Ljava/lang/String;)V");
    ASSERT_TRUE(openStore && internet && versionCode && versionName && crashKey && flurry);

    bridge().callVoid(*openStore);
    EXPECT_FALSE(bridge().callBool(*internet));
    EXPECT_EQ(bridge().callInt(*versionCode), 42);
    EXPECT_EQ(bridge().callString(*versionName), "2.7.1");
    bridge().callVoid(*crashKey, std::string("level"), "12");
    bridge().callVoid(*flurry, std::string("{\"event\":\"LevelStart\"}"));

    // The defaults of the stand-ins once the scripted keys are gone.
    fakes.reset();
    EXPECT_TRUE(bridge().callBool(*internet));
    EXPECT_EQ(bridge().callInt(*versionCode), 1);
    EXPECT_EQ(bridge().callString(*versionName), "1.0.0");

    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{
                                 "Utils.isInternetAvailable()",
                                 "Utils.getVersionCode()",
                                 "Utils.getVersionName()",
                             }));
}

TEST_F(JavaBridgeJni, RecordsCallsInOrderWithTheirArguments) {
    auto openStore = find("com/vintaro/extensions/Utils", "openStorePage", "()V");
    auto crashKey = find("org/lanthorn/cpp/FirebaseImpl", "add_crashlytics_key",
                         "(Ljava/lang/String;Ljava/lang/String;)V");
    auto mail = find("org/lanthorn/cpp/AppActivity", "sendSupportMail", "(Ljava/lang/String;)V");
    ASSERT_TRUE(openStore && crashKey && mail);
    bridge().callVoid(*openStore);
    bridge().callVoid(*crashKey, "level", "12");
    bridge().callVoid(*mail, "two\nlines");
    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{
                                 "Utils.openStorePage()",
                                 "FirebaseImpl.add_crashlytics_key(level,12)",
                                 "AppActivity.sendSupportMail(two\\nlines)",
                             }));
    fakes.clearCalls();
    EXPECT_TRUE(fakes.calls().empty());
}

TEST_F(JavaBridgeJni, StringsCrossAsRealUtf16) {
    struct Row {
        const char* what;
        std::string text;
        const char* urlEncoded;  // what Java's URLEncoder makes of the string it received
    };
    const Row rows[] = {
        {"ascii", "tower defence", "tower+defence"},
        {"two-byte", "Ünïcödé", "%C3%9Cn%C3%AFc%C3%B6d%C3%A9"},
        {"three-byte", "塔防", "%E5%A1%94%E9%98%B2"},
        {"outside the BMP", "🏰🗼", "%F0%9F%8F%B0%F0%9F%97%BC"},
        {"embedded NUL", std::string("a\0b", 3), "a%00b"},
        {"empty", "", ""},
    };
    auto encode = find("java/net/URLEncoder", "encode", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    auto decode = find("java/net/URLDecoder", "decode", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    ASSERT_TRUE(encode && decode);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Through the stand-ins' own store, keyed by a non-ASCII key as well.
        fakes.set(std::string("key ") + r.what + " ключ", r.text);
        EXPECT_EQ(fakes.get(std::string("key ") + r.what + " ключ"), r.text);
        // Java sees the same characters the C++ side meant...
        EXPECT_EQ(bridge().callString(*encode, r.text, "UTF-8"), r.urlEncoded);
        // ...and characters Java made come back as standard UTF-8.
        EXPECT_EQ(bridge().callString(*decode, std::string(r.urlEncoded), "UTF-8"), r.text);
    }
    // Ill-formed input reaches Java as U+FFFD rather than as whatever the bytes happen to mean.
    EXPECT_EQ(bridge().callString(*encode, std::string("a\xff" "b"), "UTF-8"), "a%EF%BF%BDb");
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JavaBridgeJni, UnknownMethodsAreNotFoundAndCallsStayNeutral) {
    struct Row {
        const char* cls;
        const char* method;
        const char* sig;
    };
    const Row rows[] = {
        {"org/tdgame/fake/Missing", "get", "()V"},
        {"org/tdgame/fake/Control", "noSuchMethod", "()V"},
        {"org/tdgame/fake/Control", "get", "(I)Ljava/lang/String;"},       // wrong parameters
        {"org/tdgame/fake/Control", "calls", "()V"},                       // wrong result
        {"com/vintaro/extensions/Utils", "getVersionCode", "()"},          // malformed
        {"com/vintaro/extensions/Utils", "getVersionCode", "(Q)I"},        // malformed
        {"com.vintaro.extensions.Utils", "getVersionCode", "()I"},         // dots, not slashes
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.cls) + "." + r.method + r.sig);
        EXPECT_FALSE(find(r.cls, r.method, r.sig).has_value());
        EXPECT_FALSE(exceptionPending());
    }
    // A JavaMethod that was never found calls nothing.
    JavaMethod none;
    EXPECT_FALSE(bridge().callBool(none));
    EXPECT_EQ(bridge().callInt(none), 0);
    EXPECT_EQ(bridge().callFloat(none), 0.0f);
    EXPECT_EQ(bridge().callString(none), "");
    EXPECT_FALSE(bridge().callStaticObject(none));
    // The bridge still works afterwards.
    auto versionCode = find("com/vintaro/extensions/Utils", "getVersionCode", "()I");
    ASSERT_TRUE(versionCode);
    EXPECT_EQ(bridge().callInt(*versionCode), 1);
}

TEST_F(JavaBridgeJni, RefusesArgumentsAndResultsThatDoNotFitTheSignature) {
    auto openStore = find("com/vintaro/extensions/Utils", "openStorePage", "()V");
    auto versionName = find("com/vintaro/extensions/Utils", "getVersionName", "()Ljava/lang/String;");
    auto flurry = find("com/vintaro/flurry/Flurry", "logEvent", "(Ljava/lang/String;)V");
    ASSERT_TRUE(openStore && versionName && flurry);
    LogCapture log;
    bridge().callVoid(*openStore, 5);         // one argument too many
    bridge().callVoid(*flurry);               // one too few
    bridge().callVoid(*flurry, true);         // a bool for a String
    EXPECT_EQ(bridge().callInt(*versionName), 0);  // an int from a String method
    EXPECT_EQ(log.count("does not match the signature"), 1);
    EXPECT_EQ(log.count("arguments, the signature takes"), 2);
    EXPECT_EQ(log.count("its result cannot be taken as int"), 1);
    // None of them reached Java; the method itself still works, and callVoid may drop any result.
    EXPECT_TRUE(fakes.calls().empty());
    bridge().callVoid(*versionName);
    EXPECT_EQ(fakes.calls(), std::vector<std::string>{"Utils.getVersionName()"});
}

TEST_F(JavaBridgeJni, JavaExceptionsAreLoggedClearedAndGiveNeutralResults) {
    auto parseInt = find("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I");
    ASSERT_TRUE(parseInt);
    LogCapture log;
    EXPECT_EQ(bridge().callInt(*parseInt, "not a number"), 0);
    EXPECT_FALSE(exceptionPending());
    EXPECT_EQ(log.count("java.lang.NumberFormatException"), 1);
    EXPECT_EQ(bridge().callInt(*parseInt, "-17"), -17);

    // The same for a constructor that refuses its argument.
    EXPECT_FALSE(bridge().newObject("org/json/JSONObject", "(Ljava/lang/String;)V", "[1,2]"));
    EXPECT_FALSE(exceptionPending());
    EXPECT_EQ(log.count("java.lang.IllegalArgumentException"), 1);
}

TEST_F(JavaBridgeJni, ObjectCallsReachTheAmplitudeClient) {
    auto getInstance = find("com/amplitude/api/Amplitude", "getInstance", "()Lcom/amplitude/api/AmplitudeClient;");
    ASSERT_TRUE(getInstance);
    JavaObject client = bridge().callStaticObject(*getInstance);
    ASSERT_TRUE(client);
    JavaObject json = bridge().newObject("org/json/JSONObject", "(Ljava/lang/String;)V", "{\"level\":\"3\"}");
    ASSERT_TRUE(json);
    bridge().callVoidMethod(client, "logEvent", "(Ljava/lang/String;Lorg/json/JSONObject;)V", "FirstStart", json);
    // Ownership moves with the wrapper; the moved-from one holds nothing.
    JavaObject moved = std::move(client);
    EXPECT_FALSE(client);
    LogCapture log;
    bridge().callVoidMethod(moved, "noSuchMethod", "()V");
    bridge().callVoidMethod(client, "logEvent", "(Ljava/lang/String;Lorg/json/JSONObject;)V", "Lost", json);
    EXPECT_EQ(log.count("not found"), 1);
    EXPECT_EQ(log.count("null object"), 1);
    EXPECT_FALSE(exceptionPending());
    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{
                                 "Amplitude.getInstance()",
                                 "AmplitudeClient.logEvent(FirstStart,{\"level\":\"3\"})",
                             }));
}

TEST_F(JavaBridgeJni, OtherThreadsAreAttachedAndDetachedWhenTheyEnd) {
    auto activeCount = find("java/lang/Thread", "activeCount", "()I");
    auto versionCode = find("com/vintaro/extensions/Utils", "getVersionCode", "()I");
    ASSERT_TRUE(activeCount && versionCode);
    const int before = bridge().callInt(*activeCount);
    int during = 0;
    std::thread([&] { during = bridge().callInt(*activeCount); }).join();
    EXPECT_EQ(during, before + 1);
    EXPECT_EQ(bridge().callInt(*activeCount), before);

    // Lookups and calls from several threads at once share the caches.
    fakes.set("utils.versionCode", "7");
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                auto m = find("com/vintaro/extensions/Utils", "getVersionCode", "()I");
                if (m && bridge().callInt(*m) == 7) ++good;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(good.load(), 200);
    EXPECT_EQ(bridge().callInt(*activeCount), before);
}

}  // namespace
}  // namespace engine

#else

TEST(JavaBridgeJni, SkippedWithoutJdk) { GTEST_SKIP() << "built without a JDK"; }

#endif
