// Configuration files ship with the game but are edited by hand and rewritten per build; no input
// may crash the table or leave it holding text that was never in the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "core/Config.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "framework/Macros.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string& root() {
    static std::string dir;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    root() = fuzz::scratchDir("config");
    std::string ini = root() + "/ini";
    mkdir(ini.c_str(), 0755);
    engine::FileSystem::shared().setResourceRoot(root());
    engine::FileSystem::shared().setMissingFileNotice(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(root() + "/ini/config.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::Macros::clear();
    game::Macros::set("loop", "##loop##");  // values may name macros, a self-referencing one included
    game::Config config;
    config.load("ini/config.xml");

    // Every stored key came from the file and reads back; the typed readers take any text.
    for (const auto& [key, value] : config.params.values()) {
        if (key.empty() || config.get(key) != value) std::abort();
        (void)config.get<int>(key);
        (void)config.get<float>(key);
        (void)config.get<bool>(key);
        (void)config.get<engine::Size>(key);
        if (config.getKeyByValue(value).empty()) std::abort();
    }
    config.setDefaultValue("speedRate", "2");
    return 0;
}
