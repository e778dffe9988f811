#include "engine/base/Object.h"

#include <atomic>
#include <climits>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Thread.h"

namespace engine {

namespace {
// Ids below this value are reserved for the game's fixed subscriber ids and action tags.
constexpr int64_t kFirstId = 1'000'000;
std::atomic<int64_t> g_nextId{kFirstId};
std::atomic<int64_t> g_live{0};

int32_t takeId() {
    int64_t id = g_nextId.fetch_add(1);
    if (id > INT32_MAX) Log::fatal("object id overflow");
    return static_cast<int32_t>(id);
}
}  // namespace

Object::Object() : id_(takeId()) { g_live.fetch_add(1); }

Object::~Object() {
    g_live.fetch_sub(1);
    if (weak_) {
        weak_->alive = false;
        if (weak_->handles == 0) delete weak_;
    }
}

void Object::retain() {
    ENGINE_ASSERT_THREAD();
    ++refCount_;
}

void Object::release() {
    ENGINE_ASSERT_THREAD();
    if (refCount_ <= 0) Log::fatal("release of an object with count 0 (id " + std::to_string(id_) + ")");
    if (--refCount_ == 0) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

int64_t Object::liveCount() { return g_live.load(); }

int32_t Object::reserveId() { return takeId(); }

WeakControl* Object::weakControl() const {
    if (!weak_) weak_ = new WeakControl;
    return weak_;
}

}  // namespace engine
