#pragma once
// A scene archive's timeline (engine/device/SceneArchive.h): frames 0 to lastFrame at fps frames a
// second, keyframes of position, scale, rotation, opacity and visibility for nodes named by path below
// the target, and named events at frames.
//
// - start(target) finds each track's node (a path of child names, "a/b"; empty for the target itself;
//   a path that finds nothing is logged and its track skipped) and applies frame 0.
// - Each step turns the time into the current frame (elapsed x fps, rounded down, at most lastFrame),
//   raises the events of every frame passed since the last step in frame order (frame 0's in the first
//   step), then applies the keys at the current frame. A track's node that has gone since is skipped.
// - Each channel of a track is linear between its keys and holds its first key's value before it and
//   its last key's after it; visibility steps to the value of the latest key at or before the frame.
// - Reaching lastFrame calls the end listener once, after that frame's events and keys; the action is
//   then done. A timeline of lastFrame 0 ends in its first step.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

class Timeline : public IntervalAction {
public:
    // The tag a scene archive's timeline runs under on its root.
    static constexpr int kTag = 0x5A7E;

    struct Key {
        int frame = 0;
        std::optional<Vec2> position;
        std::optional<Vec2> scale;
        std::optional<float> rotation;
        // 0 to 255.
        std::optional<float> opacity;
        std::optional<bool> visible;
    };
    struct Track {
        std::string path;
        // Any order; a later key of the same frame wins for the channels it gives.
        std::vector<Key> keys;
    };
    struct FrameEvent {
        int frame = 0;
        std::string name;
    };
    using EventListener = std::function<void(const std::string& name, int frame)>;
    using EndListener = std::function<void()>;

    // Null (logged) for a lastFrame below 0 or an fps that is not above 0.
    static Timeline* create(int lastFrame, float fps, std::vector<Track> tracks, std::vector<FrameEvent> events);
    bool init(int lastFrame, float fps, std::vector<Track> tracks, std::vector<FrameEvent> events);

    void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }
    void setEndListener(EndListener listener) { endListener_ = std::move(listener); }

    int lastFrame() const { return lastFrame_; }
    float fps() const { return fps_; }
    // The frame applied last; -1 before start.
    int currentFrame() const { return current_; }
    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<FrameEvent>& events() const { return events_; }

    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    Timeline* clone() const override;
    Timeline* reverse() const override { return noReverse(); }

private:
    template <class T>
    struct Channel {
        std::vector<std::pair<int, T>> keys;  // by frame, one per frame
    };
    struct Compiled {
        Channel<Vec2> position, scale;
        Channel<float> rotation, opacity;
        Channel<bool> visible;
    };

    void apply(int frame);

    int lastFrame_ = 0;
    float fps_ = 60;
    std::vector<Track> tracks_;
    std::vector<FrameEvent> events_;  // by frame, then as given
    std::vector<Compiled> compiled_;  // one per track
    std::vector<WeakPtr<Node>> nodes_;  // one per track, found at start
    EventListener eventListener_;
    EndListener endListener_;
    int current_ = -1;
    int raised_ = -1;  // the last frame whose events were raised
    bool ended_ = false;
};

}  // namespace engine
