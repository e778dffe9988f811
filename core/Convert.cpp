#include "core/Convert.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Director.h"

namespace game {

bool strToBool(const std::string& text) {
    switch (text.size()) {
        case 1: return text[0] == '1';
        case 3: return (text[0] == 'y' || text[0] == 'Y') && text[1] == 'e' && text[2] == 's';
        case 4: return (text[0] == 't' || text[0] == 'T') && text[1] == 'r' && text[2] == 'u' && text[3] == 'e';
        default: return false;
    }
}

std::string boolToStr(bool value) { return value ? "yes" : "no"; }

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Where a number may start, as strtol and strtof read: after white space, and after a '+' that no
// other sign follows. Null when a '+' is followed by another sign (nothing reads then).
const char* numberStart(const char* p, const char* end) {
    while (p != end && isSpace(*p)) ++p;
    if (p != end && *p == '+') {
        ++p;
        if (p != end && (*p == '+' || *p == '-')) return nullptr;
    }
    return p;
}

// The leading decimal integer as strtol reads it, clamped to the int range; 0 when none.
int readInt(std::string_view text) {
    const char* end = text.data() + text.size();
    const char* p = numberStart(text.data(), end);
    if (!p) return 0;
    long v = 0;
    auto [stop, ec] = std::from_chars(p, end, v);
    if (ec == std::errc::result_out_of_range) return p != end && *p == '-' ? INT_MIN : INT_MAX;
    if (ec != std::errc()) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The leading float as strtof reads it; *stop (when given) is where the reading ended, the start when
// nothing read. Plain decimals are read without a copy or the locale; hexadecimal, infinities,
// NaNs and values out of the float range go through strtof itself.
float readFloat(std::string_view text, size_t* stop = nullptr) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = numberStart(begin, end);
    if (stop) *stop = 0;
    if (!p) return 0;
    const char* digits = p != end && *p == '-' ? p + 1 : p;
    // Whole numbers of up to seven digits (most values in node files) are exact as floats: read at once.
    {
        const char* q = digits;
        uint32_t whole = 0;
        while (q != end && q - digits < 7 && *q >= '0' && *q <= '9') whole = whole * 10 + static_cast<uint32_t>(*q++ - '0');
        const bool ends = q == end || !((*q >= '0' && *q <= '9') || *q == '.' || *q == 'e' || *q == 'E' ||
                                        *q == 'x' || *q == 'X' || *q == 'n' || *q == 'N' || *q == 'i' || *q == 'I');
        if (q != digits && ends) {
            if (stop) *stop = static_cast<size_t>(q - begin);
            const float v = static_cast<float>(whole);
            return digits != p ? -v : v;
        }
    }
    const bool unusual = digits != end && (*digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N' ||
                                           (*digits == '0' && digits + 1 != end && (digits[1] == 'x' || digits[1] == 'X')));
    if (!unusual) {
        float v = 0;
        auto [at, ec] = std::from_chars(p, end, v, std::chars_format::general);
        if (ec == std::errc()) {
            if (stop) *stop = static_cast<size_t>(at - begin);
            return v;
        }
        if (ec == std::errc::invalid_argument) return 0;
    }
    const std::string copy(text);
    char* copyEnd = nullptr;
    float v = std::strtof(copy.c_str(), &copyEnd);
    if (stop) *stop = static_cast<size_t>(copyEnd - copy.c_str());
    return v;
}

// strToFloat over a piece of text.
float readFloatOrRange(std::string_view text) {
    size_t end = 0;
    float a = readFloat(text, &end);
    if (end == 0 || end >= text.size() || text[end] != '.') return a;
    size_t second = end;
    while (second < text.size() && text[second] == '.') ++second;
    size_t secondEnd = 0;
    float b = readFloat(text.substr(second), &secondEnd);
    if (secondEnd == 0) return a;
    double u = engine::Random::shared().unit();
    float r = static_cast<float>(a + (static_cast<double>(b) - a) * u);
    // Rounding to float can land on b itself; the range is half-open.
    if (a != b && r == b) r = std::nextafter(b, a);
    return r;
}

}  // namespace

int strToInt(const std::string& text) { return readInt(text); }

std::string intToStr(int value) { return std::to_string(value); }

