#pragma once
// Reference-counted base of every engine object, with unique integer ids.

#include <cstdint>

namespace engine {

struct WeakControl;

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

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
