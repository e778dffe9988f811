// The game's menu item under injected touches: press and release animations or the events that
// replace them, clicks with their sound, callback (also delayed) and observers, cancelled touches,
// and the labels built on the state images.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/AudioEngine.h"
#include "core/Config.h"
#include "core/FontSearchPath.h"
#include "core/Language.h"
#include "engine/audio/AudioBackend.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/TempDir.h"
#include "framework/EventBase.h"
#include "framework/Factory.h"
#include "framework/Macros.h"
#include "framework/MenuExt.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"
#include "widgets/MenuItemTextBG.h"
#include "widgets/qxMenuItem.h"

namespace game {
namespace {

// The sizes noted here carry the numbers in the label tests: a label centred on a 120x40 image
// sits at (60, 20) and is fitted into 96x32, and the item becomes 100x30 with the third image.
// Replacing an image file by one of another size breaks those checks.
constexpr char kButton[] = "images/button.png";      // 120x40
constexpr char kButtonOn[] = "images/button_on.png";  // 120x40
constexpr char kButtonOff[] = "images/button_off.png";  // 100x30
// Items are placed and touched at this one point. The XML texts repeat it as pos="300x200", so a
// change here has to be made there too.
const engine::Vec2 kItemAt(300, 200);

// An event that only counts its runs, for the "selected", "unselected" and "activated" lists.
class MarkEvent : public EventBase {
public:
    TDG_CREATE_FUNC(MarkEvent)
    void execute(NodeExt*) override { ++runs; }
    // The event has no settings: a parameter set on it is dropped, and reading one gives an empty
    // string.
    void setParam(const std::string&, const std::string&) override {}
    std::string getParam(const std::string&) override { return std::string(); }
    // Static because the XML loader creates the events and the tests hold no pointer to them. The
    // count is shared by all lists, so a test tells which list ran by checking the count after
    // each step.
    static int runs;
};
int MarkEvent::runs = 0;

// Gives each test a scene holding one empty menu. The scene is not started here: a test that
// touches an item calls host.run itself once its items are in place, while the label tests work on
// loose items and never run it.
class MenuItemTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"text", ""});
        addSystemFontSearchPath();
        // The tests set text ids such as "play" and expect the English "Play" on the label, so the
        // language is fixed before any item is made. This also undoes the language change that one
        // of the tests leaves behind.
        engine::Device::shared().setLanguage(engine::Language::English);
        Language::shared()->set("en");
        // Every click may sound, however many plays of the file still run.
        Config::shared()->params.set("audio_limit_one_sound", "100");
        // Items from addItem set no sound of their own; this macro is where their click sound
        // comes from.
        Macros::set("sound_button", "audio/sound/Click.mp3");
        // The booked name is the tag the XML texts use, <mark/>, so it has to be known before
        // anything is loaded. Booking it again for each test changes nothing, because the first
        // booking of a name wins.
        Factory::shared()->book<MarkEvent>("mark");
        // The counter is static and would otherwise carry its value from one test into the next.
        MarkEvent::runs = 0;
        scene = engine::Scene::create();
        menu = MenuExt::create();
        scene->addChild(menu.get());
    }
    void TearDown() override {
        // googletest destroys the fixture's members only after TearDown, so the nodes are let go
        // here, while the shared engine services they may use are still up.
        menu = nullptr;
        scene = nullptr;
        Macros::clear();
        engine::FileSystem::shared().reset();
        engine::Device::shared().reset();
        EngineTest::TearDown();
    }

    // Makes an item at kItemAt whose callback records its sender, and puts it in the menu. The
    // callback captures the fixture, so an item made here must not be activated after the fixture
    // is gone.
    IntrusivePtr<qxMenuItem> addItem(const std::string& normal, const std::string& selected, const std::string& text) {
        IntrusivePtr<qxMenuItem> item = qxMenuItem::create(normal, selected, std::string(), text, [this](engine::Object* s) {
            senders.push_back(s);
        });
        item->setPosition(kItemAt);
        menu->addChild(item.get());
        return item;
    }

    // Collects the paths of all sounds started so far, in order. Nothing clears the event list
    // during a test, so the result is cumulative: after a second, silent click the size is still
    // 1.
    static std::vector<std::string> plays() {
        std::vector<std::string> paths;
        for (const auto& e : engine::AudioBackend::shared().events())
            if (e.op == "play") paths.push_back(e.path);
        return paths;
    }
    // The backend logs resolved paths, so an expected sound name has to go through the same lookup
    // before it is compared.
    static std::string full(const std::string& name) { return engine::FileSystem::shared().fullPath(name); }

    IntrusivePtr<engine::Scene> scene;
    IntrusivePtr<MenuExt> menu;
    // One entry per callback call. The raw pointers serve for counting and for comparing with
    // item.get(); they keep no item alive.
    std::vector<engine::Object*> senders;
};

