#include "battle/BoxMenu.h"

#include "engine/files/FileSystem.h"

namespace game {

IntrusivePtr<BoxMenu> BoxMenu::create(GameLayer* layer, const std::string& path) {
    IntrusivePtr<BoxMenu> box = make_intrusive<BoxMenu>();
    if (!box->init(layer, path)) return nullptr;
    return box;
}

bool BoxMenu::init(GameLayer* layer, const std::string& path) {
    if (!engine::Menu::init()) return false;
    gameLayer = layer;
    if (engine::FileSystem::shared().probe(path)) NodeExt::load(path);
    return true;
}

}  // namespace game
