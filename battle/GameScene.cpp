/*
 * Runs one battle from its start to the booked result. init stores the level and calls runLevel,
 * which builds the battlefield layer, the score node and the interface in that order, because the
 * later two are made from the first layer, then loads the level and reports its start. A restart
 * empties the stack and goes through runLevel again on the same scene object. The pause and shop
 * windows are remembered in two pointers that block a second opening until the window is popped or
 * the stack is cleared. The board reaches onLevelFinished through a hook set during static
 * initialisation.
 */
#include "battle/GameScene.h"

#include <algorithm>

#include "battle/GamePauseLayer.h"
#include "battle/LevelStatisticLayer.h"
#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/NewTowerWindow.h"
#include "battle/ScoreNode.h"
#include "battle/TutorialManager.h"
#include "board/BoardHooks.h"
#include "board/GameBoard.h"
#include "core/AudioEngine.h"
#include "core/Config.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Director.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "services/MetricaEvents.h"
#include "services/PlayServises.h"

namespace game {

GameScene* GameScene::instance = nullptr;
LevelDescriptor GameScene::_lastLevel(0, GameMode::normal);
FinishLevelParams GameScene::_lastFinishLevelParams;
bool GameScene::_anyLevelComplete = false;

namespace {

constexpr int kScoreNodeZ = 9;

// The comma expression exists for its side effects: both hooks are assigned while the statics are
// initialised, and the constant itself just ends up true.
[[maybe_unused]] const bool kRegistered = (BaseController::screens().createGameScene =
                                               [](const LevelDescriptor& level) {
                                                   return IntrusivePtr<engine::Scene>(GameScene::create(level));
                                               },
                                           // The board of the running battle books its result here.
                                           BoardHooks::shared().levelFinished =
                                               [](GameBoard* board, const FinishLevelParams& result) {
                                                   GameScene* scene = GameScene::getInstance();
                                                   // Without a battle scene the result is dropped. The
                                                   // same happens when no layer of the scene owns the
                                                   // reporting board, so a foreign board cannot book a
                                                   // reward here.
                                                   if (!scene) return;
                                                   for (const IntrusivePtr<GameLayer>& layer : scene->getGameLayers())
                                                       if (layer->getGameBoard() == board) {
                                                           scene->onLevelFinished(result);
                                                           return;
                                                       }
                                               },
                                           true);

}  // namespace

GameScene::GameScene() : level(0, GameMode::normal) {
    setName("gameScene");
    instance = this;
}

GameScene::~GameScene() {
    // The next battle scene may be constructed before this one is destroyed. instance then already
    // points at the newer scene and must be left alone.
    if (instance == this) instance = nullptr;
    // The callback added in showAdOnPause holds this scene as a raw pointer, so it has to be taken
    // off before the scene is gone.
    if (AdsPlugin::isLive()) AdsPlugin::shared()->observerInterstitialResult.remove(objectId());
}

GameScene* GameScene::getInstance() { return instance; }

// The cast selects the overload that takes a layer. The scene has no main layer until
// createGameLayer passes one to resetMainLayer.
bool GameScene::init() { return SmartScene::init(static_cast<engine::Layer*>(nullptr)) && NodeExt::init(); }

bool GameScene::init(const LevelDescriptor& played) {
    if (!init()) return false;
    // Must be set before runLevel: the score node, the board and the start report all read it.
    level = played;
    NodeExt::load(kSceneFile);
    runLevel();
    return true;
}

GameLayer* GameScene::getGameLayer() const { return gameLayers.empty() ? nullptr : gameLayers.front().get(); }

// --- building a run ---

void GameScene::runLevel() {
    createGameLayer();
    createScoreNode();
    createInterfaceLocal();
    loadLevel();
    // The first start and both kinds of restart come through this call, which is why none of them
    // charges the price on its own.
    LevelParams::shared()->onLevelStarted(level);
}

void GameScene::createGameLayer() {
    IntrusivePtr<GameBoard> board = make_intrusive<GameBoard>();
    IntrusivePtr<GameLayer> layer = GameLayer::create(this, board);
    if (!layer) {
        log_once("GameScene: the battlefield layer could not be made");
        return;
    }
    board->setLayer(layer.get());
    gameLayers.push_back(layer);
    resetMainLayer(layer.get());
}

void GameScene::createScoreNode() {
    // A restart keeps the scene and clearStack does not touch the score node, so the node of the
    // previous run is removed here; otherwise two would be shown.
    if (scoreNode && scoreNode->parent() == this) removeChild(scoreNode.get(), true);
    scoreNode = ScoreNode::create(getGameLayer(), kScoreNodeFile);
    if (!scoreNode) return;
    scoreNode->setPosition(engine::Vec2(0, engine::Director::shared().designSize().height));
    scoreNode->setVisibleSurvivalScore(level.getMode() == GameMode::survival);
    addChild(scoreNode.get(), kScoreNodeZ);
}

void GameScene::createInterfaceLocal() {
    GameLayer* layer = getGameLayer();
    if (!layer) return;
    IntrusivePtr<GameInterface> interface = GameInterface::create(layer, this, false);
    if (!interface) return;
    layer->addChild(interface.get());
    layer->setInterface(interface.get());
}

void GameScene::loadLevel() {
    for (const IntrusivePtr<GameLayer>& layer : gameLayers) {
        // The actions are loaded before the board gets its level, so they are in place when
        // "oncreate" runs. That event comes after the level data is loaded but before the board
        // hears that loading has finished.
        layer->NodeExt::load(kActionsFile);
        layer->getGameBoard()->loadLevel(level);
        layer->runEvent("oncreate");
        layer->getGameBoard()->onLoadFinished();
    }
}

void GameScene::restartLevel() {
    clearStack();
    runLevel();
}

bool GameScene::tryRestartLevel(engine::Node* from) {
    // The window that asked may be one of those the restart removes: it lives to the end of the call.
    IntrusivePtr<engine::Node> caller(from);
    // Only the check is made here; the charge follows inside runLevel. With a price of 5, a
    // balance of 4 is refused, while a balance of 5 restarts the level and pays.
    const auto [resource, amount] = LevelParams::shared()->getPayForLevel(level);
    // Whatever "useFuel" says: a restart is never charged beyond the balance.
    if (ScoreCounter::shared()->getMoney(resource) < amount) {
        // The two window types are told apart by their dynamic type. Any other node, or null,
        // simply gets false without a notice.
        if (auto* result = dynamic_cast<LevelStatisticLayer*>(from)) result->onNotEnought(resource, amount);
        else if (auto* pause = dynamic_cast<GamePauseLayer*>(from)) pause->onNotEnought(resource, amount);
        return false;
    }
    clearStack();
    runLevel();
    return true;
}

void GameScene::closeLevel() {
    // The flag is not reset by a restart, so one scene object asks the controller to pop the level
    // at most once, even if several buttons lead here.
    if (levelClosed) return;
    levelClosed = true;
    if (GameLayer* layer = getGameLayer())
        if (GameInterface* interface = layer->getInterface()) interface->menuFastModeEnabled(1);
    // The scheduler belongs to the director, not to this scene, so a sped-up time scale would
    // carry over to the next screen.
    engine::Director::shared().scheduler().setTimeScale(1.0f);
    BaseController::shared()->popSceneLevel();
}

// --- the stack ---

void GameScene::onEnter() {
    SmartScene::onEnter();
    // From the third level on, and never under the automatic player, the news about towers opens
    // on the next frame.
    const BoardHooks& hooks = BoardHooks::shared();
    // The index counts from zero: 0 and 1 return here, and 2, the third level, is the first that
    // can show the news. The hook may be unset, so it is tested before it is called.
    if (level.getPrimaryIndex() <= 1 || (hooks.autoPlayerRunning && hooks.autoPlayerRunning())) return;
    // The scene may be gone by the time the posted call runs, hence the weak pointer.
    engine::WeakPtr<GameScene> self(this);
    engine::Director::shared().scheduler().post([self] {
        GameScene* scene = self.get();
        if (!scene) return;
        IntrusivePtr<NewTowerWindow> window;
        // At most one window opens per entry, and new towers take precedence over new upgrades.
        if (NewTowerWindow::hasNew(NewTowerWindow::NewTowers)) window = NewTowerWindow::create(NewTowerWindow::NewTowers);
        else if (NewTowerWindow::hasNew(NewTowerWindow::NewUpgrades))
            window = NewTowerWindow::create(NewTowerWindow::NewUpgrades);
        if (window) scene->pushLayer(window.get(), true, false, false);
    });
}

void GameScene::clearStack() {
    // The references below are dropped as well, so that getGameLayer returns the layer of the next
    // run and a window left open before the restart does not keep isCanOpenPause false.
    SmartScene::clearStack();
    gameLayers.clear();
    pauseLayer = nullptr;
    shopLayer = nullptr;
}

void GameScene::onLayerPushed(engine::Layer* pushed) {
    // Only the first two layers are looked at. A battlefield layer that is itself being pushed
    // does not switch off its own interface.
    for (size_t i = 0; i < std::min<size_t>(gameLayers.size(), 2); ++i) {
        GameLayer* layer = gameLayers[i].get();
        if (layer->getInterface() && pushed != layer) layer->getInterface()->setEnabled(false);
    }
}

void GameScene::onLayerPoped(engine::Layer* popped) {
    for (size_t i = 0; i < std::min<size_t>(gameLayers.size(), 2); ++i)
        if (GameInterface* interface = gameLayers[i]->getInterface()) interface->setEnabled(true);
    // Forgetting the popped window is what lets openPause and openShop act again.
    if (popped && popped == pauseLayer.get()) pauseLayer = nullptr;
    if (popped && popped == shopLayer.get()) shopLayer = nullptr;
}

// --- windows ---

void GameScene::openPause(engine::Node*) {
    if (!isCanOpenPause()) return;
    AudioEngine::shared()->pauseAllEffects();
    IntrusivePtr<GamePauseLayer> pause = GamePauseLayer::create(this, kPauseFile);
    if (!pause) return;
    pauseLayer = pause;
    pushLayer(pause.get(), true, false, false);
    // An advertisement needs all three: the user's "unshowad" still 0, ads switched on in general,
    // and ads switched on for the pause.
    if (UserData::shared()->get<int>("unshowad", 0) == 0 && Config::shared()->get<bool>("useAds") &&
        Config::shared()->get<bool>("showAdInPause"))
        showAdOnPause();
}

void GameScene::showAdOnPause() {
    runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                                            // The observer is added before the banner is
                                            // requested, so even an immediate result is received.
                                            // It is keyed by objectId, the same key that removes
                                            // it later.
                                            AdsPlugin::shared()->observerInterstitialResult.add(
                                                objectId(), [this](bool watched) { show_interstitial_video_finished(watched); });
                                            AdsPlugin::shared()->showInterstitialBanner();
                                        })}));
}

