#pragma once
// The battle interface: the node "interface" over the field, loaded from
// "ini/gamescene/interface.xml" (in survival mode "survival_interface.xml" when it exists), the
// only receiver of touches on the battlefield, and the battle's buttons: pause, shop, game speed, the
// paratrooper and air-strike skills with their cooldowns, a portrait per hero, the bonus-item box,
// the autoplay switch, the next-wave icons and the skip-tutorial button.
//
// Touches: in the normal mode a tap (a touch that ends within 50 field units of where it began) goes
// to the unit or the tower place under it; a longer move is the scroller's (the scroller listens for
// itself). An armed skill takes the next tap as its target; with a hero selected the next tap moves
// it. Mode requests take effect at the next frame (updateTouchListeners). An interface made scroll
// only has no buttons, box or keys.
//
// Developer keys (a test device with the test mode on): F1 wins the level, F2 loses it, F5 and F6
// add 1000 gold and gems, 1 to 8, 9, 0 and F9 set the time scale; the back key always opens the
// pause. Engine thread only.

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "battle/BoxMenu.h"
#include "battle/HeroIcon.h"
#include "battle/WaveIcon.h"
#include "board/WaveGenerator.h"
#include "core/IntrusivePtr.h"
#include "core/ObServer.h"
#include "core/ScrollTouchInfo.h"
#include "engine/base/KeyCode.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/menu/Menu.h"
#include "framework/LayerExt.h"
#include "units/Hero.h"
#include "widgets/MenuItemCooldown.h"
#include "widgets/qxMenuItem.h"

namespace game {

class GameLayer;
class GameScene;

class GameInterface : public LayerExt {
public:
    enum class Skill { paratroopers = 0, airStrike = 1, heroSkill = 2 };
    enum class TouchMode { disabled, normal, skillParatroopers, skillAirStrike, skillHero, hero };

    static constexpr const char* kFile = "ini/gamescene/interface.xml";
    static constexpr const char* kSurvivalFile = "ini/gamescene/survival_interface.xml";
    static constexpr const char* kHeroIconFile = "ini/gamescene/heroicon.xml";
    static constexpr const char* kHeroSkillButtonFile = "ini/gamescene/heroskillbutton_override.xml";
    static constexpr const char* kAutoplayDialog = "ini/dialogs/autoplay.xml";
    static constexpr const char* kSkipTutorialImage = "images/tutorial/skip_tutorial.png";
    // A touch that moved less than this (field units) is a tap.
    static constexpr float kTapDistance = 50;
    // In hero mode a touch that moved more than this (screen units) scrolls instead of moving.
    static constexpr float kHeroMoveDistance = 100;
    // Presses of the hidden skip on the first level that switch the tutorials off.
    static constexpr int kSkipTutorialPresses = 10;

    static IntrusivePtr<GameInterface> create(GameLayer* layer, GameScene* scene, bool onlyScroll);
    GameInterface();
    ~GameInterface() override;

    using LayerExt::init;
    bool init(GameLayer* layer, GameScene* scene, bool onlyScroll);
    void onEnter() override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    virtual bool getIsOnlyScroll() const { return onlyScroll; }
    virtual void setIsOnlyScroll(bool on) { onlyScroll = on; }
    virtual bool getEnabled() const { return enabled; }
    // Also the menu and the box; the battlefield's tower menus close.
    virtual void setEnabled(bool on);
    virtual float getWaveCooldown() const { return waveCooldown; }
    virtual void setWaveCooldown(float seconds) { waveCooldown = seconds; }
    BoxMenu* getBoxMenu() const { return boxMenu.get(); }

    // The game speed (1, 2, 4 or 8): the scheduler's time scale, applied again on every entry; the
    // rate buttons "rate_x1".."rate_x8" of "menu" show the next speed.
    void menuFastModeEnabled(int rate);
    void setSpeedRate(float rate);
    int getSpeedRate() const { return speedRate; }

    // --- set-up by the board ---
    void createHeroMenu();
    void createHeroSkillMenu(const std::string& skillName, const IntrusivePtr<Hero>& hero);
    void createIconForWave(const std::vector<engine::Vec2>& points, const WaveInfo& wave, int routeLayer,
                           const std::list<std::string>& names, float delay);
    void removeIconsForWave();
    void showWaveIcons();
    const std::vector<IntrusivePtr<WaveIcon>>& getWaveIcons() const { return waveIcons; }

    // --- touch modes (requests; updateTouchListeners applies them, every frame of the battlefield) ---
    void setTouchNormal();
    void setTouchHero() { requestedTouchMode = TouchMode::hero; }
    void setTouchDisabled() { requestedTouchMode = TouchMode::disabled; }
    void setTouchSkill(engine::Node* button, Skill skill);
    void updateTouchListeners();
    TouchMode getTouchMode() const { return touchMode; }
    int getActiveTouchCalls() const { return activeTouchCalls; }
    size_t getTouchRecords() const { return touches.size(); }
    bool isScrolling() const { return scrolling; }

