/*
 * Parses the XML with pugixml, then walks the tree recursively to build a Value. parseMap and
 * parseVector both go through parseTop, which checks the plist root and hands its first child
 * element to a Reader. The Reader's methods return false at the first problem, having stored a
 * message and an offset, and that false travels up unchanged to parseTop, which turns the offset
 * into a line and column and logs once. A partly read tree is never handed out.
 */
#include "engine/files/Plist.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace engine::plist {

namespace {

// Real property lists nest a handful of levels; the bound keeps hostile input off the stack.
constexpr int kMaxNesting = 256;

// Holds room for a single error, since the first failure unwinds the whole recursion. Both fields
// mean something only after read has returned false.
struct Reader {
    std::string error;
    // -1 stands for an unknown position; location then adds nothing to the message.
    ptrdiff_t errorOffset = -1;

    // Returns false so that a caller can record the problem and leave in one statement.
    bool fail(const pugi::xml_node& at, std::string message) {
        error = std::move(message);
        errorOffset = at.offset_debug();
        return false;
    }

    bool read(const pugi::xml_node& node, int depth, Value& out);
    bool readDict(const pugi::xml_node& node, int depth, Value& out);
    bool readArray(const pugi::xml_node& node, int depth, Value& out);
    bool leafText(const pugi::xml_node& node, std::string& out);
};

// The result points into the characters behind s and must not outlive them. Text of nothing but
// whitespace gives an empty view.
std::string_view trimmed(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// The whole trimmed text must be one decimal number: "0x10" stops from_chars at the x and fails.
// out is left alone on failure.
bool parseInteger(std::string_view s, Value& out) {
    s = trimmed(s);
    // from_chars takes a leading "-" but not a "+".
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number beyond the long long range fails here too, through r.ec, instead of becoming a
    // double.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    // 2147483647 stays an int; 2147483648 is one above INT_MAX and becomes a double.
    if (v >= INT_MIN && v <= INT_MAX) {
        out = Value(static_cast<int>(v));
    } else {
        out = Value(static_cast<double>(v));
    }
    return true;
}

// from_chars ignores the locale, so the decimal separator is "." everywhere and "1,5" fails at the
// comma.
bool parseReal(std::string_view s, Value& out) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = Value(v);
    return true;
}

// The text of a leaf element: its character data and CDATA sections joined.
bool Reader::leafText(const pugi::xml_node& node, std::string& out) {
    out.clear();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        // A comment or a CDATA section splits the text into several nodes: "a", a comment and "b"
        // come back as "ab".
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            out += c.value();
        } else if (c.type() == pugi::node_element) {
            return fail(c, std::string("unexpected <") + c.name() + "> inside <" + node.name() + ">");
        }
    }
    return true;
}

// Chooses by element name. Containers go to readDict or readArray, which call back here with depth
// + 1 for each value.
bool Reader::read(const pugi::xml_node& node, int depth, Value& out) {
    // parseTop starts at depth 1, so 256 levels pass and a value on level 257 is refused before
    // anything below it is visited.
    if (depth > kMaxNesting) {
        return fail(node, "nested deeper than " + std::to_string(kMaxNesting) + " levels");
    }
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return readDict(node, depth, out);
    if (std::strcmp(name, "array") == 0) return readArray(node, depth, out);
    if (std::strcmp(name, "true") == 0) {
        out = Value(true);
        return true;
    }
    if (std::strcmp(name, "false") == 0) {
        out = Value(false);
        return true;
    }
    std::string text;
    // Text is kept with its surrounding whitespace; only the numbers are trimmed.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
        std::strcmp(name, "data") == 0) {
        if (!leafText(node, text)) return false;
        out = Value(std::move(text));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        if (!leafText(node, text)) return false;
        // An empty element ends here as well: leafText gives "" and parseInteger refuses it.
        return parseInteger(text, out) || fail(node, "bad integer \"" + text + "\"");
    }
    if (std::strcmp(name, "real") == 0) {
        if (!leafText(node, text)) return false;
        return parseReal(text, out) || fail(node, "bad real \"" + text + "\"");
    }
    return fail(node, std::string("unknown element <") + name + ">");
}