TEST_F(MenuItemTest, PressScalesTheImagesAndTheClickSoundsCallsAndRaises) {
    IntrusivePtr<qxMenuItem> item = addItem(kButton, kButtonOn, "play");
    host.run(scene.get());
    int pressed = 0, released = 0, activated = 0;
    item->observerOnSelected.add(1, [&] { ++pressed; });
    item->observerOnUnselected.add(1, [&] { ++released; });
    item->observerOnActivate.add(1, [&] { ++activated; });

    host.touchDown(0, kItemAt);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(pressed, 1);
    // After 0.3 s the scale has reached 0.75, and the same wait after the release brings it back
    // to 1.0. Reading the scale sooner could catch a value in between.
    host.advance(0.3);
    EXPECT_FLOAT_EQ(item->normalImage()->scaleX(), 0.75f);
    // Both images shrink although just one of them is visible, so swapping them in mid-press shows
    // no jump in size.
    EXPECT_FLOAT_EQ(item->selectedImage()->scaleX(), 0.75f) << "the clone runs on the selected image";
    EXPECT_TRUE(item->selectedImage()->isVisible());
    EXPECT_FALSE(item->normalImage()->isVisible());
    EXPECT_TRUE(senders.empty()) << "nothing is called before the release";

    host.touchUp(0, kItemAt);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(activated, 1);
    ASSERT_EQ(senders.size(), 1u);
    // The callback receives the item itself as its sender, which lets one handler serve several
    // items.
    EXPECT_EQ(senders[0], item.get());
    EXPECT_EQ(plays(), std::vector<std::string>{full("audio/sound/Click.mp3")}) << "the default sound macro";
    host.advance(0.3);
    EXPECT_FLOAT_EQ(item->normalImage()->scaleX(), 1.0f);
}

TEST_F(MenuItemTest, CancelledOrMovedAwayTouchesDoNotClick) {
    IntrusivePtr<qxMenuItem> item = addItem(kButton, kButtonOn, "");
    host.run(scene.get());
    int released = 0;
    item->observerOnUnselected.add(1, [&] { ++released; });

    host.touchDown(0, kItemAt);
    // A cancelled touch still unselects the item and tells the unselected observers. That observer
    // therefore means the press has ended, not that a click took place.
    host.touchCancel(0);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(released, 1);

    host.touchDown(1, kItemAt);
    // The image is 40 high, so a point 200 further up is outside the item wherever its anchor
    // lies. The item is unselected by the move already, before the finger is lifted.
    host.touchMove(1, kItemAt + engine::Vec2(0, 200));
    EXPECT_FALSE(item->isSelected()) << "the finger left the item";
    host.touchUp(1, kItemAt + engine::Vec2(0, 200));
    // These two checks cover both touches above, the cancelled one and the one that moved away.
    EXPECT_TRUE(senders.empty());
    EXPECT_TRUE(plays().empty());

    item->setEnabled(false);
    host.tap(kItemAt);
    EXPECT_TRUE(senders.empty()) << "a disabled item takes no touch";
}

