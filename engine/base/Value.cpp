/*
 * Converts a stored value to the type a caller asks for, falling back to 0, false or an empty
 * result instead of throwing. The conversions switch on type(), which is the variant's index, so
 * the Type enumerators and the variant's alternatives must keep the same order for std::get to
 * match. Text goes through the numeric helpers below.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cstdlib>

namespace engine {

namespace {

// The numeric prefix of a text, 0 when there is none.
double prefixNumber(const std::string& s) {
    const char* p = s.c_str();
    char* end = nullptr;
    double d = std::strtod(p, &end);
    // strtod leaves end at the start when it reads no number: "12px" gives 12, "px" gives 0.
    return end == p ? 0.0 : d;
}

// Prints the fewest digits that read back to the same F. The type matters: 0.1f gives "0.1", but
// widened to double first it would give "0.10000000149011612".
template <class F>
std::string shortest(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminator, so the end comes from r.ptr.
    return std::string(buf, r.ptr);
}

int toIntClamped(double d) {
    // NaN is the one value unequal to itself. It must go first, since it would pass both range
    // tests and reach a cast that is undefined for it.
    if (d != d) return 0;
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}

}  // namespace

bool Value::asBool() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_);
        case Type::Int: return std::get<int>(data_) != 0;
        case Type::Float: return std::get<float>(data_) != 0;
        case Type::Double: return std::get<double>(data_) != 0;
        case Type::String: {
            // Text is matched exactly, so "TRUE", "yes" and "2" read as false.
            const auto& s = std::get<std::string>(data_);
            return s == "true" || s == "1";
        }
        default: return false;
    }
}

int Value::asInt() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Int: return std::get<int>(data_);
        case Type::Float: return toIntClamped(std::get<float>(data_));
        case Type::Double: return toIntClamped(std::get<double>(data_));
        case Type::String: {
            const auto& s = std::get<std::string>(data_);
            // Integers read exactly (no double rounding); anything else by its numeric prefix.
            long long v = 0;
            const char* b = s.data();
            while (b < s.data() + s.size() && (*b == ' ' || *b == '\t')) ++b;
            auto r = std::from_chars(b, s.data() + s.size(), v);
            // A stop at '.' means a fraction, so "12.7" is reread as a double and cut to 12. Text
            // that from_chars rejects, such as "+5" or a number beyond long long, also goes on to
            // strtod.
            if (r.ec == std::errc() && (r.ptr == s.data() + s.size() || *r.ptr != '.'))
                return toIntClamped(static_cast<double>(v));
            return toIntClamped(prefixNumber(s));
        }
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Int: return std::get<int>(data_);
        case Type::Float: return std::get<float>(data_);
        case Type::Double: return std::get<double>(data_);
        case Type::String: return prefixNumber(std::get<std::string>(data_));
        default: return 0;
    }
}

float Value::asFloat() const {
    if (type() == Type::Float) return std::get<float>(data_);
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int>(data_));
        case Type::Float: return shortest(std::get<float>(data_));
        case Type::Double: return shortest(std::get<double>(data_));
        case Type::String: return std::get<std::string>(data_);
        default: return "";
    }
}

ValueVector Value::asVector() const {
    // Copies the whole container; vector() gives access without a copy.
    if (auto* v = vector()) return *v;
    return {};
}

ValueMap Value::asMap() const {
    if (auto* m = map()) return *m;
    return {};
}

}  // namespace engine
