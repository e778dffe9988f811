// The result window's doubling answered by the Java side: the rewarded video plays in the Appodeal
// stand-in, whose answer comes from its own thread, is handed to the engine thread and reaches the
// window in the next frame.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/BattleHooks.h"
#include "battle/GameScene.h"
#include "battle/LevelStatisticLayer.h"
#include "core/Config.h"
#include "engine/jni/JavaBridge.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/testkit/JavaFakes.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "tests/support/ScreensTest.h"

#if TDG_HAVE_JNI

namespace game {
namespace {

using mg::Resource;

// As an ad network's bridge does on the Java thread: copy the answer and post it.
void JNICALL finishedVideo(JNIEnv*, jclass, jboolean success) {
    // Only this plain bool goes into the posted lambda. The JNIEnv belongs to the calling thread
    // and the class reference to this call, so neither may travel to the engine thread.
    const bool watched = success;
    engine::Director::shared().scheduler().post([watched] { AdsPlugin::shared()->observerVideoResult.pushevent(watched); });
}
// Has nothing to do, but is still registered: Java throws UnsatisfiedLinkError when it calls a
// native method that has no implementation bound.
void JNICALL startVideo(JNIEnv*, jclass) {}

class ResultWindowVideoJni : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_TRUE(engine::JavaBridge::shared().available()) << "no VM: the JvmEnvironment did not boot";
        JNIEnv* env = engine::JavaBridge::shared().env();
        jclass cls = env->FindClass("com/vintaro/appodeal/AdsPlugin");
        ASSERT_NE(cls, nullptr);
        // JNINativeMethod declares its name and signature as char*, hence the casts. (Z)V stands
        // for one boolean argument and no result, which must agree with the parameters of
        // finishedVideo.
        JNINativeMethod methods[] = {
            {const_cast<char*>("nativeStartVideo"), const_cast<char*>("()V"), reinterpret_cast<void*>(&startVideo)},
            {const_cast<char*>("nativeFinishedVideo"), const_cast<char*>("(Z)V"), reinterpret_cast<void*>(&finishedVideo)},
        };
        // Fails if the Java class does not declare a native method with one of these names and
        // signatures, so a mismatch stops the test here and not in the middle of a video.
        ASSERT_EQ(env->RegisterNatives(cls, methods, 2), JNI_OK);
        env->DeleteLocalRef(cls);
        fakes.reset();

        engine::FileSystem::shared().setSearchPaths(
            {"result_window", "battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config::shared()->params.set("useFuel", "no");
        LevelParams::shared()->loadLevelParams();
        BattleHooks::shared() = BattleHooks();
        AdsPlugin* ads = AdsPlugin::shared();
        ads->use(AdsPlugin::Type::rewardedVideo, AdsPlugin::Service::appodeal);
        // The first function reports a video as available, the second starts it through the
        // bridge. The found method is dereferenced only if the lookup succeeded; otherwise nothing
        // plays and the final check on the recorded calls fails.
        ads->setVideoNetwork(AdsPlugin::Service::appodeal, {[] { return true; }, [] {
                                                                 auto m = engine::JavaBridge::shared().findStatic(
                                                                     "com/vintaro/appodeal/AdsPlugin", "playAd", "()V");
                                                                 if (m) engine::JavaBridge::shared().callVoid(*m);
                                                             }});
        ScoreCounter::shared()->setMoney(Resource::Crystals, 200, true);
        scene = GameScene::create(LevelDescriptor(0, GameMode::hard));
        host.run(scene.get());
    }
    void TearDown() override {
        // Both references are dropped before the base fixture tears down, the window ahead of the
        // scene it was created with.
        window = nullptr;
        scene = nullptr;
        ScreensTest::TearDown();
    }

    engine::testkit::JavaFakes fakes;
    IntrusivePtr<GameScene> scene;
    IntrusivePtr<LevelStatisticLayer> window;
};

TEST_F(ResultWindowVideoJni, AVideoWatchedInTheStandInDoublesTheRewardsAndOneClosedEarlyDoesNot) {
    struct Row {
        const char* video;
        int gained;
        bool x2Enabled;
    };
    // A video closed early gains 0 and leaves the button enabled for another try; one watched to
    // the end gains 20, the window's whole reward again, and disables it.
    for (const Row& row : {Row{"finish:false", 0, true}, Row{"finish:true", 20, false}}) {
        SCOPED_TRACE(row.video);
        // Cleared for each row, so that the check below cannot pass on a flag left by the row
        // before.
        UserData::shared()->write<bool>("x2_shown", false);
        FinishLevelParams finish;
        finish.healthLeft = 1;
        finish.stars = 1;
        window = LevelStatisticLayer::create(scene.get(), LevelStatisticLayer::victory, {{Resource::Crystals, 20}}, 0, finish);
        ASSERT_TRUE(window);
        scene->pushLayer(window.get(), true);
        host.step();
        // Read after the window's first frame, so the later difference is what the doubling adds.
        // Each row takes its own baseline, since the balance carries over.
        const int gold = ScoreCounter::shared()->getMoney(Resource::Crystals);
        fakes.set("appodeal.video", row.video);
        window->x2();
        ASSERT_TRUE(fakes.awaitIdle());
        // The answer waits on the engine thread's queue until the next frame.
        EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), gold);
        // Runs the posted answer, which notifies observerVideoResult. In the second row the
        // balance goes from gold to gold + 20 here.
        host.step();
        EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Crystals), gold + row.gained);
        EXPECT_EQ(window->isX2Used(), row.gained > 0);
        auto* item = dynamic_cast<engine::MenuItem*>(window->getChildByPath("menu/x2"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->isEnabled(), row.x2Enabled);
        EXPECT_TRUE(UserData::shared()->get<bool>("x2_shown", false));
        // Takes the window off the scene before the next row pushes its own, so only one window is
        // there to react to the next answer.
        window->removeFromParentAndCleanup(true);
        window = nullptr;
    }
    // One playAd per row: the refused reward did not start a second video by itself.
    EXPECT_EQ(fakes.calls(), (std::vector<std::string>{"AdsPlugin.playAd()", "AdsPlugin.playAd()"}));
}

}  // namespace
}  // namespace game

#endif  // TDG_HAVE_JNI
