/*
 * Finds nodes by following parent and child links, visits whole subtrees, and derives hit tests
 * and scales from a node's box and content size. The lookups return plain pointers and do not hold
 * the nodes they find; recursiveApply does hold the nodes it visits. strechNode leaves the scaling
 * to fitToStretch and passes the stretch on to the node only if that succeeded.
 */
#include "core/NodePaths.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace game {

engine::Node* getNodeByPath(engine::Node* start, const std::string& path) {
    if (!start) return nullptr;
    std::vector<std::string> pieces;
    split(pieces, path, '/');
    engine::Node* node = start;
    for (size_t i = 0; i < pieces.size() && node; ++i) {
        const std::string& piece = pieces[i];
        if (piece == "..") {
            // Going above the root gives null, which ends the loop and becomes the result.
            node = node->parent();
        } else if (piece.empty() && i == 0) {
            // A node outside any scene falls back to the running scene, so an absolute path also
            // works from a detached node.
            engine::Node* scene = node->scene();
            node = scene ? scene : engine::Director::shared().runningScene();
        } else if (piece.empty() || piece == ".") {
            // stays
        } else {
            node = node->childByName(piece);
        }
    }
    return node;
}

engine::Node* getNodeByTagsPath(engine::Node* start, const std::vector<int>& tags) {
    engine::Node* node = start;
    for (int tag : tags) {
        if (!node) return nullptr;
        node = node->childByTag(tag);
    }
    return node;
}

std::string getNodeFullPath(const engine::Node* node) {
    std::vector<const engine::Node*> chain;
    for (const engine::Node* n = node; n; n = n->parent()) chain.push_back(n);
    std::string path;
    // With a root named r the text is "r/a/b/", which getNodeByPath would read as relative to its
    // start node. A null node gives the empty text.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (*it)->name() + "/";
    return path;
}

engine::Node* findNodeWithName(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    const auto& children = root->children();
    // A direct child wins over a deeper node of the same name, even one below an earlier child.
    // The recursion then finishes the first child's subtree before the second's, so a deep match
    // there wins over a shallower one further on.
    for (engine::Node* child : children)
        if (child->name() == name) return child;
    for (engine::Node* child : children)
        if (engine::Node* hit = findNodeWithName(child, name)) return hit;
    return nullptr;
}

void recursiveApply(engine::Node* root, const std::function<void(engine::Node*)>& fn) {
    if (!root) return;
    // Each node is held while it is visited, so a function that detaches a node does not free the
    // nodes still queued below it.
    std::deque<IntrusivePtr<engine::Node>> queue{IntrusivePtr<engine::Node>(root)};
    while (!queue.empty()) {
        IntrusivePtr<engine::Node> node = std::move(queue.front());
        queue.pop_front();
        fn(node.get());
        // The children are read after the function has run, so those it adds to this node are
        // visited and those it removes are not. Queueing them all first also means the function
        // never changes a list that is being iterated.
        for (engine::Node* child : node->children()) queue.emplace_back(child);
    }
}

bool checkPointInNode(const engine::Node* node, const engine::Vec2& point, int) {
    if (!node) return false;
    for (const engine::Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    engine::Rect box = node->boundingBox();
    // A point exactly on an edge is outside, and a box of zero width or height contains no point.
    return point.x > box.minX() && point.x < box.maxX() && point.y > box.minY() && point.y < box.maxY();
}

void strechNode(engine::Node* node, const Strech& strech) {
    if (!fitToStretch(node, strech)) return;
    if (auto* receiver = dynamic_cast<StretchReceiver*>(node)) receiver->setStretch(strech);
}

bool fitToStretch(engine::Node* node, const Strech& strech) {
    // The target first: a label asks for its size only when there is something to fit.
    if (!node || strech.size.width == 0 || strech.size.height == 0) return false;
    const engine::Size content = node->contentSize();
    if (content.width == 0 || content.height == 0) return false;
    const float sx = strech.size.width / content.width;
    const float sy = strech.size.height / content.height;
    float scaleX = node->scaleX();
    float scaleY = node->scaleY();
    // For content 200 x 100 and a target of 100 x 100, sx is 0.5 and sy is 1: min gives 0.5 on
    // both axes, max gives 1 on both, and x sets 0.5 across and keeps the node's own vertical
    // scale.
    switch (strech.mode) {
        case Strech::Mode::min: scaleX = scaleY = std::min(sx, sy); break;
        case Strech::Mode::max: scaleX = scaleY = std::max(sx, sy); break;
        case Strech::Mode::x: scaleX = sx; break;
        case Strech::Mode::y: scaleY = sy; break;
        case Strech::Mode::xy: scaleX = sx; scaleY = sy; break;
        case Strech::Mode::none: break;
    }
    // A mirrored node stays mirrored whichever axes the mode changed.
    if (node->scaleX() < 0) scaleX = -std::fabs(scaleX);
    if (strech.maxScaleX != -1) scaleX = std::min(scaleX, strech.maxScaleX);
    if (strech.maxScaleY != -1) scaleY = std::min(scaleY, strech.maxScaleY);
    // A limit of -1 means no limit. The lower limits come last, so they win over a smaller upper
    // one: max 0.5 with min 0.8 gives 0.8.
    if (strech.minScaleX != -1) scaleX = std::max(scaleX, strech.minScaleX);
    if (strech.minScaleY != -1) scaleY = std::max(scaleY, strech.minScaleY);
    node->setScale(scaleX, scaleY);
    return true;
}

}  // namespace game
