/*
 * Ties a scratch directory to an object's lifetime. Having no directory is fatal, while a failed
 * write marks the running test as failed and lets it go on.
 */
#include "engine/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/files/TempDirectory.h"

namespace engine::testkit {

namespace fs = std::filesystem;

TempDir::TempDir() : path_(makeTempDirectory("tdg-test-")) {
    // Without a directory a test would write wherever its paths happen to point.
    if (path_.empty()) Log::fatal("TempDir: cannot create a directory under $TMPDIR (or /tmp)");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& text) const {
    fs::path full = fs::path(path_) / relative;
    std::error_code ec;
    // The result is ignored because a missing parent folder makes the open below fail.
    fs::create_directories(full.parent_path(), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the check, so that a failed flush is caught too.
    out.close();
    if (!out) ADD_FAILURE() << "TempDir: cannot write " << full.string();
    return full.string();
}

}  // namespace engine::testkit
