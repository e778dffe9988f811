#pragma once
// The battlefield of one battle: the layer that owns the board and shows it. It holds a scroller
// ("mainlayer") with the level's background and the node "objects", parent of every unit, tower
// place, decoration and effect of the field; it keeps the tower places and the current selection
// (place, tower, hero). The battle interface turns touches into calls of this layer; the board calls
// it back (BoardLayer) for everything that is shown. Its frame step advances the board by the frame
// time times timeRate (the engine scheduler's time scale, the game speed, already scales that frame
// time). Engine thread only.

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "battle/Decoration.h"
#include "battle/TowerPlace.h"
#include "board/BoardLayer.h"
#include "board/GameBoard.h"
#include "core/IntrusivePtr.h"
#include "framework/LayerBlur.h"
#include "framework/LayerExt.h"
#include "units/Hero.h"
#include "units/Unit.h"
#include "widgets/Scroller.h"

namespace game {

class GameScene;
class GameInterface;
class MenuCreateTower;
class MenuDig;
class MenuTower;
class MenuTowerSkills;

class GameLayer : public LayerExt, public LayerBlur, public BoardLayer {
public:
    static constexpr const char* kDescription = "ini/gamescene/gamelayer.xml";
    static constexpr const char* kDefaultScoreOnDeath = "ini/gamescene/scorefly.xml";
    static constexpr const char* kGameParams = "ini/gameparams.xml";
    static constexpr const char* kGearForWave = "ini/gamescene/gearforwave.xml";
    static constexpr const char* kNewWaveAlert = "ini/new_wave_alert.xml";
    // A unit farther than this from a tap is not under it.
    static constexpr float kObjectTouchRadius = 50;

    static IntrusivePtr<GameLayer> create(GameScene* scene, const IntrusivePtr<GameBoard>& board);
    GameLayer();
    ~GameLayer() override;

    using LayerExt::init;
    // The scroller over the map size "levelMapSize", the objects node, the layer's description
    // (event "oncreate"). False when the base layer fails.
    bool init(GameScene* scene, GameBoard* board);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    using LayerExt::setProperty;
    // "shake", "set_goal", "time_rate", "set_goal_failed", "set_goal_obtained"; the rest as for any
    // window.
    bool setProperty(const std::string& name, const std::string& value) override;

    bool isBlurActive() override { return !isRunning(); }
    void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;
    void visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;

    GameScene* getGameScene() const { return gameScene; }
    void setGameScene(GameScene* scene) { gameScene = scene; }
    GameBoard* getGameBoard() const { return board.get(); }
    Scroller* getScroller() const { return scroller.get(); }
    engine::Node* getObjectsNode() const { return objectsNode.get(); }
    engine::Node* getBackground() const { return background.get(); }
    GameInterface* getInterface() const { return interface.get(); }
    void setInterface(GameInterface* value);
    float getTimeRate() const { return timeRate; }
    unsigned getMaxScoreForStartWave() const { return maxScoreForStartWave; }

    // --- what the board asks (BoardLayer) ---
    void addObject(engine::Node* node, int z) override;
    void removeObject(engine::Node* node) override;
    // The shot effect's sprites, each on the objects node in front by its y (its own z-order, when it
    // has one, kept).
    void createEffect(Unit* from, Unit* to, const std::string& name) override;
    void startGame() override;
    void onCreateUnit(Unit* unit) override;
    void onDeathUnit(Unit* unit) override;
    void onDeathCanceled(Unit* unit) override;
    void onFirstWave() override;
    void onStartWave(const WaveInfo& wave) override;
    void onWaveFinished() override;
    NodeExt* eventsNode() override { return this; }
    void loadLevel(const LevelDescriptor& level, const pugi::xml_node& root) override;
    BoardTowerPlace* addTowerPlace(const TowerPlaseDef& place) override;
    void eraseTowerPlace(BoardTowerPlace* place) override;
    void createIconForWave(const std::vector<engine::Vec2>& points, const WaveInfo& wave, int routeLayer,
                           const std::list<std::string>& names, float delay) override;
    std::vector<engine::Node*> getDecorations(const std::string& name) override;
    void createHeroMenu() override;
    BoardTowerPlace* getSelectedTowerPlace() override { return selectedPlace.get(); }
    BoardTowerPlace* getTowerPlaceInLocation(const engine::Vec2& point) override;
    int getTowerPlaceIndex(const engine::Vec2& point) override;
    void showGoal(const std::string& text) override;
    void goalFailed() override;
    void goalObtained() override;
    void onFinishGame(const FinishLevelParams& result) override;

    // --- field objects ---

