// The yes/no dialog on a scene with a stack of windows: its answers by touch (a yes removes it before
// the callback, a no closes it through its event), the silent ways out (back key, "close"), the shop
// offer, the rewarded-video offer with every way a video request can end (each dialog listening under
// an id of its own), the cloud question, and the blur while a later window covers it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/LayerExt.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/ControllerScreens.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "tests/support/GameTest.h"
#include "widgets/DialogLayer.h"

namespace game {
namespace {

using engine::Vec2;
using engine::testkit::LogCapture;

constexpr char kQuestion[] = "ini/dialogs/question.xml";
constexpr char kPlain[] = "ini/dialogs/plain.xml";
// The tests tap by screen position, so every dialog file used here has to keep its buttons on
// these points, 200 apart on one row.
const Vec2 kYes(400, 300);
const Vec2 kNo(600, 300);
const Vec2 kClose(800, 300);

class DialogLayerTest : public testing_support::GameTest {
protected:
    // Only the fixtures folder and the running scene are set up here. The scene has to run before
    // a dialog is made, because createAndRun gets no scene as an argument and finds its window
    // stack through the running one.
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"dialogs"});
        scene = SmartScene::create(static_cast<engine::Layer*>(nullptr));
        host.run(scene.get());
    }
    void TearDown() override {
        scene = nullptr;
        // The device is shared between tests, so it is reset here to keep message boxes shown in
        // one test out of the next one's counts.
        engine::Device::shared().reset();
        EngineTest::TearDown();
    }

    // The callback that notes each answer.
    DialogLayer::Callback note() {
        // The lambda holds a plain pointer to the fixture, so a dialog that keeps it must not
        // answer after the test has ended.
        return [this](bool answer) { answers.push_back(answer); };
    }
    // Windows pushed above the bottom frame, bottom first.
    std::vector<std::string> pushed() const {
        std::vector<std::string> names;
        const auto& stack = scene->getStack();
        // Index 0 is the bottom frame. Starting at 1 also covers an empty stack: 1 < 0 is false
        // and the result stays empty.
        for (size_t i = 1; i < stack.size(); ++i)
            for (const auto& layer : stack[i]) names.push_back(layer->name());
        return names;
    }
    static int messageBoxes(const std::string& text, const std::string& title) {
        int n = 0;
        // Each comparison adds 0 or 1, and a box counts only when text and title both match.
        for (const auto& box : engine::Device::shared().messageBoxes()) n += box.text == text && box.title == title;
        return n;
    }

    IntrusivePtr<SmartScene> scene;
    // One entry per call, in order. Comparing with {true} therefore also fails when the callback
    // is called twice, and an empty list means that no answer was heard.
    std::vector<bool> answers;
};

TEST_F(DialogLayerTest, AYesRemovesTheDialogBeforeTheCallbackHearsIt) {
    // Starts as true, so the check for false below passes only if the callback really ran and
    // found the dialog detached.
    bool hadParent = true;
    // Declared apart from its assignment because the lambda captures it by reference. The callback
    // reads it during the tap, when createAndRun has long returned and filled it.
    IntrusivePtr<DialogLayer> dialog;
    dialog = DialogLayer::createAndRun(kQuestion, [&](bool answer) {
        answers.push_back(answer);
        hadParent = dialog->parent() != nullptr;
    });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(pushed(), (std::vector<std::string>{"question"}));
    host.tap(kYes);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_FALSE(hadParent);
    // The dialog has lost its parent already during the tap, but the window stack is only expected
    // to be empty after one more frame.
    host.step();
    EXPECT_TRUE(pushed().empty());
}

TEST_F(DialogLayerTest, ANoClosesThroughTheDisappearanceEventOrAtTheNextStep) {
    struct Row {
        const char* file;
        float stillThereAt;  // seconds after the no; negative: gone after one frame
    };
    // The question file fades out and is checked at 0.1 s. The plain file has the negative mark
    // and takes the other branch, where a single step must be enough.
    for (const Row& row : {Row{kQuestion, 0.1f}, Row{kPlain, -1}}) {
        SCOPED_TRACE(row.file);
        answers.clear();
        // Holding a reference keeps the dialog alive after its removal, so that parent() can still
        // be asked at the end of the row.
        IntrusivePtr<DialogLayer> dialog = DialogLayer::createAndRun(row.file, note());
        host.tap(kNo);
        EXPECT_EQ(answers, (std::vector<bool>{false}));
        ASSERT_TRUE(dialog->parent()) << "a no never removes at once";
        if (row.stillThereAt > 0) {
            host.advance(row.stillThereAt);
            EXPECT_TRUE(dialog->parent());
            EXPECT_LT(dialog->opacity(), 255) << "fading";
            host.tap(kNo);
            EXPECT_EQ(answers, (std::vector<bool>{false})) << "a second no while it fades is not heard";
            // Together with the 0.1 s above this makes about 0.3 s after the no, the same time the
            // back key test allows for the fade.
            host.advance(0.2f);
        } else {
            host.step();
        }
        EXPECT_FALSE(dialog->parent());
        EXPECT_TRUE(pushed().empty());
    }
}

