#pragma once
// The GoogleTest fixture for engine and game tests: a fresh engine, a 1024x768 view, a fixed clock
// and seed, the fixtures folder as resource root, a fresh writable directory, full draw recording,
// and a leak check at the end.

#include <cstdint>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

#include "engine/testkit/TempDir.h"
#include "engine/testkit/TestHost.h"

namespace engine::testkit {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestHost host;
    // The writable directory of the test; removed at its end.
    TempDir writable;

    // Set false in a test that deliberately keeps objects; say beside it which object outlives the
    // test and why.
    bool checkLeaks = true;

    // Runs in TearDown once the director has ended and run its last frame, before the engine's
    // services are emptied and the live objects are counted: a fixture lets go of the process-wide
    // state of its own here (the game's singletons, say).
    virtual void releaseSharedState() {}

    static constexpr double kEpoch = 1'700'000'000.0;

private:
    int64_t baseline_ = 0;
};

// EngineTest with a scene already running; the scene is let go before the leak check.
class SceneTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    RefPtr<Scene> scene;
};

}  // namespace engine::testkit
