// Formats reach the game from XML parameters and localised texts (the rank badge and title, the wave
// counter, descriptions). No format may make the checked formatter misbehave, and whatever it accepts
// must be a format printf itself formats the same way with the same values: the check lets through
// only what is safe to hand to printf.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/SafeFormat.h"
#include "fuzz/FuzzSupport.h"

namespace {

// What printf makes of the format with the values, for a format the formatter accepted.
std::string reference(const std::string& format, int number, const char* text, int kind) {
    std::vector<char> buffer(format.size() * (game::kMaxFormatWidth + 16) + 64);
    int n = 0;
    // The format was checked against exactly these values; that is what this target verifies.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
    switch (kind) {
        case 0: n = std::snprintf(buffer.data(), buffer.size(), format.c_str(), number); break;
        case 1: n = std::snprintf(buffer.data(), buffer.size(), format.c_str(), number, number); break;
        default: n = std::snprintf(buffer.data(), buffer.size(), format.c_str(), text, number); break;
    }
#pragma clang diagnostic pop
    if (n < 0 || static_cast<size_t>(n) >= buffer.size()) std::abort();
    return std::string(buffer.data(), static_cast<size_t>(n));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

// The first byte chooses the values (one number, two numbers, or a text and a number), the rest is
// the format.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int kind = data[0] % 3;
    std::string format(reinterpret_cast<const char*>(data + 1), size - 1);
    // printf stops at a NUL; the formatter sees the whole string. Compare what both can see.
    format = format.c_str();
    const int number = -1234567;
    const char* text = "txt";
    std::string out = "unchanged";
    bool ok = false;
    switch (kind) {
        case 0: ok = game::safeFormat(format, {number}, out); break;
        case 1: ok = game::safeFormat(format, {number, number}, out); break;
        default: ok = game::safeFormat(format, {text, number}, out); break;
    }
    if (!ok) {
        if (out != "unchanged") std::abort();
        return 0;
    }
    if (out != reference(format, number, text, kind)) std::abort();
    return 0;
}