size_t strToSize_t(const std::string& text) {
    const char* p = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    // Like "%zu": an optional sign, then digits; a minus wraps as unsigned arithmetic does.
    const char* digits = p;
    if (*digits == '+' || *digits == '-') ++digits;
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return 0;
    errno = 0;
    unsigned long long v = std::strtoull(p, nullptr, 10);
    if (errno == ERANGE) return static_cast<size_t>(-1);
    return static_cast<size_t>(v);
}

std::string size_tToStr(size_t value) { return std::to_string(value); }

float strToFloat(const std::string& text) { return readFloatOrRange(text); }

namespace {

std::string printf2(const char* fmt, double a) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, fmt, a);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
    // Large magnitudes print more digits than the small buffer holds.
    std::string out(static_cast<size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, fmt, a);
    return out;
}

}  // namespace

std::string floatToStr(float value) { return printf2("%.2f", value); }
std::string floatToStr2(float value) { return printf2("%f", value); }

namespace {

// The point reader without "add:": anchor keywords, then "XxY".
engine::Vec2 readAnchoredPoint(std::string_view text) {
    struct Keyword {
        const char* word;
        size_t length;
        int kind;
    };
    static const Keyword keywords[] = {
        {"frame:", 6, 0},     {"right:", 6, 1},     {"top:", 4, 2},      {"righttop:", 9, 3},
        {"halfbottom:", 11, 4}, {"halftop:", 8, 5}, {"lefthalf:", 9, 6}, {"righthalf:", 10, 7},
    };
    // Keywords nest ("frame:right:..."); the innermost applies first, so collect them outside in
    // (the first few without an allocation).
    struct Kinds {
        int few[8];
        size_t count = 0;
        std::vector<int> more;
        void push_back(int k) {
            if (count < 8) few[count] = k;
            else more.push_back(k);
            ++count;
        }
        int at(size_t i) const { return i < 8 ? few[i] : more[i - 8]; }
    } kinds;
    size_t pos = 0;
    // Every keyword starts with one of these letters; plain numbers skip the keyword scan.
    auto mayStartKeyword = [&text](size_t at) {
        if (at >= text.size()) return false;
        char c = text[at];
        return c == 'f' || c == 'r' || c == 't' || c == 'h' || c == 'l';
    };
    for (bool matched = mayStartKeyword(0); matched;) {
        matched = false;
        for (const auto& k : keywords) {
            if (text.compare(pos, k.length, k.word) == 0) {
                kinds.push_back(k.kind);
                pos += k.length;
                matched = mayStartKeyword(pos);
                break;
            }
        }
    }
    engine::Vec2 p;
    size_t x = text.find('x', pos);
    if (x != std::string_view::npos) {
        p.x = readFloatOrRange(text.substr(pos, x - pos));
        p.y = readFloatOrRange(text.substr(x + 1));
    }
    if (kinds.count == 0) return p;
    const engine::Size design = engine::Director::shared().designSize();
    const float w = design.width, h = design.height;
    for (size_t i = kinds.count; i-- > 0;) {
        switch (kinds.at(i)) {
            case 0: p = {p.x * w, p.y * h}; break;
            case 1: p = {p.x + w, p.y}; break;
            case 2: p = {p.x, p.y + h}; break;
            case 3: p = {p.x + w, p.y + h}; break;
            case 4: p = {p.x + w / 2, p.y}; break;
            case 5: p = {p.x + w / 2, p.y + h}; break;
            case 6: p = {p.x, p.y + h / 2}; break;
            case 7: p = {p.x + w, p.y + h / 2}; break;
        }
    }
    return p;
}

}  // namespace

namespace {

// "AxB" of two whole numbers of up to seven digits, each with an optional minus (most points in node
// files): read at once, as the general reader reads them (exact as floats). False for anything else.
bool readWholePoint(std::string_view text, engine::Vec2& point) {
    const char* p = text.data();
    const char* const end = p + text.size();
    auto whole = [&p, end](float& out) {
        const bool negative = p != end && *p == '-';
        if (negative) ++p;
        const char* const digits = p;
        uint32_t v = 0;
        while (p != end && p - digits < 7 && *p >= '0' && *p <= '9') v = v * 10 + static_cast<uint32_t>(*p++ - '0');
        if (p == digits) return false;
        out = negative ? -static_cast<float>(v) : static_cast<float>(v);
        return true;
    };
    float x = 0, y = 0;
    if (!whole(x) || p == end || *p != 'x') return false;
    ++p;
    if (!whole(y) || p != end) return false;
    point = engine::Vec2(x, y);
    return true;
}

}  // namespace

