/*
 * Fills a map from the launch arguments and answers lookups from it by reference.
 */
#include "core/AppArguments.h"

#include "core/Constants.h"

namespace game {

AppArguments AppArguments::inst;

void AppArguments::parse(int argc, const char* const* argv) {
    // Null entries become empty texts, because a std::string must not be built from a null
    // pointer.
    for (int i = 1; i + 1 < argc; i += 2) args_[argv[i] ? argv[i] : ""] = argv[i + 1] ? argv[i + 1] : "";
}

const std::string& AppArguments::get(const std::string& key) const {
    auto it = args_.find(key);
    return it == args_.end() ? STD_STRING_EMPTY : it->second;
}

bool AppArguments::has(const std::string& key) const { return args_.count(key) != 0; }

}  // namespace game
