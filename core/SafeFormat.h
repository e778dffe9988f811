#pragma once
// printf-style formats that come from data (XML parameters, localised texts) applied without handing
// them to printf unchecked. A format is accepted only when its conversions match the values the
// caller supplies one to one and in order: %d or %i for a whole number, %s for a text, each with
// optional flags (-, +, space, 0, #) and a width of at most kMaxFormatWidth, plus any number of %%.
// Everything else (%n, %*, %x, precisions, positional forms like %1$d, a trailing %, too many or too
// few conversions) rejects the whole format.

#include <initializer_list>
#include <string>

namespace game {

constexpr int kMaxFormatWidth = 64;

// One value for a format: a whole number or a text.
struct FormatValue {
    FormatValue(int value) : isText(false), number(value) {}
    FormatValue(const std::string& value) : isText(true), text(value) {}
    FormatValue(const char* value) : isText(true), text(value ? value : "") {}

    bool isText;
    int number = 0;
    std::string text;
};

// The formatted text in `out` and true; false with `out` unchanged when the format is rejected, which
// is logged once per format.
bool safeFormat(const std::string& format, std::initializer_list<FormatValue> values, std::string& out);

}  // namespace game
