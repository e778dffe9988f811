// Where analytics events go: the linked services in order, the per-service whitelist, the master
// switch read once; and the play-services state that the cloud copy depends on.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/UserDataBase.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/ParamCollection.h"
#include "services/AdsPlugin.h"
#include "services/PlayServises.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using Service = AdsPlugin::Service;

// Drives the shared AdsPlugin and PlayServises with lambdas in place of real networks and clients,
// then compares what those lambdas recorded. link() books services for statistics and gives each a
// sender that appends "service:event" to sent, so one vector shows both who got an event and in
// which order. The useStatistic parameter has to be set before the first event goes out, because
// the plugin keeps the value it read then. The sign-in report takes the same path and arrives in
// sent as an ordinary event.
class AdsPluginTest : public testing_support::GameTest {
protected:
    void link(const std::vector<Service>& services) {
        for (Service s : services) {
            AdsPlugin::shared()->use(AdsPlugin::Type::statistic, s);
            // The sender captures the fixture, so it may run only while the test object is alive.
            AdsPlugin::shared()->setStatisticSender(s, [this, s](const ParamCollection& e) {
                sent.push_back(toName(s) + ":" + e.get("event"));
            });
        }
    }
    // Whatever is neither amplitude nor firebase is recorded as flurry, so link() suits just these
    // three services: tenjin would appear under flurry's name.
    static std::string toName(Service s) { return s == Service::amplitude ? "amplitude" : s == Service::firebase ? "firebase" : "flurry"; }
    static ParamCollection event(const std::string& name) {
        ParamCollection e;
        e.set("event", name);
        return e;
    }
    std::vector<std::string> sent;
};

TEST_F(AdsPluginTest, TheWhitelistKeepsEventsFromTheServicesItNames) {
    Config::shared()->params.set("useStatistic", "yes");
    // Entries are split by ";", and a service's events by ",". Amplitude may get two events,
    // flurry is named with an empty list and so gets none, and firebase is not named and so gets
    // everything.
    Config::shared()->params.set("statisticEventsWhitelist", "amplitude:level_finish,ads_video_result;flurry:");
    link({Service::amplitude, Service::firebase, Service::flurry});
    AdsPlugin::shared()->sendStatistic_(event("gems_add"));
    AdsPlugin::shared()->sendStatistic_(event("level_finish"));
    // gems_add passes for firebase alone; level_finish passes for amplitude and firebase, in the
    // order they were linked.
    EXPECT_EQ(sent, (std::vector<std::string>{"firebase:gems_add", "amplitude:level_finish", "firebase:level_finish"}));
    // A service that the whitelist leaves out is unrestricted, even one that was never linked.
    EXPECT_TRUE(AdsPlugin::shared()->isEventAllowed(Service::tenjin, "anything"));
    EXPECT_FALSE(AdsPlugin::shared()->isEventAllowed(Service::flurry, "level_finish"));
}

TEST_F(AdsPluginTest, TheMasterSwitchIsReadOnceAndUnsentServicesAreSkipped) {
    Config::shared()->params.set("useStatistic", "no");
    link({Service::amplitude});
    AdsPlugin::shared()->use(AdsPlugin::Type::statistic, Service::tenjin);  // no sender booked
    // This first send reads "no" and fixes it for the plugin, so switching the parameter to "yes"
    // below does not let event "b" out.
    AdsPlugin::shared()->sendStatistic_(event("a"));
    Config::shared()->params.set("useStatistic", "yes");
    AdsPlugin::shared()->sendStatistic_(event("b"));
    EXPECT_TRUE(sent.empty());
}

TEST_F(AdsPluginTest, NamesOfServicesAndTypes) {
    EXPECT_EQ(strTo<Service>("amplitude"), Service::amplitude);
    EXPECT_EQ(strTo<Service>("admob"), Service::admob);
    // Names are matched with their case; a text that matches no service gives none instead of
    // failing.
    EXPECT_EQ(strTo<Service>("Amplitude"), Service::none);
    EXPECT_EQ(strTo<Service>("none"), Service::none);
    EXPECT_EQ(toStr<AdsPlugin::Type>(AdsPlugin::Type::rewardedVideo), "rewardedVideo");
    EXPECT_EQ(toStr<AdsPlugin::Type>(static_cast<AdsPlugin::Type>(7)), "unknown");
}

TEST_F(AdsPluginTest, AnInterstitialIsReadyWhenANetworkOfItsListHasOne) {
    AdsPlugin* ads = AdsPlugin::shared();
    ads->setInterstitialNetwork(Service::chartboost, {[] { return true; }, {}});
    EXPECT_FALSE(ads->isInterstitialAvailabled()) << "no interstitial list";

    bool admobReady = false;
    // The readiness lambda refers to the local flag, so changing the flag below changes the answer
    // without setting the network again.
    ads->setInterstitialNetwork(Service::admob, {[&admobReady] { return admobReady; }, {}});
    ads->setInterstitialNetwork(Service::appodeal, {nullptr, {}});
    ads->use(AdsPlugin::Type::rewardedVideo, Service::chartboost);  // ready, but listed for videos only
    ads->use(AdsPlugin::Type::interstitial, Service::appodeal);     // a bridge that cannot answer
    ads->use(AdsPlugin::Type::interstitial, Service::tenjin);       // no bridge
    ads->use(AdsPlugin::Type::interstitial, Service::admob);
    EXPECT_FALSE(ads->isInterstitialAvailabled());
    admobReady = true;
    // One ready network is enough: appodeal's null test and tenjin's absent bridge earlier in the
    // list count as not ready and do not stop the search.
    EXPECT_TRUE(ads->isInterstitialAvailabled());
}

