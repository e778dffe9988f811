// A level's own file ("ini/maps/map0.xml" and the like) is game content edited by hand; the level
// table reads its header: the waves, the lives and the starting battle money of each mode, and the
// excluded towers. No file may crash the table, and every count it reads stays a count.
//
// The input is the file of the first level, read for the level and for its hard twin, and the file
// of the first survival level.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "player/LevelDescriptor.h"
#include "player/LevelParams.h"

namespace {

std::string& root() {
    static std::string dir;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    root() = fuzz::scratchDir("level_file");
    auto& fs = engine::FileSystem::shared();
    fs.setResourceRoot(root());
    fs.setWritableDirectory(fuzz::scratchDir("level_file_store"));
    fs.setMissingFileNotice(false);
    fs.createDirectory(root() + "/ini/maps");
    const std::string levels =
        "<levels><level_1 star1=\"10\" star2=\"20\" star3=\"30\"/><!-- survival --><level_2><award score_gold=\"5\"/></level_2></levels>";
    fuzz::writeFile(root() + "/ini/levels.xml", levels.data(), levels.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(root() + "/ini/maps/map0.xml", data, size);
    fuzz::writeFile(root() + "/ini/maps/survival_0.xml", data, size);
    game::LevelParams* table = game::LevelParams::shared();
    table->loadLevelParams();
    const game::LevelDescriptor normal(0, game::GameMode::normal);
    const game::LevelDescriptor hard(0, game::GameMode::hard);
    const game::LevelDescriptor survival(0, game::GameMode::survival);
    for (const game::LevelDescriptor& level : {normal, hard, survival}) {
        if (!table->hasLevel(level)) std::abort();
        const int waves = table->getWaveCount(level);
        if (waves < 0 || static_cast<size_t>(waves) > size) std::abort();
        (void)table->getRankOnSurvival(waves);
        (void)table->getLives(level);
        (void)table->getStartGear(level);
        (void)table->getExclude(level);
        (void)table->getReward(level, 3);
    }
    return 0;
}
