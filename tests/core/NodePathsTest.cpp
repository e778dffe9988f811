// Node lookups, walks, hit tests and stretching on one small tree.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// scene
//   window (Layer)
//     title
//     content
//       a (tag 3)
//         b (tag 7)
//       title      (a second "title", deeper)
//   hud
//     score
class NodePaths : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        window = add(scene.get(), engine::Layer::create(), "window");
        title = add(window, engine::Node::create(), "title");
        content = add(window, engine::Node::create(), "content");
        a = add(content, engine::Node::create(), "a", 3);
        b = add(a, engine::Node::create(), "b", 7);
        deepTitle = add(content, engine::Node::create(), "title");
        hud = add(scene.get(), engine::Node::create(), "hud");
        score = add(hud, engine::Node::create(), "score");
    }
    void TearDown() override {
        // Letting go of the scene ends the fixture's hold on the tree while the engine is still
        // up.
        scene = nullptr;
        EngineTest::TearDown();
    }
    // Returns the child it attached, so that SetUp can build the tree from the top down and keep a
    // pointer to each node.
    static engine::Node* add(engine::Node* parent, engine::Node* child, const std::string& name, int tag = -1) {
        child->setName(name);
        child->setTag(tag);
        parent->addChild(child);
        return child;
    }

    IntrusivePtr<engine::Scene> scene;
    // Borrowed pointers: the nodes are held by their parents in the tree, so these are good only
    // while scene is held.
    engine::Node *window, *title, *content, *a, *b, *deepTitle, *hud, *score;
};

TEST_F(NodePaths, PathLookups) {
    struct Row { engine::Node* start; const char* path; engine::Node* expected; };
    // Each path is walked one step at a time from the start node. An empty step or "." stays in
    // place, so "a//b", "a/./b" and a trailing slash work, and ".." climbs: four of them lead from
    // b over a, content and window to the scene. Climbing past the top, a missing child or a null
    // start gives null, while a leading slash starts at the scene.
    const std::vector<Row> rows = {
        {content, "../title", title},  {a, "/hud/score", score},   {content, "a//b", b},
        {content, "a/./b", b},         {content, "missing/x", nullptr}, {content, "", content},
        {b, "../..", content},         {b, "../../../..", scene.get()}, {scene.get(), "..", nullptr},
        {window, "content/a/b/", b},   {nullptr, "a", nullptr},    {b, "/", scene.get()},
    };
    for (const Row& r : rows) EXPECT_EQ(getNodeByPath(r.start, r.path), r.expected) << r.path;
}

TEST_F(NodePaths, ALeadingSlashOutsideAnySceneGoesToTheRunningScene) {
    host.run(scene.get());
    // This node has no parent, so climbing from it reaches no scene and the lookup has to turn to
    // the one given to host.run().
    IntrusivePtr<engine::Node> loose = engine::Node::create();
    EXPECT_EQ(getNodeByPath(loose.get(), "/hud/score"), score);
}

TEST_F(NodePaths, TagPathsAndFullPaths) {
    EXPECT_EQ(getNodeByTagsPath(content, {3, 7}), b);
    EXPECT_EQ(getNodeByTagsPath(content, {}), content);
    // Each tag is looked up among direct children only: b has tag 7 but sits below a, so content
    // does not find it in one step.
    EXPECT_EQ(getNodeByTagsPath(content, {7}), nullptr);
    EXPECT_EQ(getNodeByTagsPath(nullptr, {3}), nullptr);

    // Each name is followed by a slash, from the top down, so the scene's empty name yields just
    // the leading "/".
    EXPECT_EQ(getNodeFullPath(b), "/window/content/a/b/") << "the unnamed scene contributes an empty name";
    EXPECT_EQ(getNodeFullPath(scene.get()), "/");
}

TEST_F(NodePaths, FindByNameTakesTheFirstMatchAndDoesNotSearchOnForTheType) {
    EXPECT_EQ(findNodeWithName(scene.get(), "title"), title);
    EXPECT_EQ(findNodeWithName(content, "title"), deepTitle) << "a direct child before any subtree";
    EXPECT_EQ(findNodeWithName(scene.get(), "b"), b);
    EXPECT_EQ(findNodeWithName(scene.get(), "nothing"), nullptr);
    EXPECT_EQ(findNodeWithName<engine::Layer>(scene.get(), "window"), window);
    // "title" under the window is a plain node: the typed form gives null even though no other
    // "title" would be a layer either; the first name match decides.
    EXPECT_EQ(findNodeWithName<engine::Layer>(scene.get(), "title"), nullptr);
    // "score" is found, but it is a plain node, so the typed form still gives null.
    EXPECT_EQ(findNodeWithName<engine::Layer>(scene.get(), "score"), nullptr);
}

TEST_F(NodePaths, RecursiveApplyIsBreadthFirst) {
    std::vector<std::string> order;
    // Level by level: window, then title and content, then a and the deeper title, then b. A
    // depth-first walk would reach b before the second title.
    recursiveApply(window, [&](engine::Node* n) { order.push_back(n->name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"window", "title", "content", "a", "title", "b"}));
}

