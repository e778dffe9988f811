#pragma once
// Who may use the developer tools: the identifier of the device the game runs on, the identifiers of
// the developers' test devices, and the run-time test mode.
//
// The platform layer hands the device identifier over from its Java thread through the JNI entry
// nativeSetPhoneID, which posts it to the engine thread; everything else is engine thread only.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Singlton.h"
#include "framework/ParamCollection.h"

namespace game {

class DebugIDs : public Singlton<DebugIDs> {
public:
    // Stands for "no identifier known yet": 31 characters that no device identifier (16 lower-case
    // hexadecimal digits) can equal.
    static constexpr char kUnknownDeviceID[] = "(device identifier not yet set)";

    std::string deviceID = kUnknownDeviceID;
    std::set<std::string> testDevices;
    bool testMode = false;
};

void setDeviceID(const std::string& id);
std::string getDeviceID();

// Adding an identifier twice keeps one.
void addTestDevice(const std::string& id);
// True when the setting "allowAllDevicesToTest" reads true (absent means no); otherwise false while
// the identifier is empty or not yet known; otherwise whether it is one of the test devices.
bool isTestDevice();

// Sets the test mode, shows or hides the engine's on-screen statistics with it, and reports the switch
// to analytics: event "CheatsMode", value "enable" or "disable".
void setTestModeActive(bool active);
bool isTestModeActive();

// Nothing on this platform.
void showCursor(bool visible);

// Where the test-mode report goes. The analytics service installs itself here when the game library
// loads; until then (and after setting an empty sink) nothing is sent. Returns the sink it replaces.
using TestModeStatisticSink = std::function<void(const ParamCollection& event)>;
TestModeStatisticSink setTestModeStatisticSink(TestModeStatisticSink sink);

// The identifiers of the makers' test devices built into this binary: the CMake cache list
// GAME_TEST_DEVICE_IDS, empty by default. The application adds them with addTestDevice at start-up.
std::vector<std::string> builtInTestDevices();

// What the JNI entry nativeSetPhoneID does, callable without a JVM: copies the identifier and posts
// setDeviceID to the engine thread through the main-thread queue, so it takes effect in the next
// frame. Any thread; the queue must have been created on the engine thread before.
void nativeSetPhoneID(const std::string& id);

}  // namespace game