void GameScene::show_interstitial_video_finished(bool watched) {
    MetricaEvents::instance().onWatchInterstitial(watched);
    // One showing yields one report: the observer goes off here and the next pause adds it again.
    AdsPlugin::shared()->observerInterstitialResult.remove(objectId());
}

void GameScene::openShop(engine::Node*, bool) {
    if (shopLayer) return;
    shopLayer = BaseController::shared()->openWindowShop(mg::Resource::Level);
    if (!shopLayer) return;
    AudioEngine::shared()->pauseAllEffects();
    TutorialManager::shared()->dispatch("level_openshop");
}

// Unlike openShop, this sends the tutorial event even when a shop is already open, and it leaves
// the sound effects running.
void GameScene::openShop2(engine::Node*, bool) {
    if (!shopLayer) shopLayer = BaseController::shared()->openWindowShop(mg::Resource::Level);
    TutorialManager::shared()->dispatch("level_openshop");
}

void GameScene::disableTutorial(engine::Node*) {
    if (engine::Node* button = getChildByPath("disable_tutorial")) button->setVisible(false);
    TutorialManager::shared()->setEnabled(false);
    if (engine::Node* desant = getChildByPath("/gamelayer/interface/menu/desant")) desant->setVisible(true);
}

// --- the result ---

