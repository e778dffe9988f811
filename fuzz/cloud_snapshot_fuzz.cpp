// The cloud copy arrives from the play-services account: the player's own save, but possibly cut
// short, from another build or edited. Merging any text must not crash, and must never leave the
// store or the model file in a state that does not load again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "player/UserData.h"
#include "player/UserModelHost.h"

#ifndef TDG_ASSETS_DIR
#error "TDG_ASSETS_DIR must name the sample assets"
#endif

namespace {

// Stands in for the metagame model: it refuses a "user" element with a "bad" child, as the real
// model's lookups refuse records that name unknown static data.
class ProbeHost : public game::UserModelHost {
public:
    void saveUser() override {}
    void resetUser() override {}
    bool writeUser(pugi::xml_node) const override { return false; }
    bool hasInitializedUser() const override { return initialised; }
    void checkUser(const pugi::xml_node& element) const override {
        if (element.child("bad")) throw std::out_of_range("unknown record");
    }
    void loadUser(const pugi::xml_node& element, int64_t) override { checkUser(element); }
    bool initialised = false;
};

ProbeHost& host() {
    static ProbeHost h;
    return h;
}

bool loadsAgain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // not written
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pugi::xml_document doc;
    return text.empty() || doc.load_string(text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    engine::FileSystem::shared().setWritableDirectory(fuzz::scratchDir("cloud_snapshot"));
    engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
    engine::FileSystem::shared().setMissingFileNotice(false);
    game::UserData::shared()->setUserModelHost(&host());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::UserData* store = game::UserData::shared();
    store->loadText("");
    // A device with progress merges at once; the first byte picks whether a model exists yet.
    store->level_setCountPassed(1);
    host().initialised = size > 0 && (data[0] & 1);
    store->syncFromCloud(std::string(reinterpret_cast<const char*>(data), size));

    // The store as save() would write it, and the model file as the merge wrote it (in memory: the
    // writable directory is a scratch folder in /dev/shm).
    pugi::xml_document stored;
    const std::string text = store->fileText();
    if (!text.empty() && !stored.load_string(text.c_str())) std::abort();
    if (!loadsAgain(engine::FileSystem::shared().writableDirectory() + game::UserModelHost::PATH_TO_USER)) std::abort();
    return 0;
}
