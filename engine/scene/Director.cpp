#include "engine/scene/Director.h"

#include "engine/actions/ActionRunner.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

Director& Director::shared() {
    // Never destroyed: releases during static destruction stay safe.
    static auto* d = new Director;
    return *d;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      renderer_(std::make_unique<Renderer>()),
      runner_(std::make_unique<ActionRunner>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {
    // The runner steps with scaled dt, before every update entry.
    scheduler_->addSystemEntry([runner = runner_.get()](float dt) { runner->update(dt); });
}

void Director::setView(View* view) { view_ = view; }

Size Director::designSize() const { return view_ ? view_->designSize() : Size::Zero; }

Scene* Director::runningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

Scene* Director::pendingScene() const {
    if (requests_.empty()) return nullptr;
    // Simulate the queue on scene counts to find the top after the next switch.
    std::vector<Scene*> sim;
    for (auto& s : stack_) sim.push_back(s.get());
    for (auto& r : requests_) {
        switch (r.kind) {
            case Request::Run:
            case Request::Replace:
                if (!sim.empty()) sim.pop_back();
                sim.push_back(r.scene.get());
                break;
            case Request::Push: sim.push_back(r.scene.get()); break;
            case Request::Pop:
                if (!sim.empty()) sim.pop_back();
                break;
        }
    }
    return sim.empty() ? nullptr : sim.back();
}

void Director::runWithScene(Scene* s) {
    if (!s) { log("runWithScene: null scene"); return; }
    requests_.push_back({Request::Run, s});
}

void Director::replaceScene(Scene* s) {
    if (!s) { log("replaceScene: null scene"); return; }
    requests_.push_back({Request::Replace, s});
}

void Director::pushScene(Scene* s) {
    if (!s) { log("pushScene: null scene"); return; }
    requests_.push_back({Request::Push, s});
}

void Director::popScene() { requests_.push_back({Request::Pop, nullptr}); }

void Director::end(int exitCode) {
    endRequested_ = true;
    exitCode_ = exitCode;
}

void Director::endNow() {
    ENGINE_ASSERT_THREAD();
    if (ended_) return;
    applyEnd();
    AutoreleasePool::bottom().drain();
}

Vec2 Director::convertToGL(const Vec2& p) const { return {p.x, designSize().height - p.y}; }
Vec2 Director::convertToView(const Vec2& p) const { return {p.x, designSize().height - p.y}; }

void Director::applyRequests() {
    // Requests made by enter/exit callbacks while applying wait for the next frame.
    std::vector<Request> batch;
    batch.swap(requests_);
    for (auto& r : batch) {
        switch (r.kind) {
            case Request::Run:
            case Request::Replace:
                if (!stack_.empty()) {
                    RefPtr<Scene> old = stack_.back();
                    stack_.pop_back();
                    old->onExit();
                    old->cleanup();
                }
                stack_.push_back(r.scene);
                r.scene->onEnter();
                break;
            case Request::Push:
                if (!stack_.empty()) stack_.back()->onExit();
                stack_.push_back(r.scene);
                r.scene->onEnter();
                break;
            case Request::Pop:
                if (stack_.size() <= 1) {
                    end(exitCode_);
                    break;
                }
                {
                    RefPtr<Scene> old = stack_.back();
                    stack_.pop_back();
                    old->onExit();
                    old->cleanup();
                }
                stack_.back()->onEnter();
                break;
        }
    }
}

void Director::applyEnd() {
    if (!stack_.empty()) {
        RefPtr<Scene> top = stack_.back();
        top->onExit();
        top->cleanup();
    }
    stack_.clear();
    requests_.clear();
    endRequested_ = false;
    ended_ = true;
}

bool Director::runFrame(float dt) {
    ENGINE_ASSERT_THREAD();
    if (ended_) return false;
    // Step 0: while animation is stopped time passes (the app is in the background), nothing runs.
    if (!animating_) {
        SimClock::shared().advance(dt);
        return true;
    }
    // 1. Clock.
    inFrame_ = true;
    frameDelta_ = dt;
    SimClock::shared().advance(dt);
    // 2. Scene requests queued since the last frame.
    applyRequests();
    // 3. Asynchronous textures due this frame.
    TextureCache::shared().deliverDue();
    // 4. Timers, actions, updates and the engine-thread queue.
    if (!paused_) scheduler_->tick(dt);
    // 5. Audio: natural ends and finish callbacks, with unscaled dt.
    AudioBackend::shared().tick(dt);
    // 6. Draw.
    renderer_->begin();
    if (Scene* s = runningScene()) {
        RefPtr<Scene> keep(s);
        s->visit(*renderer_, Affine::Identity, 0);
    }
    renderer_->flush();
    // 7. Objects created this frame and not kept by anyone go now.
    AutoreleasePool::bottom().drain();
    ++frames_;
    inFrame_ = false;
    // 8. An end requested during the frame.
    if (endRequested_) {
        applyEnd();
        AutoreleasePool::bottom().drain();
        return false;
    }
    return true;
}

void Director::reset() {
    stack_.clear();
    requests_.clear();
    view_.reset();
    endRequested_ = ended_ = false;
    exitCode_ = 0;
    interval_ = 1.0 / 60.0;
    animating_ = true;
    paused_ = false;
    stats_ = false;
    frames_ = 0;
    frameDelta_ = 0;
    inFrame_ = false;
    scheduler_->reset();
    runner_->reset();
    dispatcher_->reset();
    renderer_->reset();
}

}  // namespace engine
