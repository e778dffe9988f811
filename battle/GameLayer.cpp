/*
 * Holds the battlefield as scene nodes: a scroller carries the background and an objects node,
 * where units, decorations, effects and tower places are ordered by depth. Each frame it advances
 * the board, then lets the interface apply its requested touch mode. Taps arrive as clicks on a
 * unit or a tower place and change the current selection, which decides which build, dig, upgrade
 * or skills menu is open. The board reports units, waves and goals here, and they become icons,
 * sounds, tutorial events and score. The expected order is init, setInterface, loadLevel,
 * startGame, since the menus hang on the interface and loadLevel hands it the wave cooldown.
 */
#include "battle/GameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/GameInterface.h"
#include "battle/GameScene.h"
#include "battle/MenuCreateTower.h"
#include "battle/MenuDig.h"
#include "battle/MenuTower.h"
#include "battle/MenuTowerSkills.h"
#include "battle/ShootsEffects.h"
#include "battle/TutorialManager.h"
#include "battle/UnitInfo.h"
#include "core/AudioEngine.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "framework/Macros.h"
#include "framework/XmlLoader.h"
#include "player/ABTestHook.h"
#include "player/Achievements.h"
#include "player/BonusItemsStorage.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "units/MachineUnit.h"

namespace game {

namespace {

constexpr int kTowerPlaceZ = -998;
constexpr int kMenuZ = 999999;
constexpr int kBackgroundZ = -99999;
// Starting distance for the nearest-unit search, replaced by the first unit found within the touch
// radius.
constexpr float kStartBound = 4194304;

// A drawing order from a float (a position from the level file may be anything): cut toward zero
// and kept within int; not-a-number gives 0.
int toZOrder(float z) {
    // Not-a-number is the one value that differs from itself. It has to go first, because it would
    // fail both range tests below and reach the cast.
    if (!(z == z)) return 0;
    // 2147483520 is the largest float below 2^31. The next float up is 2^31 itself, which does not
    // fit an int, and casting an out-of-range float is undefined behaviour.
    if (z >= 2147483520.0f) return INT32_MAX;
    if (z <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(z);
}

}  // namespace

// The layer shares ownership of the board through its own pointer, while the scene is kept as
// given.
IntrusivePtr<GameLayer> GameLayer::create(GameScene* scene, const IntrusivePtr<GameBoard>& board) {
    return createInitialised<GameLayer>(scene, board.get());
}

GameLayer::GameLayer() {
    BonusItemsStorage::shared()->fitItemsCountToCapacity();
    UserData::shared()->write<bool>("x2_shown", false);
}

// The board is cleared while the layer's nodes still exist, because clearing may still reach them.
// The shared shot effects and the scheduler's time scale outlive any one battle, so both are put
// back here.
GameLayer::~GameLayer() {
    BonusItemsStorage::shared()->fitItemsCountToCapacity();
    if (board) {
        board->clear();
        // The board may outlive the layer with another holder: it shows nothing from now on.
        if (board->getGameLayer() == this) board->setLayer(nullptr);
    }
    ShootsEffectsClear();
    engine::Director::shared().scheduler().setTimeScale(1.0f);
}

// Builds the node tree first, then loads the description, whose events and properties may refer to
// those nodes. There is no interface yet, so no menus are made here.
bool GameLayer::init(GameScene* scene, GameBoard* played) {
    if (!LayerExt::init()) return false;
    LayerBlur::init();
    gameScene = scene;
    board = played;

    const engine::Size design = engine::Director::shared().designSize();
    const engine::Size window = engine::Director::shared().winSize();
    const engine::Size map = Config::shared()->get<engine::Size>("levelMapSize");

    scroller = Scroller::create();
    scroller->setName("mainlayer");
    scroller->setVisibled(design);
    scroller->enableScroller(Config::shared()->get<bool>("scrollerEnabled"));
    addChild(scroller.get());
    // The larger ratio makes the map cover the whole window, with the excess left to scroll. A
    // 2000x800 map in a 1000x500 window gives 0.5 and 0.625; 0.625 draws it 1250x500, while 0.5
    // would leave a gap of 100 in height. A zero map side counts as ratio 1 to avoid dividing by
    // zero.
    const float sx = map.width > 0 ? window.width / map.width : 1.0f;
    const float sy = map.height > 0 ? window.height / map.height : 1.0f;
    scroller->setScrollScale(std::max(sx, sy));

    objectsNode = engine::Node::create();
    objectsNode->setName("objects");
    scroller->addChild(objectsNode.get(), 1);
    // A provisional size from the configuration; loadLevel replaces it, and the scale, with those
    // of the real background.
    scroller->setContent(map);
    scroller->setAnchorPoint(engine::Vec2(0, 0));
    setName("gamelayer");

    Achievements::shared()->setObtainedCallback([](const std::string&) {});
    // "0" stands for a battle without a result. onFinishGame overwrites it with "1" for a defeat
    // or "2" for a victory, so a battle left midway keeps "0".
    UserData::shared()->write_string("lastgameresult", "0");

    NodeExt::load(kDescription);
    runEvent("oncreate");
    // Read after the description is loaded, since that is where the parameter comes from. An empty
    // value there turns off the flying score in onDeathUnit.
    scoreOnDeathPath = getParamCollection().get("path_score_on_death", kDefaultScoreOnDeath);
    return true;
}

// The tower menus are children of the interface, so they can be made only once it is known. A null
// or scroll-only interface gets none, which is why other methods test each menu pointer before
// using it.
void GameLayer::setInterface(GameInterface* value) {
    interface = value;
    if (onlyScroll()) return;
    createMenuCreateTower();
    createMenuTower();
    createMenuDig();
}

void GameLayer::createMenuCreateTower() {
    if (onlyScroll()) return;
    menuCreateTower = MenuCreateTower::create(this);
    if (!menuCreateTower) return;
    // Hidden before it joins the tree, so the menu does not show until a place is tapped.
    menuCreateTower->disappearance();
    interface->addChild(menuCreateTower.get(), kMenuZ);
}

void GameLayer::createMenuTower() {
    if (onlyScroll()) return;
    menuTower = MenuTower::create(this);
    if (!menuTower) return;
    menuTower->disappearance();
    interface->addChild(menuTower.get(), kMenuZ);
}

void GameLayer::createMenuDig() {
    if (onlyScroll()) return;
    menuDig = MenuDig::create(this);
    if (!menuDig) return;
    menuDig->disappearance();
    interface->addChild(menuDig.get(), kMenuZ);
}

// Replaces any skills menu already open. On a null tower, no interface or a failed creation the
// member stays null, and onClickByObject reads that as the sign to open the ordinary tower menu
// instead.
void GameLayer::createMenuTowerSkills(Unit* tower) {
    closeMenuTowerSkills();
    if (!tower || !interface) return;
    menuTowerSkills = MenuTowerSkills::create(this, tower);
    if (!menuTowerSkills) return;
    menuTowerSkills->setPosition(tower->position());
    menuTowerSkills->runEvent("appearance");
    interface->addChild(menuTowerSkills.get(), kMenuZ);
}

void GameLayer::closeMenuTowerSkills() {
    if (!menuTowerSkills) return;
    // The local reference keeps the menu alive until both calls below are done, even when removal
    // from the parent drops the last other reference.
    const IntrusivePtr<MenuTowerSkills> menu = std::move(menuTowerSkills);
    menu->disappearance();
    menu->removeFromParent();
}

void GameLayer::closeMenuTower() {
    if (menuTower) menuTower->disappearance();
}

void GameLayer::closeMenuCreateTower() {
    if (menuCreateTower) menuCreateTower->disappearance();
}

void GameLayer::closeMenuDig() {
    if (menuDig) menuDig->disappearance();
}

// Works only after setInterface has made the build menu; an earlier call is silently dropped.
void GameLayer::excludeTower(const std::string& name) {
    if (menuCreateTower) menuCreateTower->addExludedTower(name);
}

// A missing interface counts as scroll only. Code that has passed a !onlyScroll() test may
// therefore use interface without a null check of its own.
bool GameLayer::onlyScroll() const { return !interface || interface->getIsOnlyScroll(); }

// The level part of the tutorial event names, zero-based and joined with underscores. Without a
// board it is empty, which gives names such as "level_selecttower".
std::string GameLayer::levelText() const {
    return board ? board->getLevel().toString(LevelDescriptor::ZeroBased, '_') : std::string();
}

void GameLayer::dispatchTutorial(const std::string& event) const { TutorialManager::shared()->dispatch(event); }

// --- the scene and the frame ---

void GameLayer::onEnter() {
    engine::Layer::onEnter();
    if (scroller) scroller->setVisibledSizeScale(scale());
    // Re-entry in the middle of a battle has to resume the battle track, so the choice rests on
    // the board's state and not on how the layer was entered.
    AudioEngine::shared()->playMusic(board && board->isGameStarted() ? kMusicGameBattle : kMusicGamePeace, true);
    AudioEngine::shared()->resumeAllEffects();
    if (objectsNode)
        for (engine::Node* child : std::vector<engine::Node*>(objectsNode->children()))
            if (dynamic_cast<Unit*>(child))
                if (engine::Node* fire = child->childByName("fire")) fire->setVisible(true);
}

// Hides the "fire" child of each unit, which onEnter shows again, and returns the scheduler to
// normal speed so that the next scene does not inherit the battle's rate.
void GameLayer::onExit() {
    engine::Layer::onExit();
    if (objectsNode)
        for (engine::Node* child : std::vector<engine::Node*>(objectsNode->children()))
            if (dynamic_cast<Unit*>(child))
                if (engine::Node* fire = child->childByName("fire")) fire->setVisible(false);
    engine::Director::shared().scheduler().setTimeScale(1.0f);
}

// timeRate stretches time for the board alone; actions and other scheduled nodes keep the plain
// dt. Touch modes are applied after the board, so a request made during its update takes effect in
// the same frame.
void GameLayer::update(float dt) {
    if (board) board->update(dt * timeRate);
    if (interface) interface->updateTouchListeners();
}

// Scheduling the update is what sets the battle in motion: before it, update does not run each
// frame and the board stands still. This is a separate step from the board's own startGame, which
// loadLevel calls.
void GameLayer::startGame() {
    AudioEngine::shared()->playEffect(kSoundGameStart);
    if (interface) interface->setEnabled(true);
    scheduleUpdate();
}

// Draws the layer without looking at the blur setting. A blur pass that needs the picture must
// come through here, because visit would start the blur again.
void GameLayer::visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    LayerExt::visit(renderer, transform, flags);
}

void GameLayer::visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    if (getIsUseBlur()) visitWithBlur(renderer, transform, flags);
    else LayerExt::visit(renderer, transform, flags);
}

