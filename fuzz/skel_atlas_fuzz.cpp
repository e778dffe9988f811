// Skeleton atlases are text files next to the skeleton; no input may crash the reader. The page image
// is looked up beside the atlas, here in a folder that does not exist, so no file is ever read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Runtime.h"
#include "engine/skel/Atlas.h"
#include "fuzz/FuzzSupport.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        RefPtr<skel::Atlas> atlas = skel::Atlas::parse(text, "/nonexistent-fuzz-folder/fuzz.atlas");
        if (atlas) atlas->firstPage().setFilters(MinFilter::LinearMipmapLinear, MagFilter::Nearest);
    }
    AutoreleasePool::bottom().drain();
    return 0;
}