    // --- notifications of the battlefield ---
    void onStartGame();
    void onClickByHero() { requestedTouchMode = TouchMode::hero; }
    void onClickByTower();
    void onClickByTowerPlace();
    void onSelectHero(Hero* hero);
    void onHeroDead(Hero* hero);
    void onHeroResurrected(Hero* hero);

    // --- buttons ---
    // A skill button was pressed: a hero skill that needs no target runs at once, any other arms its
    // button (a second press disarms it) until the next tap on the field aims it.
    void menuSkill(engine::Object* sender, Skill skill, const std::string& heroName);
    // A hero icon was pressed.
    void menuHero(engine::Object* sender);
    void resetSkillButtons();
    MenuItemCooldown* getDesantButton() const { return desantButton.get(); }
    MenuItemCooldown* getBombButton() const { return bombButton.get(); }
    MenuItemCooldown* getSelectedSkillButton() const { return selectedSkillButton.get(); }
    const std::vector<IntrusivePtr<MenuItemCooldown>>& getHeroSkillButtons(Hero* hero) const;
    HeroIcon* getHeroIcon(Hero* hero) const;
    engine::Menu* getMenu() const { return menu.get(); }

    // Marks on the screen: a tap on nothing, a skill aimed where it cannot go.
    void onEmptyTouch(const engine::Vec2& point);
    void onForbiddenTouch(const engine::Vec2& point);

    // --- touches (public for the listeners) ---
    void touchesBegan(const std::vector<engine::Touch*>& touches);
    void touchesMoved(const std::vector<engine::Touch*>& touches);
    void touchesEnded(const std::vector<engine::Touch*>& touches);
    void onTouchSkillEnded(engine::Touch* touch, Skill skill);
    void onTouchHeroEnded(engine::Touch* touch);
    void onKeyReleased(engine::KeyCode key);
    // The shared press counter of the hidden skip on the first level (tests put it back).
    static void resetSkipTutorialPresses();

    // The field point of every touch of the normal mode that ended (a tap or not).
    ObServer<GameInterface, std::function<void(const engine::Vec2&)>> touchPointObserver;

    const char* kindName() const override { return "GameInterface"; }

private:
    struct HeroOrder {
        bool operator()(const IntrusivePtr<Hero>& a, const IntrusivePtr<Hero>& b) const {
            return std::less<Hero*>()(a.get(), b.get());
        }
    };
    struct TouchInfo {
        IntrusivePtr<engine::Node> node;
        IntrusivePtr<engine::Touch> touch;
        unsigned serial = 0;
    };

    void createDevMenu();
    void createStandardButtons(const std::string& folder);
    void createSkillButtons(const std::string& folder);
    void createListeners();
    engine::EventListener* listenerOf(TouchMode mode) const;
    void onAutoplay();
    void onSkipTutorial();
    void showMark(const std::string& image, const engine::Vec2& point, bool bounce);
    std::string levelText() const;

    GameLayer* gameLayer = nullptr;
    GameScene* gameScene = nullptr;
    IntrusivePtr<BoxMenu> boxMenu;
    IntrusivePtr<qxMenuItem> pauseButton;
    IntrusivePtr<qxMenuItem> shopButton;
    IntrusivePtr<MenuItemCooldown> desantButton;
    IntrusivePtr<MenuItemCooldown> bombButton;
    std::map<IntrusivePtr<Hero>, std::vector<IntrusivePtr<MenuItemCooldown>>, HeroOrder> heroSkillButtons;
    std::map<IntrusivePtr<Hero>, IntrusivePtr<HeroIcon>, HeroOrder> heroIcons;
    IntrusivePtr<MenuItemCooldown> selectedSkillButton;
    IntrusivePtr<engine::Menu> menu;
    uint32_t heroSkillCounter = 0;
    bool firstEnter = true;
    bool clickHandled = false;
    bool onlyScroll = false;
    IntrusivePtr<engine::TouchAllAtOnceListener> normalListener;
    IntrusivePtr<engine::TouchOneByOneListener> paratroopersListener;
    IntrusivePtr<engine::TouchOneByOneListener> airStrikeListener;
    IntrusivePtr<engine::TouchOneByOneListener> heroSkillListener;
    IntrusivePtr<engine::TouchOneByOneListener> heroListener;
    TouchMode requestedTouchMode = TouchMode::disabled;
    TouchMode touchMode = TouchMode::disabled;
    int activeTouchCalls = 0;
    bool enabled = true;
    std::map<unsigned, TouchInfo> touches;
    IntrusivePtr<ScrollTouchInfo> scrollTouchInfo;
    bool scrolling = false;
    float waveCooldown = 0;
    std::vector<IntrusivePtr<WaveIcon>> waveIcons;
    int speedRate = 1;
};

}  // namespace game
