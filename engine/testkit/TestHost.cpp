#include "engine/testkit/TestHost.h"

#include <cmath>
#include <thread>

namespace engine::testkit {

void TestHost::step(int n) {
    for (int i = 0; i < n; ++i) {
        Director::shared().runFrame(dt_);
        ++frame_;
    }
}

void TestHost::advance(double seconds) {
    step(static_cast<int>(std::ceil(seconds / dt_ - 1e-9)));
}

bool TestHost::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    return pred();
}

bool TestHost::stepUntilWall(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pred()) return true;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

void TestHost::run(Scene* scene) {
    Director::shared().runWithScene(scene);
    step();
}

}  // namespace engine::testkit
