// The layout widget with the node mixin: loaded from a node file with the loader's layout
// properties, and cut to at most n entries in child order, laid out again.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Widget.h"
#include "framework/Factory.h"
#include "framework/XmlLoader.h"
#include "tests/support/ControlsTest.h"
#include "widgets/Layout.h"

namespace game {
namespace {

using engine::Size;
using engine::Vec2;

class LayoutTest : public testing_support::ControlsTest {
protected:
    static std::vector<std::string> names(const engine::Node* node) {
        std::vector<std::string> result;
        for (const engine::Node* child : node->children()) result.push_back(child->name());
        return result;
    }
};

TEST_F(LayoutTest, TruncatingKeepsTheFirstEntriesInChildOrderAndLaysThemOut) {
    struct Row {
        const char* value;
        std::vector<std::string> kept;
    };
    // "e" has the lowest z, so child order puts it first.
    const std::vector<Row> rows = {
        {"3", {"e", "a", "b"}},
        {"1", {"e"}},
        {"0", {}},
        {"-2", {}},
        {"5", {"e", "a", "b", "c", "d"}},
        {"9", {"e", "a", "b", "c", "d"}},
        {"many", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        IntrusivePtr<Layout> layout = Layout::create();
        layout->setLayoutType(engine::ui::Layout::Type::Vertical);
        layout->setContentSize(Size(100, 100));
        std::vector<IntrusivePtr<engine::Node>> entries;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            engine::ui::Widget* entry = engine::ui::Widget::create();
            entry->setName(name);
            entry->setContentSize(Size(100, 20));
            layout->addChild(entry, name[0] == 'e' ? -1 : 0);
            entries.emplace_back(entry);
        }
        scene->addChild(layout.get());

        xmlLoader::setProperty(layout.get(), "truncate_children", row.value);
        EXPECT_EQ(names(layout.get()), row.kept);
        // Stacked from the top edge down, 20 points each (the entries' anchors are their centres).
        for (size_t i = 0; i < row.kept.size(); ++i)
            EXPECT_EQ(layout->children()[i]->position(), Vec2(0, 90 - 20.f * static_cast<float>(i))) << i;
        // The removed entries are detached and cleaned up.
        for (const auto& entry : entries) {
            if (!entry->parent()) {
                EXPECT_FALSE(entry->isOnStage()) << entry->name();
            }
        }
        layout->removeFromParent();
    }
}

TEST_F(LayoutTest, LoadsFromANodeFileWithTheLayoutProperties) {
    IntrusivePtr<Layout> list = dynamic_pointer_cast<Layout>(xmlLoader::load_node("layout.xml"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->contentSize(), Size(100, 100));
    EXPECT_EQ(list->layoutType(), engine::ui::Layout::Type::Vertical);
    EXPECT_TRUE(list->isClippingEnabled());
    EXPECT_EQ(list->clippingType(), engine::ui::Layout::ClippingType::Scissor);
    EXPECT_EQ(names(list.get()), (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5"}));

    // A setproperty event or code keeps the list short once the entries are in.
    xmlLoader::setProperty(list.get(), "truncate_children", "2");
    EXPECT_EQ(names(list.get()), (std::vector<std::string>{"e5", "e1"}));
    // Layouts are anchored at their origin, so the second entry starts 40 points below the top.
    EXPECT_EQ(list->childByName("e1")->position(), Vec2(0, 60));

    // The factory makes the game's layout under its name.
    EXPECT_TRUE(Factory::shared()->build<Layout>("ui_layout"));
}

}  // namespace
}  // namespace game
