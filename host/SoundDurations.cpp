/*
 * Gives the shared audio backend the lengths that an XML list assigns to sound files.
 * loadSoundDurations finds and reads the list, then hands its text to applySoundDurations, which
 * checks the entries one by one and passes on those that hold up. Text that cannot be parsed gives
 * 0, while a bad entry costs only itself. Paths are resolved through the shared FileSystem, so its
 * search paths must be set before either call.
 */
#include "host/SoundDurations.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <pugixml.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"

namespace tdghost {

namespace {

constexpr char kTag[] = "tdgame";

// The whole text as a finite number above 0, or -1.
double seconds(const char* text) {
    if (!text || !*text) return -1;
    // strtod sets errno on a range error but does not reset it on success, so a value left by an
    // earlier call would reject good text.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // "0.2" passes; "0.2s" stops at the s, "1e999" sets errno, and "inf" parses without an error
    // and needs the isfinite test.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value <= 0) return -1;
    return value;
}

}  // namespace

int applySoundDurations(const std::string& text, const std::string& source) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        engine::logTag(kTag, "sound durations: %s is not readable XML (%s at byte %lld); sounds keep no length",
                       source.c_str(), parsed.description(), static_cast<long long>(parsed.offset));
        return 0;
    }
    const pugi::xml_node root = doc.child("durations");
    if (!root) {
        engine::logTag(kTag, "sound durations: %s has no <durations> element; sounds keep no length", source.c_str());
        return 0;
    }
    engine::FileSystem& files = engine::FileSystem::shared();
    int given = 0;
    for (const pugi::xml_node sound : root.children("sound")) {
        const std::string path = sound.attribute("path").value();
        const char* secondsText = sound.attribute("seconds").value();
        if (path.empty()) {
            engine::logTag(kTag, "sound durations: %s: an entry without a path is skipped", source.c_str());
            continue;
        }
        const double length = seconds(secondsText);
        // -1 is the only negative result of seconds(), so this catches each rejected text, a
        // missing attribute included.
        if (length < 0) {
            engine::logTag(kTag, "sound durations: %s: '%s' has no length above 0 (seconds=\"%s\"); skipped",
                           source.c_str(), path.c_str(), secondsText);
            continue;
        }
        if (!files.exists(path)) {
            engine::logTag(kTag, "sound durations: %s: '%s' is found nowhere; skipped", source.c_str(), path.c_str());
            continue;
        }
        engine::AudioBackend::shared().setDurationFor(files.fullPath(path), length);
        // Counts accepted entries, not distinct files: a path listed twice adds 2.
        ++given;
    }
    return given;
}

int loadSoundDurations(const std::string& file) {
    engine::FileSystem& files = engine::FileSystem::shared();
    if (!files.exists(file)) {
        engine::logTag(kTag, "sound durations: no %s; sounds keep no length and never end by themselves", file.c_str());
        return 0;
    }
    const int given = applySoundDurations(files.readText(file), file);
    engine::logTag(kTag, "sound durations: %d given from %s", given, file.c_str());
    return given;
}

}  // namespace tdghost
