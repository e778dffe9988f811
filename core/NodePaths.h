#pragma once
// Reaching nodes inside loaded trees by a textual path, a list of tags or a name; walking a tree;
// hit-testing a point; stretching a node to a size.
//
// Path syntax (every "target" and path attribute in the game's XML): child names separated by "/",
// ".." for the parent, "." or an empty piece for the current node, a leading "/" for the scene.

#include <functional>
#include <string>
#include <vector>

#include "core/Strech.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace game {

// Null when a step finds nothing or the start node is null; an empty path gives the start node.
engine::Node* getNodeByPath(engine::Node* start, const std::string& path);
// The child with the first tag, then its child with the second tag, and so on.
engine::Node* getNodeByTagsPath(engine::Node* start, const std::vector<int>& tags);
// The names of the node and its ancestors, root first, each followed by "/": "/a/b/" for b under a
// under an unnamed root.
std::string getNodeFullPath(const engine::Node* node);

// The first node with the name: the root, else its direct children, else each child's subtree in
// child order.
engine::Node* findNodeWithName(engine::Node* root, const std::string& name);

// The node findNodeWithName finds, cast to T: null when that node is not a T (the search does not go
// on to a later node of the right type).
template <class T>
T* findNodeWithName(engine::Node* root, const std::string& name) {
    return dynamic_cast<T*>(findNodeWithName(root, name));
}

// The function on the root, then on every descendant, breadth first.
void recursiveApply(engine::Node* root, const std::function<void(engine::Node*)>& fn);

// True when the point (in the node's parent space) lies strictly inside the node's bounding box and
// neither the node nor an ancestor is invisible. The int has no effect.
bool checkPointInNode(const engine::Node* node, const engine::Vec2& point, int unused = 0);

// Scales the node so that its content fits the stretch size, by the stretch's mode and limits.
void strechNode(engine::Node* node, const Strech& strech);
// strechNode's scaling alone, for a receiver that holds the stretch already; true when it scaled.
bool fitToStretch(engine::Node* node, const Strech& strech);

}  // namespace game
