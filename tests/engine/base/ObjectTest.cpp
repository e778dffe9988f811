/*
 * Checks how engine objects are numbered, kept alive and released, and how Value converts between
 * its types. Objects made with create() belong to an autorelease pool until the frame or a nested
 * scope ends; a RefPtr keeps them longer, while a WeakPtr only watches and reads null afterwards.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"

using namespace engine;

namespace {

class ObjectTest : public testkit::EngineTest {};

TEST_F(ObjectTest, IdsAreUniqueFitAnIntAndStartAtOneMillion) {
    std::set<int32_t> ids;
    for (int i = 0; i < 100; ++i) {
        Node* n = Node::create();
        EXPECT_GE(n->objectId(), 1'000'000);
        ids.insert(n->objectId());
    }
    // Reserved ids come from the same range as those of objects, so 100 nodes and one reserved id
    // must give 101 different numbers.
    int32_t reserved = Object::reserveId();
    EXPECT_GE(reserved, 1'000'000);
    ids.insert(reserved);
    EXPECT_EQ(ids.size(), 101u);
}

TEST_F(ObjectTest, CreatedObjectsLiveUntilTheEndOfTheFrameOnly) {
    WeakPtr<Node> loose(Node::create());
    RefPtr<Node> kept(Node::create());
    EXPECT_TRUE(loose);
    host.step();
    EXPECT_FALSE(loose) << "an autoreleased object nobody kept must go at the frame's end";
    ASSERT_TRUE(kept);
    // Only kept's own reference is left once the pool has given up its share.
    EXPECT_EQ(kept->referenceCount(), 1);
}

TEST_F(ObjectTest, NestedPoolDrainsAtScopeEndInOrder) {
    // Declared outside the inner block because the probes write to it from their destructors when
    // the scope drains.
    std::vector<int> order;
    struct Probe : Object {
        std::vector<int>* log;
        int n;
        Probe(std::vector<int>* l, int i) : log(l), n(i) {}
        ~Probe() override { log->push_back(n); }
    };
    {
        AutoreleaseScope scope;
        for (int i = 0; i < 3; ++i) (new Probe(&order, i))->autorelease();
        EXPECT_TRUE(order.empty());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(ObjectTest, WeakHandleReadsNullOnceTheObjectIsGone) {
    WeakPtr<Node> weak;
    WeakPtr<Node> copy;
    {
        // adopt() takes over the reference that new starts with. One more retain here would keep
        // the node alive past the block and the handles would not expire.
        RefPtr<Node> strong = RefPtr<Node>::adopt(new Node);
        weak = strong.get();
        copy = weak;
        EXPECT_EQ(copy.get(), strong.get());
        EXPECT_EQ(weak.lock().get(), strong.get());
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(copy.get(), nullptr);
}

TEST(ValueTest, ConversionsNeverThrowAndFollowTheirRules) {
    struct Row {
        Value v;
        bool b;
        int i;
        double d;
        std::string s;
    };
    // A string is true only as "true" or "1", so "12abc" is false although its leading digits give
    // 12. Numbers too large for an int stop at 2147483647, while the double keeps the full value.
    // Vectors and maps convert to false, 0 and empty text.
    const Row rows[] = {
        {Value(), false, 0, 0, ""},
        {Value(true), true, 1, 1, "true"},
        {Value(42), true, 42, 42, "42"},
        {Value(0.1f), true, 0, 0.1f, "0.1"},
        {Value(2.5), true, 2, 2.5, "2.5"},
        {Value("12abc"), false, 12, 12, "12abc"},
        {Value("true"), true, 0, 0, "true"},
        {Value("1"), true, 1, 1, "1"},
        {Value("x"), false, 0, 0, "x"},
        {Value("99999999999"), false, 2147483647, 99999999999.0, "99999999999"},
        {Value(ValueVector{Value(1)}), false, 0, 0, ""},
        {Value(ValueMap{{"k", Value(1)}}), false, 0, 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.s);
        EXPECT_EQ(r.v.asBool(), r.b);
        EXPECT_EQ(r.v.asInt(), r.i);
        EXPECT_DOUBLE_EQ(r.v.asDouble(), r.d);
        EXPECT_EQ(r.v.asString(), r.s);
    }
}

}  // namespace
