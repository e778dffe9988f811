#include "framework/Macros.h"

#include <cstdint>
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

const std::string& Macros::parse(const std::string& text, std::string& storage) {
    static const std::string delimiter = kMacroDelimiter;
    size_t first = text.find(delimiter);
    if (first == std::string::npos) return text;
    // A lone delimiter makes no pair: nothing to replace.
    if (text.find(delimiter, first + delimiter.size()) == std::string::npos) return text;

    std::string& result = storage;
    result = text;
    const auto& macros = table();
    for (size_t replacements = 0;; ++replacements) {
        // Nothing before the last replacement holds a delimiter, except that its last character and
        // the replacement's first may now form one: the search restarts one character earlier.
        first = result.find(delimiter, first == 0 ? 0 : first - 1);
        if (first == std::string::npos) return result;
        size_t second = result.find(delimiter, first + delimiter.size());
        if (second == std::string::npos) return result;
        const std::string_view name =
            std::string_view(result).substr(first + delimiter.size(), second - first - delimiter.size());
        if (replacements >= kMaxReplacements || result.size() > kMaxExpandedSize) {
            log_once("macro expansion limit reached at '%s'; the text is left partly expanded", std::string(name).c_str());
            return result;
        }
        auto it = macros.find(name);
        if (it == macros.end()) {
            // The bare name: only the delimiters go (the name's view ends here).
            result.erase(second, delimiter.size());
            result.erase(first, delimiter.size());
        } else {
            result.replace(first, second + delimiter.size() - first, it->second);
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
