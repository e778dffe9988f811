#pragma once
// The battle interface as far as the battle scene and the battlefield need it: the node
// "interface" over the field, loaded from "ini/gamescene/interface.xml" (in survival mode
// "survival_interface.xml" when it exists), the only receiver of touches on the battlefield. A tap
// (a touch that ends within 50 field units of where it began) goes to the unit or the tower place
// under it; a longer move is the scroller's (the scroller listens for itself). Touches are taken in
// the normal mode only, which the first wave asks for; the end of the level asks for none. The game
// speed is the engine scheduler's time scale. Engine thread only.
//
// Not part of this build yet: the skill and hero buttons, the bonus-item box, the wave icons, the
// developer keys.

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "board/WaveGenerator.h"
#include "core/IntrusivePtr.h"
#include "core/ObServer.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "framework/LayerExt.h"

namespace game {

class GameLayer;
class GameScene;
class Hero;

class GameInterface : public LayerExt {
public:
    enum class TouchMode { disabled, normal, hero };

    static constexpr const char* kFile = "ini/gamescene/interface.xml";
    static constexpr const char* kSurvivalFile = "ini/gamescene/survival_interface.xml";
    // A touch that moved less than this (field units) is a tap.
    static constexpr float kTapDistance = 50;

    static IntrusivePtr<GameInterface> create(GameLayer* layer, GameScene* scene, bool onlyScroll);
    GameInterface();
    ~GameInterface() override;

    using LayerExt::init;
    bool init(GameLayer* layer, GameScene* scene, bool onlyScroll);
    void onEnter() override;

    bool getIsOnlyScroll() const { return onlyScroll; }
    void setIsOnlyScroll(bool on) { onlyScroll = on; }
    bool getEnabled() const { return enabled; }
    void setEnabled(bool on);
    float getWaveCooldown() const { return waveCooldown; }
    void setWaveCooldown(float seconds) { waveCooldown = seconds; }

    // The game speed: the scheduler's time scale, applied again on every entry; the rate buttons
    // "rate_x1".."rate_x8" of "menu" show the next speed.
    void menuFastModeEnabled(int rate);
    int getSpeedRate() const { return speedRate; }

    // Touch-mode requests, applied by updateTouchListeners (every frame of the battlefield).
    void setTouchNormal();
    void setTouchHero() { requestedTouchMode = TouchMode::hero; }
    void setTouchDisabled() { requestedTouchMode = TouchMode::disabled; }
    void updateTouchListeners();
    TouchMode getTouchMode() const { return touchMode; }

    // --- notifications of the battlefield ---
    void onStartGame();
    void onClickByHero() { requestedTouchMode = TouchMode::hero; }
    void onClickByTower();
    void onClickByTowerPlace();
    void onSelectHero(Hero* hero);
    void onHeroDead(Hero*) {}
    void onHeroResurrected(Hero*) {}
    void showWaveIcons() {}
    void removeIconsForWave() {}
    // Until the wave icons are part of the game, an announced wave starts when its countdown ends,
    // as an icon left alone would start it; one without a countdown (the first wave's) waits for
    // the player (GameLayer::startWave).
    void createIconForWave(const std::vector<engine::Vec2>& points, const WaveInfo& wave, int routeLayer,
                           const std::list<std::string>& names, float delay);

    // Touches of the normal mode (public for the touch listener).
    void touchesBegan(const std::vector<engine::Touch*>& touches);
    void touchesEnded(const std::vector<engine::Touch*>& touches);

    // The field point of every touch that ended (a tap or not).
    ObServer<GameInterface, std::function<void(const engine::Vec2&)>> touchPointObserver;

    const char* kindName() const override { return "GameInterface"; }

private:
    struct TouchInfo {
        engine::Node* node = nullptr;
        engine::Vec2 start;
    };

    GameLayer* layer = nullptr;
    GameScene* scene = nullptr;
    bool onlyScroll = false;
    bool enabled = false;
    float waveCooldown = 20;
    int speedRate = 1;
    int activeTouchCalls = 0;
    TouchMode touchMode = TouchMode::disabled;
    TouchMode requestedTouchMode = TouchMode::disabled;
    std::map<int, TouchInfo> touches;
    IntrusivePtr<engine::TouchAllAtOnceListener> normalListener;
};

}  // namespace game
