#include "engine/sprites/ImageHeader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace engine {

namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// --- PNG ---

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (n > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// libpng's own handlers print to stderr; a bad image is reported once by the caller instead.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// libpng validates the signature, the IHDR fields and the CRCs of the chunks before the image data.
// Kept free of objects with destructors: libpng leaves through longjmp.
bool pngInfo(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{data, size, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, pngRead);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// libpng stops at the first image-data chunk, so a file cut off later would pass. Walking the chunk
// lengths up to IEND finds that without decoding anything.
bool pngChunksComplete(const uint8_t* data, size_t size) {
    size_t pos = 8;
    while (size - pos >= 12) {
        uint32_t length = be32(data + pos);
        if (length > 0x7fffffffu) return false;  // the format's own limit
        if (length > size - pos - 12) return false;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
        pos += 12 + size_t(length);
    }
    return false;
}

std::optional<ImageInfo> readPng(const uint8_t* data, size_t size) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
    uint32_t w = 0, h = 0;
    if (!pngInfo(data, size, w, h) || w == 0 || h == 0) return std::nullopt;
    if (!pngChunksComplete(data, size)) return std::nullopt;
    return ImageInfo{ImageInfo::Format::Png, w, h};
}

// --- JPEG ---

constexpr uint8_t kSOF0 = 0xC0, kSOF2 = 0xC2, kSOS = 0xDA, kEOI = 0xD9, kSOI = 0xD8;

bool isOtherFrameHeader(uint8_t m) {
    // SOF1, SOF3, SOF5-7, SOF9-11, SOF13-15: coding processes we do not take.
    return m >= 0xC1 && m <= 0xCF && m != kSOF2 && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Segments are walked by their lengths up to the frame header; the header must come before the first
// scan, as the format requires.
std::optional<ImageInfo> readJpeg(const uint8_t* data, size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != kSOI) return std::nullopt;
    size_t pos = 2;
    while (pos < size) {
        if (data[pos] != 0xFF) return std::nullopt;
        while (pos < size && data[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= size) return std::nullopt;
        uint8_t marker = data[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0x00 || marker == kSOI || marker == kEOI || marker == kSOS) return std::nullopt;
        if (isOtherFrameHeader(marker)) return std::nullopt;
        if (size - pos < 2) return std::nullopt;
        size_t length = be16(data + pos);
        if (length < 2 || length > size - pos) return std::nullopt;
        if (marker == kSOF0 || marker == kSOF2) {
            // precision, height, width, component count, then three bytes per component
            if (length < 8) return std::nullopt;
            uint16_t h = be16(data + pos + 3), w = be16(data + pos + 5);
            size_t components = data[pos + 7];
            if (w == 0 || h == 0 || components == 0 || length < 8 + 3 * components) return std::nullopt;
            return ImageInfo{ImageInfo::Format::Jpeg, w, h};
        }
        pos += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageInfo> readImageHeader(const uint8_t* data, size_t size) {
    if (!data || size < 4) return std::nullopt;
    if (data[0] == 0x89) return readPng(data, size);
    if (data[0] == 0xFF) return readJpeg(data, size);
    return std::nullopt;
}

}  // namespace engine
