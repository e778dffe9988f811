#pragma once
// The process-wide macro table: values in node files and settings may hold references ##name##
// that are replaced, when the value is used, by the text stored under the name.
//
// Reached as xmlLoader::macros. Engine thread only; the table is not guarded.

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class Macros {
public:
    static void set(const std::string& name, const std::string& value);
    // The stored value, or the name itself when there is none.
    static std::string get(const std::string& name);
    static void erase(const std::string& name);
    static void clear();

    // Replaces the first pair of delimiters and the name between them by the name's value (the bare
    // name when unset), then starts again from the beginning, until no pair is left. So a value that
    // refers to other macros is expanded in turn. A chain that never ends (a macro that expands back
    // to itself) stops after 10,000 replacements, or once the text passes 64 KiB, with one log line,
    // and the text is returned as it stands.
    static std::string parse(const std::string& text);
    // The same without a copy when the text holds no macro: the text itself, else the expansion
    // written to storage.
    static const std::string& parse(const std::string& text, std::string& storage);

    // Sets macros for the length of a scope. At its end, in reverse order, each name gets back the
    // value it had before the scope, or is erased when it had none, so nested scopes that set the
    // same name (the unit loads) see the outer value again.
    class Temporal {
    public:
        using Pairs = std::vector<std::pair<std::string, std::string>>;
        Temporal(std::initializer_list<std::pair<std::string, std::string>> pairs);
        explicit Temporal(const Pairs& pairs);
        ~Temporal();
        Temporal(const Temporal&) = delete;
        Temporal& operator=(const Temporal&) = delete;

    private:
        void setAll(const Pairs& pairs);
        std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
    };

    static constexpr size_t kMaxReplacements = 10000;
    static constexpr size_t kMaxExpandedSize = 64u << 10;
};

}  // namespace game
