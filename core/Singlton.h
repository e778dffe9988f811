#pragma once
// Lazily created process-wide instance with a one-time start-up hook.
//
// A class derives from Singlton<Itself> and is reached through shared(). The hook onCreate() runs on
// the first call, after construction, for work that needs the instance to be reachable already.
//
// The instance is destroyed at process exit, in the reverse order of construction with every other
// static object. A destructor that may run then (a node kept past the end of main, say) asks isLive()
// before it reaches the instance: once it is gone, shared() hands out a dead object.

#include <atomic>

namespace game {

template <class T>
class Singlton {
public:
    static T* shared() {
        static T instance;
        // Made after the instance, so gone before it: the flag drops as its destruction starts.
        static Lifetime lifetime;
        // Java threads may reach some singletons, so the flag is atomic. It is cleared before the
        // hook runs: a shared() call made from inside onCreate returns without re-running it, which
        // call_once would turn into a deadlock.
        static std::atomic<bool> firstrun{true};
        if (firstrun.exchange(false)) instance.onCreate();
        return &instance;
    }

    // True from the end of the first shared() call's construction until the process starts
    // destroying the instance; false before it is made (so there is nothing of it to undo) and after.
    static bool isLive() { return live.load(); }

    virtual void onCreate() {}

private:
    struct Lifetime {
        Lifetime() { live = true; }
        ~Lifetime() { live = false; }
    };
    // Constant-initialised and trivially destroyed, so it can be read at any point of the exit.
    static inline std::atomic<bool> live{false};
};

}  // namespace game
