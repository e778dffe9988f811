// Unit files come from asset folders that designers edit; a wave may build hundreds of units from
// one. No unit file may crash the loader, the unit or the board that runs it, loop for ever, or
// leave a unit behind once its board is gone. Templates named by the input resolve against the
// sample assets (the sample's creep and tower bases), so the fuzzer also walks real unit files.
//
// Each input is one unit, of the kind its root's "type" names ("hero", "level_goal_unit", "homebase",
// "unstoppable", "fading", "tower_spawner", "tower_spawner_unit"; a plain unit otherwise): built on a fresh board, placed on a field node beside a creep and a tower
// of the sample, run for a few frames (its skills, machine, mover, the target pass), made to shoot,
// hit and be hit (also by area) and lay mines, run again, then the board and the field go; every
// unit must be gone with them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "app/Registration.h"
#include "board/GameBoard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Factory.h"
#include "framework/Macros.h"
#include "framework/NodeExt.h"
#include "fuzz/FuzzSupport.h"
#include "units/Hero.h"
#include "units/UnitBarracks.h"
#include "units/UnitDesant.h"
#include "units/Unit.h"
#include "units/UnitUnstoppable.h"
#include "units/UnitWithFadeEffects.h"

#ifndef TDG_ASSETS_DIR
#error "TDG_ASSETS_DIR must name the sample assets"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    game::registration();
    auto& fs = engine::FileSystem::shared();
    fs.setResourceRoot(TDG_ASSETS_DIR);
    fs.setWritableDirectory(fuzz::tempDirectory("fuzz_unit_file_"));
    fs.setMissingFileNotice(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::Macros::clear();
    pugi::xml_document doc;
    if (doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto)) {
        game::IntrusivePtr<game::NodeExt_> field = game::NodeExt_::create();
        {
            game::IntrusivePtr<game::GameBoard> board = game::make_intrusive<game::GameBoard>();
            for (const char* path : {"ini/units/scout.xml", "ini/units/crossbow1.xml"}) {
                game::IntrusivePtr<game::Unit> other = game::Unit::create(board.get(), path);
                other->setPosition(engine::Vec2(20, 10));
                field->addChild(other.get());
                board->addUnit(other);
            }
            // The root's "type" picks the kind of unit, as a level's units element does.
            const std::string type = doc.document_element().attribute("type").value();
            game::IntrusivePtr<game::Unit> unit;
            if (type == "unstoppable") unit = game::UnitUnstoppable::create();
            else if (type == "fading") unit = game::UnitWithFadeEffects::create();
            else if (!type.empty()) unit = game::Factory::shared()->build<game::Unit>(type);
            if (!unit) unit = game::Unit::create();
            unit->setGameBoard(board.get());
            field->addChild(unit.get());
            pugi::xml_node root = doc.document_element();
            unit->load(root);
            board->addUnit(unit);
            unit->getMover().setRoute({engine::Vec2(0, 0), engine::Vec2(60, 40), engine::Vec2(120, 0)});
            unit->move();
            for (int frame = 0; frame < 4; ++frame) board->update(0.15f);
            // Its shots, hits and area hits both ways, whatever its numbers, and the mines it lays.
            game::IntrusivePtr<game::Unit> scout = board->getPartyUnits(1).empty() ? nullptr : board->getPartyUnits(1).front();
            game::IntrusivePtr<game::Unit> tower = board->getPartyUnits(2).empty() ? nullptr : board->getPartyUnits(2).front();
            if (scout) unit->capture_targets({scout, scout});
            unit->on_shoot(0);
            unit->applyDamageToTarget(scout);
            board->applyDamageBySector(unit.get(), true);
            if (tower) {
                tower->applyDamageToTarget(unit);
                unit->applyDamage(tower.get(), 1, true);
                board->applyDamageBySector(tower.get(), false);
            }
            game::qxEffect shot;
            shot.damage = 5;
            unit->forceShoot(scout.get(), shot, false);
            if (auto* hero = dynamic_cast<game::Hero*>(unit.get())) {
                hero->initSkills({}, -1);
                hero->initSkills({0, 1, 2}, 2);
                hero->activateSkill();
                hero->bless();
                hero->die();
                for (int frame = 0; frame < 4; ++frame) hero->die_update(0.5f);
            }
            // A barracks: its gathering point moved, its soldiers' properties by slot, a slot added
            // by a skill, every slot filled at once, then its sale.
            if (auto* barracks = dynamic_cast<game::TowerSpawner*>(unit.get())) {
                barracks->activateChangeBasePointMode();
                barracks->changeBasePoint(engine::Vec2(60, 40), true);
                barracks->setProperty("spawn_unit_damage", "1:3");
                barracks->setProperty("spawn_unit_handradius", "20");
                barracks->setProperty("skill_barracks_unit", "index:2,path:ini/units/barracks_soldier.xml");
                barracks->setProperty("skill_barracks_granade", "yes");
                for (size_t slot = 0; slot < 4; ++slot) barracks->spawn(slot);
                for (int frame = 0; frame < 4; ++frame) board->update(0.3f);
                board->remove(unit, true);
            }
            // A ground fighter sent along the routes the board has (none: no path).
            if (auto* desant = dynamic_cast<game::UnitDesant*>(unit.get())) {
                desant->moveTo(engine::Vec2(300, 10));
                desant->changeBasePoint(engine::Vec2(40, 40));
            }
            unit->start(game::MachineUnit::state_waittarget);
            for (int frame = 0; frame < 4; ++frame) unit->waittarget_update(0.5f);
            for (int frame = 0; frame < 4; ++frame) board->update(0.15f);
            board->clear();
        }
        field->removeAllChildren();
        field = nullptr;
        engine::AutoreleasePool::bottom().drain();
        // Every unit belonged to the board or to the field; none may outlive both.
        if (!game::all_units().empty()) std::abort();
    }
    engine::AutoreleasePool::bottom().drain();
    engine::Device::shared().clearRecords();
    return 0;
}
