// The skill button: a cooldown that keeps it disabled while the bar fills, the sparkle when full,
// stop in the middle, the cancel overlay and its press scaling, and the bar's XML properties.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/ImageManager.h"
#include "core/IntrusivePtr.h"
#include "engine/actions/TransformActions.h"
#include "engine/testkit/EngineTest.h"
#include "framework/MenuExt.h"
#include "framework/ParamCollection.h"
#include "tests/support/GameTest.h"
#include "widgets/MenuItemCooldown.h"

namespace game {
namespace {

constexpr char kBack[] = "cooldown/images/back.png";  // 120x40
constexpr char kIcon[] = "cooldown/images/icon.png";  // 120x40
constexpr char kCancel[] = "cooldown/images/cancel.png";
constexpr char kSheet[] = "cooldown/sheets/skills.plist";  // "button_airstrike_0001.png" ... "_0017.png"
constexpr char kSheetPrefix[] = "buttoln_skills";
const engine::Vec2 kAt(300, 200);

// Remembers whether the button was usable again when its cooldown completed.
class RecordingCooldown : public MenuItemCooldown {
public:
    // The state is noted before the base method runs, so enabledAtFull proves that the cooldown
    // itself opened the button and not something the base onFull does.
    void onFull() override {
        ++fulls;
        enabledAtFull = isEnabled();
        MenuItemCooldown::onFull();
    }
    int fulls = 0;
    bool enabledAtFull = false;
};

class MenuItemCooldownTest : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The configuration is shared by all tests, and one of them sets "desertBuild". Clearing
        // it before and after each test keeps that choice from leaking.
        Config::shared()->params = ParamCollection();
        menu = MenuExt::create();
        scene->addChild(menu.get());
    }
    void TearDown() override {
        // Runs after every test, also after those that load no sheet. The test that expects no
        // sparkle relies on the airstrike frames being gone.
        ImageManager::shared()->unload_plist(kSheetPrefix);
        Config::shared()->params = ParamCollection();
        menu = nullptr;
        SceneTest::TearDown();
    }

    // The button is held by the menu as well as by the returned pointer, so a test that adds
    // several at the same spot removes each with removeFromParent before adding the next.
    IntrusivePtr<RecordingCooldown> addButton(float duration, const std::string& cancel = kCancel) {
        IntrusivePtr<RecordingCooldown> item = make_intrusive<RecordingCooldown>();
        // Construction alone leaves the button unusable; init loads the images and can fail, which
        // is why its result is checked here.
        EXPECT_TRUE(item->init(kBack, kIcon, duration, [this](engine::Object*) { ++clicks; }, cancel));
        item->setPosition(kAt);
        menu->addChild(item.get());
        return item;
    }

    IntrusivePtr<MenuExt> menu;
    int clicks = 0;
};

TEST_F(MenuItemCooldownTest, ACooldownKeepsTheButtonShutUntilTheBarIsFullThenOpensItBeforeOnFull) {
    IntrusivePtr<RecordingCooldown> item = addButton(2.0f);
    ASSERT_NE(item->getProgress(), nullptr);
    EXPECT_EQ(item->getProgress()->parent(), item->disabledImage()) << "the bar grows over the back image";
    // 128 is about half of 255, so the back image is half transparent while the button is shut.
    EXPECT_EQ(item->disabledImage()->opacity(), 128);
    EXPECT_EQ(item->getProgress()->barChangeRate(), engine::Vec2(0, 1)) << "upwards from the bottom edge";

    item->run();
    EXPECT_TRUE(item->isRunning());
    EXPECT_FALSE(item->isEnabled()) << "shut from the press on, not only from the next frame";
    EXPECT_FALSE(item->normalImage()->isVisible());
    host.tap(kAt);
    host.advance(1.0);
    // One of two seconds is half the bar. The tolerance of 2 percent is 0.04 s, a little over two
    // frames at 60 a second.
    EXPECT_NEAR(item->getProgress()->percentage(), 50.0f, 2.0f);
    host.tap(kAt);
    EXPECT_EQ(clicks, 0) << "no use while the bar fills";

    // 1.0 and 1.1 s make 2.1 s, just past the duration of 2.0 s, so the cooldown has completed
    // once and no second one has begun.
    host.advance(1.1);
    EXPECT_EQ(item->fulls, 1);
    EXPECT_TRUE(item->enabledAtFull);
    EXPECT_FALSE(item->isRunning());
    EXPECT_TRUE(item->isEnabled());
    host.tap(kAt);
    EXPECT_EQ(clicks, 1);

    item->run();
    host.step();
    // One frame of a two-second cooldown is about 0.8 percent, which stays within the tolerance of
    // 1. A bar left at its old 100 would fail.
    EXPECT_NEAR(item->getProgress()->percentage(), 0.0f, 1.0f) << "every run fills from empty";
}

