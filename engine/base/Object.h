#pragma once
// Reference-counted base of every engine object, with unique integer ids.

#include <cstddef>
#include <cstdint>

namespace engine {

struct WeakControl;

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Objects of up to kPooledBytes come from free lists of their size class, one set per thread,
    // kept up to kPoolBytesPerThread: a screen's nodes are made and destroyed in bursts of thousands,
    // and the general allocator's bins serve such bursts slowly. Larger objects go to it directly, and
    // so does every object under the address sanitizer, whose quarantine catches a use after free.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static constexpr std::size_t kPooledBytes = 4096;
    static constexpr std::size_t kPoolBytesPerThread = 16u << 20;

    void retain();
    void release();
    Object* autorelease();

    int referenceCount() const { return refCount_; }
    int32_t objectId() const { return id_; }

    // Number of live objects; tests use it to find leaks and hidden owners.
    static int64_t liveCount();

    // Takes a fresh id from the object-id counter without making an object, for owners that need an
    // id of the same kind (subscriber ids). Never below 1,000,000 and never reused.
    static int32_t reserveId();

    // Weak handles share this block; it outlives the object while any handle remains.
    WeakControl* weakControl() const;

private:
    int refCount_ = 1;
    int32_t id_;
    mutable WeakControl* weak_ = nullptr;
};

struct WeakControl {
    int handles = 0;
    bool alive = true;
};

}  // namespace engine