TEST_F(MenuItemTest, DelayedCallbackComesAfterTheSoundEventAndObservers) {
    IntrusivePtr<qxMenuItem> item = addItem(kButton, "", "");
    item->setDelayOnActivate(0.5f);
    item->setSound("audio/sound/Button.mp3");
    host.run(scene.get());
    int activated = 0;
    item->observerOnActivate.add(1, [&] { ++activated; });

    host.tap(kItemAt);
    // The observer and the sound come with the tap itself; the delay holds back nothing but the
    // callback.
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(plays(), std::vector<std::string>{full("audio/sound/Button.mp3")});
    EXPECT_TRUE(senders.empty());
    // 0.4 s falls short of the 0.5 s delay, and the further 0.2 s makes 0.6 s, which is past it.
    host.advance(0.4);
    EXPECT_TRUE(senders.empty());
    host.advance(0.2);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], item.get());

    // A callback taken away during the delay is not called; an empty sound plays nothing.
    item->setSound("");
    host.tap(kItemAt);
    item->setCallback(nullptr);
    // One second is twice the delay, so a call still pending would have arrived by now. Both
    // counts below keep the single entry left by the first tap.
    host.advance(1);
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_EQ(plays().size(), 1u);
}

TEST_F(MenuItemTest, EventsReplaceTheScaleAnimationAndTheSwitchTurnsItOff) {
    engine::testkit::TempDir dir;
    // The loader reads through the shared file system, so the temporary directory is made readable
    // before the file in it is loaded.
    engine::FileSystem::shared().addReadableDirectory(dir.path());
    // The item has "selected" and "activated" events but deliberately no "unselected" one: the
    // press is then handled by an event, while the release falls back to the built-in animation.
    dir.write("item.xml",
              "<node type=\"menuitem\" name=\"go\" imageN=\"images/button.png\" imageS=\"images/button_on.png\" "
              "pos=\"300x200\">"
              "<events>"
              "<event name=\"selected\"><mark/></event>"
              "<event name=\"activated\"><mark/></event>"
              "</events>"
              "</node>");
    IntrusivePtr<qxMenuItem> item = xmlLoader::load_node<qxMenuItem>(dir.path() + "/item.xml");
    ASSERT_TRUE(item);
    menu->addChild(item.get());
    host.run(scene.get());

    host.touchDown(0, kItemAt);
    host.advance(0.3);
    EXPECT_EQ(MarkEvent::runs, 1) << "the selected event ran";
    EXPECT_FLOAT_EQ(item->normalImage()->scaleX(), 1.0f) << "the event replaced the scale-down";
    host.touchUp(0, kItemAt);
    EXPECT_EQ(MarkEvent::runs, 2) << "the activated event ran";
    host.advance(0.3);
    EXPECT_FLOAT_EQ(item->normalImage()->scaleX(), 1.0f) << "no unselected event: the scale-up ran";

    IntrusivePtr<qxMenuItem> plain = addItem(kButton, kButtonOn, "");
    // Both items lie at kItemAt. With the first one hidden, the next touch goes to the second.
    item->setVisible(false);
    // The switch stops the animation alone: the press is still reported to the observers, as the
    // count below shows.
    plain->setScaleEffect(false);
    int pressed = 0;
    plain->observerOnSelected.add(1, [&] { ++pressed; });
    host.touchDown(1, kItemAt);
    host.advance(0.3);
    EXPECT_EQ(pressed, 1);
    EXPECT_FLOAT_EQ(plain->normalImage()->scaleX(), 1.0f);
    host.touchUp(1, kItemAt);
}

