#pragma once
// The process's launch arguments as key/value pairs ("-root assets -scenario s.xml"), so that a desktop
// or test launcher can pass settings. Android does not call parse, so there every lookup answers empty.

#include <map>
#include <string>

namespace game {

class AppArguments {
public:
    static AppArguments inst;

    // argv[0] is skipped; the rest is read in pairs, key then value, while a full pair remains (a last
    // key without a value is ignored). Keys are kept verbatim, dashes included; a repeated key takes
    // the later value.
    void parse(int argc, const char* const* argv);

    // The value, or the empty string when the key is absent.
    const std::string& get(const std::string& key) const;
    // A key given with an empty value is present.
    bool has(const std::string& key) const;
    const std::map<std::string, std::string>& getAll() const { return args_; }

private:
    std::map<std::string, std::string> args_;
};

}  // namespace game
