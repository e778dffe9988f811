// Property lists come from asset folders and downloads; no input may crash the reader or exhaust the
// stack.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/files/Plist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Malformed input logs a line per run; a silent sink keeps the fuzzer fast and its output readable.
    engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::plist::parseMap(text, "fuzz.plist");
    engine::plist::parseVector(text, "fuzz.plist");
    return 0;
}
