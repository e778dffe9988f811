/*
 * Holds the engine thread's id in one atomic; a default id means none is recorded, and checks then
 * pass.
 */
#include "engine/base/Thread.h"

#include <atomic>
#include <thread>

namespace engine {

namespace {
std::atomic<std::thread::id> g_engineThread{};
}

void setEngineThreadToCurrent() { g_engineThread.store(std::this_thread::get_id()); }

bool isEngineThread() {
    auto id = g_engineThread.load();
    return id == std::thread::id{} || id == std::this_thread::get_id();
}

}  // namespace engine
