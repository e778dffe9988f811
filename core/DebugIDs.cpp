/*
 * Keeps the device identifier, the test-device set and the test-mode flag in the DebugIDs
 * singleton and answers from them who counts as a tester. An identifier from Java waits in the
 * main-thread queue until setDeviceID stores it; before that, isTestDevice can say yes only
 * through the setting. Switching the test mode also reaches the director and the installed sink.
 */
#include "core/DebugIDs.h"

#include <utility>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/MainThreadFunc.h"
#include "engine/scene/Director.h"

#if TDG_HAVE_JNI
#include <jni.h>

#include "engine/jni/JavaBridge.h"
#endif

// Set from the CMake cache list GAME_TEST_DEVICE_IDS, joined by commas.
#ifndef TDG_TEST_DEVICE_IDS
#define TDG_TEST_DEVICE_IDS ""
#endif

namespace game {

namespace {

// Built on the first call, so a sink can be installed while static objects of other files are
// still being constructed.
TestModeStatisticSink& statisticSink() {
    static TestModeStatisticSink sink;
    return sink;
}

}  // namespace

void setDeviceID(const std::string& id) { DebugIDs::shared()->deviceID = id; }

std::string getDeviceID() { return DebugIDs::shared()->deviceID; }

void addTestDevice(const std::string& id) { DebugIDs::shared()->testDevices.insert(id); }

bool isTestDevice() {
    if (Config::shared()->get<bool>("allowAllDevicesToTest")) return true;
    const DebugIDs* ids = DebugIDs::shared();
    // Tested before the lookup, so the placeholder never matches, even if it was added to the set.
    if (ids->deviceID.empty() || ids->deviceID == DebugIDs::kUnknownDeviceID) return false;
    return ids->testDevices.count(ids->deviceID) != 0;
}

void setTestModeActive(bool active) {
    DebugIDs::shared()->testMode = active;
    engine::Director::shared().setStatsDisplay(active);
    ParamCollection event;
    event.set("event", "CheatsMode");
    event.set("value", active ? "enable" : "disable");
    // Copied, so a sink that replaces itself finishes its call.
    if (TestModeStatisticSink sink = statisticSink()) sink(event);
}

bool isTestModeActive() { return DebugIDs::shared()->testMode; }

void showCursor(bool) {}

TestModeStatisticSink setTestModeStatisticSink(TestModeStatisticSink sink) {
    return std::exchange(statisticSink(), std::move(sink));
}

std::vector<std::string> builtInTestDevices() {
    std::vector<std::string> ids;
    split(ids, TDG_TEST_DEVICE_IDS, ',');
    std::erase(ids, std::string());
    return ids;
}

void nativeSetPhoneID(const std::string& id) {
    // Captured by value: the caller's string may be gone when the queue runs this.
    Singlton<MainThreadFunc>::shared()->push_back([id] { setDeviceID(id); });
}

}  // namespace game

#if TDG_HAVE_JNI
extern "C" JNIEXPORT void JNICALL Java_org_lanthorn_cpp_AppActivity_nativeSetPhoneID(JNIEnv* env, jclass,
                                                                                     jstring id) {
    game::nativeSetPhoneID(engine::JavaBridge::fromJava(env, id));
}
#endif
