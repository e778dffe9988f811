#include "framework/Macros.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/Constants.h"
#include "core/LogOnce.h"

namespace game {

namespace {

// Looked up by the characters of the name where it stands in the text being expanded.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept {
        uint64_t h = 1469598103934665603ull;
        for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
using Table = std::unordered_map<std::string, std::string, NameHash, std::equal_to<>>;

Table& table() {
    static auto* t = new Table;  // lives for the whole process
    return *t;
}

}  // namespace

void Macros::set(const std::string& name, const std::string& value) { table()[name] = value; }

std::string Macros::get(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? name : it->second;
}

void Macros::erase(const std::string& name) { table().erase(name); }

void Macros::clear() { table().clear(); }

std::string Macros::parse(const std::string& text) {
    std::string storage;
    const std::string& result = parse(text, storage);
    return &result == &text ? text : std::move(storage);
}

namespace {

// The position of the next delimiter at or after `from`, as std::string::find would give it, by
// looking for its first character only where a second one can follow.
size_t findDelimiter(const std::string& text, size_t from) {
    static_assert(sizeof(kMacroDelimiter) == 3 && kMacroDelimiter[0] == kMacroDelimiter[1]);
    constexpr char mark = kMacroDelimiter[0];
    const char* const s = text.data();
    const size_t n = text.size();
    while (from + 1 < n) {
        const void* hit = std::memchr(s + from, mark, n - from - 1);
        if (!hit) return std::string::npos;
        const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - s);
        if (s[at + 1] == mark) return at;
        from = at + 2;
    }
    return std::string::npos;
}

}  // namespace

const std::string& Macros::parse(const std::string& text, std::string& storage) {
    constexpr size_t delimiterSize = sizeof(kMacroDelimiter) - 1;
    size_t first = findDelimiter(text, 0);
    if (first == std::string::npos) return text;
    // A lone delimiter makes no pair: nothing to replace.
    if (findDelimiter(text, first + delimiterSize) == std::string::npos) return text;

    std::string& result = storage;
    result = text;
    const auto& macros = table();
    for (size_t replacements = 0;; ++replacements) {
        // Nothing before the last replacement holds a delimiter, except that its last character and
        // the replacement's first may now form one: the search restarts one character earlier.
        first = findDelimiter(result, first == 0 ? 0 : first - 1);
        if (first == std::string::npos) return result;
        size_t second = findDelimiter(result, first + delimiterSize);
        if (second == std::string::npos) return result;
        const std::string_view name =
            std::string_view(result).substr(first + delimiterSize, second - first - delimiterSize);
        if (replacements >= kMaxReplacements || result.size() > kMaxExpandedSize) {
            log_once("macro expansion limit reached at '%s'; the text is left partly expanded", std::string(name).c_str());
            return result;
        }
        auto it = macros.find(name);
        if (it == macros.end()) {
            // The bare name: only the delimiters go (the name's view ends here).
            result.erase(second, delimiterSize);
            result.erase(first, delimiterSize);
        } else {
            result.replace(first, second + delimiterSize - first, it->second);
        }
    }
}

Macros::Temporal::Temporal(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    setAll(Pairs(pairs));
}

Macros::Temporal::Temporal(const Pairs& pairs) { setAll(pairs); }

void Macros::Temporal::setAll(const Pairs& pairs) {
    previous_.reserve(pairs.size());
    auto& macros = table();
    for (const auto& [name, value] : pairs) {
        auto it = macros.find(name);
        previous_.emplace_back(name, it == macros.end() ? std::nullopt : std::optional<std::string>(it->second));
        macros[name] = value;
    }
}

Macros::Temporal::~Temporal() {
    auto& macros = table();
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) {
        if (it->second) macros[it->first] = *it->second;
        else macros.erase(it->first);
    }
}

}  // namespace game
