#pragma once
// Hands work from any thread to the engine thread: Java callbacks post a job with push_back, and the
// engine thread runs every posted job once per frame, in posting order.
//
// The first shared() call must come from the engine thread: it takes that thread as the main thread
// and schedules the per-frame pass. The node is never added to a scene.
//
// Locking: a post locks the queue, except a post made by a job that is running in the pass, which
// goes straight to the pass list and runs later in the same pass. The pass takes the queue out
// under the lock and runs the jobs with the lock released, so a job may post, or wait for a thread
// that posts, without a deadlock; a post from another thread during a pass runs in the next frame.

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "core/Singlton.h"
#include "engine/scene/Node.h"

namespace game {

class MainThreadFunc : public engine::Node, public Singlton<MainThreadFunc> {
public:
    using Job = std::function<void()>;

    MainThreadFunc() = default;
    ~MainThreadFunc() override;

    // Takes the calling thread as the main thread and runs update every frame, under the scheduler
    // key "MainThreadFunc".
    void onCreate() override;

    // Any thread. An empty job is dropped with a log line.
    void push_back(const Job& job);

    // Engine thread, every frame: runs the jobs queued so far and those they post.
    void update(float dt) override;

    const char* kindName() const override { return "MainThreadFunc"; }

private:
    bool inPassOnMainThread() const;

    std::atomic<std::thread::id> thread_{};
    // Posts waiting for the next pass; guarded by mutex_.
    std::list<Job> queue_;
    std::mutex mutex_;
    // The jobs of the running pass. Main thread only: only jobs of the pass append to it.
    std::list<Job> pass_;
    bool running_ = false;
};

}  // namespace game