// Lets descriptions and events drive the battle through named properties. The goal names are
// reported as handled even without a board, so they do not fall through to the base class.
bool GameLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "shake") shake(strTo<float>(value));
    else if (name == "set_goal") { if (board) board->goalShow(nullptr, value); }
    else if (name == "time_rate") timeRate = strTo<float>(value);
    else if (name == "set_goal_failed") { if (board) board->goalFailed(nullptr); }
    else if (name == "set_goal_obtained") { if (board) board->goalObtained(nullptr); }
    else return LayerExt::setProperty(name, value);
    return true;
}

// --- the level ---

IntrusivePtr<Decoration> GameLayer::createDecorFromXmlNode(const pugi::xml_node& element) {
    const std::string name = element.name();
    const std::string action = element.attribute("action").as_string();
    const float x = element.attribute("x").as_float();
    const float y = element.attribute("y").as_float();
    const float z = element.attribute("z").as_float();
    IntrusivePtr<Decoration> decoration = Decoration::create();
    if (!decoration) return nullptr;
    const std::string path = "ini/maps/animations/" + name + ".xml";
    if (engine::FileSystem::shared().probe(path)) {
        xmlLoader::Document doc = xmlLoader::loadDoc(path);
        // The decoration is loaded from the first child of the document's root element, not from
        // the root itself. A missing or empty description still yields a decoration, just with
        // nothing in it.
        if (pugi::xml_node first = doc ? doc->document_element().first_child() : pugi::xml_node()) xmlLoader::load(decoration.get(), first);
    } else {
        log_once("GameLayer: no description %s for the decoration; it stays empty", path.c_str());
    }
    decoration->setName(name);
    // Set after the description is loaded, so the level's coordinates win over any position given
    // there.
    decoration->setPosition(engine::Vec2(x, y));
    decoration->setStartPosition(engine::Vec2(x, y));
    // An explicit z wins; zero or a missing attribute means order by height. At y = 300 the order
    // is -300 and at y = 100 it is -100, so the lower object on the screen is drawn in front.
    decoration->setLocalZOrder(z != 0 ? toZOrder(z) : toZOrder(-y));
    decoration->setActionDescription(action);
    if (!action.empty()) decoration->setAction(xmlLoader::load_action(action));
    return decoration;
}

