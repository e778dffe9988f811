#pragma once
// What the board asks of the battlefield layer that shows it and owns it: the field's objects, and
// the notifications of what happens in the battle. The battlefield layer implements it; the board
// holds it without owning it and calls nothing while it has none, so a layer that goes while the
// board may live on (another holder of the board) sets the board's layer to null first.

#include <list>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "board/FinishLevelParams.h"
#include "board/TowerPlaseDef.h"
#include "engine/scene/Node.h"
#include "player/LevelDescriptor.h"

namespace game {

class NodeExt;
class Unit;
struct WaveInfo;

// A tower place on the field as the board sees it; the battle's tower place node implements it and
// the layer holds it.
class BoardTowerPlace {
public:
    virtual ~BoardTowerPlace() = default;
    virtual engine::Vec2 getPlacePosition() const = 0;
    // The directions allowed to a tower built here; empty allows all.
    virtual const std::set<int>& getPossibleAngles() const = 0;
    // The place's local origin in world space (where a sale's coins fly from).
    virtual engine::Vec2 getWorldOrigin() const { return getPlacePosition(); }
    // A closed place is opened for the dig cost before a tower can stand on it.
    virtual bool isActive() const { return true; }
    virtual void setActive(bool) {}
};

class BoardLayer {
public:
    virtual ~BoardLayer() = default;

    // The node joins the field's objects with the z-order (int)(z - its y).
    virtual void addObject(engine::Node* node, int z) = 0;
    // The node leaves the field's objects, with cleanup.
    virtual void removeObject(engine::Node* node) = 0;
    // The level is loaded and play begins.
    virtual void startGame() = 0;

    virtual void onCreateUnit(Unit* unit) = 0;
    // A unit begins dying, or comes back from its death.
    virtual void onDeathUnit(Unit* unit) = 0;
    virtual void onDeathCanceled(Unit* unit) = 0;
    // A shot's visual effect of the name (the shooter's "effect_on_shoot") from one unit to another.
    // Nothing is shown by a layer without shot effects.
    virtual void createEffect(Unit* /*from*/, Unit* /*to*/, const std::string& /*name*/) {}

    // The field shakes with the power (1 for an air bomb's blast). A layer without the shake keeps
    // still.
    virtual void shake(float /*power*/) {}

    virtual void onFirstWave() = 0;
    virtual void onStartWave(const WaveInfo& wave) = 0;
    // A wave is over and no creep on the field holds the level back.
    virtual void onWaveFinished() = 0;

    // The node the level's event lists run on (the layer itself).
    virtual NodeExt* eventsNode() = 0;

    // The level is being loaded: the layer builds its own parts (decorations, background, game
    // parameters) from the top element of the level file (empty when the file did not load).
    virtual void loadLevel(const LevelDescriptor& level, const pugi::xml_node& root) = 0;
    // A tower place node made from the definition and put on the field, held by the layer; null,
    // with nothing added, when a place already stands at that position.
    virtual BoardTowerPlace* addTowerPlace(const TowerPlaseDef& place) = 0;
    // A tower was built on the place: it leaves the field (and the layer lets go of it).
    virtual void eraseTowerPlace(BoardTowerPlace* place) = 0;
    // A wave is announced on a route: the battle interface shows its next-wave icon at the start of
    // the route's main line, unless there is no interface or it only scrolls. The delay is the
    // wave's countdown (0 for the first wave).
    virtual void createIconForWave(const std::vector<engine::Vec2>& points, const WaveInfo& wave, int routeLayer,
                                   const std::list<std::string>& names, float delay) = 0;

    // The field's decorations of the name, in order ("base_point" marks where heroes stand). None
    // unless the layer has some.
    virtual std::vector<engine::Node*> getDecorations(const std::string&) { return {}; }
    // The heroes are on the field: the interface, when the layer has one, makes its hero menu.
    virtual void createHeroMenu() {}

    // --- tower places the player points at ---

    // The place the player selected on the field; null when none is.
    virtual BoardTowerPlace* getSelectedTowerPlace() { return nullptr; }
    // The place at the point of the field; null when none is there.
    virtual BoardTowerPlace* getTowerPlaceInLocation(const engine::Vec2&) { return nullptr; }
    // The index of the place at the point among the layer's places; -1 when none is there.
    virtual int getTowerPlaceIndex(const engine::Vec2& point) { return getTowerPlaceInLocation(point) ? 0 : -1; }

    // --- goals and the end of the level ---

    // The level's goal is shown with the text, failed or obtained.
    virtual void showGoal(const std::string&) {}
    virtual void goalFailed() {}
    virtual void goalObtained() {}
    // The level has finished with the result (after the battle scene booked it).
    virtual void onFinishGame(const FinishLevelParams&) {}
};

}  // namespace game
