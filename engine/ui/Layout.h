#pragma once
// A container widget that can stack its widget children and clip what it draws to its own rect.
//
// doLayout() sorts the child list by local z (stable), then places the widget children in child
// order; other nodes keep their places. Vertical stacks from the top edge down, each child's top at
// the cursor; Horizontal runs from x = 0 to the right with every top at the content height;
// Absolute and Relative move nothing. Nothing lays out on its own: doLayout() does it at once,
// requestDoLayout() before the next visit.
//
// With clipping on, a Scissor layout pushes its world rect onto the renderer's scissor state (inside
// any scissor already active) for the length of its subtree and pops it after; a Stencil layout opens
// a clip group over its rect. Touches outside a clipping layout never begin on the widgets in it.

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class Type { Absolute, Vertical, Horizontal, Relative };
    enum class ClippingType { Stencil, Scissor };

    Layout();
    static Layout* create();
    bool init() override { return true; }

    virtual void setLayoutType(Type type) { type_ = type; }
    virtual Type layoutType() const { return type_; }
    virtual void doLayout();
    void requestDoLayout() { layoutRequested_ = true; }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    void setClippingType(ClippingType type) { clippingType_ = type; }
    ClippingType clippingType() const { return clippingType_; }

    void visit(Renderer& renderer, const Affine& parentTransform, uint32_t flags) override;
    const char* kindName() const override { return "Layout"; }

private:
    void visitClipped(Renderer& renderer, const Affine& parentTransform, uint32_t flags);

    Type type_ = Type::Absolute;
    bool layoutRequested_ = false;
    bool clipping_ = false;
    ClippingType clippingType_ = ClippingType::Stencil;
};

}  // namespace engine::ui
