// childByName over few and many children: the first child of the name in the children's order,
// kept right through additions, removals, renames and re-sorting.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"

using namespace engine;

namespace {

class ChildNamesTest : public testkit::EngineTest {};

TEST_F(ChildNamesTest, TheFirstChildOfTheNameInOrder) {
    // Below and above the count at which the parent indexes its children's names.
    for (int count : {4, 40}) {
        SCOPED_TRACE(count);
        RefPtr<Node> parent = Node::create();
        std::vector<Node*> kids;
        for (int i = 0; i < count; ++i) {
            Node* c = Node::create();
            c->setName(i % 2 ? "odd" : "c" + std::to_string(i));
            parent->addChild(c, count - i);  // z falls along the list
            kids.push_back(c);
        }
        EXPECT_EQ(parent->childByName("c0"), kids[0]);
        EXPECT_EQ(parent->childByName("odd"), kids[1]) << "the first of a repeated name";
        EXPECT_EQ(parent->childByName("none"), nullptr);

        Node* late = Node::create();
        late->setName("late");
        parent->addChild(late);
        EXPECT_EQ(parent->childByName("late"), late) << "added after the first lookup";
        Node* late2 = Node::create();
        parent->addChild(late2, 0, "odd");
        EXPECT_EQ(parent->childByName("odd"), kids[1]) << "a later child does not hide the first";

        kids[1]->setName("renamed");
        EXPECT_EQ(parent->childByName("odd"), kids[3]);
        EXPECT_EQ(parent->childByName("renamed"), kids[1]);

        parent->removeChild(kids[3]);
        EXPECT_EQ(parent->childByName("odd"), count > 5 ? kids[5] : late2);

        // Sorting by z turns the list round: the last "odd" of the list comes first.
        parent->sortChildren();
        EXPECT_EQ(parent->childByName("odd"), late2);
        EXPECT_EQ(parent->childByName("c0"), kids[0]);

        parent->removeAllChildren();
        EXPECT_EQ(parent->childByName("c0"), nullptr);
    }
}

}  // namespace
