#pragma once
// Headless renderer: a visit appends draw commands; flush() orders them by global z (traversal order
// within one z) and "executes" them, running custom commands and stamping the scissor state.
//
// Commands are plain data (names as interned ids, a kind's own fields beside them), recorded into one
// of two frames that alternate: the one being visited and the last flushed one, each keeping its
// storage, so a steady scene records without allocating. A frame already in order (the usual case)
// is executed where it was recorded. Tests read the recording spelt out through records().
//
// Render targets and clipping nodes open groups. A group sorts as one unit at the global z of its
// begin marker, and its contents sort among themselves, so nothing leaves its target or its clip.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// Texts that draw commands name (node names and kinds, texture paths, frame and shader names), each
// kept once for the process; a command holds their ids. Id 0 is the empty text. Engine thread only.
namespace drawnames {
uint32_t intern(std::string_view text);
// The same, remembered for `owner` (the object the text belongs to): later calls for the same owner
// and text cost a comparison, not a lookup.
uint32_t internFor(const void* owner, std::string_view text);
const std::string& text(uint32_t id);
}  // namespace drawnames

// What only some kinds record: texts, progress, particles, skeletons, lines, clip and target markers.
// Kept beside the frame's commands, reused from frame to frame.
struct DrawExtra {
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

    void reset();
};

// One recorded command: plain data, names by id (drawnames), the kind's own fields in the frame's
// DrawExtra (when it has any), a custom command's function in the frame's list of functions.
struct DrawCommand {
    static constexpr uint32_t kNone = UINT32_MAX;

    DrawKind kind = DrawKind::Quad;
    // Recorded while a clipping node draws its stencil: it shapes the clip and shows nothing itself.
    bool stencil = false;
    // Quads, texts and progress bars executed under an enabled scissor carry its rect in `scissor`.
    bool scissored = false;
    // Scissor: the state set by this change (the rect is in `scissor`).
    bool scissorEnabled = false;
    uint8_t opacity = 255;
    Color3B color = Color3B::White;
    // The node that recorded it: its id, name and kind.
    int32_t nodeId = 0;
    uint32_t nodeName = 0;
    uint32_t nodeKind = 0;
    // Quads: the texture path (or "rt:<id>"), the frame name and the shader; ids of drawnames.
    uint32_t texture = 0;
    uint32_t frame = 0;
    uint32_t shader = 0;
    Affine world;
    Rect worldBounds;
    Rect centerRect{0, 0, 1, 1};
    BlendFunc blend = BlendFunc::AlphaPremultiplied;
    float globalZ = 0;
    // 0 = the frame, else a render-texture id. TargetBegin and TargetEnd hold the id they open or close.
    int32_t target = 0;
    int32_t clipDepth = 0;
    Rect scissor;
    // Index of the frame's DrawExtra, or kNone.
    uint32_t extra = kNone;
    // Custom: index of the frame's function, or kNone.
    uint32_t function = kNone;
    // ClipBegin and TargetBegin: index of the frame's group the marker opens, or kNone.
    uint32_t group = kNone;
    uint64_t sequence = 0;  // traversal order, the tie-break within one global z
};

// A command with its names and its kind's fields spelt out, built on demand for tests and tools.
struct DrawRecord {
    DrawKind kind = DrawKind::Quad;
    int32_t nodeId = 0;
    std::string nodeName;
    std::string nodeKind;
    Affine world;
    Rect worldBounds;
    Color3B color = Color3B::White;
    uint8_t opacity = 255;
    std::string texture;
    std::string frame;
    Rect centerRect{0, 0, 1, 1};
    BlendFunc blend = BlendFunc::AlphaPremultiplied;
    std::string shader;
    float globalZ = 0;
    int32_t target = 0;
    std::optional<Rect> scissor;
    int clipDepth = 0;
    bool stencil = false;
    std::string text;
    std::string font;
    float fontSize = 0;
    int progressType = 0;
    float percentage = 0;
    bool emissionActive = false;
    std::vector<std::string> animations;
    std::string skin;
    Vec2 from, to;
    Color4F lineColor;
    float lineWidth = 1;
    int32_t stencilId = 0;
    float alphaThreshold = 1;
    bool inverted = false;
    std::optional<Color4F> clearColor;
    bool scissorEnabled = false;
    Rect scissorRect;
    uint64_t sequence = 0;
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
    // The kind's own fields of a command about to be added, in the frame being recorded.
    DrawExtra& extraOf(DrawCommand& cmd);
    // Appends a command (Custom commands are kept at every level). The target, clip depth and stencil
    // flag come from the open groups.
    void add(const DrawCommand& cmd);
    // `owner`, when given, names the node in the record.
    void addCustom(CustomCommand cmd, const Node* owner = nullptr);
    // Executes the queued commands in place. Groups still open are closed first, with a log line.
    void flush();
    // The last flushed frame, in execution order (empty at level Off).
    const std::vector<DrawCommand>& commands() const;
    // The kind's own fields of a command of the last flushed frame; null when it has none.
    const DrawExtra* extraOf(const DrawCommand& cmd) const;
    // A command of the last flushed frame spelt out, and the whole frame so.
    DrawRecord record(const DrawCommand& cmd) const;
    std::vector<DrawRecord> records() const;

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
    // A group's commands; its begin marker sits in the enclosing list with `group` set.
    struct Group {
        bool isTarget = false;
        DrawCommand end;
        std::vector<DrawCommand> entries;
    };
    // One frame's recording: filled while visiting, executed in place at flush, then kept as the
    // last flushed frame while the other one records. Both keep their capacity.
    struct Frame {
        std::vector<DrawCommand> root;
        // By the begin markers' `group` index.
        std::vector<Group> groups;
        size_t groupsUsed = 0;
        std::vector<DrawExtra> extras;
        size_t extrasUsed = 0;
        std::vector<std::function<void()>> functions;
        // The executed order when it is not `root` itself (groups, reordering, or a scissor change
        // recorded while executing).
        std::vector<DrawCommand> out;
        bool inPlace = true;
        void clear();
        const std::vector<DrawCommand>& executed() const { return inPlace ? root : out; }
    };

    Frame& recordingFrame() { return frames_[recording_]; }
    void openGroup(DrawCommand begin, bool isTarget);
    void closeGroup();
    void execute(Frame& frame, std::vector<DrawCommand>& entries);
    void executeCommand(Frame& frame, DrawCommand& cmd);
    void emit(Frame& frame, const DrawCommand& cmd);
    void recordScissor(bool enabled, const Rect& rect);

    Level level_ = Level::Off;
    Frame frames_[2];
    int recording_ = 0;
    // The frame being executed during flush; the last flushed one afterwards (null before any flush).
    Frame* executed_ = nullptr;
    bool executedRecorded_ = false;
    // While executing in place: the root commands emitted so far.
    size_t inPlaceCount_ = 0;
    // The open groups of the recording frame (indices), innermost last; empty while commands go to
    // the root.
    std::vector<uint32_t> open_;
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
