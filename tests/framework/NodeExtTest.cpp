// The node mixin: named event lists, named actions, the event base's targets, and the callables made
// from callback descriptions.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/Config.h"
#include "core/NodePaths.h"
#include "engine/actions/CompositeActions.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/EventBase.h"
#include "framework/Factory.h"
#include "framework/Macros.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"
#include "tests/support/RecordEvent.h"

namespace game {
namespace {

using engine::testkit::LogCapture;

using testing_support::journal;

// "record" here writes its mark and the name of its target (or "-" when there is none) to the journal.
class RecordTargetEvent : public testing_support::RecordEvent {
public:
    TDG_CREATE_FUNC(RecordTargetEvent)
    void execute(NodeExt* owner) override {
        engine::Node* target = getTarget(owner);
        journal().push_back(mark + "@" + (target ? target->name() : std::string("-")));
    }
};

// "detach" takes its target out of the tree, releasing it when the parent held the last reference.
class DetachEvent : public EventBase {
public:
    TDG_CREATE_FUNC(DetachEvent)
    std::string getParam(const std::string&) override { return std::string(); }
    void execute(NodeExt* owner) override {
        if (engine::Node* target = getTarget(owner)) target->removeFromParent();
    }
};

// Uses the mixin without being a node, as the game controller does.
class Controller : public NodeExt {};

class NodeExtTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::bookRecordEvent<RecordTargetEvent>();
        Factory::shared()->book<DetachEvent>("detach");
        // Each test installs its own; the build's own come back at the end.
        savedReader_ = xmlLoader::setActionReader(nullptr);
        savedHook_ = NodeExt::setPushLayerHook(nullptr);
    }
    void TearDown() override {
        xmlLoader::setActionReader(savedReader_);
        NodeExt::setPushLayerHook(savedHook_);
        EngineTest::TearDown();
    }

    static IntrusivePtr<engine::Node> build(const std::string& text) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str())) << text;
        return xmlLoader::load_node(doc.document_element());
    }
    static NodeExt* ext(engine::Node* node) { return dynamic_cast<NodeExt*>(node); }

private:
    xmlLoader::ActionReader savedReader_;
    NodeExt::PushLayerHook savedHook_;
};

// --- events ---

struct EventsRow {
    const char* label;
    const char* events;  // the body of the node's "events" element
    const char* name;
    bool found;
    std::vector<std::string> journal;
};

TEST_F(NodeExtTest, EventBlocksOfOneNameAddUpUnlessTheyOverride) {
    Macros::set("evname", "tap");
    const std::vector<EventsRow> rows = {
        {"one block", R"(<e name="tap"><record mark="A"/><record mark="B"/></e>)", "tap", true, {"A@n", "B@n"}},
        {"a second block adds", R"(<e name="tap"><record mark="A"/></e><e name="tap"><record mark="B"/></e>)", "tap",
         true, {"A@n", "B@n"}},
        {"override replaces", R"(<e name="tap"><record mark="A"/></e><e name="tap" override="yes"><record mark="B"/></e>)",
         "tap", true, {"B@n"}},
        {"override reads as a flag",
         R"(<e name="tap"><record mark="A"/></e><e name="tap" override="no"><record mark="B"/></e>)", "tap", true,
         {"A@n", "B@n"}},
        {"a block without events makes no list", R"(<e name="quiet"/>)", "quiet", false, {}},
        {"an empty first block, then events", R"(<e name="tap"/><e name="tap" override="yes"><record mark="B"/></e>)",
         "tap", true, {"B@n"}},
        {"names are macro-expanded", R"(<e name="##evname##"><record mark="A"/></e>)", "tap", true, {"A@n"}},
        {"unknown kinds are skipped", R"(<e name="tap"><no_such_event/><record mark="A"/></e>)", "tap", true, {"A@n"}},
        {"a missing name runs nothing", R"(<e name="tap"><record mark="A"/></e>)", "tip", false, {}},
    };
    for (const EventsRow& row : rows) {
        SCOPED_TRACE(row.label);
        journal().clear();
        IntrusivePtr<engine::Node> node =
            build(std::string(R"(<node type="nodeext" name="n"><events>)") + row.events + "</events></node>");
        ASSERT_TRUE(node);
        EXPECT_EQ(ext(node.get())->runEvent(row.name), row.found);
        EXPECT_EQ(journal(), row.journal);
    }
}

TEST_F(NodeExtTest, EventsAimAtPathsAndTagPathsAndReportUnknownParameters) {
    IntrusivePtr<engine::Node> node = build(R"(
        <node type="nodeext" name="owner">
          <children>
            <node type="node" name="title"/>
            <node type="node" name="box" tag="3">
              <children><node type="node" name="icon" tag="7"/></children>
            </node>
          </children>
          <events>
            <e name="go">
              <record mark="self"/>
              <record mark="path" target="title"/>
              <record mark="tags" targettags="3,7"/>
              <record mark="more tags" targettags="3" colour="red"/>
              <record mark="nowhere" target="missing"/>
            </e>
          </events>
        </node>)");
    ASSERT_TRUE(node);
    EXPECT_TRUE(ext(node.get())->runEvent("go"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"self@owner", "path@title", "tags@icon", "more tags@box", "nowhere@-"}));
    const auto& boxes = engine::Device::shared().messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "EventBase");
    EXPECT_EQ(boxes[0].text, "unknown param :colour");
}