engine::Vec2 strToPoint(const std::string& text) {
    // "a add: b add: c" is a + (b + c): the first "add:" splits, and the right part may hold more.
    // Summing the pieces in a loop gives the same result without recursion on long inputs.
    constexpr std::string_view add = "add:";
    const std::string_view all = text;
    if (engine::Vec2 point; readWholePoint(all, point)) return point;
    // Plain numbers hold no 'a': read them at once.
    if (all.find('a') == std::string_view::npos) return readAnchoredPoint(all);
    engine::Vec2 sum;
    size_t start = 0;
    for (;;) {
        size_t at = all.find(add, start);
        if (at == std::string_view::npos) {
            sum += readAnchoredPoint(all.substr(start));
            return sum;
        }
        sum += readAnchoredPoint(all.substr(start, at - start));
        start = at + add.size();
    }
}

std::string pointToStr(const engine::Vec2& point) { return floatToStr(point.x) + "x" + floatToStr(point.y); }

engine::Size strToSize(const std::string& text) {
    engine::Vec2 p = strToPoint(text);
    return {p.x, p.y};
}

std::string sizeToStr(const engine::Size& size) { return floatToStr(size.width) + "x" + floatToStr(size.height); }

engine::Rect strToRect(const std::string& text) {
    std::vector<std::string> pieces;
    split(pieces, text, ',');
    engine::Rect r;
    if (pieces.size() > 0) r.origin = strToPoint(pieces[0]);
    if (pieces.size() > 1) r.size = strToSize(pieces[1]);
    return r;
}

std::string rectToStr(const engine::Rect& rect) { return pointToStr(rect.origin) + "," + sizeToStr(rect.size); }

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One channel as "%x" reads a two-character piece: the leading hex digits, 0 when there are none.
uint8_t hexPair(const std::string& text, size_t at) {
    int hi = hexDigit(text[at]);
    if (hi < 0) return 0;
    int lo = hexDigit(text[at + 1]);
    if (lo < 0) return static_cast<uint8_t>(hi);
    return static_cast<uint8_t>(hi * 16 + lo);
}

}  // namespace

engine::Color3B strToColor3B(const std::string& text) {
    if (text.size() < 6) return engine::Color3B::White;
    return {hexPair(text, 0), hexPair(text, 2), hexPair(text, 4)};
}

engine::Color4B strToColor4B(const std::string& text) {
    if (text.size() < 8) return engine::Color4B::White;
    return {hexPair(text, 0), hexPair(text, 2), hexPair(text, 4), hexPair(text, 6)};
}

engine::BlendFunc strToBlendFunc(const std::string& text) {
    if (text == "additive") return engine::BlendFunc::Additive;
    if (text == "alphapremultiplied") return engine::BlendFunc::AlphaPremultiplied;
    if (text == "alphanonpremultiplied") return engine::BlendFunc::AlphaNonPremultiplied;
    return engine::BlendFunc::Disable;
}

std::string blendFuncToStr(const engine::BlendFunc& blend) {
    if (blend == engine::BlendFunc::Disable) return "disable";
    if (blend == engine::BlendFunc::Additive) return "additive";
    if (blend == engine::BlendFunc::AlphaPremultiplied) return "alphapremultiplied";
    if (blend == engine::BlendFunc::AlphaNonPremultiplied) return "alphanonpremultiplied";
    return {};
}

Strech::Mode strToStrechMode(const std::string& text) {
    if (text == "min") return Strech::Mode::min;
    if (text == "max") return Strech::Mode::max;
    if (text == "x") return Strech::Mode::x;
    if (text == "y") return Strech::Mode::y;
    if (text == "xy") return Strech::Mode::xy;
    return Strech::Mode::none;
}

