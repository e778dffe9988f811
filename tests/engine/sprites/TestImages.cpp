/*
 * Builds small PNG and JPEG files in memory for the sprite tests and writes them to disk on
 * request. PNGs go through libpng, whose output callback appends to a byte vector, so they are
 * complete and valid; JPEGs are put together segment by segment with a chosen frame marker.
 * writePng joins the two halves: pngBytes makes the data and writeFile stores it.
 */
#include "tests/engine/sprites/TestImages.h"

#include <png.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace spritetest {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    // The pointer is the vector that encode registered with png_set_write_fn.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void noFlush(png_structp) {}

// libpng leaves through longjmp: the rows are prepared by the caller, nothing here has a destructor.
bool encode(std::vector<uint8_t>* out, uint32_t w, uint32_t h, int colorType, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // The jump target has to be set before the calls below, because libpng reports their errors by
    // jumping here. The same branch frees the write struct when creating the info struct failed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, noFlush);
    png_set_IHDR(png, info, w, h, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Four entries match the pixel indices 0 to 3 that pngBytes writes for this kind.
    png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void put16(std::vector<uint8_t>& b, unsigned v) {
    // JPEG stores 16-bit values high byte first: 640 is 0x0280 and becomes 0x02, 0x80.
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v & 0xFF));
}

}  // namespace

std::vector<uint8_t> pngBytes(uint32_t width, uint32_t height, PngKind kind) {
    int colorType = kind == PngKind::Rgba ? PNG_COLOR_TYPE_RGBA
                    : kind == PngKind::Gray ? PNG_COLOR_TYPE_GRAY
                                            : PNG_COLOR_TYPE_PALETTE;
    // At 8 bits per channel this is also the number of bytes per pixel; gray and palette images
    // use one.
    size_t channels = kind == PngKind::Rgba ? 4 : 1;
    std::vector<std::vector<uint8_t>> pixels(height, std::vector<uint8_t>(width * channels));
    // The row pointers lead into pixels, which must neither be resized nor destroyed until encode
    // has returned.
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width * channels; ++x)
            pixels[y][x] = kind == PngKind::Palette ? uint8_t((x + y) % 4) : uint8_t((x * 7 + y * 13) & 0xFF);
        rows[y] = pixels[y].data();
    }
    std::vector<uint8_t> out;
    // The exception is raised here, after libpng has been left and cleaned up. A zero width or
    // height ends up here too, as libpng refuses it.
    if (!encode(&out, width, height, colorType, rows.data())) throw std::runtime_error("libpng failed");
    return out;
}

std::vector<uint8_t> jpegBytes(uint16_t width, uint16_t height, uint8_t sofMarker) {
    std::vector<uint8_t> b = {0xFF, 0xD8};
    // APP0 "JFIF", version 1.1, no density, no thumbnail.
    b.insert(b.end(), {0xFF, 0xE0});
    // A segment length counts its own two bytes but not the marker: 2 + 14 = 16 here, and 2 + 1 +
    // 64 = 67 for the table below.
    put16(b, 16);
    b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    // A quantisation table, preceded by fill bytes as some encoders write them.
    b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xDB});
    put16(b, 67);
    b.push_back(0);
    for (int i = 0; i < 64; ++i) b.push_back(uint8_t(1 + i));
    // The frame header: precision, height, width, three components.
    b.insert(b.end(), {0xFF, sofMarker});
    // 2 for the length, 1 for precision, 4 for the size, 1 for the component count and 3 * 3 for
    // the components make 17.
    put16(b, 17);
    b.push_back(8);
    // Height comes before width in a JPEG frame header, the reverse of a PNG.
    put16(b, height);
    put16(b, width);
    b.push_back(3);
    b.insert(b.end(), {1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0});
    // A scan header and a little entropy-coded data.
    b.insert(b.end(), {0xFF, 0xDA});
    put16(b, 12);
    b.insert(b.end(), {3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0});
    // Inside scan data a 0xFF byte must be followed by 0x00, or it would read as a marker. No
    // Huffman tables are written, so the result suits header reading and not decoding.
    b.insert(b.end(), {0x12, 0x34, 0xFF, 0x00, 0x56});
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

std::string writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Missing parent directories are made first, because opening the stream would not create them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

std::string writePng(const std::string& path, uint32_t width, uint32_t height, PngKind kind) {
    return writeFile(path, pngBytes(width, height, kind));
}

}  // namespace spritetest
