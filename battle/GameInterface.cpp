/*
 * Builds the battle's on-screen controls and turns touches, buttons and keys into calls on the
 * game layer, board and scene. Touch input is a small state machine: buttons and notifications
 * only record a requested mode, and updateTouchListeners later swaps the one registered touch
 * listener and makes the request current. The normal mode handles taps on the field, the skill
 * modes place a skill where the finger lifts, and the hero mode runs the normal handling first and
 * moves the hero if nothing took the tap. Cooldown buttons are created idle and start running when
 * the game starts.
 */
#include "battle/GameInterface.h"

#include <algorithm>
#include <cmath>

#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/TutorialManager.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "core/DebugIDs.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "core/TripleRoute.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "framework/Macros.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "units/HeroExp.h"
#include "widgets/DialogLayer.h"
#include "widgets/MenuItemTextBG.h"

namespace game {

namespace {

// Orders among the interface's own children: marks lie under the menu and wave icons lie over it.
// kSkipButtonZ is the exception, because that button is added to the scene.
constexpr int kMenuZ = 99;
constexpr int kWaveIconZ = 100;
constexpr int kMarkZ = 9;
constexpr int kSkipButtonZ = 10;
constexpr float kSkipButtonInset = 120;
constexpr float kMarkSeconds = 0.5f;
constexpr uint8_t kMarkOpacity = 128;
constexpr char kButtonSound[] = "##sound_button##";
// The route layers an air strike may fall on (UnitLayer).
constexpr int kEarth = 1;
constexpr int kSea = 4;

// Names the timer set in createIconForWave, so that a later icon or removeIconsForWave can cancel
// it by this key.
constexpr char kWaveFallbackKey[] = "wave_without_icon";

// Shared by every battle of the run.
int skipTutorialPresses = 0;

// getHeroSkillButtons returns a reference, so the empty answer needs an object that outlives the
// call.
const std::vector<IntrusivePtr<MenuItemCooldown>> kNoButtons;

// File names are appended to this directly, so the configured value must end with its own
// separator.
std::string folder() { return Config::shared()->get<std::string>("resourceGameSceneFolder"); }

void dispatchTutorial(const std::string& event) { TutorialManager::shared()->dispatch(event); }

// The scale belongs to the director's scheduler and not to this node, so it reaches everything
// that scheduler drives.
void setTimeScale(float scale) { engine::Director::shared().scheduler().setTimeScale(scale); }

// The first cooldown of the skill, or 0 (logged) when the skill parameters lack it.
float firstCooldown(const SkillParams& params, const std::string& skill) {
    const SkillParams::Params* entry = params.get(skill);
    // An entry with an empty list counts as a missing one, which also keeps front() away from an
    // empty vector.
    if (!entry || entry->cooldown.empty()) {
        engine::logTag("interface", "the skill parameters have no cooldown for '%s'; its button is ready at once",
                       skill.c_str());
        return 0;
    }
    return entry->cooldown.front();
}

}  // namespace

IntrusivePtr<GameInterface> GameInterface::create(GameLayer* layer, GameScene* scene, bool onlyScroll) {
    return createInitialised<GameInterface>(layer, scene, onlyScroll);
}

GameInterface::GameInterface() = default;

// The listeners' callbacks capture a plain this, so none may stay registered once the interface is
// gone. Any of the five can be the current one, so all that exist are removed. The casts give the
// braced list a single element type, since the members are of two listener classes.
GameInterface::~GameInterface() {
    engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
    for (engine::EventListener* listener :
         {static_cast<engine::EventListener*>(normalListener.get()), static_cast<engine::EventListener*>(paratroopersListener.get()),
          static_cast<engine::EventListener*>(airStrikeListener.get()), static_cast<engine::EventListener*>(heroSkillListener.get()),
          static_cast<engine::EventListener*>(heroListener.get())})
        if (listener) dispatcher.removeListener(listener);
}

// The counter outlives a single interface and is left far below zero after a successful skip, so
// without this reset later presses would not reach the threshold again.
void GameInterface::resetSkipTutorialPresses() { skipTutorialPresses = 0; }

// Without a game layer this succeeds early, with no listeners, menu or loaded description, and
// that is why later methods test gameLayer and menu before using them. With scrollOnly the
// listeners are made, but the menu, the box menu and the key listener are not.
bool GameInterface::init(GameLayer* owner, GameScene* battle, bool scrollOnly) {
    setName("interface");
    if (!LayerExt::init()) return false;
    gameLayer = owner;
    gameScene = battle;
    onlyScroll = scrollOnly;
    heroSkillCounter = 0;
    if (!gameLayer) return true;

    scrollTouchInfo = ScrollTouchInfo::create();
    if (scrollTouchInfo) scrollTouchInfo->node = gameLayer->getScroller();
    createListeners();

    if (!onlyScroll) {
        menu = engine::Menu::create();
        menu->setName("menu");
        // Stays off until onStartGame or setEnabled(true) switches it on.
        menu->setEnabled(false);
        menu->setPosition(engine::Vec2::Zero);
        addChild(menu.get(), kMenuZ);
        if (isTestDevice() && isTestModeActive()) createDevMenu();
        const std::string images = folder();
        createStandardButtons(images);
        createSkillButtons(images);
        boxMenu = BoxMenu::create(gameLayer, BoxMenu::kFile);
        if (boxMenu) addChild(boxMenu.get());

        engine::KeyboardListener* keys = engine::KeyboardListener::create();
        keys->onReleased = [this](engine::KeyCode key, engine::Event*) { onKeyReleased(key); };
        engine::Director::shared().dispatcher().addListener(keys, this);
    }

    // The description fills in what the code made ("menu" and its buttons) and adds its own nodes.
    // The interface is made before the board loads its level: the scene knows the mode already.
    GameBoard* board = gameLayer->getGameBoard();
    // The scene's level decides the mode when there is a scene; the board is asked only in its
    // absence.
    const bool survival = gameScene ? gameScene->getLevel().getMode() == GameMode::survival
                                    : board && board->getLevel().getMode() == GameMode::survival;
    // A survival battle falls back to the common description when the survival one does not exist.
    // The load has to follow the creation of the buttons above, because the description finds them
    // by name.
    NodeExt::load(survival && engine::FileSystem::shared().probe(kSurvivalFile) ? kSurvivalFile : kFile);
    // Set again after the load, so the name holds even if the description carried another.
    setName("interface");
    return true;
}

// Makes one listener per touch mode and registers none of them; updateTouchListeners adds the one
// that is wanted. A cancelled touch in the normal mode takes the same path as a lifted one, so
// that the touch bookkeeping is wound down in both cases.
void GameInterface::createListeners() {
    normalListener = engine::TouchAllAtOnceListener::create();
    normalListener->onBegan = [this](const std::vector<engine::Touch*>& t, engine::Event*) { touchesBegan(t); };
    normalListener->onMoved = [this](const std::vector<engine::Touch*>& t, engine::Event*) { touchesMoved(t); };
    normalListener->onEnded = [this](const std::vector<engine::Touch*>& t, engine::Event*) { touchesEnded(t); };
    normalListener->onCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event*) { touchesEnded(t); };

