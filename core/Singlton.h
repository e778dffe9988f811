#pragma once
// Lazily created process-wide instance with a one-time start-up hook.
//
// A class derives from Singlton<Itself> and is reached through shared(). The hook onCreate() runs on
// the first call, after construction, for work that needs the instance to be reachable already.
//
// The instance is made on the heap and never destroyed at process exit, so a destructor that runs
// then (a node kept past the end of main, say) still finds it. resetSingletons() destroys every
// instance made so far, newest first, so that the next shared() makes a fresh one: tests call it
// between cases. A destructor that may run after a reset asks isLive() before it reaches the
// instance, so that it does not make a fresh one only to undo something there. An instance that counts its references (an engine
// object, the score counter) is released, so a holder elsewhere keeps it until it lets go; any other
// is deleted. Process-wide state that is not a Singlton (a cache, a kept sprite) joins the reset
// through addSingletonReset.

#include <atomic>
#include <functional>
#include <mutex>
#include <type_traits>

#include "engine/base/Object.h"

namespace game {

// Engine thread, with no other thread using the instances. Instances made by a destructor during the
// reset are destroyed as well.
void resetSingletons();
// The function runs at every resetSingletons, after the instances are gone. Registered once per
// process (from a static of its owner's source).
void addSingletonReset(std::function<void()> reset);

namespace detail {
void registerSingleton(void (*destroy)());
// Held while an instance is constructed; recursive, since a constructor may ask for another one.
std::recursive_mutex& singletonLock();
}  // namespace detail

template <class T>
class Singlton {
public:
    static T* shared() {
        if (T* p = slot().load(std::memory_order_acquire)) return p;
        T* made = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(detail::singletonLock());
            if (T* p = slot().load(std::memory_order_acquire)) return p;
            made = new T;
            detail::registerSingleton(&destroy);
            // Published before the hook: a shared() call made from inside onCreate returns the
            // instance without running the hook again, and other threads take it as it is.
            slot().store(made, std::memory_order_release);
        }
        made->onCreate();
        return made;
    }

    // True from the end of the first shared() call's construction until a reset destroys the
    // instance; false before it is made (so there is nothing of it to undo) and after.
    static bool isLive() { return slot().load(std::memory_order_acquire) != nullptr; }

    virtual void onCreate() {}

protected:
    virtual ~Singlton() = default;

private:
    static std::atomic<T*>& slot() {
        static std::atomic<T*> instance{nullptr};
        return instance;
    }
    static void destroy() {
        T* p = slot().exchange(nullptr, std::memory_order_acq_rel);
        if (!p) return;
        if constexpr (std::is_base_of_v<engine::Object, T>) static_cast<engine::Object*>(p)->release();
        else if constexpr (requires { p->release(); }) p->release();
        else delete p;
    }
};

}  // namespace game