TEST_F(NodePaths, PointInNodeIsStrictlyInsideAndNeedsVisibleAncestors) {
    b->setPosition(10, 10);
    // The box of b runs from 10 to 30 across and from 10 to 20 up. Points with x = 10, x = 30 or y
    // = 20 lie on an edge and count as outside.
    b->setContentSize({20, 10});
    struct Row { engine::Vec2 p; bool inside; };
    for (const Row& r : std::vector<Row>{{{15, 15}, true}, {{10, 15}, false}, {{30, 15}, false}, {{15, 20}, false},
                                         {{29.9f, 19.9f}, true}, {{5, 5}, false}}) {
        EXPECT_EQ(checkPointInNode(b, r.p), r.inside) << r.p.x << "," << r.p.y;
    }
    // Hides a node two levels above b; b's own flag is untouched, yet the same point no longer
    // hits.
    content->setVisible(false);
    EXPECT_FALSE(checkPointInNode(b, {15, 15}));
    EXPECT_FALSE(checkPointInNode(nullptr, {0, 0}));
}

TEST_F(NodePaths, StrechNode) {
    // A limit of -1 means that no limit is set. startScaleX is the horizontal scale before the
    // call, whose sign has to survive.
    struct Row {
        const char* name;
        Strech::Mode mode;
        float maxX, minY;
        float startScaleX;
        float scaleX, scaleY;
    };
    // A 200x50 node fitted to 100x100: sx = 0.5, sy = 2.
    const std::vector<Row> rows = {
        {"min", Strech::Mode::min, -1, -1, 1, 0.5f, 0.5f},
        {"max", Strech::Mode::max, -1, -1, 1, 2, 2},
        {"x only", Strech::Mode::x, -1, -1, 1, 0.5f, 1},
        {"y only", Strech::Mode::y, -1, -1, 1, 1, 2},
        {"both axes", Strech::Mode::xy, -1, -1, 1, 0.5f, 2},
        {"none", Strech::Mode::none, -1, -1, 1, 1, 1},
        {"min with a maximum x", Strech::Mode::min, 0.4f, -1, 1, 0.4f, 0.5f},
        {"min with a minimum y", Strech::Mode::min, -1, 0.8f, 1, 0.5f, 0.8f},
        {"mirrored stays mirrored", Strech::Mode::min, -1, -1, -1, -0.5f, 0.5f},
        {"mirrored, y only", Strech::Mode::y, -1, -1, -1, -1, 2},
    };
    // The mode picks the scales first, then each limit acts on its own axis. With min both axes
    // get 0.5; a maximum x of 0.4 lowers only x, and a minimum y of 0.8 raises only y. An axis the
    // mode leaves out keeps its starting scale, which is why "mirrored, y only" ends with x at -1.
    for (const Row& r : rows) {
        IntrusivePtr<engine::Node> n = engine::Node::create();
        n->setContentSize({200, 50});
        n->setScale(r.startScaleX, 1);
        Strech s;
        s.mode = r.mode;
        s.size = {100, 100};
        s.maxScaleX = r.maxX;
        s.minScaleY = r.minY;
        strechNode(n.get(), s);
        EXPECT_FLOAT_EQ(n->scaleX(), r.scaleX) << r.name;
        EXPECT_FLOAT_EQ(n->scaleY(), r.scaleY) << r.name;
    }

    IntrusivePtr<engine::Node> empty = engine::Node::create();
    Strech s;
    s.mode = Strech::Mode::min;
    s.size = {100, 100};
    strechNode(empty.get(), s);
    EXPECT_FLOAT_EQ(empty->scaleX(), 1) << "a node without content size is left alone";
    // A null node is accepted; the check is that the call returns.
    strechNode(nullptr, s);
}

// The memory of logged texts is process-wide: the kit's reset empties it before each test.
class LogOnce : public testing_support::GameTest {};

TEST_F(LogOnce, SameTextOnceDifferentTextsEach) {
    engine::testkit::LogCapture log;
    log_once("tower %d has no level %d", 3, 4);
    log_once("tower %d has no level %d", 3, 4);
    // The finished text is what is remembered, not the format: the same format with a 5 makes a
    // new text and is logged.
    log_once("tower %d has no level %d", 3, 5);
    EXPECT_EQ(log.count("tower 3 has no level 4"), 1);
    EXPECT_EQ(log.count("tower 3 has no level 5"), 1);
}

TEST_F(LogOnce, ForgetsEverythingWhenItsMemoryIsFull) {
    engine::testkit::LogCapture log;
    log_once("first");
    // "first" and 4095 fillers make exactly 4096 texts. The repeat that follows is found among
    // them, so it is neither logged nor added.
    for (int i = 0; i < 4095; ++i) log_once("filler %d", i);
    log_once("first");
    EXPECT_EQ(log.count("first"), 1) << "still remembered while the memory holds 4096 texts";
    log_once("one more");  // the memory was full: it starts afresh
    // "one more" did not fit and emptied the memory, so "first" counts as new and is logged a
    // second time.
    log_once("first");
    EXPECT_EQ(log.count("first"), 2);
}

}  // namespace
}  // namespace game
