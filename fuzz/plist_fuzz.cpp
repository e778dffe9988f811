// Property lists come from asset folders and downloads; no input may crash the reader or exhaust the
// stack.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/files/Plist.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::plist::parseMap(text, "fuzz.plist");
    engine::plist::parseVector(text, "fuzz.plist");
    return 0;
}
