#pragma once
// The director: the scene stack, the view, the services, and one frame of work.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/View.h"

namespace engine {

class ActionRunner;
class EventDispatcher;
class Renderer;

class Director {
public:
    static Director& shared();

    void setView(View* view);
    View* view() const { return view_.get(); }
    // Without a view all of these are (0, 0).
    Size designSize() const;
    Size winSize() const { return designSize(); }
    Size visibleSize() const { return designSize(); }
    Vec2 visibleOrigin() const { return Vec2::Zero; }

    // The scene on top after the last switch; null before the first.
    Scene* runningScene() const;
    // The scene that will be on top after the next switch, or null when none is queued.
    Scene* pendingScene() const;
    size_t sceneCount() const { return stack_.size(); }

    // Queued; applied in order at the start of the next frame.
    void runWithScene(Scene* s);
    void replaceScene(Scene* s);
    void pushScene(Scene* s);
    // With a single scene on the stack this ends the director.
    void popScene();
    // Takes effect at the end of the current frame.
    void end(int exitCode = 0);
    // Between frames, what end() does at the end of one, at once: the running scene gets exit and
    // clean-up, the stack is released and the objects left for the pool go. The host's last step,
    // so that the scene tree is torn down while everything it reaches still exists. Nothing when
    // the director has already ended.
    void endNow();
    bool hasEnded() const { return ended_; }
    bool isEnding() const { return endRequested_; }
    int exitCode() const { return exitCode_; }

    void setAnimationInterval(double s) { interval_ = s; }
    double animationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // While paused the scheduler tick (and the engine-thread queue with it) is skipped.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setStatsDisplay(bool on) { stats_ = on; }
    bool isStatsDisplay() const { return stats_; }

    uint64_t totalFrames() const { return frames_; }
    // True from the start of a frame's work to the end of its draw; deferred work uses it to tell a
    // request made inside a frame from one made between frames.
    bool isInFrame() const { return inFrame_; }
    // The unscaled dt of the current frame.
    float frameDelta() const { return frameDelta_; }

    // View points have y from the top: y' = designHeight - y.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToView(const Vec2& glPoint) const;

    Scheduler& scheduler() { return *scheduler_; }
    // Runs actions; the scheduler's first system entry.
    ActionRunner& actionRunner() { return *runner_; }
    EventDispatcher& dispatcher() { return *dispatcher_; }
    Renderer& renderer() { return *renderer_; }

    // One frame with the given dt (frame loop steps 1-8). While animation is stopped only the
    // simulated clock advances. Returns false once the director has ended.
    bool runFrame(float dt);

    // Empties the director for a fresh test: scenes released without lifecycle calls, flags reset.
    void reset();

private:
    Director();
    struct Request {
        enum Kind { Run, Replace, Push, Pop } kind;
        RefPtr<Scene> scene;
    };
    void applyRequests();
    void applyEnd();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ActionRunner> runner_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    RefPtr<View> view_;
    std::vector<RefPtr<Scene>> stack_;
    std::vector<Request> requests_;
    bool endRequested_ = false, ended_ = false;
    int exitCode_ = 0;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true, paused_ = false, stats_ = false;
    uint64_t frames_ = 0;
    float frameDelta_ = 0;
    bool inFrame_ = false;
};

}  // namespace engine