void GameLayer::createDecorFromXmlNode(const pugi::xml_node& element, IntrusivePtr<Decoration>& out) {
    out = createDecorFromXmlNode(element);
}

// Sets up the picture, the decorations and the wave parameters, and starts the board last, so that
// whatever the board does at its start finds them ready. A background that does not load is logged
// and the rest goes on.
void GameLayer::loadLevel(const LevelDescriptor& level, const pugi::xml_node& root) {
    const engine::Size window = engine::Director::shared().winSize();
    background = ImageManager::sprite(GameBoard::getLevelBackground(level));
    if (background) {
        background->setAnchorPoint(engine::Vec2(0, 0));
        scroller->addChild(background.get(), -1);
        background->setLocalZOrder(kBackgroundZ);
        const engine::Size size = background->contentSize();
        const float sx = size.width > 0 ? window.width / size.width : 1.0f;
        const float sy = size.height > 0 ? window.height / size.height : 1.0f;
        const float s = std::max(sx, sy);
        scroller->setScrollScale(s);
        scroller->setContent(size);
        scroller->setMethodSizeScale(kSizeScaledView);
        // Centres the part that sticks out above and below. With a scale of 1, a height of 800 and
        // a window height of 500, the offset is -150, which hides 150 at each end.
        scroller->setPosition(engine::Vec2(0, -(s * size.height - window.height) * 0.5f));
        scroller->update(0);
    } else {
        log_once("GameLayer: the level's background %s does not load", GameBoard::getLevelBackground(level).c_str());
    }
    if (Config::shared()->get<bool>("scrollerEnabled")) scroller->setScroll(0.1f, engine::Vec2(0, 0));

    for (pugi::xml_node decorations = root.child("decorations"); decorations;
         decorations = decorations.next_sibling("decorations")) {
        // Several "decorations" blocks may exist as test variants. The first one that has no
        // "abtest" mark or whose mark is accepted is used, and the break at the end of the loop
        // ignores the rest, so an unmarked block belongs last.
        if (decorations.attribute("abtest") && !ABTestHook::accepts(decorations)) continue;
        for (pugi::xml_node element : decorations.children()) {
            if (element.type() != pugi::node_element) continue;
            IntrusivePtr<Decoration> decoration = createDecorFromXmlNode(element);
            if (!decoration) continue;
            // addChild overwrites the node's own order, so it is saved and put back. For y = 300
            // with no z it is -300; the child is added at -600 and then returned to -300.
            const int z = decoration->localZOrder();
            objectsNode->addChild(decoration.get(), toZOrder(static_cast<float>(z) - decoration->position().y));
            if (z != 0) decoration->setLocalZOrder(z);
        }
        break;
    }

    // Each mode other than normal reads "hard", and so does a layer without a board. A level with
    // neither block falls back to the attributes of the root.
    pugi::xml_node params = root.child(board && board->getLevel().getMode() == GameMode::normal ? "normal" : "hard");
    if (!params) params = root;
    if (!onlyScroll()) interface->setWaveCooldown(params.attribute("wave_cooldown").as_float(20));

    // Reset for each level, so a missing file or entry means no early-start bonus and not the
    // value left by the last load. If the name occurs twice, the later value stands.
    maxScoreForStartWave = 0;
    if (engine::FileSystem::shared().probe(kGameParams)) {
        xmlLoader::Document doc = xmlLoader::loadDoc(kGameParams);
        if (doc)
            for (pugi::xml_node pair : doc->document_element().children())
            if (std::string(pair.attribute("name").as_string()) == "max_score_for_start_wave")
                maxScoreForStartWave = pair.attribute("value").as_uint();
    }

    // Comes after the cooldown and the bonus limit are set, as the first waves may need both.
    if (board) board->startGame();

    if (interface)
        if (auto* label = dynamic_cast<engine::Label*>(interface->getChildByPath("devMenuLevelNumber")))
            label->setString("Level #" + level.toString(LevelDescriptor::OneBased, '-'));
}