    const auto skillListener = [this](Skill skill) {
        IntrusivePtr<engine::TouchOneByOneListener> listener = engine::TouchOneByOneListener::create();
        // Every touch is accepted at its start, wherever it falls. The place is judged only when
        // the finger lifts, so the player can slide to the target before releasing.
        listener->onBegan = [](engine::Touch*, engine::Event*) { return true; };
        listener->onEnded = [this, skill](engine::Touch* touch, engine::Event*) { onTouchSkillEnded(touch, skill); };
        listener->onCancelled = [this](engine::Touch*, engine::Event*) { setTouchNormal(); };
        return listener;
    };
    paratroopersListener = skillListener(Skill::paratroopers);
    airStrikeListener = skillListener(Skill::airStrike);
    heroSkillListener = skillListener(Skill::heroSkill);

    heroListener = engine::TouchOneByOneListener::create();
    // Feeds the normal mode's records, so that touchesEnded can later tell whether the tap began
    // and ended on the same tower place or unit.
    heroListener->onBegan = [this](engine::Touch* touch, engine::Event*) {
        touchesBegan({touch});
        return true;
    };
    // The scroller takes the move itself.
    heroListener->onEnded = [this](engine::Touch* touch, engine::Event*) { onTouchHeroEnded(touch); };
    heroListener->onCancelled = [this](engine::Touch*, engine::Event*) { setTouchNormal(); };
}

// The disabled mode has no listener, so switching to it removes the old one and adds nothing.
engine::EventListener* GameInterface::listenerOf(TouchMode mode) const {
    switch (mode) {
        case TouchMode::normal: return normalListener.get();
        case TouchMode::skillParatroopers: return paratroopersListener.get();
        case TouchMode::skillAirStrike: return airStrikeListener.get();
        case TouchMode::skillHero: return heroSkillListener.get();
        case TouchMode::hero: return heroListener.get();
        case TouchMode::disabled: return nullptr;
    }
    return nullptr;
}

// Each button replays a key through onKeyReleased, so the menu and the keyboard share one handler.
// For example, "R 5" sends Digit5, which sets the time scale to 5.
void GameInterface::createDevMenu() {
    engine::Label* label = engine::Label::createWithSystemFont("Level #N", "Arial", 20);
    label->setName("devMenuLevelNumber");
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(engine::Vec2(5, 100));
    addChild(label);

    IntrusivePtr<engine::Menu> dev(engine::Menu::create());
    dev->setName("devMenu");
    dev->setPosition(engine::Vec2::Zero);
    const struct {
        const char* text;
        engine::KeyCode key;
        float y;
    } buttons[] = {
        {"R 1", engine::KeyCode::Digit1, 125.8f}, {"R 5", engine::KeyCode::Digit5, 168.8f},
        {"R 9", engine::KeyCode::Digit9, 211.8f}, {"R 0", engine::KeyCode::Digit0, 254.8f},
        {"R 99", engine::KeyCode::F9, 297.8f},    {"WIN", engine::KeyCode::F1, 340.8f},
        {"+GEARs", engine::KeyCode::F5, 426.8f},  {"+GEMs", engine::KeyCode::F6, 469.8f},
    };
    for (const auto& button : buttons) {
        // Copied for the callback, which lives on after the local table is gone.
        const engine::KeyCode key = button.key;
        IntrusivePtr<MenuItemTextBG> item = MenuItemTextBG::create(
            button.text, engine::Color4F(0.5f, 0.5f, 0.5f, 1), engine::Color3B(0, 0, 0),
            [this, key](engine::Object*) { onKeyReleased(key); });
        if (!item) continue;
        item->setPosition(engine::Vec2(25, button.y));
        dev->addChild(item.get());
    }
    addChild(dev.get(), kMenuZ);
}

