/*
 * Builds the level map window, puts it in a scene under the currency strip and carries the actions
 * that start from it: shop, survival and the rate-us dialog. Two hooks placed in
 * BaseController::screens() during static initialisation let callers that hold only an
 * engine::Node, or nothing, reach the map. scene() needs init() to have succeeded before the strip
 * is made. Survival and rate-us are pushed through getSmartScene(), so they do nothing while the
 * layer is outside such a scene.
 */
#include "map/MapLayer.h"

#include "battle/SurvivalLayer.h"
#include "battle/TutorialManager.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/files/FileSystem.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/ABTestHook.h"
#include "player/BaseController.h"
#include "player/UserData.h"
#include "widgets/ScoreLayer.h"

namespace game {

namespace {

constexpr char kMapFile[] = "ini/map/maplayer.xml";
constexpr int kScoreLayerZOrder = 999;
constexpr float kRateUsDelay = 0.3f;

// The comma expression stores the hook first and then yields true, so initialising the constant is
// what performs the registration.
[[maybe_unused]] const bool kRegistered = (BaseController::screens().createMapScene = [] { return MapLayer::scene(); }, true);
[[maybe_unused]] const bool kShopRegistered = (BaseController::screens().openShopFromLaboratory =
                                                   [](engine::Node* node) {
                                                       // A null node or one of another kind gives null
                                                       // here, and the hook answers false, just as when a
                                                       // tutorial takes the event.
                                                       auto* map = dynamic_cast<MapLayer*>(node);
                                                       return map && map->openShopFromLaboratory();
                                                   },
                                               true);

}  // namespace

MapLayer::MapLayer() { setName("maplayer"); }

IntrusivePtr<engine::Scene> MapLayer::scene() {
    IntrusivePtr<MapLayer> layer = MapLayer::create();
    if (!layer) return nullptr;
    IntrusivePtr<ScoreLayer> score;
    {
        // The booking lasts only for this block, so it has ended before the scene is assembled;
        // the strip's pointer is declared outside to survive it.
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
        // Success, so scene() still yields a scene with the strip; the false further down makes it
        // return empty instead.
        return true;
    }
    NodeExt::load(kMapFile);
    if (!getChildByPath("map")) {
        log_once("map: %s has no child 'map'; no map is made", kMapFile);
        return false;
    }
    return true;
}

void MapLayer::openRateMeWindowIfNeeded() {
    if (strTo<bool>(ABTestHook::stringValue("RemoveRateUs"))) return;
    const ControllerScreens& hooks = BaseController::screens();
    // Either hook may be unset, so both are tested before the situation is asked.
    if (!hooks.isRateUsSituation || !hooks.createRateUs || !hooks.isRateUsSituation()) return;
    // Held weakly, so the waiting action does not keep the map alive. If the map has gone when the
    // delay ends, the scene below is null and no dialog is made.
    engine::WeakPtr<MapLayer> self(this);
    runAction(engine::Sequence::create({engine::DelayTime::create(kRateUsDelay), engine::CallFunc::create([self] {
                                            MapLayer* layer = self.get();
                                            const ControllerScreens& screens = BaseController::screens();
                                            SmartScene* scene = layer ? layer->getSmartScene() : nullptr;
                                            if (!scene || !screens.createRateUs) return;
                                            if (IntrusivePtr<LayerExt> rate = screens.createRateUs())
                                                scene->pushLayer(rate.get(), true);
                                        })}));
}

bool MapLayer::openShopFromLaboratory() {
    // A tutorial that takes the event replaces the shop, so cb_shop is not called.
    if (TutorialManager::shared()->dispatch("lab_haventgold")) return false;
    cb_shop(nullptr, 0, 0);
    return true;
}

NodeExt::MenuCallback MapLayer::get_callback_by_description(const std::string& description) {
    if (description == "survival") {
        engine::WeakPtr<MapLayer> self(this);
        return [self](engine::Object*) {
            MapLayer* layer = self.get();
            SmartScene* scene = layer ? layer->getSmartScene() : nullptr;
            if (!scene) return;
            if (IntrusivePtr<SurvivalLayer> survival = SurvivalLayer::create()) scene->pushLayer(survival.get(), true);
        };
    }
    return LayerExt::get_callback_by_description(description);
}

void MapLayer::cb_shop(engine::Object*, int, int) {
    // A locked shop also skips the tutorial event below, which follows only a request to open the
    // window.
    if (!UserData::shared()->get<bool>("shop_unlocked", true)) return;
    BaseController::shared()->openWindowShop(mg::Resource::none);
    TutorialManager::shared()->dispatch("map_openshop");
}

}  // namespace game