TEST_F(MenuItemTest, LabelsFollowTheTextAndMoveWithTheirImages) {
    // The item starts without images, and setText builds a label just for a state that has one.
    // The steps below all continue with this one item, so their order matters.
    IntrusivePtr<qxMenuItem> item = qxMenuItem::create("", nullptr);
    item->setImageNormal(kButton);
    item->setText("play");
    ASSERT_TRUE(item->getLabelNormal());
    EXPECT_FALSE(item->getLabelSelected()) << "no image, no label";
    // Kept as a plain pointer to tell later whether the item still uses this very label or has
    // made another.
    Text* label = item->getLabelNormal().get();
    EXPECT_EQ(label->parent(), item->normalImage());
    EXPECT_EQ(label->name(), "text");
    EXPECT_EQ(label->string(), "Play");
    // Half of the 120x40 image: 120 / 2 = 60 and 40 / 2 = 20.
    EXPECT_EQ(label->position(), engine::Vec2(60, 20)) << "centred on the image";
    EXPECT_EQ(label->getStretch().mode, Strech::Mode::min);
    // 120 * 0.8 = 96 and 40 * 0.8 = 32, which leaves a margin between the text and the edge of the
    // button.
    EXPECT_EQ(label->getStretch().size, engine::Size(96, 32)) << "0.8 of the image";
    EXPECT_EQ(item->normalImage()->name(), "normal");

    // The same text again does not build anything: a change made to the label stays.
    label->setString("quit");
    item->setText("play");
    // Had setText worked again on the unchanged "play", the label would read "Play" here.
    EXPECT_EQ(label->string(), "Quit");

    // A new image takes the label along.
    item->setImageNormal(kButtonOff);
    EXPECT_EQ(label->parent(), item->normalImage());
    EXPECT_EQ(item->getLabelNormal().get(), label);
    // The item takes its size from the new normal image, and with it the area that can be touched.
    EXPECT_EQ(item->contentSize(), engine::Size(100, 30));

    // A selected image set later gets its label at the next text change; an empty text hides both.
    item->setImageSelected(kButtonOn);
    EXPECT_FALSE(item->getLabelSelected());
    // The text has to differ from the current "play": as shown above, setting the same text again
    // does nothing and would build no label for the new image.
    item->setText("quit");
    ASSERT_TRUE(item->getLabelSelected());
    EXPECT_EQ(item->getLabelSelected()->string(), "Quit");
    item->setText("");
    // The labels are hidden, not dropped, so both getters still return an object after the text is
    // emptied.
    EXPECT_FALSE(item->getLabelNormal()->isVisible());
    EXPECT_FALSE(item->getLabelSelected()->isVisible());

    // An image name that does not load leaves the state bare; the label comes back with a new image.
    item->setImageNormal("images/none.png");
    EXPECT_FALSE(item->normalImage());
    item->setImageNormal(kButton);
    // The text was emptied above and the labels hidden with it, so it takes a text that is not
    // empty to show the label again.
    item->setText("play");
    EXPECT_EQ(item->getLabelNormal()->parent(), item->normalImage());
    EXPECT_TRUE(item->getLabelNormal()->isVisible());
}

TEST_F(MenuItemTest, LabelStretchAndFontsFollowTheItemAndTheLanguage) {
    IntrusivePtr<qxMenuItem> item = qxMenuItem::create(kButton, nullptr);
    IntrusivePtr<Text> own = Text::create();
    Strech wide;
    wide.mode = Strech::Mode::x;
    wide.size = engine::Size(50, 10);
    own->setStretch(wide);
    // A label handed in before the first text is adopted: setText then fills and attaches this one
    // in place of making its own.
    item->setLabelNormal(own);
    item->setTtfFontName("DejaVuSans.ttf");
    // Despite its name, the setter also gives the size of a TrueType font, as the check of
    // ttfConfig().size shows.
    item->setSystemFontSize(18);
    item->setText("play");
    EXPECT_EQ(own->parent(), item->normalImage());
    EXPECT_EQ(own->getStretch().mode, Strech::Mode::x) << "a stretch set before the text is kept";
    EXPECT_EQ(own->ttfConfig().file, "DejaVuSans.ttf");
    EXPECT_EQ(own->ttfConfig().size, 18);
    // contentSize is the width before scaling, so the width on screen is content width times
    // scale. A text 40 wide, for example, would get a scale of 1.25 to fill the 50 asked for.
    EXPECT_FLOAT_EQ(own->contentSize().width * own->scaleX(), 50);

    // In this language the labels use a system font. The item is made after the switch, so its
    // font and text are both chosen under the new language; "play" becomes "Spielen".
    Language::shared()->set("de_sys");
    IntrusivePtr<qxMenuItem> system = qxMenuItem::create(kButton, nullptr);
    system->setTtfFontName("DejaVuSans.ttf");
    system->setSystemFontSize(18);
    system->setText("play");
    ASSERT_TRUE(system->getLabelNormal());
    EXPECT_EQ(system->getLabelNormal()->ttfConfig().file, "") << "the TrueType font is ignored";
    EXPECT_EQ(system->getLabelNormal()->systemFontName(), "DejaVu Sans");
    EXPECT_EQ(system->getLabelNormal()->systemFontSize(), 18);
    EXPECT_EQ(system->getLabelNormal()->string(), "Spielen");
}