TEST_F(NodeExtTest, AListKeepsItsOwnerAliveWhileAnEventRemovesIt) {
    IntrusivePtr<engine::Node> root = engine::Node::create();
    {
        IntrusivePtr<engine::Node> child = build(R"(
            <node type="nodeext" name="owner">
              <events><e name="close"><detach/><record mark="after"/></e></events>
            </node>)");
        ASSERT_TRUE(child);
        root->addChild(child.get());
    }
    // Only the parent holds the owner now; the first event drops that reference.
    EXPECT_TRUE(ext(root->children()[0])->runEvent("close"));
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(journal(), (std::vector<std::string>{"after@owner"}));
}

// --- actions ---

IntrusivePtr<engine::Action> readDelays(const std::string& text) {
    if (startsWith(text, "Delay[")) return engine::DelayTime::create(strTo<float>(text.substr(6)));
    return nullptr;
}

TEST_F(NodeExtTest, ActionsAreStoredByNameReplacedAndRemoved) {
    xmlLoader::setActionReader(readDelays);
    IntrusivePtr<engine::Node> node = build(R"(
        <node type="nodeext">
          <actions>
            <action name="wait" value="Delay[2]"/>
            <action name="wait" value="Delay[3]"/>
            <action name="short" value="Delay[0.5]"/>
            <action name="empty" value="Garbage"/>
          </actions>
        </node>)");
    ASSERT_TRUE(node);
    NodeExt* e = ext(node.get());
    ASSERT_TRUE(e->getAction("wait"));
    EXPECT_FLOAT_EQ(e->getAction("wait")->duration(), 3.f);
    EXPECT_FLOAT_EQ(e->getAction("short")->duration(), 0.5f);
    EXPECT_FALSE(e->getAction("empty"));
    EXPECT_FALSE(e->getAction("missing"));

    // Through the loader, as the attribute of a later element would set it.
    xmlLoader::setProperty(node.get(), "remove_action", "wait");
    EXPECT_FALSE(e->getAction("wait"));
    EXPECT_TRUE(e->setProperty("remove_action", "never there"));
    EXPECT_TRUE(e->getAction("short"));
    EXPECT_FALSE(e->setProperty("some_other_name", "x"));
}

TEST_F(NodeExtTest, WithoutAnActionReaderActionTextsYieldNothingWithOneLogLine) {
    LogCapture log;
    IntrusivePtr<engine::Node> node = build(R"(
        <node type="nodeext"><actions><action name="a" value="DelayTime[1]"/><action name="b" value="FadeIn[1]"/></actions></node>)");
    ASSERT_TRUE(node);
    EXPECT_FALSE(ext(node.get())->getAction("a"));
    EXPECT_EQ(log.count("action texts are not part of this build"), 2);  // one line per text
}