void GameInterface::createStandardButtons(const std::string& images) {
    // The callbacks hold the scene weakly: a press after the scene has gone finds null and does
    // nothing.
    engine::WeakPtr<GameScene> scene(gameScene);
    shopButton = qxMenuItem::create(images + "button_shop.png", [scene](engine::Object* sender) {
        if (GameScene* battle = scene.get()) battle->openShop(dynamic_cast<engine::Node*>(sender), true);
    });
    if (shopButton) {
        shopButton->setName("shop");
        menu->addChild(shopButton.get());
    }
    pauseButton = qxMenuItem::create(images + "icon_pause.png", [scene](engine::Object* sender) {
        if (GameScene* battle = scene.get()) battle->openPause(dynamic_cast<engine::Node*>(sender));
    });
    if (pauseButton) {
        pauseButton->setName("pause");
        menu->addChild(pauseButton.get());
    }
}

// Each row holds a reference to the member it fills, so assigning row.button in the loop sets
// desantButton or bombButton itself. The node name and the skill key can differ: the button named
// "bomb" takes its cooldown from "airplane". Without a board neither button is made, and later
// code tests both for null.
void GameInterface::createSkillButtons(const std::string& images) {
    GameBoard* board = gameLayer->getGameBoard();
    if (!board) return;
    const SkillParams& params = board->getSkillParams();
    const struct {
        IntrusivePtr<MenuItemCooldown>& button;
        const char* name;
        const char* images[3];
        const char* skill;
        Skill kind;
        const char* animation;
    } rows[] = {
        {desantButton, "desant", {"button_desant_2_1.png", "button_desant_2.png", "button_desant_2_3.png"}, "desant",
         Skill::paratroopers, "airstike_animation1"},
        {bombButton, "bomb", {"button_desant_1_1.png", "button_desant_1.png", "button_desant_1_3.png"}, "airplane",
         Skill::airStrike, "airstike_animation2"},
    };
    for (const auto& row : rows) {
        const Skill kind = row.kind;
        // The hero name passed on is empty because menuSkill reads it only for hero skills.
        row.button = MenuItemCooldown::create(images + row.images[0], images + row.images[1],
                                              firstCooldown(params, row.skill),
                                              [this, kind](engine::Object* sender) { menuSkill(sender, kind, std::string()); },
                                              images + row.images[2]);
        if (!row.button) {
            engine::logTag("interface", "the %s button cannot be made (images of '%s')", row.name, images.c_str());
            continue;
        }
        row.button->setName(row.name);
        row.button->setSound(kButtonSound);
        row.button->setAnimationOnFull(row.animation);
        // Idle for now; onStartGame calls run() on it.
        row.button->setEnabled(false);
        menu->addChild(row.button.get());
    }
}

void GameInterface::onEnter() {
    LayerExt::onEnter();
    // The scroller is fitted only on the first entry, so coming back to the battle keeps the place
    // the player had scrolled to. The size passed on is the scaled one: a layer 2000 wide at scale
    // 0.5 counts as 1000.
    if (firstEnter && gameLayer && scrollTouchInfo) {
        if (Scroller* scroller = gameLayer->getScroller()) {
            const engine::Size content = gameLayer->contentSize();
            const float s = gameLayer->scale();
            scroller->setPosition(scrollTouchInfo->fitPosition(
                scroller->position(), engine::Size(content.width * s, content.height * s)));
        }
    }
    firstEnter = false;
    // Done on every entry, because setSpeedRate and the test keys change the scheduler without
    // updating speedRate. This brings back the speed last chosen through the rate buttons.
    menuFastModeEnabled(speedRate);
}

// Gives an empty string without a board, so the event sent by createIconForWave is then plain
// "level_waveicon".
std::string GameInterface::levelText() const {
    GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
    return board ? board->getLevel().toString(LevelDescriptor::ZeroBased, '_') : std::string();
}

// --- callbacks by description ---

NodeExt::MenuCallback GameInterface::get_callback_by_description(const std::string& description) {
    // The callbacks may outlive the interface, so they hold it weakly. The lock then keeps a
    // strong reference while the action runs, so an action that lets go of the interface cannot
    // destroy it halfway through.
    engine::WeakPtr<GameInterface> self(this);
    const auto bind = [self](std::function<void(GameInterface&, engine::Object*)> fn) -> MenuCallback {
        return [self, fn](engine::Object* sender) {
            if (IntrusivePtr<GameInterface> interface = lock(self)) fn(*interface, sender);
        };
    };
    // Only these four rates match, and the whole text must be equal: "rate:x3" falls through to
    // the base class at the end.
    for (const int rate : {1, 2, 4, 8})
        if (description == "rate:x" + std::to_string(rate))
            return bind([rate](GameInterface& i, engine::Object*) { i.menuFastModeEnabled(rate); });
    if (description == "shop" || description == "openshop")
        return bind([](GameInterface& i, engine::Object* sender) {
            if (i.gameScene) i.gameScene->openShop2(dynamic_cast<engine::Node*>(sender), true);
        });
    if (description == "autoplay:on") return bind([](GameInterface& i, engine::Object*) { i.onAutoplay(); });
    if (description == "autoplay:off")
        return bind([](GameInterface& i, engine::Object*) {
            if (GameBoard* board = i.gameLayer ? i.gameLayer->getGameBoard() : nullptr) board->stopAutoGameplay();
            if (engine::Node* on = i.menu ? i.menu->childByName("autoplay") : nullptr) on->setVisible(true);
            if (engine::Node* off = i.menu ? i.menu->childByName("autoplay_off") : nullptr) off->setVisible(false);
        });
    if (description == "skip_tutorial") return bind([](GameInterface& i, engine::Object*) { i.onSkipTutorial(); });
    return LayerExt::get_callback_by_description(description);
}

