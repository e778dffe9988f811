/*
 * Keeps sprite frames by name and remembers which names each property list brought in. Loading a
 * sheet resolves its path, parses it, loads the image and stores one frame per entry through
 * addFrame. Lookups go through index_ and the sweep for unused frames through frames_, so both
 * must change together. files_ is keyed by full path, so that loading and removing find the same
 * list.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {

// Keeps the slash, so a file name can be appended directly: "sheets/ui.plist" gives "sheets/", and
// a bare name gives "".
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "sheets/ui.plist" -> "sheets/ui.png"; a name without an extension gets one.
std::string withPngExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "v1.2/ui" becomes "v1.2/ui.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::global() {
    // Allocated once and not deleted, so it stays usable while static objects are destroyed at
    // exit.
    static auto* cache = new SpriteFrameCache;
    return *cache;
}

bool SpriteFrameCache::init() {
    reset();
    return true;
}

void SpriteFrameCache::addFramesFromFile(const std::string& plist) {
    ENGINE_ASSERT_THREAD();
    std::string full = FileSystem::shared().fullPath(plist);
    ValueMap root = FileSystem::shared().readValueMap(full);
    if (root.empty()) {
        log("sprite sheet %s: nothing to read", plist.c_str());
        return;
    }
    AtlasSheet sheet = parseAtlas(root, full);
    std::string image;
    // A relative image name counts from the sheet's own directory: "ui.png" named in
    // "sheets/ui.plist" loads "sheets/ui.png".
    if (sheet.textureName.empty())
        image = withPngExtension(full);
    else if (FileSystem::isAbsolute(sheet.textureName))
        image = sheet.textureName;
    else
        image = directoryOf(full) + sheet.textureName;
    Texture* texture = TextureCache::shared().load(image);
    if (!texture) {
        log("sprite sheet %s: its image %s does not load; no frames added", plist.c_str(), image.c_str());
        return;
    }
    addSheet(sheet, texture, full);
}

void SpriteFrameCache::addFramesFromFile(const std::string& plist, const std::string& textureName) {
    ENGINE_ASSERT_THREAD();
    std::string full = FileSystem::shared().fullPath(plist);
    ValueMap root = FileSystem::shared().readValueMap(full);
    if (root.empty()) {
        log("sprite sheet %s: nothing to read", plist.c_str());
        return;
    }
    // The caller's name is used as given, not joined to the sheet's directory, and the image named
    // in the metadata is ignored.
    Texture* texture = TextureCache::shared().load(textureName);
    if (!texture) {
        log("sprite sheet %s: its image %s does not load; no frames added", plist.c_str(), textureName.c_str());
        return;
    }
    addSheet(parseAtlas(root, full), texture, full);
}

void SpriteFrameCache::addSheet(const AtlasSheet& sheet, Texture* texture, const std::string& plistPath) {
    // Loading a sheet again appends its names again. Removal copes, since erasing an absent key
    // does nothing.
    std::vector<std::string>& names = files_[plistPath];
    for (const AtlasFrame& f : sheet.frames) {
        // Not autoreleased: held by the cache alone, a frame counts as unused at once.
        auto frame = RefPtr<SpriteFrame>::adopt(new SpriteFrame());
        frame->assign(texture, f.rect, f.rotated, f.offset, f.originalSize);
        addFrame(frame.get(), f.name);
        names.push_back(f.name);
    }
}

void SpriteFrameCache::addFrame(SpriteFrame* frame, const std::string& name) {
    ENGINE_ASSERT_THREAD();
    if (!frame) {
        log("addFrame: null frame for '%s'", name.c_str());
        return;
    }
    frame->setName(name);
    // A frame already stored under this name is replaced; a sprite showing the old one holds its
    // own reference.
    frames_[name] = frame;
    index_[name] = frame;
}

SpriteFrame* SpriteFrameCache::frame(const std::string& name) const {
    ENGINE_ASSERT_THREAD();
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeFrame(const std::string& name) {
    ENGINE_ASSERT_THREAD();
    // index_ goes first: name may be the frame's own name(), which dies with the frame if frames_
    // held the last reference.
    index_.erase(name);
    frames_.erase(name);
}

void SpriteFrameCache::removeFramesFromFile(const std::string& plist) {
    ENGINE_ASSERT_THREAD();
    auto it = files_.find(FileSystem::shared().fullPath(plist));
    if (it == files_.end()) return;
    // Removal is by name, whichever sheet or addFrame call stored the frame last.
    for (const std::string& name : it->second) {
        index_.erase(name);
        frames_.erase(name);
    }
    files_.erase(it);
}

void SpriteFrameCache::removeUnusedFrames() {
    ENGINE_ASSERT_THREAD();
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means only the cache holds the frame. One fresh from SpriteFrame::create
        // stays until its autorelease reference is gone.
        if (it->second->referenceCount() == 1) {
            index_.erase(it->first);
            it = frames_.erase(it);
        } else
            ++it;
    }
}

void SpriteFrameCache::reset() {
    index_.clear();
    frames_.clear();
    files_.clear();
}

}  // namespace engine