    // A screen point in the field's coordinates (the scroller's node space).
    engine::Vec2 convertToGameSpase(const engine::Vec2& point) const;
    // The nearest unit of the field closer than kObjectTouchRadius to the point (the first on a
    // tie); null when none is.
    Unit* getObjectInLocation(const engine::Vec2& point);
    // The decoration made from one child of the level's "decorations" element (its description
    // "ini/maps/animations/" + tag + ".xml"); null when it could not be made.
    IntrusivePtr<Decoration> createDecorFromXmlNode(const pugi::xml_node& element);
    void createDecorFromXmlNode(const pugi::xml_node& element, IntrusivePtr<Decoration>& out);
    engine::Node* createTree(int) { return nullptr; }

    // --- tower places and selection ---

    const std::vector<IntrusivePtr<TowerPlace>>& getTowerPlaces() const { return towerPlaces; }
    // The index must be below the count.
    TowerPlace* getTowerPlace(size_t index) const { return towerPlaces[index].get(); }
    TowerPlace* getTowerPlace(const std::string& name) const;
    void setSelectedTowerPlaces(const IntrusivePtr<TowerPlace>& place) { selectedPlace = place; }
    TowerPlace* getSelectedTowerPlaces() const { return selectedPlace.get(); }
    void resetSelectedPlace() { selectedPlace = nullptr; }
    // A tap on the field that no unit took: marks the place there, or unmarks on empty ground and
    // on a second tap of the marked place.
    void markTowerPlaceOnLocation(const engine::Vec2& point);
    void onClickByTowerPlace(const IntrusivePtr<TowerPlace>& place);
    // A tap on a unit: a tower is selected (or deselected when tapped again, or when it shows no
    // menu), a hero with a "selection" child and alive is selected. False for every other unit.
    bool onClickByObject(const IntrusivePtr<Unit>& unit);
    void selectUnit(Unit* unit) { selectedUnit = unit; }
    Unit* getSelectedUnit() const { return selectedUnit.get(); }
    // Nothing before the first wave when "blockHeroesBeforeFirstWave" is on.
    void selectHero(const IntrusivePtr<Hero>& hero);
    Hero* getSelectedHero() const { return selectedHero.get(); }
    void onClickBoxMenu();
    // The interface's bonus-item box has an item waiting for its place.
    bool boxItemSelected() const;

    // --- menus ---

    // Each makes its menu, hidden, on the interface at z-order 999999 (setInterface calls them).
    void createMenuCreateTower();
    void createMenuTower();
    void createMenuDig();
    // The menu's disappearance, when it exists.
    void closeMenuTower();
    void closeMenuCreateTower();
    void closeMenuDig();
    // A new skills menu over the tower (any earlier one closed), on the interface; none when the
    // tower has no skills.
    void createMenuTowerSkills(Unit* tower);
    // The skills menu's disappearance, when one exists; the layer lets go of it.
    void closeMenuTowerSkills();
    MenuTowerSkills* getMenuTowerSkills() const { return menuTowerSkills.get(); }
    // The build menu's buttons of the tower only close the menu.
    void excludeTower(const std::string& name);
    MenuCreateTower* getMenuCreateTower() const { return menuCreateTower.get(); }
    MenuTower* getMenuTower() const { return menuTower.get(); }
    MenuDig* getMenuDig() const { return menuDig.get(); }

    // --- waves ---

    // The player starts the next wave early from an icon: the early-start bonus (the share of the
    // countdown left, times maxScoreForStartWave), then the waves resume.
    void startWave(engine::Node* icon, float elapsed, float duration);
    void createAddMoneyNodeForWave(int amount, const engine::Vec2& position);

    // --- look and speed ---

    // 15 relative moves of 0.05 x power seconds each with the amplitude 2 x power; they add up to 0.
    void shake(float power) override;
    // timeRate: the setting "speedRate" when on, 1 when off.
    void setFastMode(bool on);

    const char* kindName() const override { return "GameLayer"; }

private:
    // The level's text with zero-based indices joined by "_".
    std::string levelText() const;
    void dispatchTutorial(const std::string& event) const;
    bool onlyScroll() const;

    GameScene* gameScene = nullptr;
    IntrusivePtr<GameBoard> board;
    IntrusivePtr<Scroller> scroller;
    IntrusivePtr<engine::Node> background;
    IntrusivePtr<engine::Node> objectsNode;
    IntrusivePtr<GameInterface> interface;
    std::vector<IntrusivePtr<TowerPlace>> towerPlaces;
    IntrusivePtr<TowerPlace> selectedPlace;
    IntrusivePtr<Unit> selectedUnit;
    IntrusivePtr<Hero> selectedHero;
    unsigned maxScoreForStartWave = 0;
    IntrusivePtr<MenuCreateTower> menuCreateTower;
    IntrusivePtr<MenuTower> menuTower;
    IntrusivePtr<MenuTowerSkills> menuTowerSkills;
    IntrusivePtr<MenuDig> menuDig;
    std::string scoreOnDeathPath;
    float timeRate = 1.0f;
};

}  // namespace game
