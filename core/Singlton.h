#pragma once
// Lazily created process-wide instance with a one-time start-up hook.
//
// A class derives from Singlton<Itself> and is reached through shared(). The hook onCreate() runs on
// the first call, after construction, for work that needs the instance to be reachable already.

#include <atomic>

namespace game {

template <class T>
class Singlton {
public:
    static T* shared() {
        static T instance;
        // Java threads may reach some singletons, so the flag is atomic. It is cleared before the
        // hook runs: a shared() call made from inside onCreate returns without re-running it, which
        // call_once would turn into a deadlock.
        static std::atomic<bool> firstrun{true};
        if (firstrun.exchange(false)) instance.onCreate();
        return &instance;
    }

    virtual void onCreate() {}
};

}  // namespace game
