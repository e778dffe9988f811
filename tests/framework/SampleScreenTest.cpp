// The sample screen in assets/ loads with everything it shows off, and prints as the host's tree dump.

#include <string>

#include <gtest/gtest.h>

#include "core/NodePaths.h"
#include "engine/testkit/LogCapture.h"
#include "framework/NodeExt.h"
#include "framework/NodeTreeText.h"
#include "framework/XmlLoader.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

using SampleScreen = testing_support::SampleAssetsTest;

// Loads the sample window and checks what the loader made of its templates, macros, parameters and
// path reference, then compares the text dump of one subtree. Both tests load the window afresh
// through the XML loader and reach its nodes by slash-separated paths. The first reads properties
// from the nodes themselves, the second relies on the exact text of nodeTreeText.
TEST_F(SampleScreen, LoadsWithTemplatesMacrosParamsAndAPathReference) {
    engine::testkit::LogCapture log;
    IntrusivePtr<NodeExt_> window = xmlLoader::load_node<NodeExt_>("ini/screens/sample_window.xml");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->contentSize(), engine::Size(1024, 768));
    // The collection prints as key:value pairs joined by commas, so this one string checks keys,
    // values and order.
    EXPECT_EQ(window->getParamCollection().string(), "columns:2,title:Sample");

    engine::Node* left = getNodeByPath(window.get(), "left_panel");
    engine::Node* right = getNodeByPath(window.get(), "right_panel");
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(dynamic_cast<NodeExt*>(left)) << "built by the template's root type";
    // A quarter of the window's width and half its height: 1024 / 4 = 256 and 768 / 2 = 384.
    EXPECT_EQ(left->position(), engine::Vec2(256, 384));
    EXPECT_EQ(left->contentSize(), engine::Size(300, 200)) << "template sized from the window's macros";
    EXPECT_TRUE(getNodeByPath(left, "body/left_label"));
    // Each label is looked up inside its own panel, so a name that leaked from one panel's macros
    // into the other would not be found.
    EXPECT_TRUE(getNodeByPath(right, "body/right_label")) << "the element's own macro reached its template";

    EXPECT_FALSE(getNodeByPath(window.get(), "left_panel/caption")->isVisible()) << "changed through the path";
    // The other panel's caption must stay visible, which shows that the change hit one instance
    // and not both.
    EXPECT_TRUE(getNodeByPath(window.get(), "right_panel/caption")->isVisible());
    EXPECT_EQ(window->childCount(), 5u) << "the path reference made no node of its own";

    EXPECT_EQ(getNodeByPath(window.get(), "footer")->position(), engine::Vec2(512, 40));
    EXPECT_EQ(getNodeByPath(window.get(), "footer/ok")->contentSize(), engine::Size(120, 40));
    // Checked last, so that complaints from the path lookups above count as well as those from
    // loading.
    EXPECT_TRUE(log.lines().empty()) << "the sample loads without a complaint: " << log.lines().front();
}

// The dump is compared as a whole, so a new field or another order of children breaks this test.
// Indentation counts from the node passed in: the footer starts at column zero although it lies
// inside the window, and its children are two spaces in.
TEST_F(SampleScreen, TreeTextIsOneIndentedLinePerNode) {
    IntrusivePtr<engine::Node> window = xmlLoader::load_node("ini/screens/sample_window.xml");
    ASSERT_TRUE(window);
    std::string text = nodeTreeText(getNodeByPath(window.get(), "footer"));
    EXPECT_EQ(text,
              "Node \"footer\" pos=512.00x40.00 size=0.00x0.00 visible=yes z=0\n"
              "  Node \"ok\" pos=-130.00x0.00 size=120.00x40.00 visible=yes z=0\n"
              "  Node \"cancel\" pos=10.00x0.00 size=120.00x40.00 visible=yes z=0\n");
    // Null gives an empty text, so the result of a failed path lookup can be passed straight in.
    EXPECT_EQ(nodeTreeText(nullptr), "");
}

}  // namespace
}  // namespace game
