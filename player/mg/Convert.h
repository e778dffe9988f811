#pragma once
// The metagame model's own value texts and XML attribute access. They differ from the game-wide
// conversions of core/Convert.h on purpose: strToBool takes only "true", "True", "yes" and "Yes",
// and numbers go through string streams. Inside namespace mg, toStr and strTo of a resource give its
// model name ("Crystals"), the form every record writes; the game-wide ::game::toStr gives the
// lower-case one ("gold").

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <pugixml.hpp>

namespace game::mg {

std::string boolToStr(bool value);
bool strToBool(const std::string& text);
std::string intToStr(int value);
// 0 when nothing parses; a number beyond the int range reads as the nearest end of the range.
int strToInt(const std::string& text);
std::string int64ToStr(int64_t value);
int64_t strToInt64(const std::string& text);
std::string floatToStr(float value);
float strToFloat(const std::string& text);

bool string_empty(const std::string& text);
size_t string_size(const std::string& text);

// Integers pass through int, except 64-bit ones: times in seconds since 1970 outgrow 32 bits.
template <class T>
std::string toStr(const T& value) {
    if constexpr (std::is_same_v<T, bool>) return boolToStr(value);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) return int64ToStr(static_cast<int64_t>(value));
    else if constexpr (std::is_integral_v<T>) return intToStr(static_cast<int>(value));
    else if constexpr (std::is_floating_point_v<T>) return floatToStr(static_cast<float>(value));
    else return std::string(value);
}

template <class T>
T strTo(const std::string& text) {
    if constexpr (std::is_same_v<T, bool>) return strToBool(text);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) return static_cast<T>(strToInt64(text));
    else if constexpr (std::is_integral_v<T>) return static_cast<T>(strToInt(text));
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(strToFloat(text));
    else return T(text);
}

// A double narrowed without undefined behaviour: beyond the type's range it is an infinity.
template <class T>
T toFloating(double v) {
    if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::infinity();
    if (v < std::numeric_limits<T>::lowest()) return -std::numeric_limits<T>::infinity();
    return static_cast<T>(v);
}

// An attribute's value; a missing attribute reads 0, false or the empty text.
template <class T>
T get(const pugi::xml_attribute& attr) {
    if constexpr (std::is_same_v<T, bool>) return attr.as_bool(false);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8 && std::is_signed_v<T>) return attr.as_llong(0);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) return attr.as_ullong(0);
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) return static_cast<T>(attr.as_int(0));
    else if constexpr (std::is_integral_v<T>) return static_cast<T>(attr.as_uint(0));
    else if constexpr (std::is_floating_point_v<T>) return toFloating<T>(attr.as_double(0));
    else return T(attr.as_string(""));
}

template <class T>
void set(pugi::xml_attribute attr, const T& value) {
    if constexpr (std::is_same_v<T, bool>) attr.set_value(value);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8 && std::is_signed_v<T>) attr.set_value(static_cast<long long>(value));
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) attr.set_value(static_cast<unsigned long long>(value));
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) attr.set_value(static_cast<int>(value));
    else if constexpr (std::is_integral_v<T>) attr.set_value(static_cast<unsigned int>(value));
    else if constexpr (std::is_floating_point_v<T>) attr.set_value(static_cast<double>(value));
    else attr.set_value(std::string(value).c_str());
}

}  // namespace game::mg
