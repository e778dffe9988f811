#include "map/MapLayer.h"

#include "core/LogOnce.h"
#include "engine/files/FileSystem.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "widgets/ScoreLayer.h"

namespace game {

namespace {

constexpr char kMapFile[] = "ini/map/maplayer.xml";
constexpr int kScoreLayerZOrder = 999;

[[maybe_unused]] const bool kRegistered = (BaseController::screens().createMapScene = [] { return MapLayer::scene(); }, true);

}  // namespace

MapLayer::MapLayer() { setName("maplayer"); }

IntrusivePtr<engine::Scene> MapLayer::scene() {
    IntrusivePtr<MapLayer> layer = MapLayer::create();
    if (!layer) return nullptr;
    IntrusivePtr<ScoreLayer> score;
    {
        xmlLoader::DirectoryBooking booking(layer.get());
        score = ScoreLayer::create();
    }
    if (!score) return nullptr;
    IntrusivePtr<SmartScene> scene = SmartScene::create(static_cast<engine::Layer*>(layer.get()));
    if (!scene) return nullptr;
    scene->setName("MapScene");
    scene->addChild(score.get(), kScoreLayerZOrder);
    return scene;
}

bool MapLayer::init() {
    if (!LayerExt::init()) return false;
    if (!engine::FileSystem::shared().exists(kMapFile)) {
        log_once("map: %s is missing; the map is empty", kMapFile);
        return true;
    }
    NodeExt::load(kMapFile);
    if (!getChildByPath("map")) {
        log_once("map: %s has no child 'map'; no map is made", kMapFile);
        return false;
    }
    return true;
}

}  // namespace game
