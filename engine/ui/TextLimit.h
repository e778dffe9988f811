#pragma once
// Code-point counting for the length limits of text entry widgets (ill-formed bytes count as one
// code point each, as the UTF-8 decoder reads them).

#include <cstddef>
#include <string>

namespace engine::ui {

size_t codePointCount(const std::string& text);
// The first `count` code points of the text, whole.
std::string firstCodePoints(const std::string& text, size_t count);

}  // namespace engine::ui