// The loader holds an item's labels over the element's attributes: they are built once, and come
// out as the setters one by one make them (also where a text before the images builds nothing).
TEST_F(MenuItemTest, HeldLabelsComeOutAsTheSettersOneByOneMakeThem) {
    IntrusivePtr<qxMenuItem> held = qxMenuItem::create(kButton, kButtonOn, nullptr);
    held->holdLabels();
    held->setTtfFontName("DejaVuSans.ttf");
    held->setSystemFontSize(18);
    held->setText("play");
    EXPECT_TRUE(held->normalImage()->children().empty()) << "nothing built while held";
    held->releaseLabels();
    // Three setters ran, yet the image has exactly one child: the label was built once, with the
    // final values.
    ASSERT_EQ(held->normalImage()->children().size(), 1u);
    ASSERT_TRUE(held->getLabelSelected());

    // A getter, an image change or another property builds what is due first.
    IntrusivePtr<qxMenuItem> asked = qxMenuItem::create(kButton, nullptr);
    asked->holdLabels();
    asked->setText("play");
    // The getter builds the label without ending the hold. The later setters on this item are
    // collected again until the next call that needs the label.
    ASSERT_TRUE(asked->getLabelNormal());
    EXPECT_EQ(asked->getLabelNormal()->string(), "Play");
    asked->setText("quit");
    asked->setImageNormal(kButtonOff);
    EXPECT_EQ(asked->getLabelNormal()->string(), "Quit");
    // The label is centred on the 120x40 image before the swap and keeps that place. Had it been
    // built after the swap, it would be centred on 100x30, at (50, 15).
    EXPECT_EQ(asked->getLabelNormal()->position(), engine::Vec2(60, 20)) << "built on the first image, then moved";
    asked->setText("play");
    xmlLoader::setProperty(asked.get(), "scale_effect", "no");
    EXPECT_EQ(asked->getLabelNormal()->string(), "Play");
    asked->releaseLabels();

    engine::testkit::TempDir dir;
    engine::FileSystem::shared().addReadableDirectory(dir.path());
    // The order of the attributes matters: "a" names its images before the text, "b" has the text
    // first.
    dir.write("items.xml",
              "<node type=\"menu\">"
              "<node type=\"menuitem\" name=\"a\" imageN=\"images/button.png\" imageS=\"images/button_on.png\" "
              "fontttf=\"DejaVuSans.ttf\" fontsize=\"18\" text=\"play\"/>"
              "<node type=\"menuitem\" name=\"b\" text=\"play\" imageN=\"images/button.png\"/>"
              "</node>");
    // This local menu is the loaded node and hides the fixture's member of the same name until the
    // end of the test.
    IntrusivePtr<engine::Node> menu = xmlLoader::load_node(dir.path() + "/items.xml");
    ASSERT_TRUE(menu);
    auto* a = dynamic_cast<qxMenuItem*>(menu->childByName("a"));
    auto* b = dynamic_cast<qxMenuItem*>(menu->childByName("b"));
    ASSERT_TRUE(a && b);
    // The reference for "a": the same images, font, size and text, set one by one on an item that
    // is never held.
    IntrusivePtr<qxMenuItem> one = qxMenuItem::create(kButton, kButtonOn, nullptr);
    one->setTtfFontName("DejaVuSans.ttf");
    one->setSystemFontSize(18);
    one->setText("play");
    for (auto [loaded, set] : {std::pair{a->getLabelNormal(), one->getLabelNormal()},
                               std::pair{a->getLabelSelected(), one->getLabelSelected()}}) {
        ASSERT_TRUE(loaded && set);
        EXPECT_EQ(loaded->string(), set->string());
        EXPECT_EQ(loaded->ttfConfig().file, set->ttfConfig().file);
        EXPECT_EQ(loaded->ttfConfig().size, set->ttfConfig().size);
        EXPECT_EQ(loaded->position(), set->position());
        EXPECT_EQ(loaded->contentSize(), set->contentSize());
        EXPECT_FLOAT_EQ(loaded->scaleX(), set->scaleX());
        EXPECT_EQ(loaded->isVisible(), set->isVisible());
    }
    // The hold must not change this outcome: setters called in the same order would find no image
    // when the text arrives, and so make no label.
    EXPECT_FALSE(b->getLabelNormal()) << "the text came before the image, and a new image builds no label";
}