// Walks in pairs: c stands on a key, v on the next element, and the walk resumes after v. The map
// is local, so out is set only once the whole dict has been read.
bool Reader::readDict(const pugi::xml_node& node, int depth, Value& out) {
    ValueMap map;
    pugi::xml_node c = node.first_child();
    while (c) {
        // A dict holding only a line break has one whitespace text node; skipping it gives an
        // empty map.
        if (c.type() != pugi::node_element) {
            c = c.next_sibling();
            continue;
        }
        if (std::strcmp(c.name(), "key") != 0) {
            return fail(c, std::string("<key> expected in <dict>, found <") + c.name() + ">");
        }
        std::string key;
        if (!leafText(c, key)) return false;
        pugi::xml_node v = c.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        // Two keys in a row do not end here: the second is taken as the value, and read refuses it
        // as an unknown element.
        if (!v) return fail(c, "key \"" + key + "\" has no value");
        Value value;
        if (!read(v, depth + 1, value)) return false;
        // A repeated key keeps its last value.
        map.insert_or_assign(std::move(key), std::move(value));
        c = v.next_sibling();
    }
    out = Value(std::move(map));
    return true;
}

// Items keep document order; one bad item fails the whole array.
bool Reader::readArray(const pugi::xml_node& node, int depth, Value& out) {
    ValueVector items;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        Value value;
        if (!read(c, depth + 1, value)) return false;
        items.push_back(std::move(value));
    }
    out = Value(std::move(items));
    return true;
}

std::string location(std::string_view text, ptrdiff_t offset) {
    if (offset < 0 || static_cast<size_t>(offset) > text.size()) return {};
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < static_cast<size_t>(offset); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return " (line " + std::to_string(line) + ", column " +
           std::to_string(static_cast<size_t>(offset) - lineStart + 1) + ")";
}

void report(const std::string& origin, const std::string& message) {
    logAt(LogLevel::Warn, "engine", "cannot read property list %s: %s", origin.c_str(), message.c_str());
}

// The top value of the document, or Null after one log line.
Value parseTop(std::string_view text, const std::string& origin) {
    pugi::xml_document doc;
    // Whitespace-only text is kept where it is a string's whole content.
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(),
                                                   pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        report(origin, std::string(parsed.description()) + location(text, parsed.offset));
        return {};
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") != 0) {
        report(origin, std::string("the root element is <") + root.name() + ">, not <plist>");
        return {};
    }
    // Only the first element below the root is read.
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) {
        report(origin, "<plist> holds no value");
        return {};
    }
    Reader reader;
    Value value;
    if (!reader.read(top, 1, value)) {
        report(origin, reader.error + location(text, reader.errorOffset));
        return {};
    }
    return value;
}

// Null does not reach the default case, because both callers return on isNull first.
const char* typeName(const Value& v) {
    switch (v.type()) {
        case Value::Type::Map: return "a dict";
        case Value::Type::Vector: return "an array";
        case Value::Type::String: return "a string";
        case Value::Type::Bool: return "a boolean";
        default: return "a number";
    }
}

}  // namespace

ValueMap parseMap(std::string_view text, const std::string& origin) {
    Value top = parseTop(text, origin);
    // Null means that parseTop has already logged: each successful read sets a non-null value.
    if (top.isNull()) return {};
    // top is a local, so its contents can be moved out instead of copied.
    if (ValueMap* map = top.map()) return std::move(*map);
    report(origin, std::string("the top value is ") + typeName(top) + ", not a dict");
    return {};
}

ValueVector parseVector(std::string_view text, const std::string& origin) {
    Value top = parseTop(text, origin);
    if (top.isNull()) return {};
    if (ValueVector* items = top.vector()) return std::move(*items);
    report(origin, std::string("the top value is ") + typeName(top) + ", not an array");
    return {};
}

}  // namespace engine::plist