// A stop in the middle is not a completion: the button stays disabled, the bar drops to zero,
// isRunning keeps answering true and onFull is not called. Only a new run that reaches its end
// clears the state.
TEST_F(MenuItemCooldownTest, StopLeavesItShutAndEmptyAndStillRunningWhileTheEngineGoesOnRunningItsActions) {
    IntrusivePtr<RecordingCooldown> item = addButton(2.0f);
    item->run();
    host.advance(1.0);
    item->stop();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FLOAT_EQ(item->getProgress()->percentage(), 0.0f);
    EXPECT_TRUE(item->isRunning()) << "only a completed cooldown clears it";

    // The node's own actions are not affected by that answer.
    item->runAction(engine::MoveBy::create(0.5f, engine::Vec2(100, 0)));
    // Three seconds are enough for the half-second move and well beyond the one second the stopped
    // cooldown had left, so a surviving timer would show up in fulls.
    host.advance(3.0);
    EXPECT_NEAR(item->position().x, kAt.x + 100, 0.01f);
    EXPECT_EQ(item->fulls, 0) << "the stopped cooldown never completes";
    EXPECT_FLOAT_EQ(item->getProgress()->percentage(), 0.0f);

    item->run();
    // The new run needs its whole 2 s again; the second spent before the stop does not count.
    host.advance(2.1);
    EXPECT_FALSE(item->isRunning());
}

TEST_F(MenuItemCooldownTest, TheSparkleHasSeventeenFramesOrSevenInTheDesertBuildAlwaysOverHalfASecond) {
    ImageManager::shared()->load_plist(kSheet, kSheetPrefix);
    for (bool desert : {false, true}) {
        SCOPED_TRACE(desert ? "desert build" : "full build");
        Config::shared()->params.set("desertBuild", desert ? "true" : "false");
        IntrusivePtr<RecordingCooldown> item = addButton(0.5f);
        item->setAnimationOnFull("airstrike");
        item->run();
        // Stops in the very frame the cooldown completes, so the sparkle is caught before it has
        // played and its length can be measured.
        ASSERT_TRUE(host.stepUntil([&] { return item->fulls == 1; }));
        IntrusivePtr<engine::Sprite> sparkle;  // held: it removes itself at the end
        for (engine::Node* child : item->normalImage()->children())
            if (child->localZOrder() == 99) sparkle = dynamic_cast<engine::Sprite*>(child);
        ASSERT_TRUE(sparkle);
        // The icon is 120x40, so its centre is 60x20, and the sparkle sits 1.5 points to the right
        // of it and 1.5 below.
        EXPECT_EQ(sparkle->position(), engine::Vec2(60 + 1.5f, 20 - 1.5f));

        // A set keeps each picture once, however many frames it stays up. Half a second is about
        // 30 frames, so even 17 pictures get nearly two each and none is skipped.
        std::set<const engine::SpriteFrame*> shown;
        int frames = 0;
        // The cap of 120 frames, two seconds, ends the loop if the sparkle never removes itself;
        // the duration check below then fails instead of the test hanging.
        while (sparkle->parent() && frames < 120) {
            shown.insert(sparkle->spriteFrame());
            host.step();
            ++frames;
        }
        EXPECT_EQ(shown.size(), desert ? 7u : 17u);
        EXPECT_NEAR(frames / 60.0, 0.5, 0.05) << "removed once the animation ends";
        item->removeFromParent();
    }
}

TEST_F(MenuItemCooldownTest, WithoutItsFramesOrAnAnimationNameTheCooldownEndsWithoutASparkle) {
    // The empty name asks for no animation. "airstrike" names one whose frames are not loaded,
    // since this test does not load the sheet. Both must still complete the cooldown.
    for (const char* animation : {"", "airstrike"}) {
        IntrusivePtr<RecordingCooldown> item = addButton(0.2f);
        item->setAnimationOnFull(animation);
        item->run();
        host.advance(0.3);
        EXPECT_EQ(item->fulls, 1);
        EXPECT_TRUE(item->normalImage()->children().empty()) << "animation '" << animation << "'";
        item->removeFromParent();
    }
}

