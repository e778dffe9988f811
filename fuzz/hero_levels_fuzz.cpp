// "ini/herolevels.xml" ships with the game but is edited by hand. No table may crash the hero
// experience or give a level that is not a number: thresholds of "nan", "inf" or past the float
// range, a stored experience far outside the thresholds, or one that is no number at all.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/Config.h"
#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "player/LevelDescriptor.h"
#include "player/UserData.h"
#include "units/HeroExp.h"

namespace {

std::string& tablePath() {
    static std::string path;
    return path;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("hero_levels");
    auto& fs = engine::FileSystem::shared();
    fs.setResourceRoot(root);
    fs.setWritableDirectory(fuzz::scratchDir("hero_levels_store"));
    fs.setMissingFileNotice(false);
    fs.createDirectory(root + "/ini");
    tablePath() = root + "/ini/herolevels.xml";
    game::Config::shared()->params.set("heroesCount", "3");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(tablePath(), data, size);
    // What a store may hold for each hero, chosen by the input's size.
    static const char* const kStored[] = {"nan", "-1e38", "3e38", "-inf", "150", "1e999", "abc", ""};
    // The keys and prices of earlier inputs' heroes go.
    game::UserData* store = game::UserData::shared();
    store->loadText("");
    game::Config::shared()->params = game::ParamCollection();
    game::Config::shared()->params.set("heroesCount", "3");
    game::Config::shared()->params.set("heroesCountSelectMax", "6");
    for (int hero = 1; hero <= 3; ++hero)
        store->write_string("hero_exphero" + std::to_string(hero), kStored[(size + static_cast<size_t>(hero)) % 8]);

    game::HeroExp* heroes = game::HeroExp::shared();
    heroes->onCreate();
    const int top = static_cast<int>(heroes->getMaxLevel());
    for (float exp : {-kInf, -3e38f, -1.f, 0.f, 0.5f, 99.f, 1e6f, 3e38f, kInf, kNaN}) {
        const float level = heroes->getLevel(exp);
        if (std::isfinite(exp) && !std::isfinite(level)) std::abort();
        const int whole = heroes->wholeLevel(exp);
        if (whole < 0 || whole > top) std::abort();
    }
    for (int hero = 1; hero <= 3; ++hero) {
        const std::string name = "hero" + std::to_string(hero);
        if (!std::isfinite(heroes->getEXP(name))) std::abort();
        std::vector<unsigned> points;
        heroes->skills(name, points);
        if (points.size() > 64) std::abort();
    }
    for (float exp : {-3e38f, 3e38f, kNaN}) heroes->setEXP("hero1", exp, true);
    // Every table query past its list, and the unlocks of whatever names and levels the table gives.
    for (unsigned i : {0u, 1u, 1000u, 4294967295u}) {
        heroes->getHeroLevelExtValue(i);
        heroes->getExpOnLevelFinished(i);
        heroes->getCostLevelup(i);
    }
    for (unsigned level = 0; level < 8; ++level)
        store->level_setComplete(game::LevelDescriptor(level, game::GameMode::normal));
    heroes->checkUnlockedHeroes();
    if (!heroes->checkUnlockedHeroes().empty()) std::abort();
    if (heroes->getSquad().size() > 6) std::abort();
    heroes->skillPoints("hero1");
    while (!heroes->getHeroOnTestDrive().empty()) heroes->popHeroOnTestDrive();
    return 0;
}