void GameInterface::onAutoplay() {
    GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
    if (!board) return;
    const int after = Config::shared()->get<int>("autoplay_after_level");
    // The count must reach the configured number: with 10 set, 9 completed levels open the dialog
    // and 10 start the autoplay.
    if (UserData::shared()->level_getCompleteCount() < after) {
        // Set before the dialog is created, so that a description using this macro reads the
        // current number.
        Macros::set("level", std::to_string(after));
        DialogLayer::createAndRun(kAutoplayDialog, nullptr);
        return;
    }
    board->runAutoGameplay();
    // The two buttons swap places here, and the "autoplay:off" callback swaps them back.
    if (engine::Node* on = menu ? menu->childByName("autoplay") : nullptr) on->setVisible(false);
    if (engine::Node* off = menu ? menu->childByName("autoplay_off") : nullptr) off->setVisible(true);
}

void GameInterface::onSkipTutorial() {
    GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
    if (!board) return;
    const LevelDescriptor& level = board->getLevel();
    // Presses count only in the first level of the normal mode; elsewhere the counter does not
    // move.
    if (level.getPrimaryIndex() != 0 || level.getMode() != GameMode::normal) return;
    // The comparison is for equality, so the action runs on exactly the press that reaches the
    // threshold. Setting the counter to -10000 afterwards keeps further taps from repeating it
    // while the level closes.
    if (++skipTutorialPresses != kSkipTutorialPresses) return;
    skipTutorialPresses = -10000;
    UserData::shared()->level_setComplete(level);
    UserData::shared()->level_setScores(level, 1);
    TutorialManager::shared()->setEnabled(false);
    if (gameScene) gameScene->closeLevel();
}

// --- state ---

void GameInterface::setEnabled(bool on) {
    enabled = on;
    if (menu) menu->setEnabled(on);
    if (boxMenu) boxMenu->setEnabled(on);
    if (gameLayer) {
        // The field menus are closed on enabling as well as on disabling, so a menu opened before
        // the change does not survive it.
        gameLayer->closeMenuCreateTower();
        gameLayer->closeMenuTower();
        gameLayer->closeMenuDig();
        gameLayer->closeMenuTowerSkills();
    }
}

// Leaves speedRate and the rate buttons as they are, so the next menuFastModeEnabled or onEnter
// replaces this scale.
void GameInterface::setSpeedRate(float rate) { setTimeScale(rate); }

// Shows the button of the next speed rather than the current one: at rate 1 the x2 button is
// visible, at 2 the x4 one, and at 4 the x8 one. A layout without x8 goes from 4 straight back to
// x1. If x1, x2 or x4 is missing, the visibility is left alone, but the time scale is still set.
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
    setTimeScale(static_cast<float>(rate));
}

// --- touch modes ---

void GameInterface::setTouchNormal() {
    // Only the request changes here. The switch itself waits for updateTouchListeners, so a touch
    // listener that calls this from its own callback is not taken off the dispatcher in the middle
    // of that call.
    runEvent("select_none");
    requestedTouchMode = TouchMode::normal;
}

void GameInterface::setTouchSkill(engine::Node* button, Skill skill) {
    // The event carries the button's node name, such as "select_desant" or "select_heroskill1", so
    // renaming a button also changes the event a description has to answer.
    runEvent("select_" + (button ? button->name() : std::string()));
    switch (skill) {
        case Skill::paratroopers: requestedTouchMode = TouchMode::skillParatroopers; break;
        case Skill::airStrike: requestedTouchMode = TouchMode::skillAirStrike; break;
        case Skill::heroSkill: requestedTouchMode = TouchMode::skillHero; break;
    }
}

// Carries out the last requested mode. Several requests made between two calls collapse into the
// final one, and a request for the current mode does nothing.
void GameInterface::updateTouchListeners() {
    if (requestedTouchMode == touchMode) return;
    engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
    // The listener about to be removed will not see this gesture end, so the scroller is told to
    // drop it now; otherwise it would go on waiting for the end of the drag.
    if (scrolling) {
        if (gameLayer && gameLayer->getScroller()) gameLayer->getScroller()->touchesCancelled();
        scrolling = false;
    }
    if (engine::EventListener* old = listenerOf(touchMode)) dispatcher.removeListener(old);
    // Touches that began under the old listener end under none.
    touches.clear();
    // With the count at zero, touchesEnded treats the end of an earlier gesture as one it never
    // saw begin and triggers no tap for it.
    activeTouchCalls = 0;
    if (engine::EventListener* next = listenerOf(requestedTouchMode)) dispatcher.addListener(next, this);
    // Told while the old mode still stands: leaving the hero mode runs "select_none".
    if (requestedTouchMode == TouchMode::normal) {
        resetSkillButtons();
        if (gameLayer) gameLayer->selectHero(nullptr);
    } else if (requestedTouchMode == TouchMode::hero) {
        resetSkillButtons();
        if (gameLayer) gameLayer->selectHero(gameLayer->getSelectedHero());
    }
    touchMode = requestedTouchMode;
}

// Clears the selection and the cancel marks only; no cooldown is restarted or stopped here.
void GameInterface::resetSkillButtons() {
    selectedSkillButton = nullptr;
    if (desantButton) desantButton->showCancel(false);
    if (bombButton) bombButton->showCancel(false);
    for (auto& [hero, buttons] : heroSkillButtons)
        for (const IntrusivePtr<MenuItemCooldown>& button : buttons) button->showCancel(false);
}

// --- notifications ---

