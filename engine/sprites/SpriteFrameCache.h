#pragma once
// Named sprite frames, mostly from sprite-sheet property lists.
//
// An ordinary class: a private cache can be built (and destroyed) beside the global one, and a
// derived class can read the frame map.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/sprites/AtlasPlist.h"
#include "engine/sprites/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    SpriteFrameCache() = default;
    virtual ~SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // The shared instance; process lifetime, never destroyed.
    static SpriteFrameCache& global();

    // Empties the cache.
    virtual bool init();

    // The image is the one the metadata names, next to the plist, else the plist's own name with
    // ".png". It is loaded through the texture cache, so a texture already loaded is reused. A sheet
    // that does not read, or whose image does not load, adds nothing (logged). Frames replace
    // frames of the same name.
    void addFramesFromFile(const std::string& plist);
    // The same with the image named explicitly (resolved through the search paths).
    void addFramesFromFile(const std::string& plist, const std::string& textureName);
    void addFrame(SpriteFrame* frame, const std::string& name);
    // Null when unknown.
    SpriteFrame* frame(const std::string& name) const;
    void removeFrame(const std::string& name);
    // Removes the frames that plist added.
    void removeFramesFromFile(const std::string& plist);
    // Drops the frames nobody but this cache holds.
    void removeUnusedFrames();

    // Empties the cache (the global one between tests).
    void reset();

protected:
    const std::map<std::string, RefPtr<SpriteFrame>>& frames() const { return frames_; }

private:
    void addSheet(const AtlasSheet& sheet, Texture* texture, const std::string& plistPath);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    // The same frames hashed: lookups by name are far more frequent than changes.
    std::unordered_map<std::string, SpriteFrame*> index_;
    // The frame names each plist (by full path) added.
    std::map<std::string, std::vector<std::string>> files_;
};

}  // namespace engine
