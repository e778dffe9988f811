// "ini/levels.xml" ships with the game but is edited by hand. No table in it may crash the level
// table or its queries, and every level's price is one resource: fuel when it has a fuel price,
// gold otherwise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/Config.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "player/LevelParams.h"

namespace {

std::string& levelsPath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("levels");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(root + "/ini/maps");
    fs.setResourceRoot(root);
    fs.setWritableDirectory(root);
    std::ofstream(root + "/ini/maps/map0.xml")
        << "<level><normal startscore=\"10\" healths=\"3\"/><hard healths=\"1\"/><waves><w/></waves></level>";
    std::ofstream(root + "/ini/maps/survival_0.xml") << "<level healths=\"2\"><waves><w/><w/></waves></level>";
    levelsPath() = root + "/ini/levels.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(levelsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::Config::shared()->params.set("useFuel", size % 2 ? "yes" : "no");
    game::LevelParams* table = game::LevelParams::shared();
    table->loadLevelParams();
    for (const auto& [level, info] : table->getAllLevels()) {
        for (int n = -1; n <= 4; ++n) (void)table->getReward(level, n);
        (void)table->getMaxStars(level);
        const auto [resource, amount] = table->getPayForLevel(level);
        const bool fuel = info.fuel > 0;
        if (fuel != (resource == game::mg::Resource::Fuel) || amount != (fuel ? info.fuel : info.gold)) std::abort();
    }
    for (int waves : {-7, 0, 12, 2147483647}) (void)table->getRankOnSurvival(waves);
    return 0;
}