void GameInterface::onStartGame() {
    setTouchNormal();
    if (menu) {
        menu->setEnabled(true);
        if (desantButton) desantButton->run();
        if (bombButton) bombButton->run();
    }
    for (auto& [hero, buttons] : heroSkillButtons)
        for (const IntrusivePtr<MenuItemCooldown>& button : buttons) button->run();

    GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
    // Tests the index alone, so the first level counts as such in every mode.
    const bool first = board && board->getLevel().getPrimaryIndex() == 0;
    if (engine::Node* skip = findNodeWithName(this, "skip_tutorial")) skip->setVisible(first);
    if (!first || UserData::shared()->get<int>("tutoriallvl0_build_tower", 0) >= 1 || !gameScene) return;
    // The button is a child of the scene and not of the interface, so an earlier one is looked for
    // there by name. Without this test a second start would add another on top of it.
    if (gameScene->getChildByPath("disable_tutorial")) return;
    if (!engine::FileSystem::shared().probe(kSkipTutorialImage)) {
        log_once("interface: no %s; the first level has no skip-tutorial button", kSkipTutorialImage);
        return;
    }
    IntrusivePtr<engine::ui::Button> button(engine::ui::Button::create());
    button->loadTextureNormal(kSkipTutorialImage);
    button->setName("disable_tutorial");
    engine::WeakPtr<GameScene> scene(gameScene);
    button->addClickEventListener([scene](engine::Object* sender) {
        if (GameScene* battle = scene.get()) battle->disableTutorial(dynamic_cast<engine::Node*>(sender));
    });
    const engine::Size design = engine::Director::shared().designSize();
    // Measured inwards from the top right corner: a design size of 1024 by 768 puts the button at
    // (904, 648).
    button->setPosition(engine::Vec2(design.width - kSkipButtonInset, design.height - kSkipButtonInset));
    gameScene->addChild(button.get(), kSkipButtonZ);
}

// Only the hero mode is left. A skill that is being aimed keeps its mode when a tower is clicked.
void GameInterface::onClickByTower() {
    if (touchMode == TouchMode::hero) setTouchNormal();
}

void GameInterface::onClickByTowerPlace() {
    if (touchMode == TouchMode::hero) setTouchNormal();
}

void GameInterface::onSelectHero(Hero* hero) {
    // The test of hero comes first, so a null selection takes the mark off every icon.
    for (auto& [owner, icon] : heroIcons) icon->showCancel(hero && owner.get() == hero);
    // Selecting a hero requests the hero mode directly and runs no event. Deselecting asks for the
    // normal mode only from the hero mode, so it cannot drop a skill the player has just picked.
    if (hero) requestedTouchMode = TouchMode::hero;
    else if (touchMode == TouchMode::hero) setTouchNormal();
}

// Stops every skill button of the hero. If one of them was being aimed, the selection is cleared
// and the skill mode is left too, since its target tap would otherwise still be awaited for a dead
// hero.
void GameInterface::onHeroDead(Hero* hero) {
    auto it = heroSkillButtons.find(IntrusivePtr<Hero>(hero));
    if (!hero || it == heroSkillButtons.end()) return;
    for (const IntrusivePtr<MenuItemCooldown>& button : it->second) {
        button->stop();
        if (button == selectedSkillButton) {
            selectedSkillButton = nullptr;
            if (touchMode == TouchMode::skillHero) setTouchNormal();
        }
    }
}

void GameInterface::onHeroResurrected(Hero* hero) {
    auto it = heroSkillButtons.find(IntrusivePtr<Hero>(hero));
    if (!hero || it == heroSkillButtons.end()) return;
    for (const IntrusivePtr<MenuItemCooldown>& button : it->second) button->run();
}

// The reference points into heroSkillButtons or at the shared empty list. It should not be held
// while buttons are being added for the hero.
const std::vector<IntrusivePtr<MenuItemCooldown>>& GameInterface::getHeroSkillButtons(Hero* hero) const {
    auto it = heroSkillButtons.find(IntrusivePtr<Hero>(hero));
    return it == heroSkillButtons.end() ? kNoButtons : it->second;
}

HeroIcon* GameInterface::getHeroIcon(Hero* hero) const {
    auto it = heroIcons.find(IntrusivePtr<Hero>(hero));
    return it == heroIcons.end() ? nullptr : it->second.get();
}

// --- heroes ---

void GameInterface::createHeroMenu() {
    GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
    if (!board || !menu) return;
    const std::vector<IntrusivePtr<Hero>> heroes = board->getHeroes();
    for (size_t i = 0; i < heroes.size(); ++i) {
        const IntrusivePtr<Hero>& hero = heroes[i];
        // A hero who already has an icon is skipped, so the method can be called again when heroes
        // join later.
        if (heroIcons.count(hero)) continue;
        // Numbers follow the board's list and start at 1: the first hero gets the icon "hero1",
        // its position from "button_hero1" and the event "showheromenu1".
        const std::string n = std::to_string(i + 1);
        engine::WeakPtr<GameInterface> self(this);
        IntrusivePtr<HeroIcon> icon = HeroIcon::create(hero->name(), kHeroIconFile, [self](engine::Object* sender) {
            if (IntrusivePtr<GameInterface> interface = lock(self)) interface->menuHero(sender);
        });
        if (icon) {
            heroIcons[hero] = icon;
            icon->setEnabled(true);
            icon->setName("hero" + n);
            icon->setHero(hero);
            menu->addChild(icon.get());
        }
        // Does not depend on the icon: a hero whose icon could not be made still gets a skill
        // button.
        if (!hero->getSkill().empty()) createHeroSkillMenu(hero->getSkill(), hero);
        if (icon) icon->setPosition(strTo<engine::Vec2>(getParamCollection().get("button_hero" + n, "")));
        gameLayer->runEvent("showheromenu" + n);
    }
    // Heroes added to a running game have missed the run() in onStartGame, so their buttons are
    // started here. The loop goes over the buttons of all heroes, not just the new ones.
    if (board->isGameStarted())
        for (auto& [hero, buttons] : heroSkillButtons)
            for (const IntrusivePtr<MenuItemCooldown>& button : buttons) button->run();
}

