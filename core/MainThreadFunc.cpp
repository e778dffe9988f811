#include "core/MainThreadFunc.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace game {

// Jobs still queued are dropped without running: at exit there is nothing left to run them for.
MainThreadFunc::~MainThreadFunc() = default;

void MainThreadFunc::onCreate() {
    thread_.store(std::this_thread::get_id());
    engine::TimerOptions every;
    every.interval = 0;
    every.paused = false;
    engine::Director::shared().scheduler().schedule([this](float dt) { update(dt); }, this, "MainThreadFunc", every);
}

bool MainThreadFunc::inPassOnMainThread() const {
    // running_ is read only on the main thread, which is the only one that writes it.
    return std::this_thread::get_id() == thread_.load() && running_;
}

void MainThreadFunc::push_back(const Job& job) {
    if (!job) {
        // Calling it in the pass would throw out of the frame.
        engine::logAt(engine::LogLevel::Error, "game", "MainThreadFunc: an empty job was posted; dropped");
        return;
    }
    if (inPassOnMainThread()) {
        pass_.push_back(job);
        return;
    }
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
}

void MainThreadFunc::update(float) {
    {
        std::lock_guard lock(mutex_);
        pass_.splice(pass_.end(), queue_);
    }
    running_ = true;
    while (!pass_.empty()) {
        // Taken off the list before it runs: the job may append to the list while it runs.
        Job job = std::move(pass_.front());
        pass_.pop_front();
        job();
    }
    running_ = false;
}

}  // namespace game
