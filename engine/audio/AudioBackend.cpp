/*
 * Simulates sound playback in memory. A successful play adds an entry under a new id, the control
 * calls change that entry, and tick advances it until it ends. Playing, stopping, pausing,
 * resuming, volume changes and finishing are also appended to an event log stamped with the
 * director's frame count. An entry leaves the map when it is stopped, finished or reset, and from
 * then on its id is treated as unknown.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// dt arrives as a float; 60 steps of 1/60 must reach a 1 s end even when the float rounds down.
constexpr double kEndSlack = 1e-9;
}

AudioBackend& AudioBackend::shared() {
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static AudioBackend* backend = new AudioBackend;
    return *backend;
}

AudioBackend::Sound* AudioBackend::find(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

const AudioBackend::Sound* AudioBackend::find(int id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

void AudioBackend::record(const char* op, int id, const Sound& s) {
    events_.push_back(Event{static_cast<int64_t>(Director::shared().totalFrames()), op, id, s.path, s.loop, s.volume});
}

int AudioBackend::play(const std::string& fullPath, bool loop, float volume) {
    ENGINE_ASSERT_THREAD();
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing. A rejected
    // call returns before nextId_ moves, so it uses up no id.
    if (fullPath.empty() || !std::filesystem::is_regular_file(fullPath, ec)) {
        log("audio: file not found: %s", fullPath.c_str());
        return kInvalidId;
    }
    int id = nextId_++;
    Sound s;
    s.path = fullPath;
    s.loop = loop;
    s.volume = std::clamp(volume, 0.0f, 1.0f);
    auto d = durations_.find(fullPath);
    if (d != durations_.end()) s.duration = d->second;
    // Must come before the move below, which takes the path out of s.
    record("play", id, s);
    sounds_.emplace(id, std::move(s));
    return id;
}

void AudioBackend::stop(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    record("stop", id, it->second);
    sounds_.erase(it);
}

void AudioBackend::stopAll() {
    for (const auto& [id, s] : sounds_) record("stop", id, s);
    sounds_.clear();
}

void AudioBackend::pause(int id) {
    Sound* s = find(id);
    if (!s || s->paused) return;
    s->paused = true;
    record("pause", id, *s);
}

void AudioBackend::pauseAll() {
    // Pausing changes flags but never the map itself, so calling it inside the loop leaves the
    // iterators valid. Sounds that are already paused log nothing.
    for (auto& [id, s] : sounds_) pause(id);
}

void AudioBackend::resume(int id) {
    Sound* s = find(id);
    if (!s || !s->paused) return;
    s->paused = false;
    record("resume", id, *s);
}

void AudioBackend::resumeAll() {
    for (auto& [id, s] : sounds_) resume(id);
}

void AudioBackend::setVolume(int id, float volume) {
    Sound* s = find(id);
    if (!s) return;
    s->volume = std::clamp(volume, 0.0f, 1.0f);
    record("volume", id, *s);
}

float AudioBackend::volume(int id) const {
    const Sound* s = find(id);
    return s ? s->volume : 0.0f;
}

void AudioBackend::setLoop(int id, bool loop) {
    if (Sound* s = find(id)) s->loop = loop;
}

bool AudioBackend::isLoop(int id) const {
    const Sound* s = find(id);
    return s && s->loop;
}

double AudioBackend::duration(int id) const {
    const Sound* s = find(id);
    return s ? s->duration : -1.0;
}

double AudioBackend::currentTime(int id) const {
    const Sound* s = find(id);
    return s ? s->position : -1.0;
}

AudioBackend::State AudioBackend::state(int id) const {
    const Sound* s = find(id);
    // Checked first, as an unknown id has no entry to read.
    if (!s) return State::Error;
    return s->paused ? State::Paused : State::Playing;
}

void AudioBackend::setFinishCallback(int id, FinishCallback fn) {
    if (Sound* s = find(id)) s->onFinish = std::move(fn);
}

void AudioBackend::setDurationFor(const std::string& path, double seconds) {
    // Kept for later plays of the same path; the loop then updates the sounds that already exist.
    // If the new duration is below a sound's position, a sound that doesn't loop ends at its next
    // unpaused tick.
    durations_[path] = seconds;
    for (auto& [id, s] : sounds_)
        if (s.path == path) s.duration = seconds;
}

void AudioBackend::finishNaturally(int id) {
    if (Sound* s = find(id)) s->finishRequested = true;
}

void AudioBackend::tick(float dt) {
    ENGINE_ASSERT_THREAD();
    std::vector<int> ending;
    for (auto& [id, s] : sounds_) {
        // Tested before paused and loop, so that a requested finish reaches those sounds too.
        if (s.finishRequested) {
            ending.push_back(id);
            continue;
        }
        if (s.paused) continue;
        s.position += dt;
        // A negative duration means the length is unknown: the position keeps growing and the
        // sound never ends here.
        if (s.duration < 0) continue;
        if (s.loop) {
            // Wrapping keeps the overshoot: 2.3 s into a 2 s loop becomes 0.3 s. A zero duration
            // is handled apart because fmod by zero gives NaN.
            s.position = s.duration > 0 ? std::fmod(s.position, s.duration) : 0.0;
        } else if (s.position + kEndSlack >= s.duration) {
            s.position = s.duration;
            // Only collected here, since finish erases from the map this loop is walking.
            ending.push_back(id);
        }
    }
    // Callbacks may play, stop or finish other sounds; an id stopped by an earlier callback is skipped.
    for (int id : ending) finish(id);
}

void AudioBackend::finish(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    // Moved out so that the path and callback outlive the erased entry.
    Sound s = std::move(it->second);
    // Released before the call, so that the callback sees the id as finished and cannot stop it.
    sounds_.erase(it);
    // Logged before the callback, so the finish precedes events the callback causes.
    record("finish", id, s);
    if (s.onFinish) s.onFinish(id, s.path);
}

void AudioBackend::reset() {
    sounds_.clear();
    durations_.clear();
    events_.clear();
    nextId_ = 0;
}

}  // namespace engine