void GameInterface::createHeroSkillMenu(const std::string& skillName, const IntrusivePtr<Hero>& hero) {
    GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
    if (!board || !menu || !hero) return;
    std::vector<unsigned> levels;
    HeroExp::shared()->skills(hero->name(), levels);
    // The button's skill level is the fifth entry of the hero's list, so a shorter list means no
    // button.
    if (levels.size() < 5) return;
    const unsigned level = levels[4];
    const SkillParams::Params* params = board->getSkillParams().get(skillName);
    // The level is used as a zero-based index: three cooldowns serve levels 0 to 2, and level 3 is
    // logged and gets no button.
    if (!params || level >= params->cooldown.size()) {
        log_once("interface: the skill parameters have no cooldown for '%s' at level %u; no button", skillName.c_str(),
                 level);
        return;
    }
    const float duration = params->cooldown[level];
    // Counts skill buttons and not heroes. If the first hero has no skill and the second has one,
    // that button is "heroskill1", placed by "button_heroskill1". A button that then fails to be
    // created still uses up its number.
    const std::string n = std::to_string(++heroSkillCounter);
    const std::string images = folder() + "button_" + skillName;
    const std::string heroName = hero->name();
    // The callback keeps the hero's name instead of a pointer, and menuSkill looks the hero up on
    // the board at each press. A hero who has left the board is therefore simply not found.
    IntrusivePtr<MenuItemCooldown> button = MenuItemCooldown::create(
        images + "_2.png", images + "_1.png", duration,
        [this, heroName](engine::Object* sender) { menuSkill(sender, Skill::heroSkill, heroName); }, images + "_3.png");
    if (!button) {
        log_once("interface: the skill button of %s cannot be made (images %s_*)", skillName.c_str(), images.c_str());
        return;
    }
    button->setName("heroskill" + n);
    button->setSound(kButtonSound);
    button->setAnimationOnFull(skillName);
    if (engine::FileSystem::shared().probe(kHeroSkillButtonFile)) button->NodeExt::load(kHeroSkillButtonFile);
    menu->addChild(button.get());
    heroSkillButtons[hero].push_back(button);
    // Comes after the optional description is loaded, so this position wins over one given there.
    button->setPosition(strTo<engine::Vec2>(getParamCollection().get("button_heroskill" + n, "")));
    button->setEnabled(false);
    // The layer's action is cloned because each button needs a running copy of its own.
    if (IntrusivePtr<engine::Action> up = gameLayer->getAction("button_up")) button->runAction(up->clone());
}

void GameInterface::menuHero(engine::Object* sender) {
    if (!gameLayer) return;
    Hero* before = gameLayer->getSelectedHero();
    if (auto* icon = dynamic_cast<HeroIcon*>(sender)) gameLayer->selectHero(icon->getHero());
    if (boxMenu) boxMenu->close();
    // An unchanged selection, as when the icon of the selected hero is tapped again, asks for the
    // normal mode; updateTouchListeners then deselects the hero. A changed selection asks for the
    // hero mode.
    if (gameLayer->getSelectedHero() == before) setTouchNormal();
    else setTouchHero();
}

// --- skills ---

void GameInterface::menuSkill(engine::Object* sender, Skill skill, const std::string& heroName) {
    if (boxMenu) boxMenu->close();
    if (gameLayer) {
        gameLayer->closeMenuDig();
        gameLayer->closeMenuCreateTower();
        gameLayer->closeMenuTower();
        gameLayer->closeMenuTowerSkills();
        gameLayer->resetSelectedPlace();
        gameLayer->selectUnit(nullptr);
    }
    auto* button = dynamic_cast<MenuItemCooldown*>(sender);
    if (skill == Skill::heroSkill) {
        GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
        IntrusivePtr<Hero> hero = board ? board->getHero(heroName) : nullptr;
        // Returns before any change of mode, so the tutorial is not told of a press that had no
        // hero behind it.
        if (!hero) return;
        // A skill that needs no target starts at once.
        const SkillParams::Params* params = board->getSkillParams().get(hero->getSkill());
        // This path never enters a touch mode: the cooldown restarts right away, and neither the
        // selection nor the tutorial event below is reached.
        if (params && params->active) {
            hero->activateSkill();
            if (button) button->run();
            return;
        }
    }
    // A second press on the button being aimed cancels the skill.
    if (button && button == selectedSkillButton.get()) {
        button->showCancel(false);
        setTouchNormal();
    } else {
        setTouchNormal();
        // Passing through the normal mode at once makes updateTouchListeners clear the marks of
        // another skill and deselect the hero. The switch into a skill mode clears nothing, so
        // going straight from "desant" to "bomb" would leave both buttons marked. It must also run
        // before the next two lines, or it would wipe out the new mark and selection.
        updateTouchListeners();
        if (button) button->showCancel(true);
        selectedSkillButton = button;
        setTouchSkill(button, skill);
    }
    dispatchTutorial("clickskillbutton");
}

