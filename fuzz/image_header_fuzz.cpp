// Image files come from asset folders and downloads; the header reader must refuse anything that is
// not a whole PNG or JPEG header without reading past the buffer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sprites/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any read past the end is a sanitizer report.
    std::vector<uint8_t> bytes(data, data + size);
    auto info = engine::readImageHeader(bytes.data(), bytes.size());
    if (info && (info->width == 0 || info->height == 0)) __builtin_trap();
    return 0;
}
