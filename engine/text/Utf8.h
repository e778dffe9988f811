#pragma once
// UTF-8 decoding for measuring and editing text. Ill-formed input never stops the walk: each byte
// that does not start a well-formed sequence (stray continuation, overlong form, surrogate, value
// above U+10FFFF, truncated sequence) counts as one U+FFFD.

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `pos` and returns the number of bytes it took (at least 1).
size_t decode(std::string_view text, size_t pos, char32_t& out);

// Replaces the contents of `out` with the code points of `text`.
void decodeAll(std::string_view text, std::vector<char32_t>& out);

// The byte length of the last code point of `text` (0 when empty), by the same rules as decode.
size_t lastCodePointLength(std::string_view text);

}  // namespace engine::utf8
