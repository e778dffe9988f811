// The menu wrapper's hit test: of overlapping items the one added last takes the touch.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/menu/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "framework/Factory.h"
#include "framework/MenuExt.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class MenuExtTest : public testing_support::GameTest {};

TEST_F(MenuExtTest, TheTopmostEnabledVisibleItemTakesTheTouch) {
    struct Row {
        const char* label;
        bool topEnabled;
        bool topVisible;
        std::vector<std::string> pressed;
    } rows[] = {
        {"both enabled", true, true, {"top"}},
        {"top disabled", false, true, {"bottom"}},
        {"top hidden", true, false, {"bottom"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<std::string> pressed;
        engine::Scene* scene = engine::Scene::create();
        IntrusivePtr<MenuExt> menu = Factory::shared()->build<MenuExt>("menu");
        ASSERT_TRUE(menu);
        for (const char* name : {"bottom", "top"}) {
            engine::MenuItem* item = engine::MenuItem::create([&pressed, name](engine::Object*) { pressed.push_back(name); });
            item->setContentSize(engine::Size(100, 40));
            item->setPosition(engine::Vec2(200, 200));
            menu->addChild(item);
        }
        engine::MenuItem* top = static_cast<engine::MenuItem*>(menu->children()[1]);
        top->setEnabled(row.topEnabled);
        top->setVisible(row.topVisible);
        scene->addChild(menu.get());
        host.run(scene);
        host.tap(engine::Vec2(210, 205));
        EXPECT_EQ(pressed, row.pressed);
        pressed.clear();
        host.tap(engine::Vec2(400, 400));  // outside both
        EXPECT_TRUE(pressed.empty());
    }
}

TEST_F(MenuExtTest, BothMenuNamesMakeTheWrapper) {
    EXPECT_TRUE(Factory::shared()->build<MenuExt>("menu"));
    EXPECT_TRUE(Factory::shared()->build<MenuExt>("menuext"));
}

}  // namespace
}  // namespace game
