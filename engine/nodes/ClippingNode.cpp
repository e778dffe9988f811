/*
 * Brackets a group of draws between a pushed and a popped clip. While the clip is open, visit()
 * first walks the stencil with the renderer's stencil phase on, then the node's other children
 * with the phase put back. The stencil is an internal child, so the second walk must skip it or it
 * would be drawn twice.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The world bounds of everything in the stencil's subtree that has a size: the area it can clip to.
void unionBounds(Node* n, const Affine& parentWorld, bool& any, Rect& out) {
    // Hiding a node drops its whole subtree from the area.
    if (!n->isVisible()) return;
    Affine world = n->nodeToParentTransform().concat(parentWorld);
    const Size& s = n->contentSize();
    if (s.width != 0 || s.height != 0) {
        Rect r = world.applyRect(Rect(0, 0, s.width, s.height));
        // The first rectangle replaces out instead of joining it, so the initial value of out
        // never stretches the area. A single 50x50 box at (100, 100) yields exactly that box.
        out = any ? out.unionWith(r) : r;
        any = true;
    }
    for (Node* c : n->drawOrder()) unionBounds(c, world, any, out);
}

}  // namespace

ClippingNode* ClippingNode::create() { return engine::create<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return engine::create<ClippingNode>(stencil); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Checked before the old stencil is removed, so a refused node leaves the current one in
    // place.
    if (stencil && stencil->parent()) {
        log("ClippingNode: the stencil already has a parent");
        return;
    }
    if (stencil_) removeInternalChild(stencil_.get(), true);
    stencil_ = stencil;
    if (stencil) addInternalChild(stencil);
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentTransform, uint32_t flags) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(renderer, parentTransform, flags);
        return;
    }
    Affine world = nodeToParentTransform().concat(parentTransform);
    DrawCommand begin;
    if (renderer.recording()) {
        begin = renderer.commandFor(DrawKind::ClipBegin, *this, world);
        DrawExtra& x = renderer.extraOf(begin);
        x.stencilId = stencil_->objectId();
        x.alphaThreshold = alphaThreshold_;
        x.inverted = inverted_;
        bool any = false;
        Rect area;
        unionBounds(stencil_.get(), world, any, area);
        begin.worldBounds = area;
    }
    begin.globalZ = globalZOrder();  // the group sorts as one unit at the node's global z
    // Keep the stencil alive through its own visit, which may run game code.
    RefPtr<Node> stencil = stencil_;
    // Saved instead of assumed false: when this node sits inside another stencil, its children
    // must go on being marked as stencil draws.
    bool outerPhase = renderer.stencilPhase();
    // Pushed even when not recording, so that popClip() below has its match.
    renderer.pushClip(std::move(begin));
    renderer.setStencilPhase(true);
    stencil->visit(renderer, world, flags);
    renderer.setStencilPhase(outerPhase);
    visitExcept(renderer, parentTransform, flags, stencil.get());
    renderer.popClip();
}

}  // namespace engine
