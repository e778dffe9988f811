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
    while (!objects_.empty()) {
        std::vector<Object*> batch;
        batch.swap(objects_);
        for (Object* o : batch) o->release();
    }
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