// --- callback descriptions ---

struct CallbackRow {
    const char* description;
    bool callable;
};

TEST_F(NodeExtTest, DescriptionsThatMakeACallable) {
    const std::vector<CallbackRow> rows = {
        {"runevent:ping", true},
        {"runevent:", true},
        {"openurl:store_url", true},
        {"popscene", true},
        {"pushlayer:ini/window.xml", true},
        {"javabind:com.vintaro.extensions/Utils/openStorePage/", true},
        {"javabind/com.vintaro.extensions/Utils/openStorePage/", true},  // any one separator
        // The callable passes no arguments, so a description that names some is refused.
        {"javabind:/a.b/C/m/%s", false},
        {"javabind:a.b/C/m/%s", false},
        {"javabind:a.b/C/m", false},
        {"javabind:a.b/C/m/x/y", false},
        {"javabind:", false},
        {"javabind", false},
        {"popscene ", false},
        {"popscenex", false},
        {" runevent:ping", false},
        {"RUNEVENT:ping", false},
        {"close", false},
        {"", false},
    };
    IntrusivePtr<NodeExt_> node = NodeExt_::create();
    for (const CallbackRow& row : rows) {
        SCOPED_TRACE(std::string("'") + row.description + "'");
        EXPECT_EQ(static_cast<bool>(node->get_callback_by_description(row.description)), row.callable);
    }
}

TEST_F(NodeExtTest, RunEventRunsOnTheNearestAncestorThatHasTheEvent) {
    IntrusivePtr<engine::Node> window = build(R"(
        <node type="nodeext" name="window">
          <events><e name="ping"><record mark="window"/></e></events>
          <children>
            <node type="nodeext" name="panel">
              <events><e name="ping"><record mark="panel"/></e><e name="pong"><record mark="panel"/></e></events>
              <children>
                <node type="node" name="box">
                  <children><node type="nodeext" name="button"/></children>
                </node>
              </children>
            </node>
          </children>
        </node>)");
    ASSERT_TRUE(window);
    NodeExt* button = ext(getNodeByPath(window.get(), "panel/box/button"));
    ASSERT_TRUE(button);
    button->get_callback_by_description("runevent:ping")(nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"panel@panel"}));
    journal().clear();
    button->get_callback_by_description("runevent:nobody")(nullptr);
    EXPECT_TRUE(journal().empty());
}

TEST_F(NodeExtTest, OpenUrlReadsTheSettingWhenTheCallableIsMade) {
    Config* config = Singlton<Config>::shared();
    config->params.set("store_url", "https://example.org/tower-defence");
    IntrusivePtr<NodeExt_> node = NodeExt_::create();
    NodeExt::MenuCallback open = node->get_callback_by_description("openurl:store_url");
    config->params.set("store_url", "https://example.org/changed");
    open(nullptr);
    EXPECT_EQ(engine::Device::shared().openedUrls(), (std::vector<std::string>{"https://example.org/tower-defence"}));
}

TEST_F(NodeExtTest, PopSceneReturnsToThePreviousScene) {
    engine::Scene* first = engine::Scene::create();
    host.run(first);
    engine::Director::shared().pushScene(engine::Scene::create());
    host.step();
    ASSERT_NE(host.runningScene(), first);
    IntrusivePtr<NodeExt_> node = NodeExt_::create();
    node->get_callback_by_description("popscene")(nullptr);
    host.step();
    EXPECT_EQ(host.runningScene(), first);
}

