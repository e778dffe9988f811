#pragma once
// The engine thread: the one that called Runtime::start. Debug builds check engine-only calls.

namespace engine {

void setEngineThreadToCurrent();
// True on the engine thread, and on any thread before one was recorded.
bool isEngineThread();

}  // namespace engine

#ifndef NDEBUG
#define ENGINE_ASSERT_THREAD()                                                              \
    do {                                                                                    \
        if (!::engine::isEngineThread())                                                    \
            ::engine::Log::fatal(std::string("engine object used off the engine thread: ") + \
                                 __func__);                                                 \
    } while (0)
#else
#define ENGINE_ASSERT_THREAD() \
    do {                       \
    } while (0)
#endif
