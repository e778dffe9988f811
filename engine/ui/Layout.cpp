#include "engine/ui/Layout.h"

#include <memory>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

Layout::Layout() { setAnchorPoint(Vec2::Zero); }

Layout* Layout::create() { return engine::create<Layout>(); }

void Layout::doLayout() {
    layoutRequested_ = false;
    sortChildren();
    if (type_ != Type::Vertical && type_ != Type::Horizontal) return;
    const float height = contentSize().height;
    float cursor = type_ == Type::Vertical ? height : 0;
    for (Node* child : Node::children()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget) continue;
        const Size& s = widget->contentSize();
        const Vec2& a = widget->anchorPoint();
        if (type_ == Type::Vertical) {
            widget->setPosition(Vec2(widget->position().x, cursor - (1 - a.y) * s.height));
            cursor -= s.height;
        } else {
            widget->setPosition(Vec2(cursor + a.x * s.width, height - (1 - a.y) * s.height));
            cursor += s.width;
        }
    }
}

void Layout::visit(Renderer& renderer, const Affine& parentTransform, uint32_t flags) {
    if (!isVisible()) return;
    if (layoutRequested_) doLayout();
    if (!clipping_) {
        Widget::visit(renderer, parentTransform, flags);
        return;
    }
    visitClipped(renderer, parentTransform, flags);
}

void Layout::visitClipped(Renderer& renderer, const Affine& parentTransform, uint32_t flags) {
    const Affine world = nodeToParentTransform().concat(parentTransform);
    const Size& s = contentSize();
    const Rect area = world.applyRect(Rect(0, 0, s.width, s.height));

    if (clippingType_ == ClippingType::Stencil) {
        DrawCommand begin;
        if (renderer.recording()) {
            begin = renderer.commandFor(DrawKind::ClipBegin, *this, world);
            begin.worldBounds = area;
        }
        begin.globalZ = globalZOrder();
        renderer.pushClip(std::move(begin));
        Widget::visit(renderer, parentTransform, flags);
        renderer.popClip();
        return;
    }

    // The scissor state in force when the push runs, for the pop to put back. Both run during flush,
    // at this layout's place in the frame.
    struct Saved {
        bool enabled = false;
        Rect rect;
    };
    auto saved = std::make_shared<Saved>();
    Renderer* r = &renderer;
    renderer.addCustom({globalZOrder(), [r, saved, area] {
                            saved->enabled = r->isScissorEnabled();
                            saved->rect = r->scissorRect();
                            r->setScissorRect(saved->enabled ? saved->rect.intersection(area) : area);
                            if (!saved->enabled) r->setScissorEnabled(true);
                        }},
                       this);
    Widget::visit(renderer, parentTransform, flags);
    renderer.addCustom({globalZOrder(), [r, saved] {
                            if (saved->enabled)
                                r->setScissorRect(saved->rect);
                            else
                                r->setScissorEnabled(false);
                        }},
                       this);
}

}  // namespace engine::ui