TEST_F(DialogLayerTest, TheBackKeyAndCloseEndTheDialogWithoutAnAnswer) {
    IntrusivePtr<DialogLayer> byKey = DialogLayer::createAndRun(kQuestion, note());
    host.press(engine::KeyCode::Back);
    host.advance(0.3f);
    EXPECT_FALSE(byKey->parent());

    IntrusivePtr<DialogLayer> byClose = DialogLayer::createAndRun(kQuestion, note());
    host.tap(kClose);
    host.advance(0.3f);
    EXPECT_FALSE(byClose->parent());
    // The list is not cleared between the two dialogs, so this one check covers the key and the
    // close button together.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(pushed().empty());
}

TEST_F(DialogLayerTest, WithoutAStackOfWindowsTheDialogIsMadeButNotShown) {
    IntrusivePtr<engine::Scene> plain = engine::Scene::create();
    // Takes the place of the SmartScene from SetUp as the running scene. A plain scene has no
    // window stack to push a dialog on.
    host.run(plain.get());
    LogCapture log;
    IntrusivePtr<DialogLayer> dialog = DialogLayer::createAndRun(kQuestion, note());
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->parent());
    EXPECT_TRUE(plain->children().empty());

    // A file that does not load still makes a (blank) window.
    IntrusivePtr<DialogLayer> blank = DialogLayer::create("ini/dialogs/missing.xml", note());
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->children().empty());
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(DialogLayerTest, ShowForShopOpensTheShopAtTheResourceOnlyOnAYes) {
    std::vector<std::string> shops;
    // Stands in for the real shop. It notes the resource as text and returns a layer named "shop",
    // so the test can see both what was asked for and that the result was pushed.
    BaseController::screens().createShop = [&](mg::Resource resource) {
        shops.push_back(::game::toStr<mg::Resource>(resource));
        IntrusivePtr<LayerExt> shop = LayerExt::create();
        shop->setName("shop");
        return shop;
    };
    DialogLayer::showForShop(kPlain, mg::Resource::Ticket);
    // The no comes first on purpose: the shop list is still empty afterwards, so the single
    // "tickets" entry later can only stem from the yes.
    host.tap(kNo);
    host.step();
    EXPECT_TRUE(shops.empty());
    EXPECT_TRUE(pushed().empty());

    DialogLayer::showForShop(kPlain, mg::Resource::Ticket);
    host.tap(kYes);
    EXPECT_EQ(shops, (std::vector<std::string>{"tickets"}));
    // The step lets the answered dialog leave the stack, so the shop is the only window left to
    // find.
    host.step();
    EXPECT_EQ(pushed(), (std::vector<std::string>{"shop"}));
}

// --- the rewarded-video offer ---

class DialogAdsTest : public DialogLayerTest {
protected:
    void SetUp() override {
        DialogLayerTest::SetUp();
        AdsPlugin::shared()->use(AdsPlugin::Type::rewardedVideo, AdsPlugin::Service::appodeal);
        // The network consists of two functions: the first says whether a video is ready, the
        // second shows it. Both work on the fixture's fields, so a test switches readiness with
        // `ready` and counts showings in `shown`.
        AdsPlugin::shared()->setVideoNetwork(AdsPlugin::Service::appodeal,
                                             {[this] { return ready; }, [this] { ++shown; }});
    }
    // Plays the network's part by pushing the result straight into the plugin's observer. Nothing
    // ends by itself after a yes; the test decides when and how.
    static void videoEnded(bool watched) { AdsPlugin::shared()->observerVideoResult.pushevent(watched); }
    static void loadFailed() { AdsPlugin::shared()->observerAdLoadFailed.pushevent(); }

    bool ready = true;
    int shown = 0;
};

