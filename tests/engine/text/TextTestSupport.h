#pragma once
// Shared set-up of the text tests: a fresh font library, the fixture fonts, and DejaVuSans found
// the way the system finds it.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/testkit/EngineTest.h"
#include "engine/text/FontLibrary.h"

namespace engine::texttest {

inline std::string fixture(const std::string& name) { return std::string(TDG_FIXTURES_DIR) + "/fonts/" + name; }

// fc-match first, then Debian's fonts-dejavu-core location; "" when neither has it.
inline std::string dejaVuSans() {
    std::string path;
    if (FILE* p = ::popen("fc-match -f '%{file}' DejaVuSans 2>/dev/null", "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) path += buf;
        ::pclose(p);
    }
    if (path.find("DejaVuSans.ttf") == std::string::npos) path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return path;
    }
    return "";
}

class TextTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Missing files are reported once per library life: start each test from a clean one.
        FontLibrary::shared().reset();
    }
    void TearDown() override {
        FontLibrary::shared().reset();
        EngineTest::TearDown();
    }
};

}  // namespace engine::texttest