// --- field objects ---

void GameLayer::addObject(engine::Node* node, int z) {
    if (!node || node->parent()) return;
    objectsNode->addChild(node, toZOrder(static_cast<float>(z) - node->position().y));
}

void GameLayer::createEffect(Unit* from, Unit* to, const std::string& name) {
    if (!objectsNode) return;
    for (const IntrusivePtr<engine::Node>& node : ShootsEffectsCreate(from, to, name)) {
        // An order the effect brought with it outranks the one derived from its height. Zero
        // counts as none given.
        const int own = node->localZOrder();
        objectsNode->addChild(node.get(), toZOrder(0 - node->position().y));
        if (own != 0) node->setLocalZOrder(own);
    }
}

// Only direct children of the objects node are removed; null and nodes placed elsewhere are left
// alone.
void GameLayer::removeObject(engine::Node* node) {
    if (node && node->parent() == objectsNode.get()) objectsNode->removeChild(node, true);
}

engine::Vec2 GameLayer::convertToGameSpase(const engine::Vec2& point) const {
    return objectsNode ? objectsNode->convertToNodeSpace(point) : point;
}

// Returns the unit nearest to the point, in field coordinates, or null when none is strictly
// within kObjectTouchRadius. At equal distances the earlier child wins. The type and state of the
// unit are not looked at, so the caller must judge whether it can be selected.
Unit* GameLayer::getObjectInLocation(const engine::Vec2& point) {
    Unit* nearest = nullptr;
    float bound = kStartBound;
    for (engine::Node* child : std::vector<engine::Node*>(objectsNode->children())) {
        auto* unit = dynamic_cast<Unit*>(child);
        if (!unit) continue;
        const engine::Vec2 at = unit->position();
        const float d = std::hypot(at.x - point.x, at.y - point.y);
        if (d < kObjectTouchRadius && d < bound) {
            bound = d;
            nearest = unit;
        }
    }
    return nearest;
}

