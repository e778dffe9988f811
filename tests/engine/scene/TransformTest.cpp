/*
 * Compares node transforms with numbers worked out by hand. A table of parent chains is mapped
 * from the leaf's space to world space and back, and the other tests cover the matrix terms, the
 * bounding box in the parent's space, and a transform that is read again after its inputs change.
 * Angles are in degrees and positive ones turn clockwise, so 90 takes (1, 0) to (0, -1). The
 * anchor point lands on the node's position, and scale and rotation act around it.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"

using namespace engine;

namespace {

class TransformTest : public testkit::EngineTest {};

struct Chain {
    RefPtr<Node> root = RefPtr<Node>::adopt(new Node);
    // Does not own: it points at root or at a node below it, and is usable only while root keeps
    // the tree alive.
    Node* leaf = nullptr;
};

// Each row builds a parent chain, then maps a point of the leaf's space to world space and back.
struct Row {
    const char* name;
    std::function<void(Chain&)> build;
    Vec2 local;
    Vec2 world;
    Vec2 vector;       // a vector in leaf space
    Vec2 worldVector;  // the same vector by the linear terms only
};

TEST_F(TransformTest, WorldPointsNodePointsAndLinearTerms) {
    // Turns a plain setter into a chain of one node, where root is also the leaf. The setter is
    // captured by value because the parameter is gone by the time the row is built.
    auto single = [](std::function<void(Node*)> set) {
        return [set](Chain& c) {
            set(c.root.get());
            c.leaf = c.root.get();
        };
    };
    const Row rows[] = {
        {"position", single([](Node* n) { n->setPosition(10, 20); }), {1, 2}, {11, 22}, {1, 0}, {1, 0}},
        {"anchor", single([](Node* n) {
             // The anchor is (50, 25) in points, so the local origin lands at (100 - 50, 100 - 25)
             // = (50, 75).
             n->setContentSize({100, 50});
             n->setAnchorPoint({0.5f, 0.5f});
             n->setPosition(100, 100);
         }), {0, 0}, {50, 75}, {1, 0}, {1, 0}},
        {"scale", single([](Node* n) { n->setScale(2, 3); }), {1, 1}, {2, 3}, {1, 1}, {2, 3}},
        {"negative scale mirrors", single([](Node* n) {
             n->setScale(-1, 1);
             n->setPosition(10, 0);
         }), {2, 5}, {8, 5}, {1, 0}, {-1, 0}},
        {"clockwise rotation", single([](Node* n) { n->setRotation(90); }), {1, 0}, {0, -1}, {0, 1}, {1, 0}},
        {"skew x", single([](Node* n) { n->setSkewX(45); }), {0, 1}, {1, 1}, {0, 2}, {2, 2}},
        {"skew y", single([](Node* n) { n->setSkewY(45); }), {1, 0}, {1, 1}, {1, 0}, {1, 1}},
        {"anchor with scale and rotation", single([](Node* n) {
             // (10, 10) is (5, 5) from the anchor; scaled by 2 and turned by 180 that is (-10,
             // -10), and adding the position gives (40, 40).
             n->setContentSize({10, 10});
             n->setAnchorPoint({0.5f, 0.5f});
             n->setScale(2);
             n->setRotation(180);
             n->setPosition(50, 50);
         }), {10, 10}, {40, 40}, {1, 0}, {-2, 0}},
        {"parent chain", [](Chain& c) {
             // From the leaf up: (1, 0) turns to (0, -1), the child's position makes it (10, 9),
             // root's scale (20, 18) and root's position (120, 18).
             c.root->setPosition(100, 0);
             c.root->setScale(2);
             Node* child = Node::create();
             child->setPosition(10, 10);
             c.root->addChild(child);
             Node* grandchild = Node::create();
             grandchild->setRotation(90);
             child->addChild(grandchild);
             c.leaf = grandchild;
         }, {1, 0}, {120, 18}, {1, 0}, {0, -2}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Chain c;
        r.build(c);
        Vec2 w = c.leaf->convertToWorldSpace(r.local);
        EXPECT_TRUE(w.fuzzyEquals(r.world, 1e-4f)) << w.x << "," << w.y;
        // Starts from the expected world point, not from w, so errors in the two directions cannot
        // cancel out.
        Vec2 back = c.leaf->convertToNodeSpace(r.world);
        EXPECT_TRUE(back.fuzzyEquals(r.local, 1e-4f)) << back.x << "," << back.y;
        Vec2 v = c.leaf->nodeToWorldTransform().applyVector(r.vector);
        EXPECT_TRUE(v.fuzzyEquals(r.worldVector, 1e-4f)) << v.x << "," << v.y;
    }
}

TEST_F(TransformTest, LinearTermsOfRotationAndScaleFollowTheClockwiseRule) {
    RefPtr<Node> n = RefPtr<Node>::adopt(new Node);
    n->setScale(2, 3);
    n->setRotation(30);
    const Affine& t = n->nodeToParentTransform();
    float c = std::cos(degreesToRadians(30)), s = std::sin(degreesToRadians(30));
    // Scale comes before rotation: a and b are the image of the x axis and both carry 2, c and d
    // that of the y axis and carry 3. Here a is about 1.732 and b is -1.
    EXPECT_NEAR(t.a, 2 * c, 1e-5);
    EXPECT_NEAR(t.b, -2 * s, 1e-5);
    EXPECT_NEAR(t.c, 3 * s, 1e-5);
    EXPECT_NEAR(t.d, 3 * c, 1e-5);
}

TEST_F(TransformTest, BoundingBoxIsAxisAlignedInTheParentSpace) {
    struct BoxRow {
        const char* name;
        std::function<void(Node*)> set;
        Rect expected;
    };
    const BoxRow rows[] = {
        {"plain", [](Node* n) { n->setPosition(5, 6); }, Rect(5, 6, 10, 20)},
        {"anchored centre", [](Node* n) {
             n->setAnchorPoint({0.5f, 0.5f});
             n->setPosition(0, 0);
         }, Rect(-5, -10, 10, 20)},
        {"rotated 90", [](Node* n) { n->setRotation(90); }, Rect(0, -10, 20, 10)},
        {"mirrored", [](Node* n) { n->setScaleX(-1); }, Rect(-10, 0, 10, 20)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        RefPtr<Node> n = RefPtr<Node>::adopt(new Node);
        n->setContentSize({10, 20});
        r.set(n.get());
        Rect b = n->boundingBox();
        EXPECT_NEAR(b.origin.x, r.expected.origin.x, 1e-4);
        EXPECT_NEAR(b.origin.y, r.expected.origin.y, 1e-4);
        EXPECT_NEAR(b.size.width, r.expected.size.width, 1e-4);
        EXPECT_NEAR(b.size.height, r.expected.size.height, 1e-4);
    }
}

TEST_F(TransformTest, CachedLocalTransformFollowsEveryChange) {
    RefPtr<Node> n = RefPtr<Node>::adopt(new Node);
    // Reading before the first setter, and again between setters, gives a stale cached matrix the
    // chance to show.
    EXPECT_EQ(n->convertToWorldSpace({1, 1}), Vec2(1, 1));
    n->setPosition(3, 4);
    EXPECT_EQ(n->convertToWorldSpace({1, 1}), Vec2(4, 5));
    n->setContentSize({2, 2});
    n->setAnchorPoint({1, 1});
    // The anchor is now (2, 2) in points: (1 - 2 + 3, 1 - 2 + 4) = (2, 3). With scale 2 the offset
    // (-1, -1) doubles, which gives (1, 2).
    EXPECT_EQ(n->convertToWorldSpace({1, 1}), Vec2(2, 3));
    n->setScale(2);
    EXPECT_EQ(n->convertToWorldSpace({1, 1}), Vec2(1, 2));
}

}  // namespace
