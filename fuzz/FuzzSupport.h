#pragma once
// Set-up shared by the fuzz targets.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/TempDirectory.h"
#include "engine/scene/Director.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/View.h"

namespace fuzz {

// Malformed input logs a line per run; a silent sink keeps the fuzzer fast and its output readable.
inline void silenceLog() {
    engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
}

// A silent log and a started engine, for loaders that use the engine's services.
inline void startEngine() {
    silenceLog();
    engine::Runtime::start();
}

// A 1024x768 view, for loaders that lay out nodes against the design size.
inline void addView() {
    engine::View* view = engine::View::createWindowed("fuzz", 1024, 768);
    view->setDesignResolution(1024, 768);
    engine::Director::shared().setView(view);
}

// A fresh scratch directory under $TMPDIR (else /tmp), "<prefix>XXXXXX"; the target cannot run
// without it.
inline std::string tempDirectory(const std::string& prefix) {
    std::string dir = engine::makeTempDirectory(prefix);
    if (dir.empty()) {
        std::perror(("fuzz: cannot make a directory for " + prefix).c_str());
        std::abort();
    }
    return dir;
}

}  // namespace fuzz
