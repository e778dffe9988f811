#pragma once
// Clips its children to a stencil. Headless, the clip is recorded: ClipBegin (with the stencil, its
// threshold and inversion), the stencil's own draws marked as stencil draws, the children, ClipEnd.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override { return true; }
    virtual bool init(Node* stencil);
    ~ClippingNode() override;

    // Retained as an internal child, so it enters and exits with the clipping node. Null draws the
    // children unclipped.
    void setStencil(Node* stencil);
    Node* stencil() const { return stencil_.get(); }
    // Pixels of the stencil with alpha above the threshold clip; 1 (the default) uses the whole shape.
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float alphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool on) { inverted_ = on; }
    bool isInverted() const { return inverted_; }

    void visit(Renderer& renderer, const Affine& parentTransform, uint32_t flags) override;
    const char* kindName() const override { return "ClippingNode"; }

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
