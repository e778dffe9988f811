#pragma once
// A layer whose children live in a content node that is drawn clipped to a rectangle.
//
// The content node is not in the layer's child list; only its parent pointer names the layer, so it
// moves with the layer and counts as its last child for touches. addChild and the child queries
// answer for the content node; addChildNotScissor adds to the layer itself, drawn unclipped below
// the content. The clip is a scissor set through custom commands at the layer's place in the frame;
// inside another scissor it is the intersection of the two.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace game {

template <class Layer>
class Scissor : public Layer {
public:
    Scissor() : content_(engine::Node::create()) {
        content_->setParent(this);
        this->setCascadeColorEnabled(true);
        this->setCascadeOpacityEnabled(true);
        content_->setCascadeColorEnabled(true);
        content_->setCascadeOpacityEnabled(true);
    }
    ~Scissor() override {
        content_->setParent(nullptr);
    }

    // --- children: the content node's while routing is on ---
    void addChild(engine::Node* child) override {
        if (routing_) content_->addChild(child);
        else Layer::addChild(child);
    }
    void addChild(engine::Node* child, int z) override {
        if (routing_) content_->addChild(child, z);
        else Layer::addChild(child, z);
    }
    void addChild(engine::Node* child, int z, int tag) override {
        if (routing_) content_->addChild(child, z, tag);
        else Layer::addChild(child, z, tag);
    }
    void addChild(engine::Node* child, int z, const std::string& name) override {
        if (routing_) content_->addChild(child, z, name);
        else Layer::addChild(child, z, name);
    }
    const std::vector<engine::Node*>& children() const override { return content_->children(); }
    std::vector<engine::Node*>& children() override { return content_->children(); }
    size_t childCount() const override { return content_->childCount(); }

    // Children drawn without the clip.
    void addChildNotScissor(engine::Node* child) { unrouted([&] { addChild(child); }); }
    void addChildNotScissor(engine::Node* child, int z) { unrouted([&] { addChild(child, z); }); }
    void addChildNotScissor(engine::Node* child, int z, int tag) { unrouted([&] { addChild(child, z, tag); }); }
    void addChildNotScissor(engine::Node* child, int z, const std::string& name) {
        unrouted([&] { addChild(child, z, name); });
    }

    // The node the clipped children live in.
    engine::Node* getScissorArea() const { return content_.get(); }

    // In the layer's own coordinates.
    void setScissorRect(const engine::Rect& rect) { scissorRect_ = rect; }
    const engine::Rect& getScissorRect() const { return scissorRect_; }
    void setScissorEnabled(bool on) { scissorEnabled_ = on; }
    bool isScissorEnabled() const { return scissorEnabled_; }

    // --- lifecycle: the content node is no child, so it is entered, exited and cleaned up here ---
    void onEnter() override {
        Layer::onEnter();
        content_->onEnter();
    }
    void onExit() override {
        Layer::onExit();
        content_->onExit();
    }
    void cleanup() override {
        Layer::cleanup();
        content_->cleanup();
    }

    void updateDisplayedOpacity(uint8_t parentOpacity) override {
        Layer::updateDisplayedOpacity(parentOpacity);
        if (this->isCascadeOpacityEnabled()) content_->updateDisplayedOpacity(this->displayedOpacity());
    }
    void updateDisplayedColor(const engine::Color3B& parentColor) override {
        Layer::updateDisplayedColor(parentColor);
        if (this->isCascadeColorEnabled()) content_->updateDisplayedColor(this->displayedColor());
    }

    // The layer's own children first, then the content, clipped when the scissor is on.
    void visit(engine::Renderer& renderer, const engine::Affine& parentTransform, uint32_t flags) override {
        if (!this->isVisible()) return;
        Layer::visit(renderer, parentTransform, flags);
        const engine::Affine world = this->lastWorldTransform();
        const uint32_t contentFlags = flags | engine::Node::kTransformDirty;
        if (!scissorEnabled_) {
            content_->visit(renderer, world, contentFlags);
            return;
        }
        const engine::Vec2 origin = world.apply(scissorRect_.origin);
        const engine::Vec2 size = world.applyVector(engine::Vec2(scissorRect_.size.width, scissorRect_.size.height));
        // A mirrored layer gives a negative extent; the scissor is the same box either way.
        const engine::Rect area(size.x < 0 ? origin.x + size.x : origin.x, size.y < 0 ? origin.y + size.y : origin.y,
                                std::fabs(size.x), std::fabs(size.y));
        engine::Renderer* r = &renderer;
        std::shared_ptr<Outer> outer = outer_;
        renderer.addCustom({this->globalZOrder(), [r, outer, area] { beforeDraw(*r, *outer, area); }}, this);
        content_->visit(renderer, world, contentFlags);
        renderer.addCustom({this->globalZOrder(), [r, outer] { afterDraw(*r, *outer); }}, this);
    }

private:
    // The scissor that was on before the content was drawn, filled while the frame is flushed.
    struct Outer {
        bool active = false;
        engine::Rect rect;
    };

    static void beforeDraw(engine::Renderer& r, Outer& outer, const engine::Rect& area) {
        outer.active = r.isScissorEnabled();
        if (outer.active) {
            outer.rect = r.scissorRect();
            // Without an overlap nothing of the content may show: an empty rectangle clips it all.
            r.setScissorRect(outer.rect.intersects(area) ? outer.rect.intersection(area)
                                                         : engine::Rect(area.origin, engine::Size::Zero));
        } else {
            r.setScissorRect(area);
            r.setScissorEnabled(true);
        }
    }
    static void afterDraw(engine::Renderer& r, const Outer& outer) {
        if (outer.active) r.setScissorRect(outer.rect);
        else r.setScissorEnabled(false);
    }

    template <class Fn>
    void unrouted(Fn&& add) {
        routing_ = false;
        add();
        routing_ = true;
    }

    IntrusivePtr<engine::Node> content_;
    engine::Rect scissorRect_;
    std::shared_ptr<Outer> outer_ = std::make_shared<Outer>();
    bool scissorEnabled_ = false;
    bool routing_ = true;
};

}  // namespace game