TEST_F(MenuItemTest, XmlCallbackDescriptionsAndSoundsReachTheItem) {
    engine::testkit::TempDir dir;
    engine::FileSystem::shared().addReadableDirectory(dir.path());
    // The "clicked" event belongs to the outer node, while the item that names it in its callback
    // sits inside the menu. The description therefore has to find its way from the item to the
    // owner of the event.
    dir.write("screen.xml",
              "<node type=\"nodeext\">"
              "<events><event name=\"clicked\"><mark/></event></events>"
              "<node type=\"menu\" name=\"menu\">"
              "<node type=\"menuitem\" name=\"go\" imageN=\"images/button.png\" text=\"quit\" pos=\"300x200\" "
              "callback=\"runevent:clicked\" sound=\"audio/sound/Button.mp3\" enabled=\"yes\"/>"
              "</node>"
              "</node>");
    IntrusivePtr<engine::Node> screen = xmlLoader::load_node(dir.path() + "/screen.xml");
    ASSERT_TRUE(screen);
    scene->addChild(screen.get());
    host.run(scene.get());
    auto* item = dynamic_cast<qxMenuItem*>(screen->childByName("menu")->childByName("go"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getLabelNormal()->string(), "Quit");
    host.tap(kItemAt);
    EXPECT_EQ(MarkEvent::runs, 1) << "the owner's event ran through the description";
    // The item's own sound replaces the macro from SetUp: one play, of Button.mp3. It is checked
    // before simulateClick, which could add to the list.
    EXPECT_EQ(plays(), std::vector<std::string>{full("audio/sound/Button.mp3")});
    // Runs the callback without any touch, so the event count rises from 1 to 2.
    item->simulateClick();
    EXPECT_EQ(MarkEvent::runs, 2);
}

TEST_F(MenuItemTest, TextItemOnAColouredRectangle) {
    // Declared before the item because the callback holds a reference to it: locals are destroyed
    // in reverse order, so the flag outlives the item.
    bool clicked = false;
    IntrusivePtr<MenuItemTextBG> item = MenuItemTextBG::create("restart level", engine::Color4F(1, 0.5f, 0, 0.5f),
                                                               engine::Color3B(0, 0, 0), [&](engine::Object*) {
                                                                   clicked = true;
                                                               });
    ASSERT_TRUE(item && item->getBG());
    EXPECT_EQ(item->getText()->systemFontName(), "Arial");
    EXPECT_EQ(item->getText()->color(), engine::Color3B(0, 0, 0));
    // The float colour is split into an RGB colour and an opacity, with fractions cut off: 0.5 *
    // 255 = 127.5 gives 127 for both green and alpha.
    EXPECT_EQ(item->getBG()->color(), engine::Color3B(255, 127, 0));
    EXPECT_EQ(item->getBG()->opacity(), 127);
    // A negative order draws the rectangle behind the text.
    EXPECT_EQ(item->getBG()->localZOrder(), -1);
    const engine::Size label = item->getText()->contentSize();
    // The rectangle is sized by scale alone, with the label's width and height as factors, so a
    // new text means a new scale, as checked below.
    EXPECT_EQ(engine::Vec2(item->getBG()->scaleX(), item->getBG()->scaleY()), engine::Vec2(label.width, label.height));
    item->setText("go");
    EXPECT_FLOAT_EQ(item->getBG()->scaleX(), item->getText()->contentSize().width);
    item->activate();
    EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace game
