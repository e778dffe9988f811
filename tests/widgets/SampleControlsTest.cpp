// The controls sample in assets/ loads without a complaint, and its map, list, slider and token
// behave as its comments say.

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "framework/XmlLoader.h"
#include "tests/support/SampleAssetsTest.h"
#include "widgets/DraggableItem.h"
#include "widgets/Layout.h"
#include "widgets/ScrollLayer.h"
#include "widgets/qxSlider.h"

namespace game {
namespace {

using engine::Vec2;

using SampleControls = testing_support::SampleAssetsTest;

TEST_F(SampleControls, EveryControlWorks) {
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Node> window = xmlLoader::load_node("ini/screens/sample_controls.xml");
    ASSERT_TRUE(window);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    IntrusivePtr<engine::Scene> scene(engine::Scene::create());
    scene->addChild(window.get());
    host.run(scene.get());

    auto* map = dynamic_cast<ScrollLayer*>(window->childByName("map"));
    auto* list = dynamic_cast<Layout*>(window->childByName("list"));
    auto* volume = dynamic_cast<qxSlider*>(window->childByName("volume"));
    auto* token = dynamic_cast<DraggableItem*>(window->childByName("token"));
    engine::Node* icon = window->childByName("volume_icon");
    ASSERT_TRUE(map && list && volume && token && icon);

    // The window's appearance kept three entries of the list.
    EXPECT_EQ(list->children().size(), 3u);

    // The map starts in the middle and follows a drag.
    EXPECT_EQ(map->position(), Vec2(-512, -384));
    host.drag(0, Vec2(500, 500), Vec2(600, 450), 2);
    map->stopAccelerate();
    host.step();
    EXPECT_EQ(map->position(), Vec2(-412, -434));

    // The slider's changes pulse the icon beside it.
    const Vec2 bar = volume->position();
    host.tap(bar + Vec2(50, 0));
    EXPECT_EQ(volume->percent(), 75);
    host.step(6);
    EXPECT_GT(icon->scaleX(), 1.1f);

    // The token is lifted while dragged and lands where the finger let go.
    const Vec2 from = token->position();
    host.touchDown(1, from);
    host.touchMove(1, from + Vec2(-100, 50));
    host.step(6);
    EXPECT_FLOAT_EQ(token->scaleX(), 1.2f);
    host.touchUp(1, from + Vec2(-100, 50));
    EXPECT_EQ(token->position(), from + Vec2(-100, 50));
}

}  // namespace
}  // namespace game
