// "lang/lang.xml" and its text packs ship with the game but are edited by translators; no input may
// crash the choice of language or the lookup of texts.
//
// The input is the lang.xml text, then a NUL byte, then the text of "lang/pack.plist" (the pack the
// seeds' languages name). Without a NUL the whole input is lang.xml.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "core/Language.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string& root() {
    static std::string dir;
    return dir;
}

void writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(root() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    root() = fuzz::scratchDir("lang");
    mkdir((root() + "/lang").c_str(), 0755);
    engine::FileSystem::shared().setResourceRoot(root());
    engine::FileSystem::shared().setMissingFileNotice(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    writeFile("lang/lang.xml", input.substr(0, nul));
    writeFile("lang/pack.plist", nul == std::string::npos ? std::string() : input.substr(nul + 1));
    engine::Device::shared().setLanguage(size % 2 ? engine::Language::German : engine::Language::English);

    game::Language language;
    const std::string first = language.getCurrentId();
    // Keys made of the input itself: markers, nesting and unmatched ones included.
    for (size_t at = 0; at < input.size() && at < 256; at += 17) (void)language.string(input.substr(at, 40));
    (void)language.string("#a##b#c#");
    (void)language.useOnlySystemFont();
    (void)language.getUsingSystemFontDefault();

    // Walking the languages comes back to the first one; "xx" falls back to a listed one (or none).
    const size_t limit = size + 2;  // more languages than that cannot be written in the input
    for (size_t i = 0;; ++i) {
        language.setNext();
        if (language.getCurrentId() == first) break;
        if (i == limit) std::abort();
    }
    language.set("xx");
    if (first.empty() != language.getCurrentId().empty()) std::abort();
    return 0;
}
