// The product-analytics sender's properties, and services linked by name.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testkit/LogCapture.h"
#include "framework/ParamCollection.h"
#include "services/AdsPlugin.h"
#include "services/Amplitude.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class AnalyticsSendersTest : public testing_support::GameTest {};

// Numbers go as numbers (through single precision, as the service's client reads them), the rest as
// texts; the event's name is no property.
TEST_F(AnalyticsSendersTest, AmplitudePropertiesAreNumbersWhenTheWholeTextIsOne) {
    struct Row {
        const char* value;
        const char* json;
    };
    const Row rows[] = {
        {"3", "3.0"},
        {"-2.5", "-2.5"},
        {"", "0.0"},                // an empty text counts as 0
        {"shop", "\"shop\""},
        {"3 towers", "\"3 towers\""},
        {"123456789", "123456792.0"},  // past 2^24 a float keeps no whole number exactly
        {"nan", "\"nan\""},          // no JSON number stands for these
        {"inf", "\"inf\""},
    };
    for (const Row& row : rows) {
        ParamCollection event;
        event.set("event", "level_finish");
        event.set("v", row.value);
        EXPECT_EQ(amplitude::propertiesJson(event), std::string("{\"v\":") + row.json + "}") << row.value;
    }
    // Without a Java side the event is dropped, once logged.
    engine::testkit::LogCapture log;
    ParamCollection event;
    event.set("event", "FirstStart");
    amplitude::logEvent(event);
    amplitude::logEvent(event);
    EXPECT_EQ(log.count("amplitude: no client on the Java side"), 1);
}

TEST_F(AnalyticsSendersTest, ServicesAreLinkedByTheirExactNames) {
    using Service = AdsPlugin::Service;
    AdsPlugin* ads = AdsPlugin::shared();
    EXPECT_TRUE(ads->getServices(AdsPlugin::Type::interstitial).empty());
    for (const char* name : {"appodeal", "Appodeal", "", "admob"}) ads->use(AdsPlugin::Type::interstitial, std::string(name));
    EXPECT_EQ(ads->getServices(AdsPlugin::Type::interstitial),
              (std::vector<Service>{Service::appodeal, Service::none, Service::none, Service::admob}));
}

}  // namespace
}  // namespace game
