#pragma once
// Process start-up of the engine: the engine thread, the clock and the random source.

#include <cstdint>
#include <optional>

namespace engine {

struct RuntimeOptions {
    bool realClock = false;          // SystemClock instead of the simulated clock
    std::optional<double> epoch;     // the simulated clock's start; default: real time at launch
    int64_t timeZoneOffset = 0;
    uint32_t seed = 5489;            // seeds Random::engine() and crand
};

class Runtime {
public:
    // Records the calling thread as the engine thread and configures the services.
    static void start(const RuntimeOptions& options = {});
    static bool started();
};

}  // namespace engine
