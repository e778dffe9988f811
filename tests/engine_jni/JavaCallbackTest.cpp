// Scripted stand-ins calling native entries from their own Java thread, and the hand-over of that
// work to the engine thread through Scheduler::post.
#include <gtest/gtest.h>

#include "engine/jni/JavaBridge.h"

#if TDG_HAVE_JNI

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Thread.h"
#include "engine/scene/Director.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/JavaFakes.h"

namespace engine {
namespace {

// What reached the engine thread, and from which thread the native entry was called.
struct Delivery {
    std::string what;
    std::thread::id nativeThread;
    bool onEngineThread = false;
    uint64_t frame = 0;
};

std::mutex g_mutex;
std::vector<Delivery> g_delivered;
int g_nativeCalls = 0;

// The entries do what the game's entries must do on a Java thread: copy the arguments and post.
void handOver(std::string what) {
    const std::thread::id caller = std::this_thread::get_id();
    {
        std::lock_guard lock(g_mutex);
        ++g_nativeCalls;
    }
    Director::shared().scheduler().post([what = std::move(what), caller] {
        std::lock_guard lock(g_mutex);
        g_delivered.push_back({what, caller, isEngineThread(), Director::shared().totalFrames()});
    });
}

void JNICALL startVideo(JNIEnv*, jclass) { handOver("startVideo"); }
void JNICALL finishedVideo(JNIEnv*, jclass, jboolean success) {
    handOver(std::string("finishedVideo(") + (success ? "true" : "false") + ")");
}
void JNICALL setPhoneId(JNIEnv* env, jclass, jstring id) { handOver("phoneId(" + JavaBridge::fromJava(env, id) + ")"); }
void JNICALL setInstallSource(JNIEnv* env, jclass, jstring network, jboolean organic, jboolean known) {
    handOver("installSource(" + JavaBridge::fromJava(env, network) + "," + (organic ? "organic" : "paid") + "," +
             (known ? "known" : "unknown") + ")");
}

void registerNatives(const char* classPath, const std::vector<JNINativeMethod>& methods) {
    JNIEnv* env = JavaBridge::shared().env();
    ASSERT_NE(env, nullptr);
    jclass cls = env->FindClass(classPath);
    ASSERT_NE(cls, nullptr) << classPath;
    ASSERT_EQ(env->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size())), JNI_OK);
    env->DeleteLocalRef(cls);
}

class JavaCallbackJni : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(JavaBridge::shared().available()) << "no VM: the JvmEnvironment did not boot";
        // Only some of AdsPlugin's natives: the others stay unregistered, as in an engine-only test.
        registerNatives("com/vintaro/appodeal/AdsPlugin",
                        {{const_cast<char*>("nativeStartVideo"), const_cast<char*>("()V"),
                          reinterpret_cast<void*>(&startVideo)},
                         {const_cast<char*>("nativeFinishedVideo"), const_cast<char*>("(Z)V"),
                          reinterpret_cast<void*>(&finishedVideo)}});
        registerNatives("org/lanthorn/cpp/AppActivity",
                        {{const_cast<char*>("nativeSetPhoneID"), const_cast<char*>("(Ljava/lang/String;)V"),
                          reinterpret_cast<void*>(&setPhoneId)},
                         {const_cast<char*>("setInstallSource"), const_cast<char*>("(Ljava/lang/String;ZZ)V"),
                          reinterpret_cast<void*>(&setInstallSource)}});
        fakes.reset();
        std::lock_guard lock(g_mutex);
        g_delivered.clear();
        g_nativeCalls = 0;
    }

    std::vector<Delivery> delivered() {
        std::lock_guard lock(g_mutex);
        return g_delivered;
    }
    int nativeCalls() {
        std::lock_guard lock(g_mutex);
        return g_nativeCalls;
    }
    std::vector<std::string> deliveredNames() {
        std::vector<std::string> names;
        for (auto& d : delivered()) names.push_back(d.what);
        return names;
    }

    void playAd() {
        auto m = JavaBridge::shared().findStatic("com/vintaro/appodeal/AdsPlugin", "playAd", "()V");
        ASSERT_TRUE(m);
        JavaBridge::shared().callVoid(*m);
    }

    testkit::JavaFakes fakes;
};

TEST_F(JavaCallbackJni, NativeEntriesRunOnAJavaThreadAndTheirWorkArrivesInTheNextFrame) {
    host.step(2);
    fakes.set("appodeal.video", "finish:false");
    playAd();
    ASSERT_TRUE(fakes.awaitIdle());

    // The entries have run on the callback thread and posted; nothing has run on the engine side yet.
    EXPECT_EQ(nativeCalls(), 2);
    EXPECT_TRUE(delivered().empty());

    const uint64_t frame = Director::shared().totalFrames();
    host.step();
    const auto got = delivered();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].what, "startVideo");
    EXPECT_EQ(got[1].what, "finishedVideo(false)");
    for (const Delivery& d : got) {
        EXPECT_TRUE(d.onEngineThread);
        EXPECT_NE(d.nativeThread, std::this_thread::get_id());
        EXPECT_EQ(d.nativeThread, got[0].nativeThread) << "every callback comes from the one callback thread";
        EXPECT_EQ(d.frame, frame);
    }
    EXPECT_EQ(fakes.calls(), std::vector<std::string>{"AdsPlugin.playAd()"});
}

TEST_F(JavaCallbackJni, ScriptedOutcomesArriveInCallOrder) {
    struct Row {
        const char* video;  // the scripted key for one playAd
        std::vector<std::string> delivered;
    };
    const Row rows[] = {
        {"finish:true", {"startVideo", "finishedVideo(true)"}},
        {"finish:false", {"startVideo", "finishedVideo(false)"}},
        {"none", {}},
        // nativeNoOffersVideo is not registered here: the stand-in logs the missing entry and its
        // callback thread goes on serving the calls after it.
        {"nooffers", {}},
    };
    std::vector<std::string> expected;
    for (const Row& r : rows) {
        fakes.set("appodeal.video", r.video);
        playAd();
        expected.insert(expected.end(), r.delivered.begin(), r.delivered.end());
    }
    fakes.set("appodeal.video", "finish:true");
    playAd();
    expected.insert(expected.end(), {"startVideo", "finishedVideo(true)"});

    ASSERT_TRUE(fakes.awaitIdle());
    host.step();
    EXPECT_EQ(deliveredNames(), expected);
    EXPECT_EQ(fakes.calls().size(), 5u);
}

TEST_F(JavaCallbackJni, JavaInitiatedEntriesGoThroughTheSameThread) {
    fakes.fire("phoneId", "device-ключ-🏰");
    fakes.fire("installSource", "google", "false", "true");
    fakes.fire("installSource", "wrong arity");
    fakes.fire("noSuchEvent");
    ASSERT_TRUE(fakes.awaitIdle());
    host.step();
    EXPECT_EQ(deliveredNames(), (std::vector<std::string>{"phoneId(device-ключ-🏰)", "installSource(google,paid,known)"}));
    for (const Delivery& d : delivered()) EXPECT_NE(d.nativeThread, std::this_thread::get_id());
    // Control's own calls are not stand-in calls.
    EXPECT_TRUE(fakes.calls().empty());
}

}  // namespace
}  // namespace engine

#else

TEST(JavaCallbackJni, SkippedWithoutJdk) { GTEST_SKIP() << "built without a JDK"; }

#endif