std::vector<engine::Node*> GameLayer::getDecorations(const std::string& name) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : objectsNode->children())
        if (child->name() == name && dynamic_cast<Decoration*>(child)) found.push_back(child);
    return found;
}

// --- tower places ---

BoardTowerPlace* GameLayer::addTowerPlace(const TowerPlaseDef& def) {
    // A position that an existing place already answers to is refused with null, so one tap point
    // cannot belong to a place and a newcomer set on top of it.
    if (getTowerPlaceIndex(def.position) != -1) return nullptr;
    IntrusivePtr<TowerPlace> place = TowerPlace::create(def);
    if (!place) return nullptr;
    const int index = static_cast<int>(towerPlaces.size());
    place->setName("towerplace" + std::to_string(index));
    place->setIndex(index);
    towerPlaces.push_back(place);
    objectsNode->addChild(place.get(), toZOrder(static_cast<float>(kTowerPlaceZ) - place->position().y));
    return place.get();
}

// Returns the index of the nearest place that accepts the point, or -1. Each place decides for
// itself through checkClick, which also gives the distance used to choose between overlapping
// places.
int GameLayer::getTowerPlaceIndex(const engine::Vec2& point) {
    int index = -1;
    float bound = 999999;
    for (size_t i = 0; i < towerPlaces.size(); ++i) {
        float distance = 0;
        if (towerPlaces[i]->checkClick(point, distance) && distance < bound) {
            bound = distance;
            index = static_cast<int>(i);
        }
    }
    return index;
}

BoardTowerPlace* GameLayer::getTowerPlaceInLocation(const engine::Vec2& point) {
    const int index = getTowerPlaceIndex(point);
    return index < 0 ? nullptr : towerPlaces[static_cast<size_t>(index)].get();
}

TowerPlace* GameLayer::getTowerPlace(const std::string& name) const {
    for (const IntrusivePtr<TowerPlace>& place : towerPlaces)
        if (place->name() == name) return place.get();
    return nullptr;
}

void GameLayer::eraseTowerPlace(BoardTowerPlace* erased) {
    auto it = std::find_if(towerPlaces.begin(), towerPlaces.end(),
                           [erased](const IntrusivePtr<TowerPlace>& p) { return p.get() == erased; });
    if (it != towerPlaces.end()) {
        // This reference keeps the place alive while the node tree and the list both let go of it.
        IntrusivePtr<TowerPlace> place = *it;
        objectsNode->removeChild(place.get(), true);
        towerPlaces.erase(it);
        // Cleared before the marking below, which would otherwise call unselected on the place
        // just removed.
        selectedPlace = nullptr;
    }
    // A point far off the field should match no place, so the marking ends with nothing selected
    // and the build menu closed.
    if (!onlyScroll()) markTowerPlaceOnLocation(engine::Vec2(-9999, -9999));
}

