// The battle's result window reads hand-edited node files as a battle ends: its window (the same
// input as "victory2.xml", "defeat2.xml" and "neutral2.xml") and the two reward rows it adds to its
// layout "layout_rewards", one per resource and bonus item. No file may crash it, whatever nodes
// are missing or of another kind than it expects ("layout_rewards", "animation_spine", the menu
// items and the progress bar), and nothing it made may outlive it.
//
// The window is made outside a battle, its rewards listed plain and doubled, its heroes shown one by
// one, the advertising rule run, and it is closed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Registration.h"
#include "battle/LevelStatisticLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Macros.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    game::registration();
    fuzz::addView();
    fuzz::useScratchRoot("result_window");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(fuzz::scratchRoot() + "/ini/gamescene");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* file : {"victory2.xml", "defeat2.xml", "neutral2.xml", "survival_reward_score.xml",
                             "survival_reward_bonusitem.xml"})
        fuzz::writeFile(fuzz::scratchRoot() + "/ini/gamescene/" + file, data, size);
    game::Macros::clear();
    {
        game::FinishLevelParams finish;
        finish.stars = 2;
        finish.healthLeft = 1;
        finish.heroExp = {{"hero1", 40}, {"hero2", 500}, {"x", -3}};
        const game::UniversalAward award{{game::mg::Resource::Crystals, 20}, {game::mg::Resource::Ticket, 1}};
        for (auto result : {game::LevelStatisticLayer::victory, game::LevelStatisticLayer::defeat,
                            game::LevelStatisticLayer::neutral}) {
            game::IntrusivePtr<game::LevelStatisticLayer> window =
                game::LevelStatisticLayer::create(nullptr, result, award, 3, finish);
            if (!window) std::abort();
            game::UniversalAward shown = award;
            shown.bonusItems["bonusitem_ice"] = 2;
            window->buildRewards(shown, false);
            window->buildRewards(shown, true);
            while (window->showNextHero()) {
            }
            window->showInterstitialVideo();
            window->x2();
            window->exit();
            window->cleanup();
        }
    }
    engine::AutoreleasePool::bottom().drain();
    engine::Device::shared().clearRecords();
    return 0;
}