void GameInterface::onTouchSkillEnded(engine::Touch* touch, Skill skill) {
    GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
    if (!board || !touch) return;
    const engine::Vec2 p = gameLayer->convertToGameSpase(touch->location());
    std::string name;
    MenuItemCooldown* used = nullptr;
    std::string event;
    switch (skill) {
        case Skill::paratroopers:
            name = "desant";
            used = desantButton.get();
            event = "usedesant";
            break;
        case Skill::airStrike: {
            const float distance = board->getSkillParams().distanceToRoad;
            // Earth routes are tested first, so a point near both kinds gives "airplane_earth". A
            // point near neither leaves the name empty.
            if (checkPointOnRoute(board->getCreepsRoutes(), p, distance, kEarth)) name = "airplane_earth";
            else if (checkPointOnRoute(board->getCreepsRoutes(), p, distance, kSea)) name = "airplane_water";
            used = bombButton.get();
            event = "useairbomb";
            break;
        }
        case Skill::heroSkill:
            // The touch does not say which hero's skill is meant, so the button showing its cancel
            // mark tells. The first one found is taken; menuSkill clears the earlier marks before
            // it sets a new one.
            for (auto& [hero, buttons] : heroSkillButtons)
                for (const IntrusivePtr<MenuItemCooldown>& button : buttons)
                    if (!used && button->isCancelShown()) {
                        used = button.get();
                        name = hero->getSkill();
                    }
            if (!name.empty()) event = "use" + name;
            break;
    }
    IntrusivePtr<Unit> unit = board->createActiveSkillUnit(name, p, 0, 1);
    // Leaving here keeps the skill mode and the button's mark, and the cooldown is not spent: the
    // player can tap another place without pressing the button again.
    if (!unit) {
        onForbiddenTouch(touch->location());
        return;
    }
    if (used) used->run();
    if (!event.empty()) dispatchTutorial(event);
    selectedSkillButton = nullptr;
    setTouchNormal();
}

void GameInterface::onTouchHeroEnded(engine::Touch* touch) {
    if (!touch) return;
    // Must run first, because it sets clickHandled. The hero is sent to the point only if no tower
    // place or object took the tap.
    touchesEnded({touch});
    if (clickHandled || !gameLayer) return;
    const engine::Vec2 moved = touch->location() - touch->startLocation();
    // The distance is measured in touch coordinates and not in game space, so the zoom does not
    // affect it. A move of 30 by 40 counts as 50, and a length equal to the limit still passes as
    // a tap.
    if (std::hypot(moved.x, moved.y) > kHeroMoveDistance) return;
    if (GameBoard* board = gameLayer->getGameBoard()) {
        board->moveHero(gameLayer->getSelectedHero(), gameLayer->convertToGameSpase(touch->location()));
        dispatchTutorial("hero_moved");
    }
}

// --- wave icons ---

void GameInterface::createIconForWave(const std::vector<engine::Vec2>& points, const WaveInfo&, int routeLayer,
                                      const std::list<std::string>&, float delay) {
    if (!gameLayer) return;
    // The icon stands at the first point of the route, or at the origin when the route has none.
    const engine::Vec2 start = points.empty() ? engine::Vec2::Zero : points.front();
    engine::WeakPtr<GameLayer> layer(gameLayer);
    IntrusivePtr<WaveIcon> icon = WaveIcon::create(
        gameLayer, start, delay, waveCooldown,
        [layer](WaveIcon* from, float elapsed, float duration) {
            if (GameLayer* field = layer.get()) field->startWave(from, elapsed, duration);
        },
        routeLayer);
    if (icon) {
        icon->setName("waveicon");
        waveIcons.push_back(icon);
        addChild(icon.get(), kWaveIconZ);
        // An icon can now start the wave, so the timer left by an earlier failure must not start
        // it as well.
        unschedule(kWaveFallbackKey);
    } else if (waveIcons.empty()) {
        // No icon to tap (its images are missing). A wave with a delay comes by itself when its
        // icon's timer would have run out; one without (the first) waits, as for its icon's tap.
        if (delay > 0) {
            engine::logTag("interface", "no next-wave icon could be made; the wave starts in %g s by itself", delay);
            scheduleOnce(
                [this](float) {
                    if (gameLayer) gameLayer->startWave(nullptr, 0, 0);
                },
                kWaveFallbackKey, delay);
        } else {
            engine::logTag("interface", "no next-wave icon could be made; the wave waits for the player");
        }
    }
    dispatchTutorial("level" + levelText() + "_waveicon");
}

void GameInterface::removeIconsForWave() {
    unschedule(kWaveFallbackKey);
    // Goes over a copy, so the loop stays valid if removing an icon changes waveIcons, and the
    // copy keeps each icon alive until its removal is done.
    for (const IntrusivePtr<WaveIcon>& icon : std::vector<IntrusivePtr<WaveIcon>>(waveIcons)) icon->removeFromParent();
    waveIcons.clear();
}

void GameInterface::showWaveIcons() {
    for (const IntrusivePtr<WaveIcon>& icon : waveIcons) icon->setActive(true);
}

// --- marks ---

void GameInterface::showMark(const std::string& image, const engine::Vec2& point, bool bounce) {
    IntrusivePtr<engine::Sprite> mark = ImageManager::sprite(image);
    if (!mark) return;
    // The mark is a child of the interface and not of the game layer, so the point has to be a
    // touch location and not a game position, and the mark does not scroll with the field.
    addChild(mark.get(), kMarkZ);
    mark->setPosition(point);
    mark->setScale(0);
    engine::Action* grow = engine::ScaleTo::create(kMarkSeconds, 1);
    if (bounce) grow = engine::EaseBounceOut::create(grow);
    // Growing and fading run side by side for the same half second. The fade ends at opacity 128
    // instead of 0, and the removal after the growth is what makes the mark disappear.
    mark->runAction(engine::Sequence::create({grow, engine::RemoveSelf::create()}));
    mark->runAction(engine::FadeTo::create(kMarkSeconds, kMarkOpacity));
}

void GameInterface::onEmptyTouch(const engine::Vec2& point) { showMark(folder() + "empty_touch.png", point, false); }

void GameInterface::onForbiddenTouch(const engine::Vec2& point) { showMark(folder() + "icon_x.png", point, true); }

// --- touches of the normal mode ---

