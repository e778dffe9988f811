#include "engine/testkit/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace engine::testkit {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = "/tmp/tdg-test-XXXXXX";
    // Without a directory a test would write wherever its paths happen to point.
    if (!::mkdtemp(pattern.data())) Log::fatal("TempDir: cannot create a directory under /tmp");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& text) const {
    fs::path full = fs::path(path_) / relative;
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) ADD_FAILURE() << "TempDir: cannot write " << full.string();
    return full.string();
}

}  // namespace engine::testkit
