#pragma once
// Collects log lines for the life of the object, in place of the installed sink.
//
// Captures nest: every live capture receives every line. When the last one ends, the sink that was
// installed before the first one is put back. Lines may arrive from any thread.

#include <string>
#include <vector>

namespace engine::testkit {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines logged so far, without their tags, in order.
    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;
    // The number of lines that contain the text.
    int count(const std::string& text) const;

private:
    friend struct CaptureRegistry;
    std::vector<std::string> lines_;
};

}  // namespace engine::testkit
