/*
 * Routes log lines into every live capture through one sink shared by them all. The first capture
 * saves the current sink and installs the shared one, later captures only join the list, and the
 * last to end restores the saved sink.
 */
#include "engine/testkit/LogCapture.h"

#include <algorithm>
#include <mutex>

#include "engine/base/Log.h"

namespace engine::testkit {

// Lock order: installMutex before the log's own sink lock; the dispatcher runs under the sink lock
// and takes only linesMutex, which is never held while calling into the log.
struct CaptureRegistry {
    std::mutex installMutex;
    std::mutex linesMutex;
    // Guarded by linesMutex, as is the lines_ of each capture; previous is guarded by
    // installMutex.
    std::vector<LogCapture*> live;
    Log::Sink previous;

    static CaptureRegistry& get() {
        static auto* r = new CaptureRegistry;
        return *r;
    }

    void dispatch(const std::string& line) {
        std::lock_guard lock(linesMutex);
        for (LogCapture* c : live) c->lines_.push_back(line);
    }
};

LogCapture::LogCapture() {
    CaptureRegistry& r = CaptureRegistry::get();
    std::lock_guard install(r.installMutex);
    bool first;
    {
        std::lock_guard lock(r.linesMutex);
        first = r.live.empty();
        r.live.push_back(this);
    }
    // linesMutex is already released here: a thread in dispatch holds the sink lock while it waits
    // for linesMutex, so calling into the log with linesMutex held could deadlock.
    if (first) {
        r.previous = Log::sink();
        Log::setSink([&r](LogLevel, const std::string&, const std::string& line) { r.dispatch(line); });
    }
}

LogCapture::~LogCapture() {
    CaptureRegistry& r = CaptureRegistry::get();
    std::lock_guard install(r.installMutex);
    bool last;
    {
        std::lock_guard lock(r.linesMutex);
        // Once this is done under the lock, dispatch can no longer reach the dying object.
        std::erase(r.live, this);
        last = r.live.empty();
    }
    if (last) Log::setSink(std::move(r.previous));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(CaptureRegistry::get().linesMutex);
    return lines_;
}

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

int LogCapture::count(const std::string& text) const {
    std::lock_guard lock(CaptureRegistry::get().linesMutex);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

}  // namespace engine::testkit
