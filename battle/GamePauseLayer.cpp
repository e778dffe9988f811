#include "battle/GamePauseLayer.h"

#include "core/Config.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "widgets/DialogLayer.h"

namespace game {

namespace {

constexpr char kNoFuelDialog[] = "ini/dialogs/nofuel.xml";

// A restart the player cannot pay for: the shop of the resource, or with dialogs on the no-fuel
// dialog, whose watched video pays the missing price.
void offerMissing(mg::Resource resource, int amount) {
    if (!Config::shared()->get<bool>("useDialogs")) {
        BaseController::shared()->openWindowShop(resource);
        return;
    }
    DialogLayer::showForAds(kNoFuelDialog, [resource, amount](bool watched) {
        if (watched) ScoreCounter::shared()->addMoney(resource, amount, true);
    });
}

}  // namespace

IntrusivePtr<GamePauseLayer> GamePauseLayer::create(GameScene* scene, const std::string& path, bool showScoreLayer) {
    return createInitialised<GamePauseLayer>(scene, path, showScoreLayer);
}

bool GamePauseLayer::init(GameScene* battle, const std::string& path, bool) {
    if (!LayerExt::init()) return false;
    scene = battle;
    NodeExt::load(path);
    return true;
}

void GamePauseLayer::onNotEnought(mg::Resource resource, int amount) { offerMissing(resource, amount); }

}  // namespace game
