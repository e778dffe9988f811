// The controller reads the player's model file "user_sd.xml" at every start, against the game data.
// Whatever the file holds, loading must not crash: a file that reads becomes the model and is written
// back as a file that reads again to the same text; one that does not (broken XML, or a record the
// data does not define, which the model's reading throws for) is kept as "user_sd.xml.bad" byte for
// byte, and the game goes on with a fresh model.
//
// The writable directory is a scratch folder in /dev/shm, so the file and its saves stay in memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "player/BaseController.h"
#include "player/mg/DataStorage.h"
#include "player/mg/ModelUser.h"

#ifndef TDG_ASSETS_DIR
#error "TDG_ASSETS_DIR must name the sample assets"
#endif

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    auto& fs = engine::FileSystem::shared();
    fs.setResourceRoot(TDG_ASSETS_DIR);
    fs.setWritableDirectory(fuzz::scratchDir("load_user"));
    fs.setMissingFileNotice(false);
    game::mg::DataStorage::shared()->initialize_xml(fs.readText("data/data.xml"));
    game::BaseController::shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::BaseController* controller = game::BaseController::shared();
    const std::string& path = game::BaseController::PATH_TO_USER;
    fuzz::writeFile(path, data, size);
    std::remove((path + ".bad").c_str());

    const game::BaseController::UserFile found = controller->loadUser();
    if (found == game::BaseController::UserFile::Missing) std::abort();
    if (!controller->getUser() || !controller->getUser()->initialized) std::abort();
    if (found == game::BaseController::UserFile::Rejected) {
        if (slurp(path + ".bad") != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
        return 0;
    }
    // What was read is written whole, and reads again to the same file.
    controller->saveUser();
    const std::string written = slurp(path);
    if (controller->loadUser() != game::BaseController::UserFile::Read) std::abort();
    controller->saveUser();
    if (slurp(path) != written) std::abort();
    return 0;
}
