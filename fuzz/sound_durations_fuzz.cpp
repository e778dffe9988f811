// "audio/durations.xml" is game data edited by hand. No input may crash the host's reading of it,
// and whatever it gives the audio backend must be a length a sound can end at: a finite number of
// seconds above 0, for a file that exists, and never more sounds than the input has entries.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "engine/audio/AudioBackend.h"
#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "host/SoundDurations.h"

namespace {

// The sound files the seeds name, relative to the resource root.
constexpr const char* kSounds[] = {"audio/a.mp3", "audio/b.mp3"};

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("sound_durations");
    mkdir((root + "/audio").c_str(), 0755);
    for (const char* sound : kSounds) std::ofstream(root + "/" + sound, std::ios::binary);
    engine::FileSystem::shared().setResourceRoot(root);
    engine::FileSystem::shared().setMissingFileNotice(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::AudioBackend& audio = engine::AudioBackend::shared();
    audio.reset();
    const int given = tdghost::applySoundDurations(text, "fuzz");
    // Element names are written out, so every entry counts one "<sound" in the text.
    if (given < 0 || static_cast<size_t>(given) > occurrences(text, "<sound")) std::abort();
    for (const char* sound : kSounds) {
        const int id = audio.play(engine::FileSystem::shared().fullPath(sound));
        if (id == engine::AudioBackend::kInvalidId) std::abort();
        const double length = audio.duration(id);
        if (length != -1 && !(std::isfinite(length) && length > 0)) std::abort();
    }
    audio.reset();
    return 0;
}
