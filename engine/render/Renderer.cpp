#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Node.h"

namespace engine {

struct Renderer::Group {
    bool isTarget = false;
    DrawCommand end;
    std::vector<Entry> entries;
};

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

bool isContentKind(DrawKind k) {
    switch (k) {
        case DrawKind::Quad:
        case DrawKind::Text:
        case DrawKind::Progress:
        case DrawKind::Particles:
        case DrawKind::Skeleton:
        case DrawKind::Line: return true;
        default: return false;
    }
}

Renderer::Renderer() : root_(std::make_unique<Group>()) { open_.push_back(root_.get()); }

Renderer::~Renderer() = default;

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
    // Nothing is drawn without a program: a node that set none uses the standard one.
    c.shader = node.shaderProgram() ? node.shaderProgram()->name() : ShaderLibrary::kStandardName;
    return c;
}

void Renderer::add(DrawCommand cmd) {
    if (!recording() && cmd.kind != DrawKind::Custom) return;
    cmd.target = currentTarget();
    cmd.clipDepth = clipDepth_;
    cmd.stencil = stencilPhase_;
    cmd.sequence = sequence_++;
    open_.back()->entries.push_back(Entry{std::move(cmd), nullptr});
}

void Renderer::addCustom(CustomCommand cmd, const Node* owner) {
    DrawCommand c;
    if (owner && recording()) c = commandFor(DrawKind::Custom, *owner, owner->lastWorldTransform());
    c.kind = DrawKind::Custom;
    c.globalZ = cmd.globalZ;
    c.fn = std::move(cmd.fn);
    add(std::move(c));
}

void Renderer::openGroup(DrawCommand begin, bool isTarget) {
    begin.sequence = sequence_++;
    auto group = std::make_unique<Group>();
    group->isTarget = isTarget;
    // The end marker names the same node as the begin marker.
    DrawCommand& end = group->end;
    end.kind = isTarget ? DrawKind::TargetEnd : DrawKind::ClipEnd;
    end.nodeId = begin.nodeId;
    end.nodeName = begin.nodeName;
    end.nodeKind = begin.nodeKind;
    end.world = begin.world;
    end.worldBounds = begin.worldBounds;
    end.globalZ = begin.globalZ;
    end.target = begin.target;
    Group* g = group.get();
    open_.back()->entries.push_back(Entry{std::move(begin), std::move(group)});
    open_.push_back(g);
}

void Renderer::closeGroup() {
    Group* g = open_.back();
    open_.pop_back();
    if (g->isTarget) {
        targets_.pop_back();
    } else if (clipDepth_ > 0) {
        --clipDepth_;
    }
    // An end marker sits at the depth of its begin marker, outside the group.
    g->end.clipDepth = clipDepth_;
    g->end.sequence = sequence_++;
}

void Renderer::pushTarget(int32_t id, DrawCommand begin) {
    begin.kind = DrawKind::TargetBegin;
    begin.target = id;
    begin.clipDepth = clipDepth_;
    begin.stencil = stencilPhase_;
    openGroup(std::move(begin), true);
    targets_.push_back(id);
}

bool Renderer::popTarget(int32_t id) {
    if (targets_.empty()) {
        log("render target %d ended without a begin", id);
        return false;
    }
    if (targets_.back() != id) {
        log("render target %d ended while %d is the innermost open one", id, targets_.back());
        return false;
    }
    // A clip opened inside the target and left open ends with it.
    while (!open_.back()->isTarget) {
        log("a clip left open inside render target %d is closed", id);
        closeGroup();
    }
    closeGroup();
    return true;
}

void Renderer::pushClip(DrawCommand begin) {
    begin.kind = DrawKind::ClipBegin;
    begin.target = currentTarget();
    begin.clipDepth = clipDepth_;
    begin.stencil = stencilPhase_;
    openGroup(std::move(begin), false);
    ++clipDepth_;
}

void Renderer::popClip() {
    if (open_.size() < 2 || open_.back()->isTarget) {
        log("clip end without a matching clip begin");
        return;
    }
    closeGroup();
}

