/*
 * Both functions step through the text by the byte length the decoder returns.
 */
#include "engine/ui/TextLimit.h"

#include "engine/text/Utf8.h"

namespace engine::ui {

size_t codePointCount(const std::string& text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) {
        char32_t cp = 0;
        pos += utf8::decode(text, pos, cp);
    }
    return n;
}

std::string firstCodePoints(const std::string& text, size_t count) {
    size_t pos = 0;
    for (size_t n = 0; n < count && pos < text.size(); ++n) {
        char32_t cp = 0;
        pos += utf8::decode(text, pos, cp);
    }
    // The cut falls between code points: one code point of "éa" keeps both bytes of "é".
    return text.substr(0, pos);
}

}  // namespace engine::ui
