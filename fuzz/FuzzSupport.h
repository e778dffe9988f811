#pragma once
// Set-up shared by the fuzz targets.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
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

// A fresh folder for the files a target writes, removed at exit. Without TMPDIR it lies in /dev/shm
// where that exists: a target that writes its input to a file (and a loader that saves, with a sync)
// then works in memory, and a million inputs take minutes rather than hours. Otherwise it is made
// under $TMPDIR (else /tmp), as tempDirectory makes it.
inline std::string scratchDir(const std::string& name) {
    static std::vector<std::string> made;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir;
    if (!(tmp && *tmp) && ::access("/dev/shm", W_OK) == 0) {
        dir = "/dev/shm/tdg_fuzz_" + name + ".XXXXXX";
        if (!::mkdtemp(dir.data())) {
            std::perror(("fuzz: cannot make a directory for " + name).c_str());
            std::abort();
        }
    } else {
        dir = tempDirectory("tdg_fuzz_" + name + ".");
    }
    if (made.empty()) {
        std::atexit([] {
            std::error_code ec;
            for (const std::string& d : made) std::filesystem::remove_all(d, ec);
        });
    }
    made.push_back(dir);
    return dir;
}

// The folder a target writes its inputs into, once useScratchRoot has made it.
inline std::string& scratchRoot() {
    static std::string dir;
    return dir;
}

// Makes a scratch folder the game's resource root and another ("NAME_store") its writable folder,
// with the file system's notices of missing files off: a target then writes each input where the
// game reads the file it fuzzes.
inline const std::string& useScratchRoot(const std::string& name) {
    scratchRoot() = scratchDir(name);
    auto& fs = engine::FileSystem::shared();
    fs.setResourceRoot(scratchRoot());
    fs.setWritableDirectory(scratchDir(name + "_store"));
    fs.setMissingFileNotice(false);
    return scratchRoot();
}

// Replaces the file with the bytes; not synced.
inline void writeFile(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A 1024x768 view, for loaders that lay out nodes against the design size.
inline void addView() {
    engine::View* view = engine::View::createWindowed("fuzz", 1024, 768);
    view->setDesignResolution(1024, 768);
    engine::Director::shared().setView(view);
}

}  // namespace fuzz
