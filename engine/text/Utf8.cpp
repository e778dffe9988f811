#include "engine/text/Utf8.h"

namespace engine::utf8 {

size_t decode(std::string_view text, size_t pos, char32_t& out) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    size_t len;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        out = kReplacement;
        return 1;
    }
    if (pos + len > text.size()) {
        out = kReplacement;
        return 1;
    }
    for (size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            out = kReplacement;
            return 1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out = kReplacement;
        return 1;
    }
    out = cp;
    return len;
}

void decodeAll(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    // A text has at most as many code points as bytes: the list grows once.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++pos;
            continue;
        }
        char32_t cp;
        pos += decode(text, pos, cp);
        out.push_back(cp);
    }
}

size_t lastCodePointLength(std::string_view text) {
    if (text.empty()) return 0;
    // A sequence is at most 4 bytes: try the starts that would end exactly at the end of the text.
    const size_t n = text.size();
    for (size_t len = 4; len >= 2; --len) {
        if (len > n) continue;
        char32_t cp;
        if (decode(text, n - len, cp) == len) return len;
    }
    return 1;
}

}  // namespace engine::utf8
