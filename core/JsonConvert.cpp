/*
 * Reads JSON text into rapidjson documents and writes values back as compact text. For reading,
 * parseJson lets the SAX reader send events to a ValueBuilder, which stacks finished values and
 * folds them into containers until one root is left; that root is swapped into the document. For
 * writing, writeJson walks the value recursively and appends to one output string. The values live
 * in the allocator of the target document, so they stay valid after the builder and the text
 * buffer are gone.
 */
#include "core/JsonConvert.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace game {

namespace {

using rapidjson::SizeType;
using rapidjson::Value;

// Receives the reader's events and keeps the values under construction on its own stack, so that
// rapidjson's internal stack is never used. Containers are assembled when they end: their members
// or elements are the top entries of the stack.
class ValueBuilder {
public:
    explicit ValueBuilder(rapidjson::Document::AllocatorType& allocator) : allocator_(allocator) {}

    bool Null() { return push(Value()); }
    bool Bool(bool b) { return push(Value(b)); }
    bool Int(int i) { return push(Value(i)); }
    bool Uint(unsigned u) { return push(Value(u)); }
    bool Int64(int64_t i) { return push(Value(i)); }
    bool Uint64(uint64_t u) { return push(Value(u)); }
    bool Double(double d) { return push(Value(d)); }
    // Only called when numbers are parsed as strings, which the parse below never asks for.
    bool RawNumber(const char*, SizeType, bool) { return false; }
    // The reader's pointer leads into the parse buffer, which ends with parseJson, so the
    // characters are copied into the document's allocator whatever the reader's copy flag says.
    bool String(const char* s, SizeType length, bool) { return push(Value(s, length, allocator_)); }
    // A key is stacked like any string value, so an open object lies on the stack as name, value,
    // name, value.
    bool Key(const char* s, SizeType length, bool copy) { return String(s, length, copy); }

    bool StartObject() { return enter(); }
    bool EndObject(SizeType members) {
        Value object(rapidjson::kObjectType);
        // The reader reports the member count, so no start marker is stacked. For
        // {"a":1,"b":[2,3]} the array end finds five entries and folds the top two, leaving a, 1,
        // b, [2,3]; the object end then takes 4 - 2 * 2 = 0 as its first entry.
        const size_t first = stack_.size() - 2 * size_t(members);
        // AddMember and PushBack move their arguments and leave nulls behind, so leave() erases
        // only emptied entries.
        for (size_t i = first; i < stack_.size(); i += 2) object.AddMember(stack_[i], stack_[i + 1], allocator_);
        return leave(first, std::move(object));
    }
    bool StartArray() { return enter(); }
    bool EndArray(SizeType elements) {
        Value array(rapidjson::kArrayType);
        const size_t first = stack_.size() - size_t(elements);
        array.Reserve(elements, allocator_);
        for (size_t i = first; i < stack_.size(); ++i) array.PushBack(stack_[i], allocator_);
        return leave(first, std::move(array));
    }

    bool tooDeep() const { return tooDeep_; }
    // Valid only after a successful parse, when exactly one value is left on the stack; after an
    // error the stack may be empty or hold loose parts.
    Value& root() { return stack_.back(); }

private:
    bool push(Value&& v) {
        stack_.push_back(std::move(v));
        return true;
    }
    bool enter() {
        // Level 512 is still accepted and level 513 refused. Returning false makes the reader stop
        // with a general termination error, so tooDeep_ records the real reason for the message.
        if (++depth_ > kJsonMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }
    bool leave(size_t first, Value&& container) {
        stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(first), stack_.end());
        --depth_;
        return push(std::move(container));
    }

