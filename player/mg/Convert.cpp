/*
 * Turns the metagame's values into text and back: numbers pass through string streams in parse and
 * print, truth values through fixed words. Integers reach the streams as int or long long.
 */
#include "player/mg/Convert.h"

#include <sstream>

namespace game::mg {

namespace {

// The stream leaves 0 when nothing parses and the nearest limit when the number does not fit.
template <class T>
T parse(const std::string& text) {
    // Reading stops at the first character that does not fit, so "12abc" gives 12.
    std::istringstream in(text);
    T value{};
    in >> value;
    return value;
}

template <class T>
std::string print(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

std::string boolToStr(bool value) { return value ? "yes" : "no"; }

// The match is exact: "TRUE" and "1" read as false.
bool strToBool(const std::string& text) {
    return text == "true" || text == "True" || text == "yes" || text == "Yes";
}

std::string intToStr(int value) { return print(value); }
int strToInt(const std::string& text) { return parse<int>(text); }
std::string int64ToStr(int64_t value) { return print(static_cast<long long>(value)); }
int64_t strToInt64(const std::string& text) { return parse<long long>(text); }
// The stream's default of six significant digits applies: 1234567 prints as 1.23457e+06.
std::string floatToStr(float value) { return print(value); }
float strToFloat(const std::string& text) { return parse<float>(text); }

bool string_empty(const std::string& text) { return text.empty(); }
size_t string_size(const std::string& text) { return text.size(); }

}  // namespace game::mg
