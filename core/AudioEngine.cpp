/*
 * Plays the music track and the effects through the audio backend and keeps the bookkeeping the
 * backend is not asked for. A non-looping effect passes isCanPlay, takes a slot in playingCount
 * under its full path, and gives it back through releaseSlot when it finishes or is stopped.
 * Switches and volumes are read and stored through the hooks, while soundSwitch and musicSwitch
 * hold the last state set here and decide whether a volume or 0 goes to the backend. The hooks
 * must be installed before onCreate runs, since it reads them and writes the values back.
 */
#include "core/AudioEngine.h"

#include <vector>

#include "core/Config.h"
#include "core/CoreHooks.h"
#include "core/Singlton.h"
#include "engine/audio/AudioBackend.h"
#include "engine/files/FileSystem.h"

namespace game {

std::function<bool()> getIsSoundEnabled;
std::function<bool()> getIsMusicEnabled;
std::function<void(bool)> setSoundEnabled;
std::function<void(bool)> setMusicEnabled;
std::function<float()> loadSoundVolume;
std::function<float()> loadMusicVolume;
std::function<void(float)> saveSoundVolume;
std::function<void(float)> saveMusicVolume;

namespace {

constexpr float kDefaultSoundVolume = 1.0f;
constexpr float kDefaultMusicVolume = 0.3f;

engine::AudioBackend& backend() { return engine::AudioBackend::shared(); }

// The hooks go with the engine they serve: a reset of the singletons (between tests) drops them with
// it, since they hold what their installer captured.
[[maybe_unused]] const bool kJoinsTheReset = (addSingletonReset([] {
                                                  // Assigning nullptr destroys the stored callable
                                                  // with its captures; from then on the getters fall
                                                  // back to their defaults until new hooks are
                                                  // installed.
                                                  getIsSoundEnabled = nullptr;
                                                  getIsMusicEnabled = nullptr;
                                                  setSoundEnabled = nullptr;
                                                  setMusicEnabled = nullptr;
                                                  loadSoundVolume = nullptr;
                                                  loadMusicVolume = nullptr;
                                                  saveSoundVolume = nullptr;
                                                  saveMusicVolume = nullptr;
                                              }),
                                              true);

}  // namespace

// These are static and touch just the globals, so installing a hook does not create the engine.
void AudioEngine::callback_isSoundEnabled(std::function<bool()> fn) { getIsSoundEnabled = std::move(fn); }
void AudioEngine::callback_isMusicEnabled(std::function<bool()> fn) { getIsMusicEnabled = std::move(fn); }
void AudioEngine::callback_setSoundEnabled(std::function<void(bool)> fn) { setSoundEnabled = std::move(fn); }
void AudioEngine::callback_setMusicEnabled(std::function<void(bool)> fn) { setMusicEnabled = std::move(fn); }
void AudioEngine::callback_getSoundVolume(std::function<float()> fn) { loadSoundVolume = std::move(fn); }
void AudioEngine::callback_getMusicVolume(std::function<float()> fn) { loadMusicVolume = std::move(fn); }
void AudioEngine::callback_setSoundVolume(std::function<void(float)> fn) { saveSoundVolume = std::move(fn); }
void AudioEngine::callback_setMusicVolume(std::function<void(float)> fn) { saveMusicVolume = std::move(fn); }

// The folder is cut off before the dot is looked for, so a dot in a folder name does no harm:
// "a.b/Click" gives "Click". Just the last extension goes: "x.y.mp3" gives "x.y".
std::string AudioEngine::baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

float AudioEngine::effectsVolume() const { return loadSoundVolume ? loadSoundVolume() : kDefaultSoundVolume; }

float AudioEngine::musicVolume() const { return loadMusicVolume ? loadMusicVolume() : kDefaultMusicVolume; }

void AudioEngine::onCreate() {
    // Besides setting the field, this writes the switch and the effects volume back through their
    // hooks, so defaults get stored too.
    soundEnabled(getIsSoundEnabled ? getIsSoundEnabled() : true);

    musicSwitch = getIsMusicEnabled ? getIsMusicEnabled() : true;
    if (setMusicEnabled) setMusicEnabled(musicSwitch);
    // With no load hook this is 0.3, and that value is then saved if a save hook exists.
    const float v = musicVolume();
    if (saveMusicVolume) saveMusicVolume(v);
    backend().setVolume(musicId, musicSwitch ? v : 0.0f);

    const ParamCollection& settings = Singlton<Config>::shared()->params;
    // This is the limit for files without a setting of their own; isCanPlay looks up the per-file
    // one.
    limitOneSound = settings.isExist("audio_limit_one_sound") ? strTo<int>(settings.get("audio_limit_one_sound")) : 1;
}

void AudioEngine::soundEnabled(bool on) {
    // playEffect and setSoundVolume consult this field, not the hook, so it has to follow each
    // change of the switch.
    soundSwitch = on;
    if (setSoundEnabled) setSoundEnabled(on);
    const float v = effectsVolume();
    if (saveSoundVolume) saveSoundVolume(v);
    for (int id : effects) backend().setVolume(id, on ? v : 0.0f);
}

void AudioEngine::musicEnabled(bool on) {
    musicSwitch = on;
    if (setMusicEnabled) setMusicEnabled(on);
    const float v = musicVolume();
    if (saveMusicVolume) saveMusicVolume(v);
    backend().setVolume(musicId, on ? v : 0.0f);
}

bool AudioEngine::isSoundEnabled() const { return getIsSoundEnabled ? getIsSoundEnabled() : true; }

bool AudioEngine::isMusicEnabled() const { return getIsMusicEnabled ? getIsMusicEnabled() : true; }

float AudioEngine::getSoundVolume() const { return effectsVolume(); }

float AudioEngine::getMusicVolume() const { return musicVolume(); }

void AudioEngine::setSoundVolume(float volume) {
    if (saveSoundVolume) saveSoundVolume(volume);
    // While the switch is off the new volume is stored but 0 is applied; soundEnabled(true) later
    // reads the stored volume and makes it audible.
    for (int id : effects) backend().setVolume(id, soundSwitch ? volume : 0.0f);
}

void AudioEngine::setMusicVolume(float volume) {
    if (saveMusicVolume) saveMusicVolume(volume);
    backend().setVolume(musicId, musicSwitch ? volume : 0.0f);
}

void AudioEngine::playMusic(const std::string& name, bool loop) {
    // Expanded before the comparison, so a macro and the plain path it stands for count as the
    // same track.
    const std::string path = expandMacros(name);
    // Only a track that still plays counts as "already requested": after stopMusic or a natural end
    // the same name must start it again.
    if (path == currentMusic && musicId != kInvalidId) return;
    currentMusic = path;
    engine::FileSystem& fs = engine::FileSystem::shared();
    // Returning ahead of the stop below is what leaves the old track running when the file is
    // missing.
    if (!fs.exists(path)) return;

    const std::string full = fs.fullPath(path);
    // Switched-off music is still started, at volume 0, so that musicEnabled(true) can bring it up
    // without starting a track.
    const float volume = musicSwitch ? musicVolume() : 0.0f;
    if (musicId != kInvalidId) backend().stop(musicId);
    musicId = backend().play(full, loop, volume);
    // After a failed start musicId is kInvalidId, so asking for the same name again makes a new
    // attempt.
    if (musicId == kInvalidId) return;
    const int id = musicId;
    backend().setFinishCallback(id, [this, id](int, const std::string&) {
        // The id is compared because a finish may belong to a replaced track: if track 5 gave way
        // to 8, a late finish of 5 must not clear the 8.
        if (musicId == id) musicId = kInvalidId;
    });
}

void AudioEngine::stopMusic() {
    if (musicId == kInvalidId) return;
    backend().stop(musicId);
    musicId = kInvalidId;
}

int AudioEngine::playEffect(const std::string& name, bool loop, float) {
    // The full path is the key of the count and of both caches, so isCanPlay and
    // getIndividualVolume must be given this same form.
    const std::string path = engine::FileSystem::shared().fullPath(expandMacros(name));
    // Looping plays skip the limit and also the existence test inside isCanPlay; for them the
    // backend's result decides.
    if (!loop && !isCanPlay(path)) return kInvalidId;

    // A stored volume of 0.8 and a file factor of 0.5 give 0.4. With the switch off the effect
    // runs at 0 and still takes its slot.
    const float volume = getIndividualVolume(path) * (soundSwitch ? effectsVolume() : 0.0f);
    const int id = backend().play(path, loop, volume);
    // No slot is taken before the backend has given an id; otherwise a failed play would hold one
    // that no finish gives back.
    if (id == kInvalidId) return id;

    effects.insert(id);
    if (!loop) {
        ++playingCount[path];
        // A finish or a stop is handled by id alone, so the path is remembered here to find the
        // right count.
        countedPaths[id] = path;
    }
    backend().setFinishCallback(id, [this](int finished, const std::string&) {
        effects.erase(finished);
        releaseSlot(finished);
    });
    return id;
}

// Safe to call twice for one id, and for looping effects, which have no entry. With plays 7 and 9
// of one file the count is 2; releasing 7 makes it 1, and a second release of 7 finds no entry, so
// the slot of 9 stays counted.
void AudioEngine::releaseSlot(int id) {
    auto it = countedPaths.find(id);
    if (it == countedPaths.end()) return;
    auto count = playingCount.find(it->second);
    if (count != playingCount.end() && count->second > 0) --count->second;
    countedPaths.erase(it);
}

void AudioEngine::stopEffect(int id) {
    backend().stop(id);
    // The bookkeeping is done here without waiting for a finish callback; should one still come,
    // both steps find nothing left to remove.
    effects.erase(id);
    releaseSlot(id);
}

void AudioEngine::pauseEffect(int id) { backend().pause(id); }

void AudioEngine::resumeEffect(int id) { backend().resume(id); }

void AudioEngine::stopAllEffects() {
    // A copy, because stopEffect erases from effects and would invalidate the iterator of a loop
    // over the set itself.
    const std::vector<int> ids(effects.begin(), effects.end());
    for (int id : ids) stopEffect(id);
}

void AudioEngine::pauseAllEffects() {
    // Must be read before pauseAll changes the state. Music that was already paused is thereby not
    // started by the resume below.
    const bool musicPlaying =
        musicId != kInvalidId && backend().state(musicId) == engine::AudioBackend::State::Playing;
    backend().pauseAll();
    if (musicPlaying) backend().resume(musicId);
}

void AudioEngine::resumeAllEffects() {
    // The mirror case: music paused beforehand is noted now and paused again after resumeAll.
    const bool musicPaused =
        musicId != kInvalidId && backend().state(musicId) == engine::AudioBackend::State::Paused;
    backend().resumeAll();
    if (musicPaused) backend().pause(musicId);
}

void AudioEngine::pauseBackgroundMusic() { backend().pauseAll(); }

void AudioEngine::resumeBackgroundMusic() { backend().resumeAll(); }

// Whether the file exists is asked once per path and remembered, missing files included, so a file
// added later is not noticed by this engine object.
bool AudioEngine::isCanPlay(const std::string& path) {
    auto known = existsCache.find(path);
    if (known == existsCache.end())
        known = existsCache.emplace(path, engine::FileSystem::shared().exists(path)).first;
    if (!known->second) return false;

    int limit = limitOneSound;
    const ParamCollection& settings = Singlton<Config>::shared()->params;
    // The setting goes by base name and the count by full path: files of the same name in two
    // folders share a limit but are counted apart.
    const std::string key = "audio_limit_sound_" + baseName(path);
    if (settings.isExist(key)) limit = strTo<int>(settings.get(key));

    auto count = playingCount.find(path);
    // With a limit of 3 and two plays running, 2 < 3 lets a third start; the fourth is refused. A
    // limit of 0 refuses every non-looping play.
    return (count == playingCount.end() ? 0 : count->second) < limit;
}

float AudioEngine::getIndividualVolume(const std::string& path) {
    auto it = volumeCache.find(path);
    if (it != volumeCache.end()) return it->second;
    const ParamCollection& settings = Singlton<Config>::shared()->params;
    const std::string key = "audio_volume_sound_" + baseName(path);
    const float factor = settings.isExist(key) ? strTo<float>(settings.get(key)) : 1.0f;
    // The default 1.0 is cached as well, so a setting changed after the first play of a file has
    // no effect, unlike the limit, which is read on each call.
    volumeCache.emplace(path, factor);
    return factor;
}

}  // namespace game