// Works as a switch: the first tap on a place selects it and opens its menu, a second tap on the
// same place deselects it, and a tap on another place moves the selection. A point with no place
// under it clears the selection and closes the build menu.
void GameLayer::markTowerPlaceOnLocation(const engine::Vec2& point) {
    // The old place is held here because the member is reused for the new one, and the two are
    // compared to recognise a second tap.
    IntrusivePtr<TowerPlace> previous = selectedPlace;
    selectedPlace = nullptr;
    const int index = getTowerPlaceIndex(point);
    if (index >= 0) selectedPlace = towerPlaces[static_cast<size_t>(index)];
    if (!selectedPlace || selectedPlace == previous) {
        closeMenuCreateTower();
        selectedPlace = nullptr;
    }
    if (previous) previous->unselected();
    if (selectedPlace) selectedPlace->selected();
    // A bonus item waiting for its place keeps the menus shut.
    if (selectedPlace && !boxItemSelected()) {
        closeMenuTower();
        closeMenuDig();
        closeMenuTowerSkills();
        const engine::Vec2 at = selectedPlace->position();
        // An inactive place has to be dug first and gets the dig menu; an active one gets the
        // build menu. The build menu may still be open from the previous place, so it is closed in
        // the first case.
        if (!selectedPlace->getActive()) {
            closeMenuCreateTower();
            if (menuDig) {
                menuDig->appearance();
                menuDig->setClickPoint(at);
            }
        } else if (menuCreateTower) {
            menuCreateTower->appearance();
            menuCreateTower->setClickPoint(at);
        }
    }
}

void GameLayer::onClickByTowerPlace(const IntrusivePtr<TowerPlace>&) {
    if (interface) interface->onClickByTowerPlace();
    AudioEngine::shared()->playEffect(kSoundGameTowerPlaceSelect);
    dispatchTutorial("level" + levelText() + "_selectplace");
}

// Returns true when the tap is used up by the unit. False lets the caller treat the point as
// something else, which is the result for creeps, dead heroes and heroes without a "selection"
// child.
bool GameLayer::onClickByObject(const IntrusivePtr<Unit>& unit) {
    if (!unit) return false;
    if (unit->getType() == UnitType::tower) {
        const bool showmenu = strTo<bool>(unit->getParamCollection().get("showmenu", "yes"));
        // The menu opens for a tower that is not yet selected. A second tap on the selected tower,
        // a tower with "showmenu" off or a waiting bonus item leads to the other branch, which
        // closes the menus and drops the selection.
        if (showmenu && unit != selectedUnit && !boxItemSelected()) {
            closeMenuTowerSkills();
            // At its last level a tower with skills gets the skills menu in place of the tower menu.
            if (unit->getLevel() >= unit->getMaxLevel()) createMenuTowerSkills(unit.get());
            if (!menuTowerSkills) {
                if (menuTower) {
                    menuTower->setUnit(unit);
                    menuTower->setPosition(unit->position());
                    menuTower->appearance();
                }
                selectedUnit = unit;
            } else {
                closeMenuTower();
            }
        } else {
            if (selectedUnit) selectedUnit->runEvent("ondeselect");
            closeMenuTower();
            closeMenuTowerSkills();
            selectedUnit = nullptr;
        }
        if (interface) interface->onClickByTower();
        dispatchTutorial("level" + levelText() + "_selecttower");
        return true;
    }
    if (unit->getType() == UnitType::hero) {
        auto* hero = dynamic_cast<Hero*>(unit.get());
        if (!hero || !hero->childByName("selection") || hero->currentStateId() == MachineUnit::state_death) return false;
        selectHero(hero);
        // selectHero may refuse before the first wave, so the interface enters hero mode only if a
        // hero is really selected. The tap counts as used either way.
        if (selectedHero && interface) interface->onClickByHero();
        dispatchTutorial("hero_selected");
        return true;
    }
    return false;
}

// Null clears the selection, and the interface is told so as well. While heroes are blocked before
// the first wave the call changes nothing, not even for null.
void GameLayer::selectHero(const IntrusivePtr<Hero>& hero) {
    if (Config::shared()->get<bool>("blockHeroesBeforeFirstWave") && board && !board->isGameStarted()) return;
    selectedHero = hero;
    if (interface) interface->onSelectHero(hero.get());
}

bool GameLayer::boxItemSelected() const {
    BoxMenu* box = interface ? interface->getBoxMenu() : nullptr;
    return box && box->isItemSelected();
}

