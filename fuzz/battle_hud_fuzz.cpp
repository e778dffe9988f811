// The battle's counter panel ("ini/gamescene/scorenode.xml", with "ini/gamescene/scores.xml" loaded
// over it) and the survival rank's progress node (its element of "survival_interface.xml") read
// hand-edited node files. No file may crash them, whatever counters, formats, badges, bars or knobs
// are missing, doubled or of another kind, and neither may touch the board or the layer after they
// are gone.
//
// The input is the panel's file, the extra file and the progress node's description as they stand.
// The panel is made over a fresh battlefield layer and every counter is changed; the progress node is
// loaded, put below the layer, told of finished waves and of its badges, and destroyed after the
// board and the layer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Registration.h"
#include "battle/GameLayer.h"
#include "battle/ScoreNode.h"
#include "battle/SurvivalProgressNode.h"
#include "board/GameBoard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Macros.h"
#include "fuzz/FuzzSupport.h"
#include "player/mg/Resource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    game::registration();
    fuzz::addView();
    fuzz::useScratchRoot("battle_hud");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(fuzz::scratchRoot() + "/ini/gamescene");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(fuzz::scratchRoot() + "/ini/gamescene/scorenode.xml", data, size);
    fuzz::writeFile(fuzz::scratchRoot() + "/" + game::ScoreNode::kExtraFile, data, size);
    fuzz::writeFile(fuzz::scratchRoot() + "/ini/gamescene/progress.xml", data, size);
    game::Macros::clear();
    {
        game::IntrusivePtr<game::GameBoard> board = game::make_intrusive<game::GameBoard>();
        game::IntrusivePtr<game::GameLayer> layer = game::GameLayer::create(nullptr, board);
        if (!layer) std::abort();
        board->setLayer(layer.get());

        game::IntrusivePtr<game::ScoreNode> panel = game::ScoreNode::create(layer, "ini/gamescene/scorenode.xml");
        if (!panel) std::abort();
        for (const bool opponent : {false, true}) {
            for (const int value : {0, 7, -3, 1000000}) {
                panel->on_change_money(value, opponent);
                panel->on_change_lifes(value, opponent);
                panel->updateSurvivalScore(value, opponent);
            }
            panel->displayName("player", opponent);
        }
        for (const int count : {0, 3, -1}) panel->updateWaves(1, count);
        panel->setVisibleSurvivalScore(true);
        panel->setVisibleSurvivalScore(false);
        engine::Vec2 position;
        (void)panel->providePosition(game::mg::Resource::Health, position);
        (void)panel->providePosition(game::mg::Resource::Level, position);

        game::IntrusivePtr<game::SurvivalProgressNode> progress = game::SurvivalProgressNode::create();
        if (!progress) std::abort();
        progress->load("ini/gamescene/progress.xml");
        layer->addChild(progress.get());
        progress->onEnter();
        for (const int finished : {0, 1, 5, 1000, -2}) progress->onWaveCompleteCountChanged(finished);
        progress->updateBadges();
        progress->updateProgress();

        // The board and the layer go first; the panel and the progress node must not reach them.
        board = nullptr;
        layer->cleanup();
        layer = nullptr;
        panel->cleanup();
        panel = nullptr;
        progress->onExit();
        progress = nullptr;
    }
    engine::AutoreleasePool::bottom().drain();
    engine::Device::shared().clearRecords();
    return 0;
}
