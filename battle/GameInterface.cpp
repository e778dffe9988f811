#include "battle/GameInterface.h"

#include <algorithm>
#include <cmath>

#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "units/Hero.h"

namespace game {

IntrusivePtr<GameInterface> GameInterface::create(GameLayer* layer, GameScene* scene, bool onlyScroll) {
    return createInitialised<GameInterface>(layer, scene, onlyScroll);
}

GameInterface::GameInterface() = default;

GameInterface::~GameInterface() {
    if (normalListener) engine::Director::shared().dispatcher().removeListener(normalListener.get());
}

bool GameInterface::init(GameLayer* owner, GameScene* battle, bool scrollOnly) {
    setName("interface");
    if (!LayerExt::init()) return false;
    layer = owner;
    scene = battle;
    onlyScroll = scrollOnly;
    if (!layer) return true;
    const bool survival = layer->getGameBoard() && scene && scene->getLevel().getMode() == GameMode::survival;
    NodeExt::load(survival && engine::FileSystem::shared().probe(kSurvivalFile) ? kSurvivalFile : kFile);
    setName("interface");
    return true;
}

void GameInterface::onEnter() {
    LayerExt::onEnter();
    menuFastModeEnabled(speedRate);
}

void GameInterface::setEnabled(bool on) {
    enabled = on;
    if (layer) {
        layer->closeMenuCreateTower();
        layer->closeMenuTower();
        layer->closeMenuDig();
        layer->closeMenuTowerSkills();
    }
}

void GameInterface::menuFastModeEnabled(int rate) {
    speedRate = rate;
    engine::Node* x1 = getChildByPath("menu/rate_x1");
    engine::Node* x2 = getChildByPath("menu/rate_x2");
    engine::Node* x4 = getChildByPath("menu/rate_x4");
    engine::Node* x8 = getChildByPath("menu/rate_x8");
    if (x1 && x2 && x4) {
        x2->setVisible(rate == 1);
        x4->setVisible(rate == 2);
        if (x8) {
            x8->setVisible(rate == 4);
            x1->setVisible(rate == 8);
        } else {
            x1->setVisible(rate == 4);
        }
    }
    engine::Director::shared().scheduler().setTimeScale(static_cast<float>(rate));
}

void GameInterface::setTouchNormal() {
    runEvent("select_none");
    requestedTouchMode = TouchMode::normal;
}

void GameInterface::updateTouchListeners() {
    if (requestedTouchMode == touchMode) return;
    engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
    if (normalListener) {
        dispatcher.removeListener(normalListener.get());
        normalListener = nullptr;
    }
    touches.clear();
    activeTouchCalls = 0;
    // The hero mode takes touches as the normal one here: hero moves are not part of this build.
    if (requestedTouchMode != TouchMode::disabled) {
        normalListener = engine::TouchAllAtOnceListener::create();
        normalListener->onBegan = [this](const std::vector<engine::Touch*>& t, engine::Event*) { touchesBegan(t); };
        normalListener->onEnded = [this](const std::vector<engine::Touch*>& t, engine::Event*) { touchesEnded(t); };
        normalListener->onCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event*) { touchesEnded(t); };
        dispatcher.addListener(normalListener.get(), this);
    }
    if (requestedTouchMode == TouchMode::normal && layer) layer->selectHero(nullptr);
    touchMode = requestedTouchMode;
}

void GameInterface::onStartGame() { setTouchNormal(); }

void GameInterface::createIconForWave(const std::vector<engine::Vec2>&, const WaveInfo&, int,
                                      const std::list<std::string>&, float delay) {
    // An icon without a countdown (the first wave's) waits for the player.
    if (!(delay > 0)) return;
    // One countdown per announced wave, however many of its routes would show an icon.
    scheduleOnce(
        [this](float) {
            if (layer) layer->startWave(nullptr, 0, 0);
        },
        "wave_countdown", delay);
}

void GameInterface::onClickByTower() {
    if (touchMode == TouchMode::hero) setTouchNormal();
}

void GameInterface::onClickByTowerPlace() {
    if (touchMode == TouchMode::hero) setTouchNormal();
}

void GameInterface::onSelectHero(Hero* hero) {
    if (hero) requestedTouchMode = TouchMode::hero;
    else if (touchMode == TouchMode::hero) setTouchNormal();
}

void GameInterface::touchesBegan(const std::vector<engine::Touch*>& list) {
    if (!enabled || !layer) return;
    ++activeTouchCalls;
    if (onlyScroll) return;
    for (engine::Touch* touch : list) {
        const engine::Vec2 p = layer->convertToGameSpase(touch->location());
        engine::Node* node = layer->getObjectInLocation(p);
        if (!node) node = dynamic_cast<TowerPlace*>(layer->getTowerPlaceInLocation(p));
        touches[touch->id()] = TouchInfo{node, p};
    }
}

void GameInterface::touchesEnded(const std::vector<engine::Touch*>& list) {
    if (!enabled || !layer || activeTouchCalls == 0) return;
    if (!onlyScroll) {
        for (engine::Touch* touch : list) {
            const TouchInfo info = touches.count(touch->id()) ? touches[touch->id()] : TouchInfo{};
            const engine::Vec2 e = layer->convertToGameSpase(touch->location());
            const engine::Vec2 s = layer->convertToGameSpase(touch->startLocation());
            IntrusivePtr<Unit> unit = layer->getObjectInLocation(e);
            if (std::hypot(e.x - s.x, e.y - s.y) < kTapDistance) {
                IntrusivePtr<TowerPlace> place = dynamic_cast<TowerPlace*>(layer->getTowerPlaceInLocation(e));
                if (place && place.get() == info.node) {
                    layer->onClickByTowerPlace(place);
                } else if (unit && unit.get() == info.node) {
                    layer->onClickByObject(unit);
                } else {
                    layer->closeMenuTower();
                    layer->closeMenuTowerSkills();
                }
                layer->closeMenuDig();
                layer->markTowerPlaceOnLocation(e);
            }
            if (!unit) layer->selectUnit(nullptr);
            touches.erase(touch->id());
            touchPointObserver.pushevent(e);
        }
    }
    for (engine::Touch* touch : list) touches.erase(touch->id());
    activeTouchCalls = std::max(activeTouchCalls - 1, 0);
}

}  // namespace game
