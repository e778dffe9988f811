#pragma once
// The reference count every metagame record carries. Records are plain classes without virtual
// functions: the count deletes the exact class that derives from this base.
//
// A record starts with one reference, its creator's. Handed to an IntrusivePtr through
// IntrusivePtr::adopt (make_intrusive, mg::Factory::build) the pointer alone owns it; handed to the
// pointer's ordinary constructor the creator must release its own reference afterwards.

#include <cstdint>

#include "core/IntrusivePtr.h"
#include "engine/base/Log.h"

namespace game::mg {

template <class Derived>
class RefCounted {
public:
    int32_t retain() { return ++refcount; }
    // Destroys the record when this was the last reference.
    int32_t release() {
        if (refcount <= 0) engine::Log::fatal("mg record released with no reference left");
        const int32_t left = --refcount;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }
    int32_t referenceCount() const { return refcount; }

protected:
    RefCounted() = default;
    // A copy is a new record with its own single reference.
    RefCounted(const RefCounted&) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    ~RefCounted() = default;

private:
    int32_t refcount = 1;
};

// How records compare their counted members: the same object (both empty included), or two
// objects that compare equal.
template <class T>
bool same_or_equal(const IntrusivePtr<T>& a, const IntrusivePtr<T>& b) {
    if (a.get() == b.get()) return true;
    return a && b && *a == *b;
}

}  // namespace game::mg
