// Who counts as a test device (the setting, the id list, the device's own id), the safe default, the
// test-mode switch and its report, and the device id handed over from another thread.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/DebugIDs.h"
#include "core/MainThreadFunc.h"
#include "engine/scene/Director.h"
#include "engine/testkit/EngineTest.h"
#include "services/AdsPlugin.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

constexpr char kTester[] = "0123456789abcdef";
constexpr char kPlayer[] = "fedcba9876543210";

class DeviceIdentity : public testing_support::GameTest {};

TEST_F(DeviceIdentity, AFreshConfigurationOpensTheToolsToNoDevice) {
    EXPECT_FALSE(isTestDevice()) << "\"allowAllDevicesToTest\" is absent and reads no";
    addTestDevice(kTester);
    EXPECT_FALSE(isTestDevice()) << "the device id is not known yet";
    // Now the device's own id is known but is not the listed one. Being a test device through the
    // list takes both: a known id and an equal entry.
    setDeviceID(kPlayer);
    EXPECT_FALSE(isTestDevice());
    EXPECT_FALSE(isTestModeActive());
}

struct DeviceRow {
    // The text of the setting, read as a yes or no: "yes" and "true" open the tools to any device,
    // even one without an id, while "no" and "0" leave the decision to the list.
    const char* allowAll;
    std::vector<std::string> testDevices;
    const char* deviceID;  // null: never set
    bool testDevice;
};

TEST_F(DeviceIdentity, TestDeviceTable) {
    const std::vector<DeviceRow> rows = {
        {"no", {}, nullptr, false},
        {"no", {kTester}, nullptr, false},
        {"no", {kTester}, kTester, true},
        {"no", {kPlayer, kTester, kTester}, kTester, true},
        {"no", {kTester}, kPlayer, false},
        {"no", {kTester, ""}, "", false},
        // The stand-in for an unknown id never counts, even when listed.
        {"no", {DebugIDs::kUnknownDeviceID}, nullptr, false},
        {"yes", {}, nullptr, true},
        {"yes", {}, "", true},
        {"yes", {kTester}, kPlayer, true},
        {"true", {}, kPlayer, true},
        {"0", {}, kPlayer, false},
    };
    for (const DeviceRow& row : rows) {
        Config::shared()->params.set("allowAllDevicesToTest", row.allowAll);
        DebugIDs::shared()->testDevices.clear();
        // The setting, the list and the id are shared by all rows and have to be reset. A row with
        // a null id does not set one, so without this line it would inherit the id of the row
        // before.
        DebugIDs::shared()->deviceID = DebugIDs::kUnknownDeviceID;
        for (const std::string& id : row.testDevices) addTestDevice(id);
        // Only null is skipped. An empty text is really set as the id, and the row that also lists
        // an empty id shows that such a match does not count.
        if (row.deviceID) setDeviceID(row.deviceID);
        EXPECT_EQ(isTestDevice(), row.testDevice)
            << row.allowAll << " / " << row.testDevices.size() << " ids / " << (row.deviceID ? row.deviceID : "unset");
    }
    EXPECT_EQ(std::string(DebugIDs::kUnknownDeviceID).size(), 31u);
}

TEST_F(DeviceIdentity, TheTestModeShowsTheStatisticsAndIsReported) {
    Config::shared()->params.set("useStatistic", "yes");
    std::vector<std::string> sent;
    // The service is selected and its sender replaced before the switch is touched, so that both
    // reports end up in `sent`.
    AdsPlugin::shared()->use(AdsPlugin::Type::statistic, AdsPlugin::Service::flurry);
    AdsPlugin::shared()->setStatisticSender(AdsPlugin::Service::flurry, [&](const ParamCollection& e) {
        sent.push_back(e.string());
    });

    setTestModeActive(true);
    EXPECT_TRUE(isTestModeActive());
    EXPECT_TRUE(engine::Director::shared().isStatsDisplay());
    setTestModeActive(false);
    EXPECT_FALSE(isTestModeActive());
    EXPECT_FALSE(engine::Director::shared().isStatsDisplay());
    // Compares the whole list, so it checks the order and also that each switch sends exactly one
    // event.
    EXPECT_EQ(sent, (std::vector<std::string>{"event:CheatsMode,value:enable", "event:CheatsMode,value:disable"}));

    // Without a sink the switch still works and sends nothing.
    const TestModeStatisticSink installed = setTestModeStatisticSink(nullptr);
    setTestModeActive(true);
    EXPECT_TRUE(isTestModeActive());
    EXPECT_EQ(sent.size(), 2u);
    setTestModeStatisticSink(installed);
}

TEST_F(DeviceIdentity, ThePhoneIdFromAnotherThreadIsSetInTheNextFrame) {
    Singlton<MainThreadFunc>::shared();  // created on the engine thread, as the application does
    addTestDevice(kTester);
    std::thread java([] { nativeSetPhoneID(std::string(kTester)); });
    // Joining first makes sure the call has finished, so the unchanged id below means that the
    // change was deferred and not that the thread had yet to run.
    java.join();
    EXPECT_EQ(getDeviceID(), DebugIDs::kUnknownDeviceID) << "nothing changes off the engine thread";
    EXPECT_FALSE(isTestDevice());
    // One frame on the engine thread carries out the deferred call; from then on the id is known
    // and matches the list.
    host.step();
    EXPECT_EQ(getDeviceID(), kTester);
    EXPECT_TRUE(isTestDevice());
}

}  // namespace
}  // namespace game
