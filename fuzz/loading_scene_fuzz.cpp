// The level loading scene reads two hand-edited files before a battle: its description
// "ini/gamescene/loading.xml" (the "resources" element: entries by name, sheets by path and name, the
// minimum time) and the level file, whose waves name the units to load. Both get the input. No file
// may crash the scene, whatever its entries, sheets or waves hold, and nothing it made may outlive it.
//
// The scene is made for a normal and a survival level, every entry is loaded in game as the battle
// board would, and the sheets it reserved are unloaded.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/LoadLevelScene.h"
#include "core/ImageManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/TextureCache.h"
#include "framework/Macros.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    fuzz::addView();
    fuzz::useScratchRoot("loading_scene");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(fuzz::scratchRoot() + "/ini/gamescene");
    fs.createDirectory(fuzz::scratchRoot() + "/ini/maps");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* file : {"/ini/gamescene/loading.xml", "/ini/maps/map0.xml", "/ini/maps/survival_0.xml"})
        fuzz::writeFile(fuzz::scratchRoot() + file, data, size);
    game::Macros::clear();
    {
        engine::AutoreleaseScope scope;
        for (game::GameMode mode : {game::GameMode::normal, game::GameMode::survival}) {
            game::IntrusivePtr<game::LoadLevelScene> scene = game::LoadLevelScene::create(game::LevelDescriptor(0, mode));
            if (!scene) continue;
            for (const auto& [name, sheets] : scene->getResources()) scene->loadInGameResources(name);
            scene->getLoader()->getLoadingPercent();
            scene->cleanup();
        }
    }
    game::ImageManager::shared()->unloadReservedPlists();
    engine::TextureCache::shared().reset();
    engine::AutoreleasePool::bottom().drain();
    engine::Device::shared().clearRecords();
    return 0;
}
