/*
 * Brings the engine to a known state before a test and takes it down afterwards, comparing the
 * number of live objects at both ends. Teardown runs from the outside in: touches, director, the
 * fixture's own shared state, then the engine services.
 */
#include "engine/testkit/EngineTest.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/Thread.h"
#include "engine/files/FileSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Runtime.h"
#include "engine/testkit/ResetEngine.h"

namespace engine::testkit {

void EngineTest::SetUp() {
    RuntimeOptions ro;
    ro.epoch = kEpoch;
    ro.seed = 5489;
    Runtime::start(ro);
    resetEngine();
    baseline_ = Object::liveCount();

    Director& d = Director::shared();
    View* view = View::createWindowed("test", 1024, 768);
    view->setDesignResolution(1024, 768);
    d.setView(view);
    d.scheduler().setTimeScale(1);
    d.renderer().setLevel(Renderer::Level::Full);
    FileSystem::shared().setResourceRoot(TDG_FIXTURES_DIR);
    FileSystem::shared().setWritableDirectory(writable.path());
    host.setDt(1.0f / 60.0f);
    // Lets go of what the setup autoreleased before the test body starts.
    AutoreleasePool::bottom().drain();
}

void EngineTest::TearDown() {
    host.releaseTouches();
    Director& d = Director::shared();
    d.end();
    d.runFrame(host.dt());
    releaseSharedState();
    resetEngine();
    // Objects waiting in the pool still count as live, so it is drained before the comparison.
    AutoreleasePool::bottom().drain();
    if (checkLeaks) {
        EXPECT_EQ(Object::liveCount(), baseline_) << "objects outlived the test (a leak or a hidden owner)";
    }
}

void SceneTest::SetUp() {
    EngineTest::SetUp();
    scene = Scene::create();
    host.run(scene);
}

void SceneTest::TearDown() {
    // This reference would otherwise keep the scene alive through the base class's leak check.
    scene = nullptr;
    EngineTest::TearDown();
}

}  // namespace engine::testkit
