/*
 * Hands out shared font objects, loading each path at most once between resets. face() tries the
 * last name, the name map and the path map before it reads a file; bitmapFont() resolves the name
 * on each call and has just the path map. Failed paths are kept in sets that reset() clears along
 * with the caches.
 */
#include "engine/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/files/FileSystem.h"

namespace engine {

FontLibrary& FontLibrary::shared() {
    // No destructor runs at exit, so the FreeType library stays open for faces whose last owner
    // lets go late.
    static FontLibrary* library = new FontLibrary;
    return *library;
}

FontLibrary::FontLibrary() {
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) {
        log("FreeType failed to start: TrueType labels use system-font metrics");
        // A null handle makes FontFace::load() refuse every file, so face() returns null from then
        // on.
        ft = nullptr;
    }
    freetype_ = ft;
}

std::shared_ptr<FontFace> FontLibrary::face(const std::string& file) {
    ENGINE_ASSERT_THREAD();
    const uint64_t generation = FileSystem::shared().generation();
    if (generation != facesByNameGeneration_) {
        facesByName_.clear();
        // It points into the map just cleared, so it must go too. Insertions leave it valid, as
        // unordered_map elements do not move.
        lastByName_ = nullptr;
        facesByNameGeneration_ = generation;
    }
    if (lastByName_ && lastByName_->first == file) return lastByName_->second;
    if (auto it = facesByName_.find(file); it != facesByName_.end()) {
        lastByName_ = &*it;
        return it->second;
    }
    const std::string path = FileSystem::shared().fullPath(file);
    if (auto it = faces_.find(path); it != faces_.end()) {
        facesByName_.emplace(file, it->second);
        return it->second;
    }
    // Failures are keyed by resolved path, so a name that later resolves to another path is tried
    // afresh.
    if (failedFaces_.count(path)) return nullptr;
    std::string error = "file not found";
    std::shared_ptr<FontFace> f;
    // A name found nowhere comes back relative; reading it would only repeat the file-system notice.
    if (FileSystem::isAbsolute(path)) f = FontFace::load(freetype_, FileSystem::shared().readBytes(path), path, error);
    if (!f) {
        log("cannot load font: %s (%s)", file.c_str(), error.c_str());
        FileSystem::shared().noteUnusable(path);
        failedFaces_.insert(path);
        return nullptr;
    }
    faces_[path] = f;
    // If the generation moved during the load, the name may now resolve elsewhere, so it is not
    // cached.
    if (FileSystem::shared().generation() == generation) facesByName_.emplace(file, f);
    return f;
}

std::shared_ptr<const BitmapFont> FontLibrary::bitmapFont(const std::string& file) {
    ENGINE_ASSERT_THREAD();
    const std::string path = FileSystem::shared().fullPath(file);
    if (auto it = bitmapFonts_.find(path); it != bitmapFonts_.end()) return it->second;
    if (failedBitmapFonts_.count(path)) return nullptr;
    std::shared_ptr<const BitmapFont> font;
    if (FileSystem::isAbsolute(path)) {
        font = BitmapFont::createFromFile(path);
    } else {
        log("cannot load bitmap font: %s (file not found)", file.c_str());
    }
    if (!font) {
        FileSystem::shared().noteUnusable(path);
        failedBitmapFonts_.insert(path);
        return nullptr;
    }
    bitmapFonts_[path] = font;
    return font;
}

uint64_t FontLibrary::faceEpoch() const {
    // The generation only grows; every reset adds a step of its own above any generation.
    return FileSystem::shared().generation() + (resets_ << 40);
}

void FontLibrary::reset() {
    ENGINE_ASSERT_THREAD();
    // Moves faceEpoch(), so setTTFConfig() on a label asks for the face again instead of keeping
    // the one it holds.
    ++resets_;
    faces_.clear();
    facesByName_.clear();
    lastByName_ = nullptr;
    bitmapFonts_.clear();
    failedFaces_.clear();
    failedBitmapFonts_.clear();
}

}  // namespace engine
