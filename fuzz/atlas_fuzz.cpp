// Sprite-sheet property lists come from asset folders; neither the plist reader nor the frame parser
// may crash on them, and every frame that reads has a non-negative size.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/files/Plist.h"
#include "engine/sprites/AtlasPlist.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Bad frames log a line each; a silent sink keeps the fuzzer fast.
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::AtlasSheet sheet = engine::parseAtlas(engine::plist::parseMap(text, "fuzz.plist"), "fuzz.plist");
    for (const engine::AtlasFrame& f : sheet.frames)
        if (f.rect.size.width < 0 || f.rect.size.height < 0) __builtin_trap();
    return 0;
}
