/*
 * Builds a template from the base directory, stripped of trailing slashes, and lets mkdtemp
 * replace the six X characters in place.
 */
#include "engine/files/TempDirectory.h"

#include <stdlib.h>

#include <cstdlib>

namespace engine {

std::string makeTempDirectory(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string pattern = base + "/" + prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace engine
