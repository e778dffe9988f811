#pragma once
// A silent audio player: it keeps the state of every sound (position, volume, loop, pause) and ends
// sounds at their durations, so game code sees the same ids, states and finish callbacks it would
// with real sound. Engine thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    static constexpr int kInvalidId = -1;
    enum class State { Error = -1, Initializing, Playing, Paused };
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    // One entry of the test log; op is "play", "stop", "pause", "resume", "volume" or "finish".
    struct Event {
        int64_t frame = 0;  // Director::totalFrames() when it happened
        std::string op;
        int id = kInvalidId;
        std::string path;
        bool loop = false;
        float volume = 1;
    };

    static AudioBackend& shared();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // The new sound's id, counting from 0, or kInvalidId (logged) when the file is not on disk.
    int play(const std::string& fullPath, bool loop = false, float volume = 1);
    // Stopping never calls the finish callback.
    void stop(int id);
    void stopAll();
    void pause(int id);
    void pauseAll();
    void resume(int id);
    void resumeAll();

    // Volumes are kept within 0..1.
    void setVolume(int id, float volume);
    float volume(int id) const;
    void setLoop(int id, bool loop);
    bool isLoop(int id) const;
    // Seconds; -1 when the id is unknown or its file has no duration (it never ends by itself).
    double duration(int id) const;
    // Seconds into the sound; -1 for an unknown id.
    double currentTime(int id) const;
    // Error for unknown and finished ids.
    State state(int id) const;

    // Called only when the sound ends by itself, during tick(); the id is released afterwards.
    void setFinishCallback(int id, FinishCallback fn);

    // The frame's audio step, with unscaled dt: playing sounds advance, loops wrap, the others end
    // at their durations.
    void tick(float dt);

    // Test hooks.
    void setDurationFor(const std::string& path, double seconds);
    // Ends the sound at the next tick, as if it reached its end, loops and paused sounds included.
    void finishNaturally(int id);
    const std::vector<Event>& events() const { return events_; }

    // For tests: no sounds, no durations, an empty log, ids from 0 again.
    void reset();

private:
    AudioBackend() = default;

    struct Sound {
        std::string path;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        bool finishRequested = false;
        double duration = -1;
        double position = 0;
        FinishCallback onFinish;
    };

    Sound* find(int id);
    const Sound* find(int id) const;
    void record(const char* op, int id, const Sound& s);
    void finish(int id);

    std::map<int, Sound> sounds_;  // ordered by id, so ticks and "all" calls run in play order
    std::map<std::string, double> durations_;
    std::vector<Event> events_;
    int nextId_ = 0;
};

}  // namespace engine
