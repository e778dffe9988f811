// Bitmap fonts (.fnt text) come from asset folders; no input may crash the reader, and whatever it
// accepts must answer every query.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/text/BitmapFont.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Malformed lines log one by one; a silent sink keeps the fuzzer fast and its output readable.
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto font = engine::BitmapFont::createFromText(text, "fuzz.fnt", "fonts/");
    if (!font) return 0;
    volatile float sum = font->nativeSize() + font->lineHeight() + font->base();
    for (char32_t c : {U'A', U'B', U' ', U'0', char32_t(0xE9), char32_t(0x10FFFF)}) {
        if (const auto* g = font->glyph(c)) sum = sum + static_cast<float>(g->xadvance);
        sum = sum + static_cast<float>(font->kerning(c, U'A'));
    }
    (void)font->firstPage();
    (void)sum;
    return 0;
}
