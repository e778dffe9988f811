#pragma once
// The game's holding pointer over engine objects, and the construction idiom built on it.
//
// The pointer retains on copy and releases on destruction; it never autoreleases. It holds engine
// objects and any class that counts its own references with retain() and release(). An object made by
// make_intrusive or by a class's create<...>() is owned by the pointer alone (count 1) and dies with
// the last holder. Objects made by the engine's own create functions come autoreleased and are
// retained once more by the pointer that takes them. The pointer does not turn into a raw pointer by
// itself (get() gives one), so a raw pointer never holds a fresh object alone.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/Object.h"
#include "engine/base/RefPtr.h"

namespace game {

template <class T>
class IntrusivePtr {
public:
    IntrusivePtr() = default;
    IntrusivePtr(std::nullptr_t) {}
    IntrusivePtr(T* p) : ptr_(p) { retainObj(ptr_); }
    IntrusivePtr(const IntrusivePtr& o) : IntrusivePtr(o.ptr_) {}
    IntrusivePtr(IntrusivePtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    IntrusivePtr(const IntrusivePtr<U>& o) : IntrusivePtr(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    IntrusivePtr(IntrusivePtr<U>&& o) noexcept : ptr_(o.detach()) {}
    virtual ~IntrusivePtr() {
        releaseObj(ptr_);
        ptr_ = nullptr;
    }

    // The new object is retained before the old one is released, so assigning a pointer that the
    // old object alone keeps alive is safe.
    IntrusivePtr& operator=(const IntrusivePtr& o) { assign(o.ptr_); return *this; }
    IntrusivePtr& operator=(IntrusivePtr&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(ptr_, std::exchange(o.ptr_, nullptr));
            releaseObj(old);
        }
        return *this;
    }
    IntrusivePtr& operator=(T* p) { assign(p); return *this; }
    IntrusivePtr& operator=(std::nullptr_t) { assign(nullptr); return *this; }

    // Takes over the count a freshly constructed object starts with.
    static IntrusivePtr adopt(T* p) {
        IntrusivePtr r;
        r.ptr_ = p;
        return r;
    }

    T* get() const { return ptr_; }
    T* ptr() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // No conversion to a raw pointer: the game's create() hands back the only count, so
    // `Node* n = Foo::create();` would dangle at once. A raw pointer is asked for with get().

    void reset(T* p = nullptr) { assign(p); }
    // Gives up ownership without releasing.
    T* detach() { return std::exchange(ptr_, nullptr); }

private:
    void assign(T* p) {
        if (p == ptr_) return;
        retainObj(p);
        T* old = ptr_;
        ptr_ = p;
        releaseObj(old);
    }
    // Engine objects count through engine::Object; any other class with its own retain() and
    // release() (the metagame records) is counted through those.
    static void retainObj(T* p) {
        if (!p) return;
        if constexpr (std::is_base_of_v<engine::Object, T>)
            static_cast<engine::Object*>(const_cast<std::remove_cv_t<T>*>(p))->retain();
        else
            const_cast<std::remove_cv_t<T>*>(p)->retain();
    }
    static void releaseObj(T* p) {
        if (!p) return;
        if constexpr (std::is_base_of_v<engine::Object, T>)
            static_cast<engine::Object*>(const_cast<std::remove_cv_t<T>*>(p))->release();
        else
            const_cast<std::remove_cv_t<T>*>(p)->release();
    }

    T* ptr_ = nullptr;
};

template <class T, class U>
bool operator==(const IntrusivePtr<T>& a, const IntrusivePtr<U>& b) { return a.get() == b.get(); }
template <class T>
bool operator==(const IntrusivePtr<T>& a, std::nullptr_t) { return a.get() == nullptr; }
template <class T, class U>
bool operator==(const IntrusivePtr<T>& a, const U* b) { return a.get() == b; }
// An exact match for a plain pointer as well (std::find of a raw pointer over a vector of these).
template <class T, class U>
bool operator==(const IntrusivePtr<T>& a, U* b) { return a.get() == b; }

// A run-time cast that keeps the object alive in the result (empty when it is not a T).
template <class T, class U>
IntrusivePtr<T> dynamic_pointer_cast(const IntrusivePtr<U>& p) {
    return IntrusivePtr<T>(dynamic_cast<T*>(p.get()));
}

// The object of a weak handle (engine::WeakPtr), held while the result lives; empty once it is gone.
template <class T>
IntrusivePtr<T> lock(const engine::WeakPtr<T>& weak) {
    return IntrusivePtr<T>(weak.get());
}

// Allocates a T, owned by the returned pointer alone. Does not call init.
template <class T, class... Args>
IntrusivePtr<T> make_intrusive(Args&&... args) {
    return IntrusivePtr<T>::adopt(new T(std::forward<Args>(args)...));
}

// make_intrusive, then init(args...): empty (and the object destroyed) when init returns false.
template <class T, class... Args>
IntrusivePtr<T> createInitialised(Args&&... args) {
    IntrusivePtr<T> obj = make_intrusive<T>();
    if (!obj->init(std::forward<Args>(args)...)) return nullptr;
    return obj;
}

}  // namespace game

// Declares the static create<...>() of a class: make the object, then init(args...). Every class of
// the game that other code or the factory creates declares it in its public section.
#define TDG_CREATE_FUNC(Class)                                                       \
    template <class... CreateArgs>                                                   \
    static ::game::IntrusivePtr<Class> create(CreateArgs&&... args) {                \
        return ::game::createInitialised<Class>(std::forward<CreateArgs>(args)...); \
    }

template <class T>
struct std::hash<game::IntrusivePtr<T>> {
    size_t operator()(const game::IntrusivePtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
