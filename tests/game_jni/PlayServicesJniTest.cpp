// Play-services sign-in and the cloud load as the Java side sees them, against the stand-in jar:
// the calls the game makes, and what it does with the Java side's reports (delivered here as the
// native entries hand them to the engine thread).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Jobs.h"
#include "engine/jni/JavaBridge.h"
#include "engine/testkit/JavaFakes.h"
#include "player/UserData.h"
#include "services/Firebase.h"
#include "services/PlayServises.h"
#include "services/Utils.h"
#include "tests/support/GameTest.h"

#if TDG_HAVE_JNI

namespace game {
namespace {

using engine::testkit::JavaFakes;

class PlayServicesJni : public testing_support::GameTest {
protected:
    void SetUp() override {
        testing_support::GameTest::SetUp();
        ASSERT_TRUE(engine::JavaBridge::shared().available()) << "no VM: the JvmEnvironment did not boot";
        fakes.reset();
        // The stand-in answers nothing by itself: the reports are given below.
        fakes.set("playservices.signIn", "none");
    }
    void TearDown() override {
        PlayServises::onSignOut();
        PlayServises::CloudUserData::userDataLoadError();
        fakes.awaitIdle();
        testing_support::GameTest::TearDown();
    }
    JavaFakes fakes;
};

TEST_F(PlayServicesJni, SignInLoadAndSignOutReachTheJavaSideOnlyWhenTheyMayRun) {
    int loads = 0, failedLoads = 0;
    PlayServises::eventOnLoad.add(1, [&loads] { ++loads; });
    PlayServises::eventOnLoadFailed.add(1, [&failedLoads] { ++failedLoads; });

    PlayServises::CloudUserData::load();  // signed out: refused at once
    PlayServises::signOut();              // signed out: nothing
    PlayServises::signIn();
    PlayServises::onSignIn();             // the Java side's report
    PlayServises::signIn();               // connected: no sign-in, the load goes on at once
    PlayServises::CloudUserData::load();
    PlayServises::signOut();              // refused while the transfer runs
    PlayServises::CloudUserData::userDataLoadError();
    PlayServises::signOut();
    PlayServises::signInSilently();

    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{
                                 "Playservices.SignInIntent()",
                                 "Playservices.LoadSnapshot()",
                                 "Playservices.SignOut()",
                                 "Playservices.SignInSilently()",
                             }));
    EXPECT_EQ(failedLoads, 1);
    EXPECT_EQ(loads, 1);
    PlayServises::eventOnLoad.remove(1);
    PlayServises::eventOnLoadFailed.remove(1);
}

// The start-up's sign-in job: a silent sign-in, then the cloud load once signed in.
TEST_F(PlayServicesJni, TheStartUpJobSignsInSilentlyThenLoadsTheCloudSave) {
    IntrusivePtr<JobInitializePlayServices> job = make_intrusive<JobInitializePlayServices>();
    job->execute();
    EXPECT_EQ(fakes.calls(), std::vector<std::string>{"Playservices.SignInSilently()"});
    fakes.clearCalls();
    PlayServises::onSignIn();
    EXPECT_EQ(fakes.calls(), std::vector<std::string>{"Playservices.LoadSnapshot()"});
    EXPECT_FALSE(job->isFinished());
    PlayServises::eventOnLoadFinished.pushevent();
    EXPECT_TRUE(job->isFinished());
}

TEST_F(PlayServicesJni, TheNamesAndTheVersionComeFromTheirPlaces) {
    EXPECT_EQ(PlayServises::getPlayerName(), "");
    PlayServises::setUserDisplayName("Account");
    EXPECT_EQ(PlayServises::getPlayerName(), "Account");
    UserData::shared()->write_string("player_changed_name", "Typed");
    EXPECT_EQ(PlayServises::getPlayerName(), "Typed");
    PlayServises::setUserDisplayName("");

    fakes.set("utils.versionName", "3.1.4");
    EXPECT_EQ(Utils::getAppVersion(), "3.1.4");
    firebase::requestRemoteConfig();
    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{"Utils.getVersionName()", "FirebaseImpl.requestRemoteConfig()"}));
}

}  // namespace
}  // namespace game

#endif
