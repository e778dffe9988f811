#include "engine/base/Object.h"

#include <atomic>
#include <climits>
#include <cstddef>
#include <new>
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

// --- the pool ---

// Under the address sanitizer objects go straight to the general allocator: its quarantine keeps
// freed memory out of use for a while, so a use after free is caught even once the memory would
// have been handed out again, which a free list reusing the last chunk at once would hide.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_NO_POOL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_NO_POOL 1
#endif
#endif

#ifndef ENGINE_NO_POOL
constexpr std::size_t kGranule = 32;
constexpr std::size_t kClasses = Object::kPooledBytes / kGranule;

struct FreeChunk {
    FreeChunk* next;
};

// Trivially destructible, so that it stays usable by objects freed after the thread's own clean-up.
struct FreeLists {
    FreeChunk* heads[kClasses];
    std::size_t bytes;
    bool closed;
};
thread_local FreeLists t_lists;

// Gives the thread's chunks back when the thread ends; objects freed later go straight back too.
struct PoolCloser {
    bool armed = false;
    ~PoolCloser() {
        FreeLists& lists = t_lists;
        lists.closed = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeChunk* chunk = lists.heads[c]) {
                lists.heads[c] = chunk->next;
                ::operator delete(chunk);
            }
        }
        lists.bytes = 0;
    }
};
thread_local PoolCloser t_closer;
#endif

int32_t takeId() {
    int64_t id = g_nextId.fetch_add(1);
    if (id > INT32_MAX) Log::fatal("object id overflow");
    return static_cast<int32_t>(id);
}
}  // namespace

#ifdef ENGINE_NO_POOL
void* Object::operator new(std::size_t size) { return ::operator new(size); }

void Object::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
void* Object::operator new(std::size_t size) {
    if (size == 0 || size > kPooledBytes) return ::operator new(size);
    const std::size_t c = (size - 1) / kGranule;
    FreeLists& lists = t_lists;
    if (FreeChunk* chunk = lists.heads[c]) {
        lists.heads[c] = chunk->next;
        lists.bytes -= (c + 1) * kGranule;
        return chunk;
    }
    // Armed on the thread's first pooled object, so that its chunks go back when the thread ends.
    if (!t_closer.armed) t_closer.armed = true;
    return ::operator new((c + 1) * kGranule);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kPooledBytes) {
        ::operator delete(p);
        return;
    }
    const std::size_t c = (size - 1) / kGranule;
    const std::size_t bytes = (c + 1) * kGranule;
    FreeLists& lists = t_lists;
    if (lists.closed || lists.bytes + bytes > kPoolBytesPerThread) {
        ::operator delete(p);
        return;
    }
    auto* chunk = static_cast<FreeChunk*>(p);
    chunk->next = lists.heads[c];
    lists.heads[c] = chunk;
    lists.bytes += bytes;
}
#endif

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
