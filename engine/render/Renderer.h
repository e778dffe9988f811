#pragma once
// Headless renderer: a visit appends draw commands; flush() orders them by global z (traversal order
// within one z) and "executes" them, running custom commands and stamping the scissor state.
//
// Render targets and clipping nodes open groups. A group sorts as one unit at the global z of its
// begin marker, and its contents sort among themselves, so nothing leaves its target or its clip.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Node;

enum class DrawKind {
    Quad, Text, Progress, Particles, Skeleton, Line,
    ClipBegin, ClipEnd, TargetBegin, TargetEnd, Custom, Scissor,
};

const char* drawKindName(DrawKind k);
// Quad, Text, Progress, Particles, Skeleton and Line: the kinds that put something on a target.
bool isContentKind(DrawKind k);

struct DrawCommand {
    DrawKind kind = DrawKind::Quad;
    // The node that recorded it.
    int32_t nodeId = 0;
    std::string nodeName;
    std::string nodeKind;
    Affine world;
    Rect worldBounds;
    Color3B color = Color3B::White;
    uint8_t opacity = 255;
    // Quads: the texture path (or "rt:<id>"), the frame name, the nine-slice rect, blend and shader.
    std::string texture;
    std::string frame;
    Rect centerRect{0, 0, 1, 1};
    BlendFunc blend = BlendFunc::AlphaPremultiplied;
    std::string shader;
    float globalZ = 0;
    // 0 = the frame, else a render-texture id. TargetBegin and TargetEnd hold the id they open or close.
    int32_t target = 0;
    std::optional<Rect> scissor;
    int clipDepth = 0;
    // Recorded while a clipping node draws its stencil: it shapes the clip and shows nothing itself.
    bool stencil = false;
    // Text
    std::string text;
    std::string font;
    float fontSize = 0;
    // Progress
    int progressType = 0;
    float percentage = 0;
    // Particles
    bool emissionActive = false;
    // Skeleton: the animation name per track ("" for an empty track), and the skin
    std::vector<std::string> animations;
    std::string skin;
    // Line: world-space endpoints
    Vec2 from, to;
    Color4F lineColor;
    float lineWidth = 1;
    // ClipBegin: the stencil node, the alpha threshold and inversion
    int32_t stencilId = 0;
    float alphaThreshold = 1;
    bool inverted = false;
    // TargetBegin: the clear colour, when the target is cleared
    std::optional<Color4F> clearColor;
    // Scissor: the state set by this change
    bool scissorEnabled = false;
    Rect scissorRect;
    // Custom: runs during flush, in sorted order
    std::function<void()> fn;

    uint64_t sequence = 0;  // traversal order, the tie-break within one global z
};

// A command whose function runs when the frame is flushed, at its place in global-z order.
struct CustomCommand {
    float globalZ = 0;
    std::function<void()> fn;
};

class Renderer {
public:
    enum class Level { Off, Full };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setLevel(Level l) { level_ = l; }
    Level level() const { return level_; }
    // True when ordinary draw commands are kept; drawing nodes skip building them otherwise.
    bool recording() const { return level_ == Level::Full; }

    // Starts the frame's scene visit. Commands queued since the last flush (a render texture drawn
    // from an update, say) belong to this frame, so nothing is dropped here.
    void begin() {}
    // Fills the node fields of a command from the node and its world transform.
    DrawCommand commandFor(DrawKind kind, const Node& node, const Affine& world) const;
    // Appends a command (Custom commands are kept at every level). The target, clip depth and stencil
    // flag come from the open groups.
    void add(DrawCommand cmd);
    // `owner`, when given, names the node in the record.
    void addCustom(CustomCommand cmd, const Node* owner = nullptr);
    // Executes the queued commands. Groups still open are closed first, with a log line.
    void flush();
    // The last flushed frame, in execution order.
    const std::vector<DrawCommand>& commands() const { return executed_; }

    // Scissor state. Every change is recorded; quads, texts and progress bars executed afterwards carry
    // the active rect. Called from a custom command the change is immediate; called while visiting it is
    // queued and takes effect at its place in the executed frame.
    bool isScissorEnabled() const;
    Rect scissorRect() const;
    void setScissorRect(const Rect& r);
    void setScissorEnabled(bool on);

    // Render targets nest as a stack: commands between push and pop go to that target. `begin` carries
    // the node fields (commandFor) and the clear colour; the end marker repeats its node fields.
    void pushTarget(int32_t id, DrawCommand begin);
    // Closes the innermost open target; false (logged) when none is open or it is not `id`.
    bool popTarget(int32_t id);
    int32_t currentTarget() const { return targets_.empty() ? 0 : targets_.back(); }
    // A clip group: ClipBegin (the given command's fields), the stencil phase, the content, ClipEnd.
    void pushClip(DrawCommand begin);
    // Commands added while the stencil phase is on are marked as stencil draws.
    void setStencilPhase(bool on) { stencilPhase_ = on; }
    bool stencilPhase() const { return stencilPhase_; }
    void popClip();
    int clipDepth() const { return clipDepth_; }

    // Empties records and state for a fresh test.
    void reset();

private:
    struct Group;
    struct Entry {
        DrawCommand cmd;              // the command, or the group's begin marker
        std::unique_ptr<Group> group; // set for a group
    };

    void openGroup(DrawCommand begin, bool isTarget);
    void closeGroup();
    void execute(std::vector<Entry>& entries);
    void executeCommand(DrawCommand& cmd);
    void recordScissor(bool enabled, const Rect& rect);

    Level level_ = Level::Off;
    std::unique_ptr<Group> root_;
    std::vector<Group*> open_;  // root first
    std::vector<DrawCommand> executed_;
    uint64_t sequence_ = 0;
    bool flushing_ = false;
    // Scissor state as executed, and as the visit sees it after its queued changes.
    bool scissorEnabled_ = false;
    Rect scissorRect_;
    bool queuedScissorEnabled_ = false;
    Rect queuedScissorRect_;
    std::vector<int32_t> targets_;      // open targets while queuing
    std::vector<int32_t> execTargets_;  // targets being executed during flush
    int clipDepth_ = 0;
    bool stencilPhase_ = false;
};

}  // namespace engine
