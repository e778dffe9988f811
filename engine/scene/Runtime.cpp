/*
 * Brings the engine up in one call, setting the thread, clock and random seeds before it touches
 * the director, and only then lets started() report true.
 */
#include "engine/scene/Runtime.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/Thread.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
bool g_started = false;
}

void Runtime::start(const RuntimeOptions& o) {
    setEngineThreadToCurrent();
    // Without an epoch the simulated clock starts on a whole second: 12.7 becomes 12.
    SimClock::shared().reset(o.epoch ? *o.epoch : std::floor(realWallSeconds()));
    Clock::install(o.realClock ? static_cast<Clock*>(&SystemClock::shared()) : nullptr);
    Clock::current().setTimeZoneOffset(o.timeZoneOffset);
    SimClock::shared().setTimeZoneOffset(o.timeZoneOffset);
    Random::shared().seed(o.seed);
    Random::shared().csrand(o.seed);
    Director::shared();  // the services exist from here on
    g_started = true;
}

bool Runtime::started() { return g_started; }

}  // namespace engine
