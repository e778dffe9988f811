/*
 * Converts a line of key:value pairs into the map and back, with macros expanded as values are
 * stored and commas inside values carried as the byte 0x01.
 */
#include "framework/ParamCollection.h"

#include <algorithm>

#include "framework/Macros.h"

namespace game {

void ParamCollection::parse(const std::string& text) {
    size_t start = 0;
    while (start < text.size() || (start == 0 && text.empty())) {
        size_t end = text.find(delimiter, start);
        std::string segment = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only the first ':' splits the pair, so "b:x:y" gives key "b" and value "x:y".
        size_t pair = segment.find(delimiter_pair);
        std::string key = segment.substr(0, pair);
        std::string value = pair == std::string::npos ? std::string() : segment.substr(pair + 1);
        // The commas come back after the line has been cut, so they cannot split the value.
        std::replace(value.begin(), value.end(), delimiter_invalue, delimiter);
        if (!key.empty()) set(key, Macros::parse(value), true);
        // Empty text makes one pass with an empty key and leaves here; without this exit, end + 1
        // would wrap to 0.
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void ParamCollection::set(const std::string& key, const std::string& value, bool replace) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(key, Macros::parse(value));
    else if (replace) it->second = Macros::parse(value);
}

std::string ParamCollection::get(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

std::string ParamCollection::string() const {
    std::string out;
    bool first = true;
    for (const auto& [key, value] : values_) {
        if (!first) out += delimiter;
        first = false;
        out += key;
        // An empty value is written as the bare key, which parse() reads back as an empty value.
        if (value.empty()) continue;
        out += delimiter_pair;
        std::string escaped = value;
        std::replace(escaped.begin(), escaped.end(), delimiter, delimiter_invalue);
        out += escaped;
    }
    return out;
}

}  // namespace game
