// The battlefield layer reads two hand-edited files as a level loads: the level file's decorations
// (and its background and wave cooldown) and "ini/gameparams.xml"; a creep met for the first time
// brings its unit info icon ("ini/tutorial/units/unitinfoicon.xml"), whose tap opens the creep's
// page. No file may crash them, and nothing made from them may outlive them.
//
// The input is the file of the first level and, as it stands, the game parameters, the icon and the
// rat's page; the level is loaded onto a board shown by a fresh battlefield layer, and its first wave
// is started (the board's own frames are the level-file target's); then a rat's icon is made and
// tapped.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Registration.h"
#include "battle/GameLayer.h"
#include "battle/UnitInfo.h"
#include "board/GameBoard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Macros.h"
#include "fuzz/FuzzSupport.h"
#include "player/LevelDescriptor.h"
#include "units/Unit.h"

namespace {


void writeText(const std::string& path, const std::string& text) {
    fuzz::writeFile(fuzz::scratchRoot() + "/" + path, text.data(), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    game::registration();
    fuzz::addView();
    fuzz::useScratchRoot("battlefield");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(fuzz::scratchRoot() + "/ini/maps/animations");
    fs.createDirectory(fuzz::scratchRoot() + "/ini/units");
    fs.createDirectory(fuzz::scratchRoot() + "/ini/tutorial/units");
    // A decoration's description for the file to name ("tree").
    writeText("ini/maps/animations/tree.xml", "<node><node type=\"sprite\" name=\"tree\"/></node>");
    writeText("ini/units/rat.xml",
              "<unit unittype=\"creep\" name=\"rat\" health=\"10\" velocity=\"40\"><machine_unit><transitions>"
              "<sleep move=\"move\"/><move die=\"death\"/><death stop=\"stop\"/></transitions></machine_unit></unit>");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(fuzz::scratchRoot() + "/ini/maps/map0.xml", data, size);
    fuzz::writeFile(fuzz::scratchRoot() + "/ini/gameparams.xml", data, size);
    fuzz::writeFile(fuzz::scratchRoot() + "/ini/tutorial/units/unitinfoicon.xml", data, size);
    fuzz::writeFile(fuzz::scratchRoot() + "/ini/tutorial/units/rat.xml", data, size);
    game::Macros::clear();
    {
        game::IntrusivePtr<game::GameBoard> board = game::make_intrusive<game::GameBoard>();
        game::IntrusivePtr<game::GameLayer> layer = game::GameLayer::create(nullptr, board);
        if (!layer) std::abort();
        board->setLayer(layer.get());
        board->loadLevel(game::LevelDescriptor(0, game::GameMode::normal));
        (void)layer->getDecorations("base_point");
        (void)layer->getObjectInLocation(engine::Vec2(100, 100));
        layer->startWave(nullptr, 0, 0);
        board = nullptr;
        layer->cleanup();
        layer = nullptr;

        game::IntrusivePtr<game::UnitInfo> icon = game::UnitInfo::create("rat");
        if (!icon) std::abort();
        game::IntrusivePtr<engine::Node> holder = engine::Node::create();
        holder->addChild(icon.get());
        icon->cb_click(nullptr);
        if (icon->parent()) std::abort();
        icon->cleanup();
        holder->cleanup();
    }
    engine::AutoreleasePool::bottom().drain();
    if (!game::all_units().empty()) std::abort();
    engine::Device::shared().clearRecords();
    return 0;
}
