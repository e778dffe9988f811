/*
 * Loads atlases and skeleton data on first request and afterwards serves them from two maps. The
 * pointers handed out are borrowed: the maps hold the references until cleanup().
 */
#include "widgets/SpineCache.h"

#include "engine/files/FileSystem.h"

namespace game {

engine::skel::Atlas* SpineCache::getAtlas(const std::string& path) {
    auto it = atlases_.find(path);
    if (it == atlases_.end()) it = atlases_.emplace(path, engine::skel::Atlas::create(path)).first;
    return it->second.get();
}

engine::skel::SkeletonData* SpineCache::getSkeleton(const std::string& skeletonPath, const std::string& atlasPath) {
    auto it = skeletons_.find(skeletonPath);
    if (it == skeletons_.end()) {
        engine::skel::Atlas* atlas = getAtlas(atlasPath);
        const std::string full = engine::FileSystem::shared().fullPath(skeletonPath);
        it = skeletons_.emplace(skeletonPath, engine::skel::SkeletonData::load(full, atlas)).first;
    }
    return it->second.get();
}

void SpineCache::cleanup() {
    // Skeleton data was loaded against an atlas pointer, so it is released before the atlases.
    skeletons_.clear();
    atlases_.clear();
}

}  // namespace game