// Choosing in the bonus box takes over the next tap, so menus and selections are dropped first.
// The touch mode is applied at once instead of waiting for the next frame, which also works before
// the update is scheduled.
void GameLayer::onClickBoxMenu() {
    closeMenuDig();
    closeMenuCreateTower();
    closeMenuTower();
    closeMenuTowerSkills();
    selectedPlace = nullptr;
    selectedUnit = nullptr;
    if (interface) {
        interface->setTouchNormal();
        interface->updateTouchListeners();
    }
}

// --- units ---

void GameLayer::onCreateUnit(Unit* unit) {
    if (!unit) return;
    const std::string info = "ini/tutorial/units/" + unit->name() + ".xml";
    const std::string flag = "showunitinfo_" + unit->name();
    if (unit->getType() == UnitType::desant) {
        if (!UserData::shared()->get<bool>(flag, false) && engine::FileSystem::shared().probe(info)) {
            // The flag is written before the page is loaded, so a paratrooper page is tried once
            // per player even if loading fails. For creeps below the flag waits until the icon
            // exists, so a failed creation is tried again with the next such creep.
            UserData::shared()->write<bool>(flag, true);
            IntrusivePtr<LayerExt> page = xmlLoader::load_node<LayerExt>(info);
            if (page && gameScene) {
                gameScene->pushLayer(page.get(), true, false, false);
                page->runEvent("onenter");
            }
        }
    } else if (unit->getType() == UnitType::creep) {
        if (engine::FileSystem::shared().probe(info) && !UserData::shared()->get<bool>(flag, false) &&
            !(board && board->getLevel().getMode() == GameMode::survival)) {
            if (IntrusivePtr<UnitInfo> icon = UnitInfo::create(unit->name())) {
                UserData::shared()->write<bool>(flag, true);
                if (!onlyScroll()) interface->addChild(icon.get());
            }
        }
    } else if (unit->getType() == UnitType::tower) {
        dispatchTutorial("level" + levelText() + "_buildtower");
    }
}

void GameLayer::onDeathUnit(Unit* unit) {
    if (!unit) return;
    if (unit->getType() == UnitType::hero) {
        // A dead hero must not stay selected, or later taps would still be taken as orders for it.
        if (unit == selectedHero.get()) selectHero(nullptr);
        if (!onlyScroll()) interface->onHeroDead(dynamic_cast<Hero*>(unit));
    } else if (unit->getType() == UnitType::creep && board && board->getLevel().getMode() == GameMode::survival &&
               !scoreOnDeathPath.empty()) {
        // Set before the node is loaded, so that the description can use the score as it is read.
        Macros::set("score", std::to_string(board->getScoreForUnit(IntrusivePtr<Unit>(unit))));
        IntrusivePtr<engine::Node> fly = xmlLoader::load_node(scoreOnDeathPath);
        if (fly) {
            objectsNode->addChild(fly.get());
            // Puts the score 100 steps above the unit that died, held at INT32_MAX because a
            // unit's own order may already be close to that limit and the sum would overflow.
            fly->setLocalZOrder(unit->localZOrder() > INT32_MAX - 100 ? INT32_MAX : unit->localZOrder() + 100);
            fly->setPosition(unit->position());
            if (auto* ext = dynamic_cast<NodeExt*>(fly.get())) ext->runEvent("run");
        }
    }
}

void GameLayer::onDeathCanceled(Unit* unit) {
    if (!onlyScroll() && unit && unit->getType() == UnitType::hero)
        interface->onHeroResurrected(dynamic_cast<Hero*>(unit));
}

// --- waves ---

void GameLayer::createHeroMenu() {
    if (!onlyScroll()) interface->createHeroMenu();
}

// These event names use the level's primary index, not the full level text used by the other
// events. The hero event is sent only when the board has heroes.
void GameLayer::onFirstWave() {
    const std::string n = board ? std::to_string(board->getLevel().getPrimaryIndex()) : std::string("0");
    dispatchTutorial("level" + n + "_enter");
    if (board && !board->getHeroes().empty()) dispatchTutorial("level" + n + "_hero");
    if (interface) interface->onStartGame();
}

void GameLayer::onStartWave(const WaveInfo& wave) {
    dispatchTutorial("level" + levelText() + "_startwave" + std::to_string(wave.index));
    if (board && board->getLevel().getMode() == GameMode::survival) {
        // The macro must be alive while the alert is loaded, so both sit in the same block.
        Macros::Temporal number({{"wave_number", std::to_string(wave.index)}});
        if (IntrusivePtr<engine::Node> alert = xmlLoader::load_node(kNewWaveAlert)) addChild(alert.get());
    }
}

