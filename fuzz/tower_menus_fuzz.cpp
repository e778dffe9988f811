// The build, dig and tower menus read hand-edited node files as a battle starts: their items are
// sorted by name (the "_un" twins, the confirm buttons), the build menu takes the items of a second
// file once per equipped tower and places them by its own parameters. No file may crash them, and
// nothing they made may outlive them.
//
// The input is each of the four files at once ("menucreatetower.xml", "menucreatetower_item.xml",
// "menutower.xml", "menudig.xml"); the menus are made without a battlefield, opened, driven through
// every button with and without the gold, and closed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "battle/MenuCreateTower.h"
#include "battle/MenuDig.h"
#include "battle/MenuTower.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Macros.h"
#include "fuzz/FuzzSupport.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "units/Unit.h"

namespace {


void writeText(const std::string& path, const std::string& text) {
    fuzz::writeFile(fuzz::scratchRoot() + "/" + path, text.data(), text.size());
}

void setGold(int value) { game::ScoreCounter::shared()->setMoney(game::mg::Resource::Level, value, false); }

template <class Menu>
std::vector<engine::Node*> itemsOf(Menu& menu) {
    std::vector<engine::Node*> items;
    for (size_t i = 0; i < menu.getItemsCount(); ++i) items.push_back(menu.getItem(i));
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    game::registration();
    fuzz::addView();
    fuzz::useScratchRoot("tower_menus");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(fuzz::scratchRoot() + "/ini/gamescene");
    writeText("ini/towers.xml",
              "<towers digcost=\"50\" default_playable=\"arrow\"><tower name=\"arrow\"><cost value=\"70,110\"/>"
              "<sell value=\"0.5\"/></tower></towers>");
    // Two equipped towers, one in the table.
    game::BaseController::screens().equippedTowers = [] { return std::vector<std::string>{"arrow", "", "ghost"}; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* file : {"menucreatetower.xml", "menucreatetower_item.xml", "menutower.xml", "menudig.xml"})
        fuzz::writeFile(fuzz::scratchRoot() + "/ini/gamescene/" + file, data, size);
    game::Macros::clear();
    {
        setGold(1000);
        game::IntrusivePtr<game::MenuCreateTower> build = game::MenuCreateTower::create(nullptr);
        game::IntrusivePtr<game::MenuDig> dig = game::MenuDig::create(nullptr);
        game::IntrusivePtr<game::MenuTower> menu = game::MenuTower::create(nullptr);
        if (!build || !dig || !menu) std::abort();

        build->addExludedTower("ghost");
        build->appearance();
        build->setClickPoint(engine::Vec2(100, 700));
        build->update(0);
        for (engine::Node* item : itemsOf(*build)) {
            build->onActivate(item, true);
            setGold(0);
            build->onActivate(item, false);
            setGold(1000);
            build->update(0);
        }
        build->confirmSelect(nullptr, false);
        build->confirmSelect(nullptr, true);
        build->disappearance();

        dig->appearance();
        dig->setClickPoint(engine::Vec2(10, 10));
        dig->activate(nullptr, true);
        setGold(0);
        dig->activate(nullptr, false);
        dig->confirmSelect(nullptr, false);
        dig->appearance();
        dig->confirmSelect(nullptr, true);

        game::IntrusivePtr<game::Unit> tower = game::Unit::create();
        tower->setName("arrow");
        tower->setLevel(1);
        tower->setMaxLevel(2);
        tower->setMaxLevelForLevel(2);
        menu->setUnit(tower);
        menu->appearance();
        menu->update(0);
        menu->activateSell(nullptr, true);
        setGold(1000);
        menu->activateUpgrade(nullptr, true);
        setGold(0);
        menu->update(0);
        menu->confirmUpgrade(nullptr, false);
        menu->setUnit(tower);
        menu->appearance();
        menu->flagClick(nullptr);
        menu->setUnit(nullptr);

        build->cleanup();
        dig->cleanup();
        menu->cleanup();
        tower->cleanup();
    }
    engine::AutoreleasePool::bottom().drain();
    if (!game::all_units().empty()) std::abort();
    engine::Device::shared().clearRecords();
    return 0;
}
