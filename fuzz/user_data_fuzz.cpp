// The key/value store file lives on the player's device, where it can be cut short, damaged or
// edited. Whatever it holds, loading must not crash, every key it names must read back through the
// index, and what the store writes afterwards must load again: one unreadable save would cost the
// player everything at the next start.
//
// The input is the file's text, given to the store in memory as the file would be; the written file
// is the text that save() would write.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "core/UserDataBase.h"
#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    engine::FileSystem::shared().setWritableDirectory(fuzz::scratchDir("user_data"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static game::UserDataBase store;
    const std::string text(reinterpret_cast<const char*>(data), size);
    store.loadText(text);

    // Every key the document holds reads back: the first element of its name is the key's.
    for (pugi::xml_node e = store.getXmlRoot().first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element || !game::UserDataBase::isValidKey(e.name())) continue;
        pugi::xml_node first = store.getXmlRoot().child(e.name());
        const char* expected = first.attribute("value") ? first.attribute("value").value() : "default";
        if (store.get_string(e.name(), "default") != expected) std::abort();
        (void)store.get<int>(e.name(), 0);
        (void)store.get<float>(e.name(), 1.f);
    }
    // A key built from the input, valid or not, and the counters at whatever the file holds.
    const size_t keyLength = size < 12 ? size : 12;
    const std::string key(reinterpret_cast<const char*>(data), keyLength);
    store.write_string(key, text);
    if (game::UserDataBase::isValidKey(key) && store.get_string(key) != text.c_str()) std::abort();
    store.incremenPlayedRewardedVideoCount();
    (void)store.getElapsedTimeTimeFromFirstLaunch();

    pugi::xml_document reread;
    const std::string written = store.fileText();
    if (!reread.load_buffer(written.data(), written.size(), pugi::parse_default, pugi::encoding_auto)) std::abort();
    return 0;
}
