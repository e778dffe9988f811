#pragma once
// Image sizes from file headers. Nothing is decoded: a PNG gives its IHDR through libpng, a JPEG the
// frame header of its first SOF0 (baseline) or SOF2 (progressive) segment.
//
// Pure functions over bytes, safe on any thread; the texture loader's worker calls them.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

struct ImageInfo {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    uint32_t width = 0, height = 0;
};

// Null for anything that is not a whole, well-formed PNG or JPEG header: another format, bad
// signatures or CRCs, a zero size, or data cut off before the image ends.
std::optional<ImageInfo> readImageHeader(const uint8_t* data, size_t size);

}  // namespace engine
