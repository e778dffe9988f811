#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Object.h"

namespace engine {

namespace {
std::vector<AutoreleasePool*>& poolStack() {
    static auto* stack = new std::vector<AutoreleasePool*>{new AutoreleasePool};
    return *stack;
}
}  // namespace

AutoreleasePool& AutoreleasePool::current() { return *poolStack().back(); }
AutoreleasePool& AutoreleasePool::bottom() { return *poolStack().front(); }

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others; those are drained too.
    // The pool keeps its storage for the next frame's objects (a screen's load adds thousands).
    std::vector<Object*> batch;
    while (!objects_.empty()) {
        batch.swap(objects_);
        for (Object* o : batch) o->release();
        batch.clear();
    }
    if (batch.capacity() > objects_.capacity()) objects_.swap(batch);
}

bool AutoreleasePool::contains(const Object* o) const {
    return std::find(objects_.begin(), objects_.end(), o) != objects_.end();
}

AutoreleaseScope::AutoreleaseScope() { poolStack().push_back(new AutoreleasePool); }

AutoreleaseScope::~AutoreleaseScope() {
    AutoreleasePool* pool = poolStack().back();
    pool->drain();
    poolStack().pop_back();
    delete pool;
}

}  // namespace engine
