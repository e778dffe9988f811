#pragma once
// Fresh scratch directories for the test kit, the benchmarks and the fuzz targets.

#include <string>

namespace engine {

// Makes a new directory "<prefix>XXXXXX" under $TMPDIR, or /tmp when TMPDIR is unset or empty, and
// returns its absolute path without a trailing "/"; empty (with errno set) when it cannot be made.
// The caller removes it.
std::string makeTempDirectory(const std::string& prefix);

}  // namespace engine