void GameScene::setLastLevelResult(const FinishLevelParams& result) {
    _lastLevel = level;
    _lastFinishLevelParams = result;
    _anyLevelComplete = true;
}

// Both outputs are written even when the answer is false; they then hold the initial values, level
// 0 in normal mode and a default result. Check the return value before using them.
bool GameScene::getLastLevelResult(LevelDescriptor& out, FinishLevelParams& result) {
    out = _lastLevel;
    result = _lastFinishLevelParams;
    return _anyLevelComplete;
}

void GameScene::onLevelFinished(const FinishLevelParams& result) {
    setLastLevelResult(result);
    LevelParams* params = LevelParams::shared();
    ScoreCounter* counter = ScoreCounter::shared();
    UserData* user = UserData::shared();

    UniversalAward award;
    if (level.getMode() == GameMode::survival) {
        const int rank = params->getRankOnSurvival(result.wavesFinished);
        // The stored rank only rises: with 7 stored, a run worth 4 leaves 7. The award below still
        // follows the rank of this run.
        counter->setMoney(mg::Resource::Rank, std::max(counter->getMoney(mg::Resource::Rank), rank), true);
        award = params->getReward(level, rank);
    } else {
        award = params->getReward(level, result.stars);
    }
    // The award is granted at every finish, also for a level completed before; only the stars
    // further down are limited to the improvement.
    for (const auto& [resource, amount] : award.resources) counter->addMoney(resource, amount, true);
    for (const auto& [name, count] : award.bonusItems) user->bonusitem_add(name, count);

    if (level.getMode() != GameMode::survival && result.stars > 0) {
        // Normal mode has its own key prefix, and any other mode that gets here shares the second
        // one, so their star records stay apart for the same level. Changing either prefix or the
        // zero-based form would lose saved stars.
        const std::string key = std::string(level.getMode() == GameMode::normal ? "levelstars_" : "levelstarsh_") +
                                level.toString(LevelDescriptor::ZeroBased, '_');
        const int capped = std::min(result.stars, params->getMaxStars(level));
        const int old = user->get<int>(key, 0);
        // Only the difference is paid out. With 1 star stored and 3 earned the gain is 2 and 3 is
        // written; with 3 stored and 2 earned the gain is 0 and 3 stays.
        const int gain = std::max(capped - old, 0);
        counter->addMoney(mg::Resource::Stars, gain, true);
        user->write<int>(key, old + gain);
    }
    // Saved last, so that the award, the rank and the stars go out together.
    user->save(PlayServises::isConnected());
}

}  // namespace game
