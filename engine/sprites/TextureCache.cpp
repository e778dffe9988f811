#include "engine/sprites/TextureCache.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

std::optional<ImageInfo> readHeaderFile(const std::string& fullPath) {
    std::vector<uint8_t> bytes = FileSystem::shared().readBytes(fullPath);
    return readImageHeader(bytes.data(), bytes.size());
}

void logCannotLoad(const std::string& path) {
    log("cannot load image: %s", path.c_str());
    FileSystem::shared().noteUnusable(path);
}

// fullPath has already given the missing-file notice for a name found nowhere; asking FileSystem
// again would repeat it.
bool onDisk(const std::string& fullPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPath, ec);
}

}  // namespace

TextureCache& TextureCache::shared() {
    static auto* cache = new TextureCache;
    return *cache;
}

TextureCache::TextureCache() = default;

Texture* TextureCache::insert(const std::string& path, const ImageInfo& info) {
    // Not autoreleased: held by the cache alone, a texture counts as unused at once.
    auto t = RefPtr<Texture>::adopt(new Texture());
    t->init(path, Size(float(info.width), float(info.height)));
    Texture* raw = t.get();
    textures_[path] = std::move(t);
    return raw;
}

Texture* TextureCache::load(const std::string& name) {
    ENGINE_ASSERT_THREAD();
    if (name.empty()) {
        log("cannot load image: (empty name)");
        return nullptr;
    }
    std::string path = FileSystem::shared().fullPath(name);
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second.get();
    std::optional<ImageInfo> info;
    if (onDisk(path)) info = readHeaderFile(path);
    if (!info) {
        logCannotLoad(path);
        return nullptr;
    }
    return insert(path, *info);
}

Texture* TextureCache::find(const std::string& name) const {
    ENGINE_ASSERT_THREAD();
    auto it = textures_.find(FileSystem::shared().fullPath(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

// --- asynchronous loading ---

void TextureCache::setAsyncDelayFrames(int frames) {
    ENGINE_ASSERT_THREAD();
    delayFrames_ = frames < 0 ? 0 : frames;
}

std::shared_ptr<TextureCache::Job> TextureCache::startJob(const std::string& path) {
    auto job = std::make_shared<Job>();
    job->path = path;
    job->result = job->promise.get_future().share();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
        // One worker for the process; it sleeps while the queue is empty.
        if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.notify_one();
    return job;
}

void TextureCache::workerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty(); });
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->promise.set_value(readHeaderFile(job->path));
    }
}

void TextureCache::loadAsync(const std::string& name, AsyncCallback callback) {
    ENGINE_ASSERT_THREAD();
    Director& director = Director::shared();
    // The frame the request belongs to: between frames, the one that just ended.
    int64_t current = int64_t(director.totalFrames()) - (director.isInFrame() ? 0 : 1);

    Request r;
    r.sequence = nextSequence_++;
    r.dueFrame = current + delayFrames_;
    r.path = name.empty() ? name : FileSystem::shared().fullPath(name);
    r.callback = std::move(callback);
    auto cached = textures_.find(r.path);
    if (cached != textures_.end()) {
        r.cached = cached->second;
    } else if (auto flight = inFlight_.find(r.path); flight != inFlight_.end()) {
        r.job = flight->second;
    } else if (!name.empty() && onDisk(r.path)) {
        // A missing file is settled here, so that its notice is logged on this thread, in order.
        r.job = startJob(r.path);
        inFlight_[r.path] = r.job;
    }
    pending_.push_back(std::move(r));
}

void TextureCache::cancelAsync(const std::string& name) {
    ENGINE_ASSERT_THREAD();
    std::string path = FileSystem::shared().fullPath(name);
    for (auto& r : pending_) {
        if (r.path != path) continue;
        r.cancelled = true;
        r.callback = nullptr;  // releases what the callback captured now
    }
}

void TextureCache::deliver(Request& r) {
    RefPtr<Texture> texture = r.cached;
    if (!texture) {
        auto it = textures_.find(r.path);
        if (it != textures_.end()) texture = it->second;  // loaded meanwhile, or by a shared request
    }
    if (!texture && r.job) {
        // The worker serves its queue in order, so this waits at most for the reads before it.
        const Header& header = r.job->result.get();
        if (header) {
            texture = insert(r.path, *header);
        } else if (!r.job->failureLogged) {
            r.job->failureLogged = true;
            logCannotLoad(r.path);
        }
        auto flight = inFlight_.find(r.path);
        if (flight != inFlight_.end() && flight->second == r.job) inFlight_.erase(flight);
    } else if (!texture && !r.job) {
        logCannotLoad(r.path.empty() ? "(empty name)" : r.path);
    }
    if (r.cancelled || !r.callback) return;
    AsyncCallback fn = std::move(r.callback);
    fn(texture.get());
}

void TextureCache::deliverDue() {
    ENGINE_ASSERT_THREAD();
    const int64_t frame = int64_t(Director::shared().totalFrames());
    // Requests made by the callbacks below wait for a later frame, whatever their delay.
    const uint64_t end = nextSequence_;
    size_t i = 0;
    while (i < pending_.size()) {
        Request& candidate = pending_[i];
        if (candidate.sequence >= end || candidate.dueFrame > frame) {
            ++i;
            continue;
        }
        Request r = std::move(candidate);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        deliver(r);
        // A callback may have cancelled later requests in the list; they are only flagged, so the
        // index stays valid.
    }
}

// --- removal ---

void TextureCache::remove(Texture* texture) {
    ENGINE_ASSERT_THREAD();
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeForKey(const std::string& name) {
    ENGINE_ASSERT_THREAD();
    textures_.erase(FileSystem::shared().fullPath(name));
}

void TextureCache::removeUnused() {
    ENGINE_ASSERT_THREAD();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAll() {
    ENGINE_ASSERT_THREAD();
    textures_.clear();
}

void TextureCache::reset() {
    ENGINE_ASSERT_THREAD();
    // Nothing of one test may still be read by the worker in the next.
    for (auto& r : pending_)
        if (r.job) r.job->result.wait();
    pending_.clear();
    inFlight_.clear();
    textures_.clear();
    delayFrames_ = 1;
    Texture::setDefaultPixelFormat(PixelFormat::RGBA8888);
}

}  // namespace engine