void GameLayer::onWaveFinished() {
    if (!onlyScroll()) interface->showWaveIcons();
    dispatchTutorial("wave_finished");
}

void GameLayer::createIconForWave(const std::vector<engine::Vec2>& points, const WaveInfo& wave, int routeLayer,
                                  const std::list<std::string>& names, float delay) {
    if (!onlyScroll()) interface->createIconForWave(points, wave, routeLayer, names, delay);
}

// Starts the waiting wave and pays for calling it early; without an icon there is no payment. The
// bonus falls evenly with time: 5 of 20 seconds gone leaves a fraction of 0.75, and with a maximum
// of 40 that pays 30.
void GameLayer::startWave(engine::Node* icon, float elapsed, float duration) {
    float fraction = 0;
    if (duration > 0.001f) {
        float r = elapsed / duration;
        // Written as a negated test so that not-a-number, like a negative time, counts as nothing
        // elapsed and gives the full share.
        if (!(r > 0)) r = 0;
        fraction = r >= 1 ? 0 : 1 - r;
    }
    if (icon) {
        const double share = static_cast<double>(fraction) * static_cast<double>(maxScoreForStartWave);
        // The maximum is unsigned and may exceed an int, so the share is computed in double and
        // capped before the cast. The fraction is dropped, and a share below 1 pays nothing.
        const int bonus = static_cast<int>(std::min(share, static_cast<double>(INT32_MAX)));
        if (bonus > 0) {
            ScoreCounter::shared()->addMoney(mg::Resource::Level, bonus, false);
            createAddMoneyNodeForWave(bonus, icon->position());
        }
    }
    if (board) board->resumeWaves();
    // Must follow the bonus, which reads the icon's position: removing the icons may destroy the
    // one passed in.
    if (!onlyScroll()) interface->removeIconsForWave();
    AudioEngine::shared()->playMusic(kMusicGameBattle, true);
    dispatchTutorial("level" + levelText() + "_startwave");
    runEvent("start_wave");
}

void GameLayer::createAddMoneyNodeForWave(int amount, const engine::Vec2& position) {
    if (amount == 0) return;
    IntrusivePtr<engine::Node> node;
    {
        // The inner block limits the macros to the loading of this one node, so "score" and
        // "position" do not leak into later descriptions.
        Macros::Temporal macros({{"score", std::to_string(amount)}, {"position", pointToStr(position)}});
        node = xmlLoader::load_node(kGearForWave);
    }
    if (node && !onlyScroll()) interface->addChild(node.get());
}

// --- the end and the goals ---

void GameLayer::onFinishGame(const FinishLevelParams& result) {
    const bool victory = result.healthLeft > 0;
    if (!onlyScroll()) {
        closeMenuCreateTower();
        closeMenuTower();
        closeMenuDig();
        closeMenuTowerSkills();
        interface->setTouchDisabled();
        interface->setEnabled(false);
    }
    UserData* user = UserData::shared();
    user->write_string("lastgameresult", victory ? "2" : "1");
    if (victory) user->write<int>("gamewincounter", user->get<int>("gamewincounter", 0) + 1);
}

void GameLayer::showGoal(const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(getChildByPath("quest_gameplay/text"))) label->setString(text);
    runEvent("on_goal_started");
}

void GameLayer::goalFailed() { runEvent("on_goal_failed"); }

void GameLayer::goalObtained() { runEvent("on_goal_obtained"); }

// --- look and speed ---

void GameLayer::shake(float power) {
    const float a = 2 * power;
    const float step = 0.05f * power;
    const engine::Vec2 moves[] = {{0, a},         {0, -2 * a},   {0, a},         {-0.5f * a, 0}, {a, 0},
                                  {-0.5f * a, 0}, {0, 2 * a},    {0, -4 * a},    {0, 2 * a},     {-0.75f * a, 0},
                                  {1.5f * a, 0},  {-0.75f * a, 0}, {0, -2 * a},  {0, 4 * a},     {0, -2 * a}};
    std::vector<engine::Action*> sequence;
    for (const engine::Vec2& move : moves) sequence.push_back(engine::MoveBy::create(step, move));
    runAction(engine::Sequence::create(sequence));
}

// Shares timeRate with the "time_rate" property, so whichever is set last holds; switching off
// returns to 1, not to an earlier property value.
void GameLayer::setFastMode(bool on) { timeRate = on ? Config::shared()->get<float>("speedRate") : 1.0f; }

}  // namespace game
