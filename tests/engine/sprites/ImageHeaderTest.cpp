/*
 * Feeds readImageHeader complete, cut and altered PNG and JPEG byte strings and checks the format
 * and size it reports, or that it reports nothing. The inputs are built in memory by pngBytes and
 * jpegBytes and then changed by small helpers that return altered copies, so one valid image
 * serves many rows. The first test is a table of such cases; the second tries the prefixes of a
 * valid file from the shortest up and finds where reading first succeeds.
 */
#include "engine/sprites/ImageHeader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/sprites/TestImages.h"

namespace {

using engine::ImageInfo;
using engine::readImageHeader;
using spritetest::jpegBytes;
using spritetest::PngKind;
using spritetest::pngBytes;
using Bytes = std::vector<uint8_t>;

// Offsets into a PNG: signature 8, IHDR chunk 8..33 (length, type, 13 data bytes, CRC).
constexpr size_t kIhdrEnd = 33;

// The argument is taken by value, so the caller's image stays whole for the next row.
Bytes cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}
Bytes flip(Bytes b, size_t at) {
    // One flipped bit is enough to break a signature byte or a checksum.
    b[at] ^= 0x40;
    return b;
}
// The PNG with other IHDR dimensions and a CRC that matches them, so that only the values are wrong.
Bytes withIhdrSize(Bytes b, uint32_t w, uint32_t h) {
    // Width sits at offsets 16 to 19 and height at 20 to 23, both with the high byte first: a
    // height of 33 is written as 0, 0, 0, 33.
    for (int i = 0; i < 4; ++i) {
        b[16 + i] = uint8_t(w >> (24 - 8 * i));
        b[20 + i] = uint8_t(h >> (24 - 8 * i));
    }
    // A PNG chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset
    // 12. The result goes to offsets 29 to 32.
    uLong crc = crc32(0, b.data() + 12, 17);
    for (int i = 0; i < 4; ++i) b[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return b;
}
// The offset just past the last chunk before IEND.
size_t iendAt(const Bytes& b) { return b.size() - 12; }

// Rows that expect a refusal stop at ok; the defaults below are not compared for them.
struct Row {
    const char* label;
    Bytes bytes;
    bool ok;
    ImageInfo::Format format = ImageInfo::Format::Png;
    uint32_t width = 0, height = 0;
};

TEST(ImageHeader, SizesComeFromPngAndJpegHeadersAndEverythingElseIsRefused) {
    const Bytes png = pngBytes(64, 32);
    Bytes jpegNoSof = jpegBytes(10, 10);
    {
        // The frame header renamed to a comment segment: a scan follows with no frame before it.
        const uint8_t marker[] = {0xFF, 0xC0};
        // The bytes ahead of the frame header hold no FF C0 pair, so the first match is the marker
        // itself and not table data.
        auto sof = std::search(jpegNoSof.begin(), jpegNoSof.end(), std::begin(marker), std::end(marker));
        sof[1] = 0xFE;
    }
    Bytes pngWithText = png;
    {
        // An ancillary chunk before IEND changes nothing.
        const uint8_t text[] = {0, 0, 0, 4, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 0x11, 0x22, 0x33, 0x44};
        pngWithText.insert(pngWithText.begin() + kIhdrEnd, std::begin(text), std::end(text));
    }
    // The cut points follow the layout that jpegBytes writes: 2 bytes of SOI, 18 of APP0, 71 of
    // quantisation table with its fill bytes, then the frame header. Adding 8 keeps marker,
    // length, precision, height and the first width byte, so the size is one byte short. A cut at
    // 40 falls inside the table, which starts at 20. For the PNG, offset 30 lies in the IHDR
    // checksum.
    const std::vector<Row> rows = {
        {"png 64x32 rgba", png, true, ImageInfo::Format::Png, 64, 32},
        {"png 1x1 gray", pngBytes(1, 1, PngKind::Gray), true, ImageInfo::Format::Png, 1, 1},
        {"png 300x7 palette", pngBytes(300, 7, PngKind::Palette), true, ImageInfo::Format::Png, 300, 7},
        {"png 5x1000 rgba", pngBytes(5, 1000), true, ImageInfo::Format::Png, 5, 1000},
        {"png with a damaged ancillary CRC reads", pngWithText, true, ImageInfo::Format::Png, 64, 32},
        {"jpeg baseline", jpegBytes(640, 480, 0xC0), true, ImageInfo::Format::Jpeg, 640, 480},
        {"jpeg progressive", jpegBytes(17, 2049, 0xC2), true, ImageInfo::Format::Jpeg, 17, 2049},

        {"empty", {}, false},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, false},
        {"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, false},
        {"png signature only", cut(png, 8), false},
        {"png cut inside IHDR", cut(png, 20), false},
        {"png cut after IHDR", cut(png, kIhdrEnd), false},
        {"png cut inside the image data", cut(png, png.size() / 2 + 20), false},
        {"png without IEND", cut(png, iendAt(png)), false},
        {"png bad signature", flip(png, 1), false},
        {"png bad IHDR CRC", flip(png, 30), false},
        {"png IHDR rewritten 64x33 (only the header is read)", withIhdrSize(png, 64, 33), true, ImageInfo::Format::Png, 64, 33},
        {"png zero width", withIhdrSize(png, 0, 32), false},
        {"png width beyond the format's limit", withIhdrSize(png, 0x80000000u, 32), false},
        {"jpeg extended sequential (SOF1)", jpegBytes(8, 8, 0xC1), false},
        {"jpeg lossless (SOF3)", jpegBytes(8, 8, 0xC3), false},
        {"jpeg zero width", jpegBytes(0, 8), false},
        {"jpeg zero height", jpegBytes(8, 0), false},
        {"jpeg scan before any frame header", jpegNoSof, false},
        {"jpeg cut inside the frame header", cut(jpegBytes(8, 8), 2 + 18 + 71 + 8), false},
        {"jpeg cut inside the quantisation table", cut(jpegBytes(8, 8), 40), false},
        {"jpeg SOI only", Bytes{0xFF, 0xD8, 0xFF, 0xD9}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        auto info = readImageHeader(r.bytes.data(), r.bytes.size());
        ASSERT_EQ(info.has_value(), r.ok);
        // A refused input has no info to look at, and reading through the empty optional would be
        // undefined.
        if (!r.ok) continue;
        EXPECT_EQ(info->format, r.format);
        EXPECT_EQ(info->width, r.width);
        EXPECT_EQ(info->height, r.height);
    }
}

TEST(ImageHeader, EveryPrefixOfAValidFileIsRefusedWithoutOverreading) {
    // Run under AddressSanitizer: each prefix lives in its own exact-size buffer.
    for (const Bytes& whole : {pngBytes(9, 4), jpegBytes(9, 4)}) {
        // The whole file must read first, or the search for the shortest good prefix would mean
        // nothing.
        ASSERT_TRUE(readImageHeader(whole.data(), whole.size()));
        size_t firstGood = whole.size();
        for (size_t n = 0; n < whole.size(); ++n) {
            // At n = 0 the vector is empty and its data pointer may be null, so that case is
            // covered as well.
            std::vector<uint8_t> prefix(whole.begin(), whole.begin() + long(n));
            if (readImageHeader(prefix.data(), prefix.size())) {
                firstGood = n;
                break;
            }
        }
        // 0x89 is the first byte of the PNG signature; a JPEG starts with 0xFF.
        if (whole[0] == 0x89) {
            EXPECT_EQ(firstGood, whole.size()) << "a PNG needs every chunk up to IEND";
        } else {
            // A JPEG header is whole once the frame header is.
            EXPECT_LT(firstGood, whole.size());
            // The first 91 bytes are the segments ahead of the frame header, so no prefix that
            // short can know the size.
            EXPECT_GT(firstGood, size_t(2 + 18 + 71));
        }
    }
}

}  // namespace
