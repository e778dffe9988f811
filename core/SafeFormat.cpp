/*
 * Formats values with a printf-style text that is checked piece by piece, so snprintf gets only
 * conversions rebuilt here, not the caller's format. Each accepted conversion takes the next value
 * in order and goes through convert. The result is built aside, so out changes only when the whole
 * format is accepted.
 */
#include "core/SafeFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/LogOnce.h"

namespace game {

namespace {

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '0' || c == '#'; }

// One conversion rebuilt from checked parts only, applied to its value.
std::string convert(const std::string& conversion, const FormatValue& value) {
    // Width is bounded, so a number or the text plus the width fits comfortably.
    std::vector<char> buffer(value.text.size() + kMaxFormatWidth + 32);
    // The caller must have matched the conversion to the value's kind, since snprintf cannot check
    // its arguments.
    int n = value.isText ? std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), value.text.c_str())
                         : std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), value.number);
    if (n < 0) return std::string();
    // snprintf returns the length it wanted to write, which may exceed the buffer; the last byte
    // is its terminator.
    return std::string(buffer.data(), static_cast<size_t>(n) < buffer.size() ? static_cast<size_t>(n) : buffer.size() - 1);
}

bool reject(const std::string& format, const char* why) {
    log_once("format '%s' rejected (%s); the default is used", format.c_str(), why);
    return false;
}

}  // namespace

bool safeFormat(const std::string& format, std::initializer_list<FormatValue> values, std::string& out) {
    const FormatValue* next = values.begin();
    std::string result;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i++];
        if (c != '%') {
            result += c;
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            // "%%" takes no value: "%d%%" with 42 gives "42%".
            result += '%';
            ++i;
            continue;
        }
        std::string conversion = "%";
        while (i < format.size() && isFlag(format[i])) conversion += format[i++];
        int width = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            width = width * 10 + (format[i] - '0');
            // Checking after each digit stops a long run of digits before the width can overflow.
            if (width > kMaxFormatWidth) return reject(format, "width too large");
            conversion += format[i++];
        }
        if (i >= format.size()) return reject(format, "a conversion is cut short");
        const char kind = format[i++];
        // A precision or a length modifier also ends here, since the "." of "%.2s" or the "l" of
        // "%ld" is read as the kind.
        if (kind != 'd' && kind != 'i' && kind != 's') return reject(format, "a conversion that is not %d, %i or %s");
        if (next == values.end()) return reject(format, "more conversions than values");
        if ((kind == 's') != next->isText) return reject(format, "a conversion of the wrong kind");
        conversion += kind;
        result += convert(conversion, *next++);
    }
    if (next != values.end()) return reject(format, "fewer conversions than values");
    out = std::move(result);
    return true;
}

}  // namespace game
