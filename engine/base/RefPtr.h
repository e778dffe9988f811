#pragma once
// The engine's holding pointer over Object-derived classes, and a weak handle.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/Object.h"

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) asObject(p_)->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() { if (p_) asObject(p_)->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    // Takes over the initial count of a freshly constructed object.
    static RefPtr adopt(T* p) { RefPtr r; r.p_ = p; return r; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

    void reset(T* p = nullptr) { *this = RefPtr(p); }
    // Gives up ownership without releasing.
    T* detach() { return std::exchange(p_, nullptr); }

private:
    static Object* asObject(T* p) { return static_cast<Object*>(p); }
    T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) { return a.get() == b.get(); }
template <class T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) { return a.get() == nullptr; }

// A handle that does not own its object and reads as null once the object is gone.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* p) { assign(p); }
    WeakPtr(const WeakPtr& o) { copyFrom(o); }
    WeakPtr& operator=(const WeakPtr& o) {
        if (this != &o) { drop(); copyFrom(o); }
        return *this;
    }
    WeakPtr& operator=(T* p) { drop(); assign(p); return *this; }
    ~WeakPtr() { drop(); }

    // The object while it lives, else null.
    T* get() const { return (ctl_ && ctl_->alive) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    void reset() { drop(); }

private:
// GCC 12 misreads the block's shared count when a handle is copied inside an inlined std::function
// and reports a use after free in the copy or the drop that cannot happen: the last handle deletes
// the block, no other does.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    void assign(T* p) {
        p_ = p;
        if (p) { ctl_ = static_cast<const Object*>(p)->weakControl(); ++ctl_->handles; }
    }
    void copyFrom(const WeakPtr& o) {
        p_ = o.p_; ctl_ = o.ctl_;
        if (ctl_) ++ctl_->handles;
    }
    void drop() {
        WeakControl* c = ctl_;
        ctl_ = nullptr;
        p_ = nullptr;
        if (c && --c->handles == 0 && !c->alive) delete c;
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
    T* p_ = nullptr;
    WeakControl* ctl_ = nullptr;
};

}  // namespace engine

template <class T>
struct std::hash<engine::RefPtr<T>> {
    size_t operator()(const engine::RefPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
