#pragma once
// The host without a command line: frame stepping for tests.

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/scene/Director.h"

namespace engine::testkit {

class TestHost {
public:
    // Runs n frames with the current dt.
    void step(int n = 1);
    // ceil(seconds / dt) frames.
    void advance(double seconds);
    // Steps until pred() holds or maxFrames ran; true when it holds.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 600);
    // Steps until pred() holds or the wall-clock timeout passes (for work on real threads).
    bool stepUntilWall(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void setDt(float dt) { dt_ = dt; }
    float dt() const { return dt_; }
    // Frames run by this host.
    uint64_t frame() const { return frame_; }

    // runWithScene, then one frame so the scene is running.
    void run(Scene* scene);
    Scene* runningScene() const { return Director::shared().runningScene(); }

private:
    float dt_ = 1.0f / 60.0f;
    uint64_t frame_ = 0;
};

}  // namespace engine::testkit