TEST_F(NodeExtTest, PushLayerLoadsAFreshWindowAtEveryCall) {
    std::vector<std::pair<engine::Node*, std::string>> pushed;
    NodeExt::setPushLayerHook([&](engine::Node* owner, const std::string& path) { pushed.emplace_back(owner, path); });
    IntrusivePtr<NodeExt_> node = NodeExt_::create();
    NodeExt::MenuCallback push = node->get_callback_by_description("pushlayer:ini/dialogs/shop.xml");
    push(nullptr);
    push(nullptr);
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[1], std::make_pair(static_cast<engine::Node*>(node.get()), std::string("ini/dialogs/shop.xml")));
}

TEST_F(NodeExtTest, WithoutAWindowHookPushLayerLogsOnceAndDoesNothing) {
    LogCapture log;
    IntrusivePtr<NodeExt_> node = NodeExt_::create();
    NodeExt::MenuCallback push = node->get_callback_by_description("pushlayer:ini/dialogs/shop.xml");
    push(nullptr);
    push(nullptr);
    EXPECT_EQ(log.count("windows are not part of this build"), 1);
}

TEST_F(NodeExtTest, CallablesOfAnOwnerThatIsGoneDoNothing) {
    int pushes = 0;
    NodeExt::setPushLayerHook([&](engine::Node*, const std::string&) { ++pushes; });
    NodeExt::MenuCallback run;
    NodeExt::MenuCallback push;
    {
        IntrusivePtr<engine::Node> owner =
            build(R"(<node type="nodeext" name="owner"><events><e name="ping"><record mark="x"/></e></events></node>)");
        ASSERT_TRUE(owner);
        run = ext(owner.get())->get_callback_by_description("runevent:ping");
        push = ext(owner.get())->get_callback_by_description("pushlayer:ini/window.xml");
        run(nullptr);
        ASSERT_EQ(journal().size(), 1u);
    }
    run(nullptr);
    push(nullptr);
    EXPECT_EQ(journal().size(), 1u);
    EXPECT_EQ(pushes, 0);
}

TEST_F(NodeExtTest, AMixinThatIsNotANodeMakesCallablesThatFindNoNode) {
    int pushes = 0;
    NodeExt::setPushLayerHook([&](engine::Node*, const std::string&) { ++pushes; });
    Controller controller;
    EXPECT_EQ(controller.as_node_pointer(), nullptr);
    EXPECT_EQ(controller.getChildByPath("a/b"), nullptr);
    controller.get_callback_by_description("runevent:ping")(nullptr);
    controller.get_callback_by_description("pushlayer:ini/window.xml")(nullptr);
    EXPECT_EQ(pushes, 0);
}

TEST_F(NodeExtTest, JavaCallbacksLookTheMethodUpWithAVoidResultWhenPressed) {
    LogCapture log;
    IntrusivePtr<NodeExt_> node = NodeExt_::create();
    NodeExt::MenuCallback call = node->get_callback_by_description("javabind:com.vintaro.extensions/Utils/openStorePage/");
    EXPECT_EQ(log.count("JavaBind: find method"), 0);
    call(nullptr);  // no VM in this binary
    EXPECT_TRUE(log.contains("JavaBind: find method [ com/vintaro/extensions/Utils \n\t\t ()V openStorePage ] not found"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(node->get_callback_by_description("javabind:/a.b/C/m/%s"));
        EXPECT_FALSE(node->get_callback_by_description("javabind:a.b/C/m/%s"));
    }
    EXPECT_EQ(log.count("'javabind:/a.b/C/m/%s' is not javabind<separator>package/class/method/"), 1);
    EXPECT_EQ(log.count("'javabind:a.b/C/m/%s' names arguments"), 1);
}

// --- wrapper classes ---

TEST_F(NodeExtTest, TheSpriteWrapperIsMadeByItsTypeName) {
    IntrusivePtr<engine::Node> node = build(R"(
        <node type="spriteext" name="badge">
          <events><e name="ping"><record mark="sprite"/></e></events>
        </node>)");
    ASSERT_TRUE(dynamic_cast<SpriteExt*>(node.get()));
    EXPECT_TRUE(ext(node.get())->runEvent("ping"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"sprite@badge"}));
}

}  // namespace
}  // namespace game
