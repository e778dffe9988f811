// The game's button widget: the click sound on a release over it, the press zoom, the names that
// paths reach, and clicks made by code.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/NodePaths.h"
#include "engine/audio/AudioBackend.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/TempDir.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"
#include "widgets/Button.h"

namespace game {
namespace {

// Must equal the button's pos="400x300" in screen.xml, or the touches below would miss it.
const engine::Vec2 kAt(400, 300);

class ButtonTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        // Names EngineTest rather than the direct base, so a SetUp declared by GameTest itself
        // would not run here; TearDown does the same.
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"text", ""});
        Config::shared()->params.set("audio_limit_one_sound", "100");
        dir.write("screen.xml",
                  "<node type=\"nodeext\">"
                  "<node type=\"ui_button\" name=\"ok\" imageN=\"images/button.png\" imageS=\"images/button_on.png\" "
                  "imageD=\"images/button_off.png\" text=\"OK\" fontsize=\"20\" pos=\"400x300\"/>"
                  "</node>");
        // The layout lies in a temporary directory, so that directory is registered before
        // load_node reads from it.
        engine::FileSystem::shared().addReadableDirectory(dir.path());
        screen = xmlLoader::load_node(dir.path() + "/screen.xml");
        scene = engine::Scene::create();
        // A failed load leaves screen null; button() then returns null and the ASSERT_TRUE in each
        // test stops it there.
        if (screen) scene->addChild(screen.get());
    }
    void TearDown() override {
        // Both references are dropped before the base TearDown, so the fixture holds no nodes
        // while the engine shuts down.
        screen = nullptr;
        scene = nullptr;
        engine::FileSystem::shared().reset();
        EngineTest::TearDown();
    }

    // Gives null both when no child is called "ok" and when that child is not a Button. The
    // pointer is borrowed: it does not keep the button alive.
    Button* button() const { return screen ? dynamic_cast<Button*>(screen->childByName("ok")) : nullptr; }
    static int plays(const std::string& name) {
        int n = 0;
        for (const auto& e : engine::AudioBackend::shared().events())
            n += e.op == "play" && e.path == engine::FileSystem::shared().fullPath(name);
        return n;
    }

    engine::testkit::TempDir dir;
    IntrusivePtr<engine::Node> screen;
    IntrusivePtr<engine::Scene> scene;
};

TEST_F(ButtonTest, SoundsWhenReleasedOverItAndZoomsWhilePressed) {
    Button* ok = button();
    ASSERT_TRUE(ok);
    int clicks = 0;
    ok->addClickEventListener([&](engine::Object* sender) {
        EXPECT_EQ(sender, ok);
        ++clicks;
    });
    host.run(scene.get());

    host.touchDown(0, kAt);
    EXPECT_FLOAT_EQ(ok->pressedRenderer()->scaleX(), 0.9f) << "zoom -0.1 while pressed";
    host.touchUp(0, kAt);
    EXPECT_EQ(plays("audio/sound/Button.mp3"), 1);
    EXPECT_EQ(clicks, 1);

    host.touchDown(1, kAt);
    // Moves the finger from (400, 300) to (400, 600), off the button, before it is lifted.
    host.touchMove(1, kAt + engine::Vec2(0, 300));
    host.touchUp(1, kAt + engine::Vec2(0, 300));
    EXPECT_EQ(plays("audio/sound/Button.mp3"), 1) << "a touch that ends outside is cancelled: no sound";
    EXPECT_EQ(clicks, 1);

    ok->setSoundOnClick("audio/sound/Click.mp3");
    host.tap(kAt);
    EXPECT_EQ(plays("audio/sound/Click.mp3"), 1);
    ok->setSoundOnClick("");
    host.tap(kAt);
    EXPECT_EQ(plays("audio/sound/Click.mp3"), 1) << "an empty sound silences the button";
    // One click from the first release and one from each of the two taps; the cancelled touch adds
    // none, and silencing the sound does not stop the callback.
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, PathsReachTheStateImagesAndTheTitle) {
    Button* ok = button();
    ASSERT_TRUE(ok);
    EXPECT_EQ(getNodeByPath(screen.get(), "ok/normal"), ok->normalRenderer());
    EXPECT_EQ(getNodeByPath(screen.get(), "ok/selected"), ok->pressedRenderer());
    EXPECT_EQ(getNodeByPath(screen.get(), "ok/disabled"), ok->disabledRenderer());
    ASSERT_TRUE(ok->titleLabel());
    EXPECT_EQ(getNodeByPath(screen.get(), "ok/text"), ok->titleLabel());
    EXPECT_EQ(ok->titleText(), "OK");

    IntrusivePtr<Button> bare = Button::create();
    EXPECT_EQ(bare->childByName("text"), nullptr) << "no title before a title setter";
    IntrusivePtr<engine::Node> child(engine::Node::create());
    child->setName("badge");
    // An ordinary child must still be found by its name beside the special names such as "text".
    bare->addChild(child.get());
    EXPECT_EQ(bare->childByName("badge"), child.get());
}

TEST_F(ButtonTest, SimulatedClicksCallTheCallbackOnly) {
    IntrusivePtr<Button> bare = Button::create();
    bare->simulateClick();  // nothing set: nothing happens

    Button* ok = button();
    ASSERT_TRUE(ok);
    std::vector<engine::Object*> senders;
    ok->addClickEventListener([&](engine::Object* sender) { senders.push_back(sender); });
    // The scene was never run in this test, so the callback cannot depend on touch handling.
    ok->simulateClick();
    EXPECT_EQ(senders, std::vector<engine::Object*>{ok});
    EXPECT_EQ(plays("audio/sound/Button.mp3"), 0) << "no sound for a simulated click";
}

}  // namespace
}  // namespace game
