#include "core/Singlton.h"

#include <vector>

#include "engine/base/Log.h"

namespace game {

namespace {

struct Registry {
    std::mutex mutex;
    // The destroyers of the live instances, in the order they were made.
    std::vector<void (*)()> instances;
    std::vector<std::function<void()>> resets;
};

// Never destroyed: instances may be asked for during static destruction.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

}  // namespace

namespace detail {

void registerSingleton(void (*destroy)()) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.instances.push_back(destroy);
}

std::recursive_mutex& singletonLock() {
    static auto* m = new std::recursive_mutex;
    return *m;
}

}  // namespace detail

void addSingletonReset(std::function<void()> reset) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.resets.push_back(std::move(reset));
}

void resetSingletons() {
    Registry& r = registry();
    // A destructor may make an instance again (it asks for one already gone); such instances go in
    // the next round.
    for (int round = 0; round < 8; ++round) {
        std::vector<void (*)()> instances;
        std::vector<std::function<void()>> resets;
        {
            std::lock_guard lock(r.mutex);
            instances.swap(r.instances);
            resets = r.resets;
        }
        if (instances.empty() && round > 0) return;
        for (auto it = instances.rbegin(); it != instances.rend(); ++it) (*it)();
        for (const auto& reset : resets) reset();
    }
    engine::logAt(engine::LogLevel::Error, "game", "singletons: destructors keep making instances; %zu left",
                  registry().instances.size());
}

}  // namespace game
