#pragma once
// UTF-8 <-> UTF-16 for Java strings. Java's own "modified UTF-8" (NewStringUTF, GetStringUTFChars)
// encodes characters outside the BMP as two 3-byte surrogates and NUL as two bytes, so the bridge
// never uses it: text crosses as UTF-16 code units converted here.

#include <string>
#include <string_view>

namespace engine {

// Ill-formed input (stray continuation bytes, overlong forms, encoded surrogates, values above
// U+10FFFF, truncated sequences) becomes U+FFFD, one per maximal ill-formed subpart.
std::u16string utf8ToUtf16(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
