#pragma once
// Headless renderer: a visit appends draw commands; flush() orders them by global z (traversal order
// within one z) and "executes" them, running custom commands and stamping the scissor state.

#include <cstdint>
#include <functional>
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
    int32_t target = 0;  // 0 = the frame, else a render-texture id
    std::optional<Rect> scissor;
    int clipDepth = 0;
    // Text
    std::string text;
    std::string font;
    float fontSize = 0;
    // Progress
    int progressType = 0;
    float percentage = 0;
    // Particles
    bool emissionActive = false;
    // Skeleton: the animation name per track, and the skin
    std::vector<std::string> animations;
    std::string skin;
    // Line
    Vec2 from, to;
    Color4F lineColor;
    // TargetBegin: the clear colour, when the target is cleared
    std::optional<Color4F> clearColor;
    // Scissor: the state set by this change
    bool scissorEnabled = false;
    Rect scissorRect;
    // Custom: runs during flush, in sorted order
    std::function<void()> fn;

    uint64_t sequence = 0;  // traversal order, the tie-break within one global z
};

class Renderer {
public:
    enum class Level { Off, Full };

    void setLevel(Level l) { level_ = l; }
    Level level() const { return level_; }
    // True when ordinary draw commands are kept; drawing nodes skip building them otherwise.
    bool recording() const { return level_ == Level::Full; }

    void begin();
    // Fills the node fields of a command from the node and its world transform.
    DrawCommand commandFor(DrawKind kind, const Node& node, const Affine& world) const;
    // Appends a command (Custom commands are kept at every level). The target and clip depth come from
    // the current render-target and clip stacks.
    void add(DrawCommand cmd);
    void flush();
    // The last flushed frame, in execution order.
    const std::vector<DrawCommand>& commands() const { return executed_; }

    // Scissor state. Every change is recorded; quads and texts executed afterwards carry the active rect.
    bool isScissorEnabled() const { return scissorEnabled_; }
    Rect scissorRect() const { return scissorRect_; }
    void setScissorRect(const Rect& r);
    void setScissorEnabled(bool on);

    // Render targets and clipping nest as stacks during a visit.
    void pushTarget(int32_t id, std::optional<Color4F> clear);
    void popTarget();
    int32_t currentTarget() const { return targets_.empty() ? 0 : targets_.back(); }
    void pushClip(DrawCommand begin);
    void popClip(DrawCommand end);
    int clipDepth() const { return clipDepth_; }

    // Empties records and state for a fresh test.
    void reset();

private:
    void recordScissor();

    Level level_ = Level::Off;
    std::vector<DrawCommand> pending_;
    std::vector<DrawCommand> executed_;
    uint64_t sequence_ = 0;
    bool flushing_ = false;
    bool scissorEnabled_ = false;
    Rect scissorRect_;
    std::vector<int32_t> targets_;
    int clipDepth_ = 0;
};

}  // namespace engine
