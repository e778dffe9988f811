// "ini/scores.xml" ships with the game but is edited by hand; no text in it may crash the counter's
// start, and a limit too large for an int must clamp rather than wrap.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "player/ScoreCounter.h"

namespace {

std::string& scoresPath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("scores");
    engine::FileSystem::shared().createDirectory(root + "/ini");
    engine::FileSystem::shared().setResourceRoot(root);
    scoresPath() = root + "/ini/scores.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(scoresPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const auto& [resource, info] : game::ScoreCounter::loadLimits()) {
        // Every resource the table names is one the counter knows.
        const int32_t id = resource.getId();
        if (id != 0 && id != 1 && id != 2 && id != 3 && id != 5 && id != 6 && id != 8 && id != 9) std::abort();
        (void)info;
    }
    return 0;
}
