// "ini/towers.xml" is the towers' balance table, edited by hand. No table may crash it, loop for
// ever over a tower's levels, or give a price, sell value or figure that is not a number: broken
// elements, price lists of any text, rates of "nan" or past the float range, skills of any shape,
// and towers whose level files claim thousands of levels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/Singlton.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "player/UserData.h"
#include "units/Unit.h"
#include "units/qxTowersInfo.h"

namespace {

std::string& tablePath() {
    static std::string path;
    return path;
}

void writeText(const std::string& path, const std::string& text) { fuzz::writeFile(path, text.data(), text.size()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("towers");
    auto& fs = engine::FileSystem::shared();
    fs.setResourceRoot(root);
    fs.setWritableDirectory(fuzz::scratchDir("towers_store"));
    fs.setMissingFileNotice(false);
    fs.createDirectory(root + "/ini");
    fs.createDirectory(root + "/ini/units");
    tablePath() = root + "/ini/towers.xml";
    // Two towers with level files: one of three levels, one that claims far more than it has.
    writeText(root + "/ini/units/arrow1.xml",
              R"(<unit name="arrow" unittype="tower" maxlevel="3" radius="100" damage="10"><machine_unit><params>)"
              R"(<state_readyfire charge_volume="2" delay="0.5"/><state_charging duration="1"/></params></machine_unit></unit>)");
    writeText(root + "/ini/units/arrow2.xml", R"(<unit template="ini/units/arrow1.xml" radius="1e39" damage="nan"/>)");
    writeText(root + "/ini/units/huge1.xml", R"(<unit maxlevel="4000000000"/>)");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(tablePath(), data, size);
    game::UserData::shared()->loadText("");
    game::resetSingletons();

    game::qxTowersInfo* table = game::qxTowersInfo::shared();
    std::list<std::string> names;
    table->fetch(names);
    names.push_back("");
    names.push_back("nosuchtower");
    for (const std::string& name : names) {
        for (unsigned level : {0u, 1u, 2u, 3u, 4u, 1000u}) {
            table->getCost(name, level);
            table->getCostLab(name, level);
            table->getSellCost(name, level);
            table->get_dmg(name, level);
            table->get_rng(name, level);
            table->get_spd(name, level);
            table->get_desc(name, level);
            if (!(table->radiusInPixels(name, level) == table->radiusInPixels(name, level))) std::abort();
        }
        table->get_playable(name, true);
        table->set_playable(name, true);
        table->set_playable(name, false);
        table->isPresent(name);
        table->get_purchased(name);
        table->getLevelToUnlock(name);
        for (const game::TowerSkill& skill : table->getSkills(name)) (void)skill.levels.size();
    }
    table->get_playable_tower_name(0);
    table->getLocksPresentTowersCount();
    table->presentAll(std::string(reinterpret_cast<const char*>(data), size < 16 ? size : 16));
    for (const auto& [name, info] : table->getAll())
        if (info.damage.size() > game::qxTowersInfo::kMaxTowerLevels) std::abort();
    game::resetSingletons();
    engine::AutoreleasePool::bottom().drain();
    if (!game::all_units().empty()) std::abort();
    return 0;
}
