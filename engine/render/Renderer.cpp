/*
 * Collects draw commands during a scene visit, then at flush sorts them by global z, runs queued
 * functions and stamps the scissor state. Pushing a target or clip opens a group, and added
 * commands go to the innermost open group or else to the root list. flush() swaps the two frames
 * before executing, so commands queued by a running function land in the next frame. execute()
 * recurses through the groups, and emit() builds the order that commands() and records() report.
 * Targets and clips must be closed innermost first.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Node.h"

namespace engine {

// --- names ---

namespace drawnames {

namespace {

struct Table {
    // A deque never moves its strings as it grows, which the views used as map keys depend on; a
    // vector would leave those keys dangling.
    std::deque<std::string> texts{std::string()};
    std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
    // By owner, direct-mapped; a hit is checked against the text, so a stale slot only costs a lookup.
    struct Slot {
        const void* owner = nullptr;
        uint32_t id = 0;
    };
    static constexpr size_t kSlots = 4096;
    Slot slots[kSlots];
};

Table& table() {
    static auto* t = new Table;
    return *t;
}

}  // namespace

// An id is the text's position in the deque: the empty text holds 0, so the first other text gets
// 1. Nothing is removed, so ids stay valid.
uint32_t intern(std::string_view text) {
    if (text.empty()) return 0;
    Table& t = table();
    if (auto it = t.ids.find(text); it != t.ids.end()) return it->second;
    const auto id = static_cast<uint32_t>(t.texts.size());
    const std::string& kept = t.texts.emplace_back(text);
    // The key must view the kept copy, because the caller's characters may be gone after this
    // call.
    t.ids.emplace(kept, id);
    return id;
}

uint32_t internFor(const void* owner, std::string_view text) {
    if (text.empty()) return 0;
    Table& t = table();
    const auto key = reinterpret_cast<uintptr_t>(owner);
    // Two shifted copies of the address are mixed and masked to 12 bits: 0x12340 gives 0x1234 ^
    // 0x1 = 0x1235, hence slot 0x235. Colliding owners overwrite each other's slot.
    Table::Slot& slot = t.slots[((key >> 4) ^ (key >> 16)) & (Table::kSlots - 1)];
    // The owner alone proves nothing: a node can be renamed, or a new object can take a freed
    // address. An unused slot has id 0, whose empty text cannot equal the non-empty argument.
    if (slot.owner == owner && t.texts[slot.id] == text) return slot.id;
    slot.owner = owner;
    slot.id = intern(text);
    return slot.id;
}

const std::string& text(uint32_t id) {
    const Table& t = table();
    return id < t.texts.size() ? t.texts[id] : t.texts[0];
}

}  // namespace drawnames

// Restores the declared defaults before an entry is reused. A field added to DrawExtra must be
// reset here too, or a command would show a value from an earlier frame.
void DrawExtra::reset() {
    text.clear();
    font.clear();
    fontSize = 0;
    progressType = 0;
    percentage = 0;
    emissionActive = false;
    animations.clear();
    skin.clear();
    from = to = Vec2();
    lineColor = Color4F();
    lineWidth = 1;
    stencilId = 0;
    alphaThreshold = 1;
    inverted = false;
    clearColor.reset();
}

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

// --- frames ---

void Renderer::Frame::clear() {
    root.clear();
    // Only the groups in use need emptying, and they keep their capacity. Extras are merely
    // uncounted; extraOf() resets each one when it is handed out again.
    for (size_t i = 0; i < groupsUsed; ++i) groups[i].entries.clear();
    groupsUsed = 0;
    extrasUsed = 0;
    functions.clear();
    out.clear();
    inPlace = true;
}

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

DrawCommand Renderer::commandFor(DrawKind kind, const Node& node, const Affine& world) const {
    DrawCommand c;
    c.kind = kind;
    c.nodeId = node.objectId();
    c.nodeName = drawnames::internFor(&node, node.name());
    const char* kindName = node.kindName();
    c.nodeKind = drawnames::internFor(kindName, kindName);
    c.world = world;
    const Size& s = node.contentSize();
    c.worldBounds = world.applyRect(Rect(0, 0, s.width, s.height));
    c.color = node.displayedColor();
    c.opacity = node.displayedOpacity();
    c.globalZ = node.globalZOrder();
    // Nothing is drawn without a program: a node that set none uses the standard one.
    const ShaderProgram* program = node.shaderProgram();
    c.shader = program ? drawnames::internFor(program, program->name())
                       : drawnames::internFor(ShaderLibrary::kStandardName, ShaderLibrary::kStandardName);
    return c;
}

// Writes the index into cmd, so call it before add() copies the command. Calling again for the
// same command returns the same entry. The reference holds only until another entry is added,
// since growth can move them all.
DrawExtra& Renderer::extraOf(DrawCommand& cmd) {
    Frame& f = recordingFrame();
    if (cmd.extra != DrawCommand::kNone && cmd.extra < f.extrasUsed) return f.extras[cmd.extra];
    if (f.extrasUsed == f.extras.size()) f.extras.emplace_back();
    else f.extras[f.extrasUsed].reset();
    cmd.extra = static_cast<uint32_t>(f.extrasUsed++);
    return f.extras[cmd.extra];
}

const DrawExtra* Renderer::extraOf(const DrawCommand& cmd) const {
    if (!executed_ || cmd.extra == DrawCommand::kNone || cmd.extra >= executed_->extrasUsed) return nullptr;
    return &executed_->extras[cmd.extra];
}

// Custom commands pass at level Off too, because their functions must still run at flush. The
// stamps below replace whatever the caller put in those fields.
void Renderer::add(const DrawCommand& cmd) {
    if (!recording() && cmd.kind != DrawKind::Custom) return;
    Frame& f = recordingFrame();
    std::vector<DrawCommand>& list = open_.empty() ? f.root : f.groups[open_.back()].entries;
    DrawCommand& c = list.emplace_back(cmd);
    c.target = currentTarget();
    c.clipDepth = clipDepth_;
    c.stencil = stencilPhase_;
    c.sequence = sequence_++;
}

void Renderer::addCustom(CustomCommand cmd, const Node* owner) {
    DrawCommand c;
    if (owner && recording()) c = commandFor(DrawKind::Custom, *owner, owner->lastWorldTransform());
    c.kind = DrawKind::Custom;
    c.globalZ = cmd.globalZ;
    Frame& f = recordingFrame();
    c.function = static_cast<uint32_t>(f.functions.size());
    f.functions.push_back(std::move(cmd.fn));
    add(c);
}

// Groups are kept at level Off as well, so custom commands still run at their place inside them.
void Renderer::openGroup(DrawCommand begin, bool isTarget) {
    Frame& f = recordingFrame();
    begin.sequence = sequence_++;
    if (f.groupsUsed == f.groups.size()) f.groups.emplace_back();
    const auto index = static_cast<uint32_t>(f.groupsUsed++);
    Group& g = f.groups[index];
    g.isTarget = isTarget;
    g.entries.clear();
    // The end marker names the same node as the begin marker.
    DrawCommand end;
    end.kind = isTarget ? DrawKind::TargetEnd : DrawKind::ClipEnd;
    end.nodeId = begin.nodeId;
    end.nodeName = begin.nodeName;
    end.nodeKind = begin.nodeKind;
    end.world = begin.world;
    end.worldBounds = begin.worldBounds;
    end.globalZ = begin.globalZ;
    end.target = begin.target;
    g.end = end;
    begin.group = index;
    // Looked up after the groups vector may have grown, which would invalidate an earlier
    // reference, and before the new index is pushed, so the marker lands outside its own group.
    std::vector<DrawCommand>& list = open_.empty() ? f.root : f.groups[open_.back()].entries;
    list.push_back(begin);
    open_.push_back(index);
}

// Needs an open group, which the callers check. Popping the target id together with its group
// keeps targets_ in step with the target groups in open_.
void Renderer::closeGroup() {
    Group& g = recordingFrame().groups[open_.back()];
    open_.pop_back();
    if (g.isTarget) {
        targets_.pop_back();
    } else if (clipDepth_ > 0) {
        --clipDepth_;
    }
    // An end marker sits at the depth of its begin marker, outside the group.
    g.end.clipDepth = clipDepth_;
    g.end.sequence = sequence_++;
}

void Renderer::pushTarget(int32_t id, DrawCommand begin) {
    begin.kind = DrawKind::TargetBegin;
    begin.target = id;
    begin.clipDepth = clipDepth_;
    begin.stencil = stencilPhase_;
    openGroup(begin, true);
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
    while (!recordingFrame().groups[open_.back()].isTarget) {
        // Closing goes innermost first. A non-empty targets_ means a target group is still open,
        // so the loop is sure to reach one.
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
    openGroup(begin, false);
    // Raised after the marker is stamped: a clip opened at depth 0 has markers at 0 and contents
    // at 1, as closeGroup() lowers the depth before stamping the end.
    ++clipDepth_;
}

void Renderer::popClip() {
    if (open_.empty() || recordingFrame().groups[open_.back()].isTarget) {
        log("clip end without a matching clip begin");
        return;
    }
    closeGroup();
}

// Whether the frame was recorded is fixed at flush, so a later setLevel() does not change the
// answer. The next flush() clears the storage behind the reference.
const std::vector<DrawCommand>& Renderer::commands() const {
    static const std::vector<DrawCommand> none;
    return executed_ && executedRecorded_ ? executed_->executed() : none;
}

void Renderer::flush() {
    if (!open_.empty()) {
        log("%zu render groups left open at the end of the frame are closed", open_.size());
        while (!open_.empty()) closeGroup();
    }
    // A phase left on would mark the next frame's commands as stencil draws.
    stencilPhase_ = false;
    // The recorded frame is executed; commands added by custom functions while executing go to the
    // other frame, the next one, which the last flushed frame's storage now serves.
    Frame& frame = recordingFrame();
    // Flips between 0 and 1. This comes before execution because functions may queue commands,
    // which must not be appended to the lists being walked.
    recording_ ^= 1;
    recordingFrame().clear();
    executed_ = &frame;
    executedRecorded_ = recording();
    sequence_ = 0;
    flushing_ = true;
    frame.inPlace = true;
    inPlaceCount_ = 0;
    execute(frame, frame.root);
    flushing_ = false;
    // Functions run once; the record keeps their commands only.
    frame.functions.clear();
    execTargets_.clear();
    // The next visit starts from the state execution ended with, including changes made by
    // functions.
    queuedScissorEnabled_ = scissorEnabled_;
    queuedScissorRect_ = scissorRect_;
}

// Appends a command to the executed order. Executing in place, the root's commands are already
// where they belong; anything else switches to the frame's separate list.
void Renderer::emit(Frame& frame, const DrawCommand& cmd) {
    if (!recording()) return;
    if (frame.inPlace) {
        // Compares addresses, not contents: only the next root command in turn is already in
        // place.
        if (&cmd == frame.root.data() + inPlaceCount_) {
            ++inPlaceCount_;
            return;
        }
        // Copies the part that was in order so far. With root A, G, B and X inside group G, A and
        // G are counted in place; X is not root[2], so the list becomes A, G, then X, G's end
        // marker and B.
        frame.out.assign(frame.root.begin(), frame.root.begin() + static_cast<std::ptrdiff_t>(inPlaceCount_));
        frame.inPlace = false;
    }
    frame.out.push_back(cmd);
}

void Renderer::execute(Frame& frame, std::vector<DrawCommand>& entries) {
    // The sort must be stable to keep traversal order among equals: z values 0, 1, 0 run as first,
    // third, second. It comes before this list is emitted, because emit() counts positions in the
    // sorted root.
    auto byZ = [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; };
    // Most frames use one global z: skip moving the commands around when already in order.
    if (!std::is_sorted(entries.begin(), entries.end(), byZ)) std::stable_sort(entries.begin(), entries.end(), byZ);
    // References into the lists and groups stay valid here, since functions record into the other
    // frame.
    for (size_t i = 0; i < entries.size(); ++i) {
        DrawCommand& e = entries[i];
        if (e.group == DrawCommand::kNone) {
            executeCommand(frame, e);
            continue;
        }
        // A group's contents and end marker are not in the root: emitting them leaves the in-place order.
        emit(frame, e);
        Group& g = frame.groups[e.group];
        // Lets a scissor change made by a function inside the group name the target being
        // executed.
        if (g.isTarget) execTargets_.push_back(e.target);
        execute(frame, g.entries);
        emit(frame, g.end);
        if (g.isTarget) execTargets_.pop_back();
    }
}

void Renderer::executeCommand(Frame& frame, DrawCommand& cmd) {
    switch (cmd.kind) {
        case DrawKind::Custom: {
            // Moved out of the frame, so its captures are released when this case ends.
            std::function<void()> fn;
            if (cmd.function < frame.functions.size()) fn = std::move(frame.functions[cmd.function]);
            cmd.function = DrawCommand::kNone;
            // Listed before the call, so scissor changes made by the function follow it in the
            // order.
            emit(frame, cmd);
            if (fn) fn();
            return;
        }
        case DrawKind::Scissor:
            scissorEnabled_ = cmd.scissorEnabled;
            scissorRect_ = cmd.scissor;
            break;
        case DrawKind::Quad:
        case DrawKind::Text:
        case DrawKind::Progress:
            // Must precede emit(): in place the command itself is the record, otherwise emit()
            // copies it.
            if (scissorEnabled_) {
                cmd.scissored = true;
                cmd.scissor = scissorRect_;
            }
            break;
        default: break;
    }
    emit(frame, cmd);
}

// A function run during flush sees the executed state; a visit sees the last change it queued.
bool Renderer::isScissorEnabled() const { return flushing_ ? scissorEnabled_ : queuedScissorEnabled_; }

Rect Renderer::scissorRect() const { return flushing_ ? scissorRect_ : queuedScissorRect_; }

void Renderer::recordScissor(bool enabled, const Rect& rect) {
    if (flushing_) {
        scissorEnabled_ = enabled;
        scissorRect_ = rect;
        if (recording() && executed_) {
            DrawCommand c;
            c.kind = DrawKind::Scissor;
            c.scissorEnabled = enabled;
            c.scissor = rect;
            c.target = execTargets_.empty() ? 0 : execTargets_.back();
            Frame& frame = *executed_;
            // Not a recorded command: the executed order leaves the recorded one here.
            if (frame.inPlace) {
                frame.out.assign(frame.root.begin(), frame.root.begin() + static_cast<std::ptrdiff_t>(inPlaceCount_));
                frame.inPlace = false;
            }
            frame.out.push_back(c);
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
    // The change keeps the default global z of 0 and sorts with that value in its list: it takes
    // effect ahead of a command at z 5 that was queued earlier.
    DrawCommand c;
    c.kind = DrawKind::Scissor;
    c.scissorEnabled = enabled;
    c.scissor = rect;
    add(c);
}

void Renderer::setScissorRect(const Rect& r) { recordScissor(isScissorEnabled(), r); }

void Renderer::setScissorEnabled(bool on) { recordScissor(on, scissorRect()); }

DrawRecord Renderer::record(const DrawCommand& c) const {
    DrawRecord r;
    r.kind = c.kind;
    r.nodeId = c.nodeId;
    r.nodeName = drawnames::text(c.nodeName);
    r.nodeKind = drawnames::text(c.nodeKind);
    r.world = c.world;
    r.worldBounds = c.worldBounds;
    r.color = c.color;
    r.opacity = c.opacity;
    r.texture = drawnames::text(c.texture);
    r.frame = drawnames::text(c.frame);
    r.centerRect = c.centerRect;
    r.blend = c.blend;
    r.shader = drawnames::text(c.shader);
    r.globalZ = c.globalZ;
    r.target = c.target;
    if (c.kind == DrawKind::Scissor) {
        r.scissorEnabled = c.scissorEnabled;
        r.scissorRect = c.scissor;
    } else if (c.scissored) {
        r.scissor = c.scissor;
    }
    r.clipDepth = c.clipDepth;
    r.stencil = c.stencil;
    r.sequence = c.sequence;
    // Being const, this method picks the extraOf() that only reads the executed frame. Without an
    // extra the record keeps its defaults.
    if (const DrawExtra* x = extraOf(c)) {
        r.text = x->text;
        r.font = x->font;
        r.fontSize = x->fontSize;
        r.progressType = x->progressType;
        r.percentage = x->percentage;
        r.emissionActive = x->emissionActive;
        r.animations = x->animations;
        r.skin = x->skin;
        r.from = x->from;
        r.to = x->to;
        r.lineColor = x->lineColor;
        r.lineWidth = x->lineWidth;
        r.stencilId = x->stencilId;
        r.alphaThreshold = x->alphaThreshold;
        r.inverted = x->inverted;
        r.clearColor = x->clearColor;
    }
    return r;
}

std::vector<DrawRecord> Renderer::records() const {
    std::vector<DrawRecord> out;
    const std::vector<DrawCommand>& cmds = commands();
    out.reserve(cmds.size());
    for (const DrawCommand& c : cmds) out.push_back(record(c));
    return out;
}

// Interned names survive, so ids held elsewhere still resolve. The level falls back to Off and
// must be set to Full again before commands are recorded.
void Renderer::reset() {
    frames_[0].clear();
    frames_[1].clear();
    recording_ = 0;
    executed_ = nullptr;
    executedRecorded_ = false;
    open_.clear();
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
