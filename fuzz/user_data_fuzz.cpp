// The key/value store file lives on the player's device, where it can be cut short, damaged or
// edited. Whatever it holds, loading must not crash, and what the store saves afterwards must load
// again: one unreadable save would cost the player everything at the next start.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <pugixml.hpp>

#include "core/UserDataBase.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string& storePath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string dir = fuzz::tempDirectory("fuzz_user_data_");
    engine::FileSystem::shared().setWritableDirectory(dir);
    storePath() = engine::FileSystem::shared().writableDirectory() + game::UserDataBase::PATH_TO_SAVE;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(storePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::UserDataBase store;

    // Read every key the file holds, then write one built from the input, valid or not.
    for (pugi::xml_node e = store.getXmlRoot().first_child(); e; e = e.next_sibling()) {
        (void)store.get<int>(e.name(), 0);
        (void)store.get<float>(e.name(), 1.f);
        (void)store.get_string(e.name(), "default");
    }
    const size_t keyLength = size < 12 ? size : 12;
    const std::string key(reinterpret_cast<const char*>(data), keyLength);
    store.write_string(key, std::string(reinterpret_cast<const char*>(data), size));
    store.incremenPlayedRewardedVideoCount();
    (void)store.getElapsedTimeTimeFromFirstLaunch();
    if (!store.save()) std::abort();

    pugi::xml_document reread;
    if (!reread.load_file(storePath().c_str(), pugi::parse_default, pugi::encoding_auto)) std::abort();
    return 0;
}