TEST_F(MenuItemCooldownTest, TheCancelOverlayIsHiddenByRunAndStopAndScalesWithThePressOnlyWithTheScaleEffect) {
    IntrusivePtr<RecordingCooldown> item = addButton(1.0f);
    engine::Sprite* cancel = item->getCancelSprite();
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(cancel->position(), engine::Vec2(60, 20)) << "centred on the icon";

    for (bool effect : {true, false}) {
        SCOPED_TRACE(effect ? "scale effect on" : "scale effect off");
        item->setScaleEffect(effect);
        item->showCancel(true);
        EXPECT_TRUE(item->isCancelShown());
        EXPECT_TRUE(cancel->isVisible());
        host.touchDown(0, kAt);
        // The press is held for 0.35 s so that the scaling has reached its end value before it is
        // compared; the release below gets 0.25 s to return to 1.
        host.advance(0.35);
        EXPECT_FLOAT_EQ(cancel->scaleX(), effect ? 0.8f : 1.0f);
        host.touchUp(0, kAt);
        host.advance(0.25);
        EXPECT_FLOAT_EQ(cancel->scaleX(), 1.0f);
    }

    // The loop leaves the overlay shown, so run has something to hide. It comes after the presses
    // because a running cooldown disables the button.
    item->run();
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(item->isCancelShown());
    // Shown again during the cooldown, otherwise the check after stop would pass without stop
    // doing anything.
    item->showCancel(true);
    item->stop();
    EXPECT_FALSE(cancel->isVisible());
}

TEST_F(MenuItemCooldownTest, TheBarPropertiesShapeTheBarAndOtherNamesGoToTheNodeTable) {
    IntrusivePtr<RecordingCooldown> item = addButton(1.0f);
    engine::ProgressTimer* bar = item->getProgress();
    struct Row {
        const char* name;
        const char* value;
        engine::ProgressTimer::Type type;
    };
    // "radial" stands before both "bar" and "clock", so each of them has to change the type to
    // pass. "clock" is no known value and falls back to the bar.
    for (const Row& row : {Row{"radialtype", "radial", engine::ProgressTimer::Type::Radial},
                           Row{"radialtype", "bar", engine::ProgressTimer::Type::Bar},
                           Row{"radialtype", "radial", engine::ProgressTimer::Type::Radial},
                           Row{"radialtype", "clock", engine::ProgressTimer::Type::Bar}}) {
        EXPECT_TRUE(item->setProperty(row.name, row.value));
        EXPECT_EQ(bar->type(), row.type) << row.value;
    }
    EXPECT_TRUE(item->setProperty("midpoint", "0.25x0.75"));
    EXPECT_EQ(bar->midpoint(), engine::Vec2(0.25f, 0.75f));
    EXPECT_TRUE(item->setProperty("barchangerate", "1x0"));
    EXPECT_EQ(bar->barChangeRate(), engine::Vec2(1, 0));
    EXPECT_TRUE(item->setProperty("remove_action", "none")) << "the node table still answers its own names";
    EXPECT_FALSE(item->setProperty("unknown", "1"));
}

TEST_F(MenuItemCooldownTest, WithoutAnIconThereIsNoBarAndRunAndTheBarPropertiesDoNothing) {
    IntrusivePtr<MenuItemCooldown> item = make_intrusive<MenuItemCooldown>();
    // An empty icon name is a valid choice and init succeeds, with no bar, no click handler and no
    // cancel overlay.
    ASSERT_TRUE(item->init(kBack, "", 1.0f, nullptr, ""));
    EXPECT_EQ(item->getProgress(), nullptr);
    // The name is still accepted as the button's own and answers true, although there is no bar to
    // apply it to.
    EXPECT_TRUE(item->setProperty("radialtype", "radial"));
    EXPECT_TRUE(item->setProperty("midpoint", "1x1"));
    item->run();
    EXPECT_FALSE(item->isRunning());
    // Nothing is checked afterwards: the call only has to return without a bar to set.
    item->setPercentage(50);

    // Unlike the empty name above, an icon that is named but cannot be loaded makes the whole
    // creation fail, and create returns null.
    EXPECT_FALSE(MenuItemCooldown::create(kBack, "cooldown/images/missing.png", 1.0f, nullptr, ""))
        << "no bar can be made of an icon that does not load";
}

}  // namespace
}  // namespace game
