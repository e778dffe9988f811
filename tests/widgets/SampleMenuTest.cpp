// The sample menu in assets/ loads cleanly in either language, and its widgets answer touches.

#include <string>

#include <gtest/gtest.h>

#include "core/Language.h"
#include "core/NodePaths.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "framework/XmlLoader.h"
#include "tests/support/SampleAssetsTest.h"
#include "widgets/Button.h"
#include "widgets/ScrollMenu.h"
#include "widgets/Text.h"
#include "widgets/qxMenuItem.h"

namespace game {
namespace {

// Loads the sample menu and checks the texts it shows in each language, then its answers to
// touches sent through the host. The language is shared state and is set before the menu is loaded
// in both tests. Only the touch test puts the menu into a running scene; the language test reads
// the loaded tree as it is.
class SampleMenu : public testing_support::SampleTextsTest {
protected:
    // A missing node and a node of another type both give the marker with the path, so a
    // comparison fails with a readable message instead of a null pointer.
    static std::string text(engine::Node* root, const std::string& path) {
        auto* label = dynamic_cast<Text*>(getNodeByPath(root, path));
        return label ? label->string() : "<no label at " + path + ">";
    }
};

TEST_F(SampleMenu, LoadsInEitherLanguageWithoutAComplaint) {
    for (const char* id : {"en", "de"}) {
        SCOPED_TRACE(id);
        // Capturing starts before the language is switched, so complaints from the switch count as
        // well as those from loading.
        engine::testkit::LogCapture log;
        Language::shared()->set(id);
        IntrusivePtr<engine::Node> menu = xmlLoader::load_node("ini/screens/sample_menu.xml");
        ASSERT_TRUE(menu);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        const bool de = std::string(id) == "de";
        EXPECT_EQ(text(menu.get(), "title"), de ? "Beispielmenü" : "Sample menu");
        EXPECT_EQ(text(menu.get(), "main/play/normal/text"), de ? "Spielen" : "Play");
        EXPECT_EQ(text(menu.get(), "levels/level3/normal/text"), de ? "Stufe 3" : "Level 3");
        EXPECT_EQ(text(menu.get(), "levels/heading"), de ? "Stufen" : "Levels");
        auto* title = dynamic_cast<Text*>(getNodeByPath(menu.get(), "title"));
        ASSERT_TRUE(title);
        // The content size does not include the node's own scale, hence the product: a text 500
        // wide passes at a scale of 0.8. The 0.01 leaves room for rounding.
        EXPECT_LE(title->contentSize().width * title->scaleX(), 400.01f) << "fitted in its box in either language";
        EXPECT_TRUE(dynamic_cast<Button*>(getNodeByPath(menu.get(), "ok")));
        EXPECT_TRUE(getNodeByPath(menu.get(), "sample_window/footer")) << "the sample window lies below";
    }
}

TEST_F(SampleMenu, ButtonsAndTheLevelListAnswerTouches) {
    Language::shared()->set("en");
    IntrusivePtr<engine::Node> menu = xmlLoader::load_node("ini/screens/sample_menu.xml");
    ASSERT_TRUE(menu);
    IntrusivePtr<engine::Scene> scene(engine::Scene::create());
    scene->addChild(menu.get());
    host.run(scene.get());

    engine::Node* play = getNodeByPath(menu.get(), "main/play");
    ASSERT_TRUE(play);
    host.tap(play->convertToWorldSpaceAR(engine::Vec2::Zero));
    EXPECT_EQ(text(menu.get(), "hint"), "Have fun!");

    auto* levels = dynamic_cast<ScrollMenu*>(getNodeByPath(menu.get(), "levels"));
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->getItemsCount(), 12u);
    EXPECT_EQ(levels->getVisibleRowsCount(), 4);
    // Taken once before the drag: the item moves with the list, so the finger's path has to be
    // measured from a fixed point.
    const engine::Vec2 first = levels->getItem(0)->convertToWorldSpaceAR(engine::Vec2::Zero);
    host.touchDown(0, first);
    // 13 moves of 10 points, with a frame before each, make a drag of 130 points rather than one
    // jump.
    for (int y = 10; y <= 130; y += 10) {
        host.step();
        host.touchMove(0, first + engine::Vec2(0, static_cast<float>(y)));
    }
    host.touchUp(0, first + engine::Vec2(0, 130));
    // Gives the list time to settle on a row before its position is read. Two rows are 100 points,
    // so a row is 50.
    host.advance(0.3);
    EXPECT_EQ(levels->getScrollAreaPos(), engine::Vec2(0, 100)) << "110 points of travel snap to two rows";
    EXPECT_TRUE(host.scissorOf(dynamic_cast<qxMenuItem*>(levels->getItem(0))->normalImage()));
}

}  // namespace
}  // namespace game