    rapidjson::Document::AllocatorType& allocator_;
    std::vector<Value> stack_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

void writeString(const char* s, size_t length, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, because where char is signed the bytes from 0x80 up would compare as negative
        // and be escaped as control characters. As it is, UTF-8 sequences pass through unchanged.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

template <class N>
void writeInteger(N n, std::string& out) {
    // The longest 64-bit integers take 20 characters, sign included, so to_chars cannot run out of
    // room. It writes no terminating NUL, which is why the text is appended by its end pointer.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, end);
}

void writeDouble(double d, std::string& out) {
    // JSON has no notation for infinity or NaN, so such a number comes back as null and not as a
    // number.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buffer[32];
    // to_chars gives the shortest text that reads back as the same double, at most 24 characters.
    // 0.1 stays "0.1" and 1e30 becomes "1e+30", while 1.0 comes out as "1" and needs the suffix
    // below.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    out += text;
    // Keeps the number a double when it is read back.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void write(const Value& v, std::string& out) {
    switch (v.GetType()) {
        case rapidjson::kNullType: out += "null"; return;
        case rapidjson::kFalseType: out += "false"; return;
        case rapidjson::kTrueType: out += "true"; return;
        case rapidjson::kStringType: writeString(v.GetString(), v.GetStringLength(), out); return;
        case rapidjson::kNumberType:
            // An integer can satisfy several of these tests, so the first one that fits decides:
            // 3000000000 fails IsInt and goes out as unsigned, -3000000000 as a 64-bit int. Only
            // values above the signed 64-bit range reach the last branch.
            if (v.IsDouble()) writeDouble(v.GetDouble(), out);
            else if (v.IsInt()) writeInteger(v.GetInt(), out);
            else if (v.IsUint()) writeInteger(v.GetUint(), out);
            else if (v.IsInt64()) writeInteger(v.GetInt64(), out);
            else writeInteger(v.GetUint64(), out);
            return;
        case rapidjson::kObjectType: {
            out += '{';
            bool first = true;
            for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
                if (!first) out += ',';
                first = false;
                writeString(m->name.GetString(), m->name.GetStringLength(), out);
                out += ':';
                write(m->value, out);
            }
            out += '}';
            return;
        }
        case rapidjson::kArrayType: {
            out += '[';
            for (SizeType i = 0; i < v.Size(); ++i) {
                if (i) out += ',';
                write(v[i], out);
            }
            out += ']';
            return;
        }
    }
}

}  // namespace

bool parseJson(rapidjson::Document& document, const std::string& text, std::string* error) {
    // The in-situ stream takes a NUL as the end of its input, so anything after an embedded one
    // would go unnoticed.
    if (text.find('\0') != std::string::npos) {
        if (error) *error = "the text holds a NUL byte";
        return false;
    }
    // Parsed in place: strings are unescaped inside this copy, so the reader needs no stack.
    std::vector<char> buffer(text.begin(), text.end());
    // The terminator is what stops the reader, as a vector adds none of its own. An empty text
    // becomes a lone NUL and fails as an empty document.
    buffer.push_back('\0');
    rapidjson::InsituStringStream stream(buffer.data());
    ValueBuilder builder(document.GetAllocator());
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseInsituFlag>(stream, builder);
    if (result.IsError()) {
        if (error) {
            *error = builder.tooDeep() ? "nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels"
                                       : std::string(rapidjson::GetParseError_En(result.Code()));
            *error += " at offset " + std::to_string(result.Offset());
        }
        return false;
    }
    // The cast selects the swap of plain values, which exchanges only the root and leaves the
    // document's allocator, owner of the new values, in place. The old value goes to the builder
    // and ends with it.
    static_cast<Value&>(document).Swap(builder.root());
    return true;
}

std::string writeJson(const rapidjson::Value& value) {
    std::string out;
    write(value, out);
    return out;
}

template <>
rapidjson::Document strTo<rapidjson::Document>(const std::string& text) {
    // The text "null" also gives a null document, so a caller that must notice a failure needs the
    // result of parseJson.
    rapidjson::Document document;
    if (!parseJson(document, text)) document.SetNull();
    return document;
}

template <>
std::string toStr<rapidjson::Document>(const rapidjson::Document& document) {
    return writeJson(document);
}

}  // namespace game
