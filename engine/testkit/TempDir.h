#pragma once
// A fresh directory under $TMPDIR (else /tmp) for one test, removed with everything in it at
// destruction.

#include <string>

namespace engine::testkit {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Absolute, without a trailing "/".
    const std::string& path() const { return path_; }
    // Writes a file below the directory, creating its parent folders; returns its full path.
    std::string write(const std::string& relative, const std::string& text) const;

private:
    std::string path_;
};

}  // namespace engine::testkit
