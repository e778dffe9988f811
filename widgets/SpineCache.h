#pragma once
// Loaded skeleton atlases and skeleton data, shared by every skeleton node that names the same files.
//
// Skeleton data is keyed by the skeleton path alone: a second node naming the same skeleton with
// another atlas gets the data (and so the atlas) of the first. A failed load stays cached, so a file
// that is missing once is not looked for again until cleanup().

#include <map>
#include <string>

#include "core/Singlton.h"
#include "core/IntrusivePtr.h"
#include "engine/skel/Atlas.h"
#include "engine/skel/SkeletonData.h"

namespace game {

class SpineCache : public Singlton<SpineCache> {
public:
    // The cached atlas, or the one loaded from the file now; null when it does not load.
    engine::skel::Atlas* getAtlas(const std::string& path);
    // The cached data of the skeleton path, or the data read now with getAtlas(atlasPath).
    engine::skel::SkeletonData* getSkeleton(const std::string& skeletonPath, const std::string& atlasPath);
    // Releases everything.
    void cleanup();

private:
    std::map<std::string, IntrusivePtr<engine::skel::Atlas>> atlases_;
    std::map<std::string, IntrusivePtr<engine::skel::SkeletonData>> skeletons_;
};

}  // namespace game