Strech strToStrech(const std::string& text) {
    Strech s;
    size_t bracket = text.find('[');
    std::string head = bracket == std::string::npos ? text : text.substr(0, bracket);
    size_t colon = head.rfind(':');
    if (colon != std::string::npos) {
        s.size = strToSize(head.substr(0, colon));
        s.mode = strToStrechMode(head.substr(colon + 1));
    }
    if (bracket == std::string::npos) return s;

    // The bracket holds a parameter line, key:value pairs separated by ','. Values reach this point
    // already macro-expanded (the property setter expands first), so a plain split reads them.
    size_t close = text.find(']', bracket);
    std::string list = text.substr(bracket + 1, close == std::string::npos ? std::string::npos : close - bracket - 1);
    std::map<std::string, std::string> params;
    std::vector<std::string> pairs;
    split(pairs, list, ',');
    for (const auto& pair : pairs) {
        size_t sep = pair.find(':');
        std::string key = pair.substr(0, sep);
        if (key.empty()) continue;
        params[key] = sep == std::string::npos ? std::string() : pair.substr(sep + 1);
    }
    auto apply = [&params](const char* key, float& a, float* b = nullptr) {
        auto it = params.find(key);
        if (it == params.end()) return;
        a = strToFloat(it->second);
        if (b) *b = a;
    };
    apply("maxx", s.maxScaleX);
    apply("maxu", s.maxScaleY);  // sic: stored files spell the y maximum "maxu"
    apply("minx", s.minScaleX);
    apply("miny", s.minScaleY);
    // Last, so they override the single-axis keys.
    apply("max", s.maxScaleX, &s.maxScaleY);
    apply("min", s.minScaleX, &s.minScaleY);
    return s;
}

namespace {

const std::vector<std::pair<std::string, engine::KeyCode>>& keyNames() {
    using engine::KeyCode;
    static const auto* names = [] {
        auto* v = new std::vector<std::pair<std::string, KeyCode>>{
            {"ESCAPE", KeyCode::Escape},       {"BACKSPACE", KeyCode::Backspace},
            {"TAB", KeyCode::Tab},             {"RETURN", KeyCode::Return},
            {"SHIFT", KeyCode::Shift},         {"LEFT_SHIFT", KeyCode::LeftShift},
            {"RIGHT_SHIFT", KeyCode::RightShift}, {"CTRL", KeyCode::Ctrl},
            {"LEFT_CTRL", KeyCode::LeftCtrl},  {"RIGHT_CTRL", KeyCode::RightCtrl},
            {"ALT", KeyCode::Alt},             {"LEFT_ALT", KeyCode::LeftAlt},
            {"RIGHT_ALT", KeyCode::RightAlt},  {"LEFT_ARROW", KeyCode::LeftArrow},
            {"RIGHT_ARROW", KeyCode::RightArrow}, {"UP_ARROW", KeyCode::UpArrow},
            {"DOWN_ARROW", KeyCode::DownArrow}, {"SPACE", KeyCode::Space},
            {"ENTER", KeyCode::Enter},         {"TILDE", KeyCode::Tilde},
            {"GRAVE", KeyCode::Grave},         {"=", KeyCode::Equal},
            {"-", KeyCode::Minus},
        };
        for (int i = 0; i < 12; ++i)
            v->emplace_back("F" + std::to_string(i + 1), static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i));
        for (int i = 0; i < 10; ++i)
            v->emplace_back(std::string(1, static_cast<char>('0' + i)),
                            static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + i));
        for (int i = 0; i < 26; ++i)
            v->emplace_back(std::string(1, static_cast<char>('A' + i)),
                            static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i));
        return v;
    }();
    return *names;
}

}  // namespace

engine::KeyCode strToKeyCode(const std::string& text) {
    for (const auto& [name, code] : keyNames())
        if (name == text) return code;
    return engine::KeyCode::None;
}

std::string keyCodeToStr(engine::KeyCode code) {
    // Where two names share a code, the one first in alphabetical order.
    const std::string* best = nullptr;
    for (const auto& [name, c] : keyNames())
        if (c == code && (!best || name < *best)) best = &name;
    return best ? *best : std::string();
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool startsWith(const std::string& text, const std::string& prefix, std::string& rest) {
    if (!startsWith(text, prefix)) return false;
    size_t at = prefix.size();
    bool prefixEndsInPunct = !prefix.empty() && std::ispunct(static_cast<unsigned char>(prefix.back()));
    if (!prefixEndsInPunct && at < text.size() && std::ispunct(static_cast<unsigned char>(text[at]))) ++at;
    rest = text.substr(at);
    return true;
}

}  // namespace game