void GameInterface::touchesBegan(const std::vector<engine::Touch*>& list) {
    if (!enabled || !gameLayer) return;
    scrolling = true;
    // Counts calls and not touches: two fingers reported together add one, and touchesEnded takes
    // one off per call.
    ++activeTouchCalls;
    // The scroller hears the touches itself; a drag is told from a tap by its length at the end.
    if (onlyScroll) return;
    static unsigned serial = 0;
    for (engine::Touch* touch : list) {
        const engine::Vec2 p = gameLayer->convertToGameSpase(touch->location());
        engine::logAt(engine::LogLevel::Debug, "interface", "Game location: [%dx%d]", static_cast<int>(p.x),
                      static_cast<int>(p.y));
        // A unit is preferred to a tower place at the same point.
        engine::Node* node = gameLayer->getObjectInLocation(p);
        if (!node) node = dynamic_cast<TowerPlace*>(gameLayer->getTowerPlaceInLocation(p));
        // A touch on bare ground is not recorded. touchesEnded then works with an empty TouchInfo,
        // whose null node matches no place or unit.
        if (node) touches[static_cast<unsigned>(touch->id())] = TouchInfo{node, touch, ++serial};
    }
}

void GameInterface::touchesMoved(const std::vector<engine::Touch*>&) {
    // The scroller hears the moves itself.
}

void GameInterface::touchesEnded(const std::vector<engine::Touch*>& list) {
    // Cleared even when the rest is skipped, so onTouchHeroEnded never reads the result of an
    // earlier touch.
    clickHandled = false;
    if (enabled && gameLayer && activeTouchCalls != 0) {
        scrolling = false;
        if (!onlyScroll) {
            for (engine::Touch* touch : list) {
                auto found = touches.find(static_cast<unsigned>(touch->id()));
                const TouchInfo info = found != touches.end() ? found->second : TouchInfo{};
                // Both ends are converted now, under the same state of the layer, so their
                // difference is the finger's own travel in game units, even if the field scrolled
                // meanwhile.
                const engine::Vec2 e = gameLayer->convertToGameSpase(touch->location());
                const engine::Vec2 s = gameLayer->convertToGameSpase(touch->startLocation());
                IntrusivePtr<Unit> unit = gameLayer->getObjectInLocation(e);
                if (std::hypot(e.x - s.x, e.y - s.y) < kTapDistance) {
                    IntrusivePtr<TowerPlace> place = dynamic_cast<TowerPlace*>(gameLayer->getTowerPlaceInLocation(e));
                    // A click needs the same target at both ends: pressing on one place and
                    // lifting on its neighbour counts as an empty touch.
                    if (place && place.get() == info.node.get()) {
                        clickHandled = true;
                        gameLayer->onClickByTowerPlace(place);
                    } else if (unit && unit.get() == info.node.get()) {
                        // The object may decline the click. In the hero mode a declined click
                        // still sends the hero to that point.
                        clickHandled = gameLayer->onClickByObject(unit);
                    } else {
                        gameLayer->closeMenuTower();
                        gameLayer->closeMenuTowerSkills();
                        onEmptyTouch(touch->location());
                    }
                    gameLayer->closeMenuDig();
                    gameLayer->markTowerPlaceOnLocation(e);
                }
                // Outside the tap test on purpose of the rule that a drag ending away from any
                // unit also clears the selected unit.
                if (!unit) gameLayer->selectUnit(nullptr);
                touches.erase(static_cast<unsigned>(touch->id()));
                touchPointObserver.pushevent(e);
            }
        }
    }
    // Always, so that a touch that began while enabled leaves nothing behind.
    for (engine::Touch* touch : list) touches.erase(static_cast<unsigned>(touch->id()));
    // updateTouchListeners may have zeroed the count while fingers were down, so a late end must
    // not take it below zero.
    activeTouchCalls = std::max(activeTouchCalls - 1, 0);
    if (touches.empty() && activeTouchCalls == 0) scrolling = false;
}

// --- keys ---

void GameInterface::onKeyReleased(engine::KeyCode key) {
    // The back key works on every device; all the keys below need a test device with the test mode
    // active.
    if (key == engine::KeyCode::Back) {
        if (gameScene) gameScene->openPause(nullptr);
        return;
    }
    if (!(isTestDevice() && isTestModeActive())) return;
    GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
    const int code = static_cast<int>(key);
    const int digit0 = static_cast<int>(engine::KeyCode::Digit0);
    // Relies on the digit codes being consecutive: Digit3 is digit0 + 3 and gives a time scale of
    // 3.
    if (code >= digit0 + 1 && code <= digit0 + 8) {
        setTimeScale(static_cast<float>(code - digit0));
        return;
    }
    switch (key) {
        case engine::KeyCode::F1:
            if (board) board->finishGame();
            break;
        case engine::KeyCode::F2:
            // Health is emptied before the game is finished, so that the finish finds none left,
            // unlike with F1.
            ScoreCounter::shared()->setMoney(mg::Resource::Health, 0, false);
            if (board) board->finishGame();
            break;
        case engine::KeyCode::F5: ScoreCounter::shared()->addMoney(mg::Resource::Level, 1000, false); break;
        case engine::KeyCode::F6: ScoreCounter::shared()->addMoney(mg::Resource::Crystals, 1000, false); break;
        // Nine and zero lie outside the range handled above: nine is slow motion at a tenth of the
        // speed, and zero stops scheduled time.
        case engine::KeyCode::Digit9: setTimeScale(0.1f); break;
        case engine::KeyCode::Digit0: setTimeScale(0); break;
        case engine::KeyCode::F9: setTimeScale(99); break;
        default: break;
    }
}

}  // namespace game
