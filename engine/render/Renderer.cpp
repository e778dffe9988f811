#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

const char* drawKindName(DrawKind k) {
    switch (k) {
        case DrawKind::Quad: return "Quad";
        case DrawKind::Text: return "Text";
        case DrawKind::Progress: return "Progress";
        case DrawKind::Particles: return "Particles";
        case DrawKind::Skeleton: return "Skeleton";
        case DrawKind::Line: return "Line";
        case DrawKind::ClipBegin: return "ClipBegin";
        case DrawKind::ClipEnd: return "ClipEnd";
        case DrawKind::TargetBegin: return "TargetBegin";
        case DrawKind::TargetEnd: return "TargetEnd";
        case DrawKind::Custom: return "Custom";
        case DrawKind::Scissor: return "Scissor";
    }
    return "?";
}

void Renderer::begin() {
    pending_.clear();
    sequence_ = 0;
    targets_.clear();
    clipDepth_ = 0;
}

DrawCommand Renderer::commandFor(DrawKind kind, const Node& node, const Affine& world) const {
    DrawCommand c;
    c.kind = kind;
    c.nodeId = node.objectId();
    c.nodeName = node.name();
    c.nodeKind = node.kindName();
    c.world = world;
    const Size& s = node.contentSize();
    c.worldBounds = world.applyRect(Rect(0, 0, s.width, s.height));
    c.color = node.displayedColor();
    c.opacity = node.displayedOpacity();
    c.globalZ = node.globalZOrder();
    return c;
}

void Renderer::add(DrawCommand cmd) {
    if (!recording() && cmd.kind != DrawKind::Custom) return;
    cmd.target = currentTarget();
    cmd.clipDepth = clipDepth_;
    cmd.sequence = sequence_++;
    pending_.push_back(std::move(cmd));
}

void Renderer::flush() {
    std::stable_sort(pending_.begin(), pending_.end(), [](const DrawCommand& a, const DrawCommand& b) {
        return a.globalZ < b.globalZ;
    });
    executed_.clear();
    flushing_ = true;
    std::vector<DrawCommand> batch;
    batch.swap(pending_);
    for (auto& cmd : batch) {
        if (cmd.kind == DrawKind::Custom) {
            auto fn = cmd.fn;
            if (recording()) executed_.push_back(cmd);
            if (fn) fn();
            continue;
        }
        if (cmd.kind == DrawKind::Quad || cmd.kind == DrawKind::Text || cmd.kind == DrawKind::Progress) {
            if (scissorEnabled_) cmd.scissor = scissorRect_;
        }
        executed_.push_back(std::move(cmd));
    }
    flushing_ = false;
}

void Renderer::recordScissor() {
    if (!recording()) return;
    DrawCommand c;
    c.kind = DrawKind::Scissor;
    c.scissorEnabled = scissorEnabled_;
    c.scissorRect = scissorRect_;
    if (flushing_) {
        executed_.push_back(std::move(c));
    } else {
        c.target = currentTarget();
        c.sequence = sequence_++;
        pending_.push_back(std::move(c));
    }
}

void Renderer::setScissorRect(const Rect& r) {
    scissorRect_ = r;
    recordScissor();
}

void Renderer::setScissorEnabled(bool on) {
    scissorEnabled_ = on;
    recordScissor();
}

void Renderer::pushTarget(int32_t id, std::optional<Color4F> clear) {
    DrawCommand c;
    c.kind = DrawKind::TargetBegin;
    c.target = id;
    c.clearColor = clear;
    targets_.push_back(id);
    if (recording()) {
        c.sequence = sequence_++;
        pending_.push_back(std::move(c));
    }
}

void Renderer::popTarget() {
    if (targets_.empty()) return;
    DrawCommand c;
    c.kind = DrawKind::TargetEnd;
    c.target = targets_.back();
    targets_.pop_back();
    if (recording()) {
        c.sequence = sequence_++;
        pending_.push_back(std::move(c));
    }
}

void Renderer::pushClip(DrawCommand begin) {
    begin.kind = DrawKind::ClipBegin;
    add(std::move(begin));
    ++clipDepth_;
}

void Renderer::popClip(DrawCommand end) {
    if (clipDepth_ > 0) --clipDepth_;
    end.kind = DrawKind::ClipEnd;
    add(std::move(end));
}

void Renderer::reset() {
    pending_.clear();
    executed_.clear();
    sequence_ = 0;
    scissorEnabled_ = false;
    scissorRect_ = Rect::Zero;
    targets_.clear();
    clipDepth_ = 0;
    level_ = Level::Off;
}

}  // namespace engine