void Renderer::flush() {
    if (open_.size() > 1) {
        log("%zu render groups left open at the end of the frame are closed", open_.size() - 1);
        while (open_.size() > 1) closeGroup();
    }
    stencilPhase_ = false;
    executed_.clear();
    // Commands added by custom functions while executing go to the next frame.
    std::vector<Entry> batch;
    batch.swap(root_->entries);
    // Frames are alike: size the next frame's lists like this one's, so they don't grow by copies.
    root_->entries.reserve(batch.size());
    executed_.reserve(batch.size());
    sequence_ = 0;
    flushing_ = true;
    execute(batch);
    flushing_ = false;
    execTargets_.clear();
    queuedScissorEnabled_ = scissorEnabled_;
    queuedScissorRect_ = scissorRect_;
}

void Renderer::execute(std::vector<Entry>& entries) {
    auto byZ = [](const Entry& a, const Entry& b) { return a.cmd.globalZ < b.cmd.globalZ; };
    // Most frames use one global z: skip moving the large commands around when already in order.
    if (!std::is_sorted(entries.begin(), entries.end(), byZ)) std::stable_sort(entries.begin(), entries.end(), byZ);
    for (Entry& e : entries) {
        if (!e.group) {
            executeCommand(e.cmd);
            continue;
        }
        Group& g = *e.group;
        if (g.isTarget) execTargets_.push_back(e.cmd.target);
        if (recording()) executed_.push_back(std::move(e.cmd));
        execute(g.entries);
        if (recording()) executed_.push_back(std::move(g.end));
        if (g.isTarget) execTargets_.pop_back();
    }
}

void Renderer::executeCommand(DrawCommand& cmd) {
    switch (cmd.kind) {
        case DrawKind::Custom: {
            auto fn = std::move(cmd.fn);
            if (recording()) executed_.push_back(cmd);
            if (fn) fn();
            return;
        }
        case DrawKind::Scissor:
            scissorEnabled_ = cmd.scissorEnabled;
            scissorRect_ = cmd.scissorRect;
            break;
        case DrawKind::Quad:
        case DrawKind::Text:
        case DrawKind::Progress:
            if (scissorEnabled_) cmd.scissor = scissorRect_;
            break;
        default: break;
    }
    if (recording()) executed_.push_back(std::move(cmd));
}

bool Renderer::isScissorEnabled() const { return flushing_ ? scissorEnabled_ : queuedScissorEnabled_; }

Rect Renderer::scissorRect() const { return flushing_ ? scissorRect_ : queuedScissorRect_; }

void Renderer::recordScissor(bool enabled, const Rect& rect) {
    if (flushing_) {
        scissorEnabled_ = enabled;
        scissorRect_ = rect;
        if (recording()) {
            DrawCommand c;
            c.kind = DrawKind::Scissor;
            c.scissorEnabled = enabled;
            c.scissorRect = rect;
            c.target = execTargets_.empty() ? 0 : execTargets_.back();
            executed_.push_back(std::move(c));
        }
        return;
    }
    queuedScissorEnabled_ = enabled;
    queuedScissorRect_ = rect;
    if (!recording()) {
        // Nothing is stamped at this level: the change needs no place in the frame.
        scissorEnabled_ = enabled;
        scissorRect_ = rect;
        return;
    }
    DrawCommand c;
    c.kind = DrawKind::Scissor;
    c.scissorEnabled = enabled;
    c.scissorRect = rect;
    add(std::move(c));
}

void Renderer::setScissorRect(const Rect& r) { recordScissor(isScissorEnabled(), r); }

void Renderer::setScissorEnabled(bool on) { recordScissor(on, scissorRect()); }

void Renderer::reset() {
    root_ = std::make_unique<Group>();
    open_.assign(1, root_.get());
    executed_.clear();
    sequence_ = 0;
    flushing_ = false;
    scissorEnabled_ = queuedScissorEnabled_ = false;
    scissorRect_ = queuedScissorRect_ = Rect::Zero;
    targets_.clear();
    execTargets_.clear();
    clipDepth_ = 0;
    stencilPhase_ = false;
    level_ = Level::Off;
}

}  // namespace engine
