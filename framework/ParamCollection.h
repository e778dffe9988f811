#pragma once
// A small string dictionary written as one line of text: key:value pairs separated by commas
// ("a:1,b:two,flag"). Node files use the line form in attributes; every loadable node keeps one as
// its parameters; analytics events carry one as their payload.

#include <map>
#include <string>

namespace game {

class ParamCollection {
public:
    static constexpr char delimiter = ',';
    static constexpr char delimiter_pair = ':';
    // Stands for a ',' inside a value in the line form.
    static constexpr char delimiter_invalue = '\x01';

    ParamCollection() = default;
    explicit ParamCollection(const std::string& text) { parse(text); }

    // Adds the entries of a line, replacing entries with the same keys. A segment without ':' is a key
    // with an empty value; the value is everything after the first ':'; empty keys are skipped.
    // Values are macro-expanded at parse time; keys are taken as written.
    void parse(const std::string& text);

    // Stores the macro-expanded value; an existing key changes only when replace is true.
    void set(const std::string& key, const std::string& value, bool replace = true);
    std::string get(const std::string& key, const std::string& defaultValue = std::string()) const;
    bool isExist(const std::string& key) const { return values_.count(key) != 0; }

    // The line form, entries in key order; parses back to the same collection when no key is empty
    // or holds ',' or ':', and no value holds a macro reference or the byte 0x01.
    std::string string() const;
    void tolog() const {}

    bool empty() const { return values_.empty(); }
    const std::map<std::string, std::string>& values() const { return values_; }
    bool operator==(const ParamCollection& o) const { return values_ == o.values_; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace game
