// "ini/realgold.xml" gives the gold a new player gets once. No file may crash the level table's
// start or the grant, whatever number it holds, and the grant happens once: the flag it sets stops
// a second one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/UserDataKeys.h"
#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"

namespace {

std::string& goldPath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("realgold");
    auto& fs = engine::FileSystem::shared();
    fs.setResourceRoot(root);
    fs.setWritableDirectory(fuzz::scratchDir("realgold_store"));
    fs.setMissingFileNotice(false);
    fs.createDirectory(root + "/ini");
    goldPath() = root + "/ini/realgold.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(goldPath(), data, size);
    game::UserData* store = game::UserData::shared();
    game::ScoreCounter* counter = game::ScoreCounter::shared();
    // A new player with some gold already, or none.
    store->write_string(game::userkeys::kAwardObtainedForRealDefault, "0");
    counter->setMoney(game::mg::Resource::Crystals, size % 2 ? 2147483000 : 0, false);

    game::LevelParams* table = game::LevelParams::shared();
    table->onCreate();
    if (store->get<int>(game::userkeys::kAwardObtainedForRealDefault, 0) != 1) std::abort();
    const int granted = counter->getMoney(game::mg::Resource::Crystals);
    table->onCreate();  // the flag is set: nothing more
    if (counter->getMoney(game::mg::Resource::Crystals) != granted) std::abort();
    return 0;
}