// admob and appodeal are asked to show without a readiness test and the walk goes on; chartboost
// shows only when ready, and then the walk ends.
TEST_F(AdsPluginTest, AnInterstitialIsShownByTheNetworksOfItsListInTheirWays) {
    AdsPlugin* ads = AdsPlugin::shared();
    std::vector<std::string> shown;
    auto network = [&shown](const char* name, bool ready) {
        return AdsPlugin::InterstitialNetwork{[ready] { return ready; }, [&shown, name] { shown.push_back(name); }};
    };
    ads->setInterstitialNetwork(Service::admob, network("admob", false));
    ads->showInterstitialBanner();
    EXPECT_TRUE(shown.empty()) << "no interstitial list";

    ads->setInterstitialNetwork(Service::appodeal, network("appodeal", false));
    // Admob is listed twice on purpose: its second showing tells whether the walk went on past
    // chartboost. Tenjin has no bridge and is passed over.
    for (Service s : {Service::admob, Service::tenjin, Service::appodeal, Service::chartboost, Service::admob})
        ads->use(AdsPlugin::Type::interstitial, s);
    struct Row {
        bool chartboostReady;
        std::vector<std::string> shown;
    };
    const Row rows[] = {{false, {"admob", "appodeal", "admob"}}, {true, {"admob", "appodeal", "chartboost"}}};
    for (const Row& row : rows) {
        shown.clear();
        // Setting a network again replaces its bridge, so in the second row chartboost is shown
        // once, and the last admob is not reached.
        ads->setInterstitialNetwork(Service::chartboost, network("chartboost", row.chartboostReady));
        ads->showInterstitialBanner();
        EXPECT_EQ(shown, row.shown) << row.chartboostReady;
    }
}

// The facade's role: the store that the sign-in report writes to.
struct Facade : UserDataBase {
    // Takes over the base's instance pointer, so the store has to be made before the first sign-in
    // is reported.
    Facade() { _instance = this; }
};

TEST_F(AdsPluginTest, TheFirstSignInOfAnInstallIsReportedOnce) {
    Facade store;
    Config::shared()->params.set("useStatistic", "yes");
    link({Service::amplitude});
    int connected = 0, failed = 0;
    PlayServises::OnConnected.add(1, [&] { ++connected; });
    PlayServises::OnConnectFailed.add(1, [&] { ++failed; });

    EXPECT_FALSE(PlayServises::isConnected());
    PlayServises::onSignIn();
    PlayServises::onSignOut();
    PlayServises::onSignIn();
    PlayServises::onSignInFailed();
    // Two sign-ins give one event: the first leaves signInPlayservices set in the store, and the
    // second sends nothing.
    EXPECT_EQ(sent, std::vector<std::string>{"amplitude:gp_signed"});
    EXPECT_TRUE(store.get<bool>("signInPlayservices", false));
    EXPECT_EQ(connected, 2);
    // Signing out notifies the same listeners as a failed sign-in, hence 2 from one of each.
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(PlayServises::isConnected());
}

TEST_F(AdsPluginTest, SnapshotsGoOutOnlyWhenSignedInAndComeInThroughTheReceiver) {
    engine::testkit::LogCapture log;
    // Not signed in yet, so this save starts no sync.
    PlayServises::CloudUserData::save("<user_data/>");
    EXPECT_FALSE(PlayServises::isSyncProcess());
    PlayServises::onSignIn();
    PlayServises::CloudUserData::save("<user_data/>");
    EXPECT_TRUE(PlayServises::isSyncProcess());
    // The text "<user_data/>" is 12 characters long. The sync stays open after save() until
    // userDataSaved() reports the end.
    EXPECT_TRUE(log.contains("data = 12 bytes"));
    PlayServises::CloudUserData::userDataSaved();
    EXPECT_FALSE(PlayServises::isSyncProcess());

    // A snapshot without a receiver is dropped; the receiver gets the text as it came.
    PlayServises::CloudUserData::userDataLoad("dropped");
    std::vector<std::string> received;
    PlayServises::CloudUserData::cloudNotify = [&](const std::string& t) { received.push_back(t); };
    PlayServises::CloudUserData::userDataLoad("<user_data/>");
    PlayServises::CloudUserData::userDataLoadError();
    // Neither the snapshot that came before the receiver was set nor the load error reaches it.
    EXPECT_EQ(received, std::vector<std::string>{"<user_data/>"});
    // The receiver is static and refers to the local vector, so it is cleared before the vector
    // goes.
    PlayServises::CloudUserData::cloudNotify = nullptr;
}

}  // namespace
}  // namespace game
