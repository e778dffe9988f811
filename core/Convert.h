#pragma once
// Text forms of the game's values: every file, setting and store value is read with strTo<T> and
// written with toStr<T>. Nothing throws: text that does not parse reads as zero values, names outside
// the tables read as the documented defaults.
//
// Formats: booleans "yes"/"no"; points and sizes "100.00x50.00"; rectangles "origin,size"; colours as
// hex digits RRGGBB or RRGGBBAA; a float "a..b" is a fresh random value in [a, b) at every read;
// points may be anchored to the design resolution ("frame:", "right:", ...) and summed with "add:".

#include <cstddef>
#include <string>

#include "core/Strech.h"
#include "engine/base/KeyCode.h"
#include "engine/base/Types.h"

namespace game {

bool strToBool(const std::string& text);
std::string boolToStr(bool value);

// strtol reading (leading spaces, a sign, digits up to the first other character), clamped to the
// int range; empty text gives 0.
int strToInt(const std::string& text);
std::string intToStr(int value);

// Unsigned decimal reading after optional spaces; 0 when nothing reads, the largest value when the
// number does not fit.
size_t strToSize_t(const std::string& text);
std::string size_tToStr(size_t value);

// Two decimals. floatToStr2 writes six and has no template form.
float strToFloat(const std::string& text);
std::string floatToStr(float value);
std::string floatToStr2(float value);

engine::Vec2 strToPoint(const std::string& text);
std::string pointToStr(const engine::Vec2& point);
engine::Size strToSize(const std::string& text);
std::string sizeToStr(const engine::Size& size);
engine::Rect strToRect(const std::string& text);
std::string rectToStr(const engine::Rect& rect);

// An empty text gives white; a text too short for the format is malformed and also reads as white.
engine::Color3B strToColor3B(const std::string& text);
engine::Color4B strToColor4B(const std::string& text);

engine::BlendFunc strToBlendFunc(const std::string& text);
// Empty for a blend function that is none of the four presets.
std::string blendFuncToStr(const engine::BlendFunc& blend);

// size ":" mode, optionally followed by "[key:value,...]" with maxx, maxu (sic: the y maximum), minx,
// miny, max and min; for example 200x100:min[max:1.5].
Strech strToStrech(const std::string& text);
Strech::Mode strToStrechMode(const std::string& text);

// The key-name table: "ESCAPE", "F1", "A", "0", "=", "-", ... Unknown names give KeyCode::None; a code
// without a name gives an empty text.
engine::KeyCode strToKeyCode(const std::string& text);
std::string keyCodeToStr(engine::KeyCode code);

// --- template forms ---

template <class T>
T strTo(const std::string& text);

template <> inline bool strTo<bool>(const std::string& t) { return strToBool(t); }
template <> inline int strTo<int>(const std::string& t) { return strToInt(t); }
template <> inline unsigned long strTo<unsigned long>(const std::string& t) { return strToSize_t(t); }
template <> inline unsigned int strTo<unsigned int>(const std::string& t) {
    return static_cast<unsigned int>(strToSize_t(t));
}
template <> inline float strTo<float>(const std::string& t) { return strToFloat(t); }
template <> inline engine::Vec2 strTo<engine::Vec2>(const std::string& t) { return strToPoint(t); }
template <> inline engine::Size strTo<engine::Size>(const std::string& t) { return strToSize(t); }
template <> inline engine::Rect strTo<engine::Rect>(const std::string& t) { return strToRect(t); }
template <> inline engine::Color3B strTo<engine::Color3B>(const std::string& t) { return strToColor3B(t); }
template <> inline engine::Color4B strTo<engine::Color4B>(const std::string& t) { return strToColor4B(t); }
template <> inline engine::BlendFunc strTo<engine::BlendFunc>(const std::string& t) { return strToBlendFunc(t); }
template <> inline Strech strTo<Strech>(const std::string& t) { return strToStrech(t); }
template <> inline Strech::Mode strTo<Strech::Mode>(const std::string& t) { return strToStrechMode(t); }
template <> inline engine::KeyCode strTo<engine::KeyCode>(const std::string& t) { return strToKeyCode(t); }
template <> inline std::string strTo<std::string>(const std::string& t) { return t; }

template <class T>
std::string toStr(const T& value);

template <> inline std::string toStr<bool>(const bool& v) { return boolToStr(v); }
template <> inline std::string toStr<int>(const int& v) { return intToStr(v); }
template <> inline std::string toStr<unsigned long>(const unsigned long& v) { return size_tToStr(v); }
template <> inline std::string toStr<unsigned int>(const unsigned int& v) { return size_tToStr(v); }
template <> inline std::string toStr<float>(const float& v) { return floatToStr(v); }
template <> inline std::string toStr<engine::Vec2>(const engine::Vec2& v) { return pointToStr(v); }
template <> inline std::string toStr<engine::Size>(const engine::Size& v) { return sizeToStr(v); }
template <> inline std::string toStr<engine::Rect>(const engine::Rect& v) { return rectToStr(v); }
template <> inline std::string toStr<engine::BlendFunc>(const engine::BlendFunc& v) { return blendFuncToStr(v); }
template <> inline std::string toStr<engine::KeyCode>(const engine::KeyCode& v) { return keyCodeToStr(v); }
template <> inline std::string toStr<std::string>(const std::string& v) { return v; }
template <> inline std::string toStr<char>(const char& v) { return std::string(1, v); }
inline std::string toStr(std::string&& v) { return std::move(v); }
inline std::string toStr(const char* v) { return v ? std::string(v) : std::string(); }

// --- lists ---

// Appends the pieces between delimiters to the container (vector or list of strings) without
// clearing it. An empty text appends nothing; empty pieces stay ("a,,b" gives a, "", b), and a text
// ending with the delimiter ends with an empty piece.
template <class Container>
void split(Container& out, const std::string& text, char delimiter) {
    if (text.empty()) return;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            out.emplace_back(text.substr(start));
            return;
        }
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// split, then strTo of each piece, appended to a container of the element type.
template <class Container>
void split_t(Container& out, const std::string& text, char delimiter) {
    using T = typename Container::value_type;
    if (text.empty()) return;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(delimiter, start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out.push_back(strTo<T>(piece));
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

// The returning form: the appending form's result on an empty container.
template <class Container, class T = typename Container::value_type>
Container split_t(const std::string& text, char delimiter) {
    Container out;
    split_t(out, text, delimiter);
    return out;
}

// The elements joined with the delimiter between them; strings as they are, numbers through toStr.
template <class Container>
std::string join_t(const Container& items, const std::string& delimiter) {
    std::string out;
    bool first = true;
    for (const auto& item : items) {
        if (!first) out += delimiter;
        first = false;
        out += toStr(item);
    }
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix);
// On a match, rest is the remainder. When the prefix does not end with a punctuation character and
// the text has one right after the prefix, that character is skipped too: prefix "name" on
// "name:value" gives "value". Without a match, rest is left unchanged.
bool startsWith(const std::string& text, const std::string& prefix, std::string& rest);

}  // namespace game
