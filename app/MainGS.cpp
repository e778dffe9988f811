#include "app/MainGS.h"

#include "core/Config.h"
#include "core/ImageManager.h"
#include "engine/menu/Menu.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/UserData.h"

namespace game {

namespace {

constexpr char kFolder[] = "ini/maings";
constexpr char kFile[] = "mainlayer.xml";

[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().createTitleScene = [](bool withJobs) { return MainGS::scene(withJobs); }, true);

void showChild(NodeExt* owner, const char* path, bool visible) {
    if (engine::Node* node = owner->getChildByPath(path)) node->setVisible(visible);
}

}  // namespace

IntrusivePtr<engine::Scene> MainGS::scene(bool withJobs) {
    IntrusivePtr<MainGS> layer = MainGS::create(withJobs);
    if (!layer) return nullptr;
    IntrusivePtr<SmartScene> scene = SmartScene::create(static_cast<engine::Layer*>(layer.get()));
    if (!scene) return nullptr;
    scene->setName("TitleScene");
    return scene;
}

bool MainGS::init(bool) {
    if (!LayerExt::init()) return false;
    ImageManager::shared()->load_plist("images/logo.plist", "logo");
    NodeExt::load(kFolder, kFile);
    auto* menu = dynamic_cast<engine::Menu*>(getChildByPath("mainmenu"));
    if (menu) menu->setEnabled(false);
    runEvent("oncreate");
    runEvent(Config::shared()->get<bool>("hideMainLogo") ? "showTitle" : "showLogo");
    showChild(this, "menupromo", true);
    showChild(this, "playservices", true);
    runEvent("resourcesloaded");
    if (menu) menu->setEnabled(true);
    if (UserData::shared()->level_getCompleteCount() == 0) showChild(this, "loading_layer", true);
    return true;
}

}  // namespace game
