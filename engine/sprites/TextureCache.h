#pragma once
// Textures by full path, loaded synchronously or on a worker thread.
//
// Asynchronous loads are delivered at a defined frame, never by thread timing: the callback of a
// request runs in step 3 of the N-th frame that starts after the request (N = asyncDelayFrames()),
// in request order, and the engine waits for the worker's result of that item then. The worker
// reads headers into plain data only; textures are made on the engine thread at delivery.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/sprites/ImageHeader.h"
#include "engine/sprites/Texture.h"

namespace engine {

class TextureCache {
public:
    using AsyncCallback = std::function<void(Texture*)>;

    // Process lifetime: never destroyed.
    static TextureCache& shared();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Cached by full path; null (with "cannot load image: <path>") when the file is missing or not a
    // PNG or JPEG whose header reads whole.
    Texture* load(const std::string& name);
    // The cached texture for the name, resolved to a full path first; null when not loaded.
    Texture* find(const std::string& name) const;

    // The callback also runs for a failure (with null) and for a texture already cached. Requests for
    // one path share a single read; each gets its own callback.
    void loadAsync(const std::string& name, AsyncCallback callback);
    // Drops the callbacks still pending for the path, uncalled. The load itself goes on, and its
    // texture enters the cache when it is due.
    void cancelAsync(const std::string& name);
    void setAsyncDelayFrames(int frames);
    int asyncDelayFrames() const { return delayFrames_; }
    // Frame step 3: runs the callbacks due in the current frame.
    void deliverDue();

    void remove(Texture* texture);
    void removeForKey(const std::string& name);
    // Drops the textures nobody but the cache holds.
    void removeUnused();
    void removeAll();

    // Empties the cache and the pending requests (after the worker finished what it had), and puts
    // back the default delay and pixel format. For tests.
    void reset();

private:
    TextureCache();

    using Header = std::optional<ImageInfo>;
    struct Job {
        std::string path;
        std::promise<Header> promise;
        std::shared_future<Header> result;
        bool failureLogged = false;  // engine thread only
    };
    struct Request {
        uint64_t sequence = 0;
        int64_t dueFrame = 0;
        std::string path;
        AsyncCallback callback;
        std::shared_ptr<Job> job;   // null when the texture was cached or the file is missing
        RefPtr<Texture> cached;
        bool cancelled = false;
    };

    Texture* insert(const std::string& path, const ImageInfo& info);
    void deliver(Request& request);
    std::shared_ptr<Job> startJob(const std::string& path);
    void workerLoop();

    std::map<std::string, RefPtr<Texture>> textures_;
    std::deque<Request> pending_;
    // Reads in flight, by path, so that later requests for the path share them.
    std::map<std::string, std::shared_ptr<Job>> inFlight_;
    int delayFrames_ = 1;
    uint64_t nextSequence_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::thread worker_;
};

}  // namespace engine