TEST_F(DialogAdsTest, EveryWayAVideoRequestEnds) {
    enum class End { none, watched, refused, loadFailed };
    struct Row {
        const char* name;
        Vec2 button;
        bool ready;
        End end;
        std::vector<bool> answers;
        int shown;
        int noAdsBoxes;
    };
    // A missing video and a failed load both bring one message box but differ otherwise: with no
    // video ready nothing is shown and the callback hears false, while after a failed load shown
    // is 1 and the callback hears nothing.
    const Row rows[] = {
        {"no", kNo, true, End::none, {false}, 0, 0},
        {"yes, watched", kYes, true, End::watched, {true}, 1, 0},
        {"yes, refused", kYes, true, End::refused, {false}, 1, 0},
        {"yes, no video ready", kYes, false, End::none, {false}, 0, 1},
        {"yes, the advertisement failed to load", kYes, true, End::loadFailed, {}, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        answers.clear();
        shown = 0;
        ready = row.ready;
        // Message boxes pile up in the shared device, so they are cleared per row. Otherwise the
        // last row would count the box of the row before it and find 2 instead of 1.
        engine::Device::shared().clearRecords();
        LogCapture log;
        DialogLayer::showForAds(kPlain, note());
        host.tap(row.button);
        if (row.end == End::watched) videoEnded(true);
        if (row.end == End::refused) videoEnded(false);
        if (row.end == End::loadFailed) loadFailed();
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(answers, row.answers);
        EXPECT_EQ(messageBoxes("Please try again later.", "No ads available"), row.noAdsBoxes);
        if (!row.ready) {
            EXPECT_TRUE(log.contains("rewarded video for 'start_level_without_fuel'"));
        }

        // The listeners went with the first answer: later reports reach nobody.
        videoEnded(true);
        loadFailed();
        EXPECT_EQ(answers, row.answers);
        EXPECT_EQ(messageBoxes("Please try again later.", "No ads available"), row.noAdsBoxes);
        host.step();
        EXPECT_TRUE(pushed().empty());
    }
}

// Both offers are waiting when the single report arrives. Each callback has its own list, so a
// listener that pushed out the other would leave one list empty.
TEST_F(DialogAdsTest, TwoOffersFromOneFileBothHearTheirAnswer) {
    std::vector<bool> first, second;
    DialogLayer::showForAds(kPlain, [&](bool w) { first.push_back(w); });
    host.tap(kYes);
    DialogLayer::showForAds(kPlain, [&](bool w) { second.push_back(w); });
    host.tap(kYes);
    EXPECT_EQ(shown, 2);
    videoEnded(true);
    EXPECT_EQ(first, (std::vector<bool>{true}));
    EXPECT_EQ(second, (std::vector<bool>{true}));
}

TEST_F(DialogLayerTest, TheCloudQuestionIsTheSavedDataDialog) {
    DialogLayer::installCloudQuestion();
    // The copy is not taken at once: the question appears first, and the value is read only after
    // the yes. As the fallback for "k" is 0, the 1 can only come from the copy.
    UserData::shared()->syncFromCloud("<user_data><k value=\"1\"/></user_data>");
    EXPECT_EQ(pushed(), (std::vector<std::string>{"load_saved_data"}));
    host.tap(kYes);
    host.step();
    EXPECT_TRUE(pushed().empty());
    EXPECT_EQ(UserData::shared()->get<int>("k", 0), 1) << "the yes took the copy";
}

TEST_F(DialogLayerTest, ACoveredDialogShowsItsBlurredPictureInsteadOfItsContent) {
    IntrusivePtr<DialogLayer> dialog = DialogLayer::createAndRun("ini/dialogs/blurred.xml", nullptr);
    ASSERT_TRUE(dialog->getIsUseBlur());
    engine::Node* panel = dialog->childByName("panel");
    ASSERT_TRUE(panel);
    host.step();
    EXPECT_EQ(host.targetsOf(panel), (std::vector<int32_t>{0})) << "live while it is on top";

    // The second dialog covers the first. Its callback is null, so the no tapped below also shows
    // that a dialog without a callback can be answered.
    DialogLayer::createAndRun(kPlain, nullptr);
    // The cover gets twelve frames to let the picture replace the content, while two frames are
    // enough for the return after the no.
    host.step(12);
    EXPECT_FALSE(host.isDrawn(panel)) << "the frozen picture stands in for it";
    host.tap(kNo);
    host.step(2);
    EXPECT_EQ(host.targetsOf(panel), (std::vector<int32_t>{0})) << "live again once uncovered";
}

}  // namespace
}  // namespace game
