#pragma once
// The barracks tower: a tower that fights through soldiers instead of shots. It keeps a number of
// soldier slots; each is filled by a soldier (TowerSpawner::UnitSpawn, a ground fighter) that walks
// out of the tower to its own base position on a circle around a gathering point near a route, and
// guards it. A dead soldier is replaced after the spawn delay. The player moves the gathering point
// with the flag of the tower menus (activateChangeBasePointMode): the next point the battle interface
// reports becomes the new one.
//
// The tower file (node type "tower_spawner"), beside a unit's attributes:
//   <spawn_units><unit path="ini/units/soldier.xml"/>...</spawn_units>   the slots, in order
//   spawn_delay="5"                 seconds before a dead soldier is replaced
//   spawn_unit_NAME="VALUE"         the soldiers' property NAME; "N:VALUE" reaches slot N's alone
//   skill_barracks_unit="index:N,path:P"   slot N gets the soldier file P (slots added up to N)
//   skill_barracks_granade="yes"    the soldiers' timed skills are switched on
// and in its "paramcollection": "spawnPoint_0", "spawnPoint_1", ... (or one "spawnPoint"): where the
// soldiers appear, as offsets from the tower; "spawnRadius": the radius of the circle of base points;
// "basePointFlagNode": the node file of the marker shown at the gathering point (none when empty).
// The soldiers' files have the node type "tower_spawner_unit".
//
// The battlefield above the board is reached through TowerSpawner::FieldHooks, which the battle
// fills: without them no marker or range circle shows and no point can be chosen.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "core/ObServer.h"
#include "engine/base/RefPtr.h"
#include "units/UnitDesant.h"

namespace game {

// The loader ids of the barracks' attributes.
struct BarracksProperty {
    enum : int {
        spawn_delay = 273,
        skill_barracks_unit,
        skill_barracks_granade,
        End,
    };
};

class TowerSpawner : public Unit {
public:
    TDG_CREATE_FUNC(TowerSpawner)
    class UnitSpawn;

    // One soldier slot: the soldier's unit file and the soldier (empty while the slot waits).
    struct SpawnUnit {
        std::string path;
        IntrusivePtr<UnitSpawn> unit;
    };

    // What the barracks asks of the battlefield that shows its board. The battle fills the entries
    // (battle/BarracksField.cpp); each is called with the tower's board. Empty, or for a board that
    // is shown nowhere, nothing is shown and no point is reported.
    struct FieldHooks {
        // The node joins the battlefield's objects with the z-order.
        std::function<void(UnitBoard* board, engine::Node* node, int z)> addObject;
        // The battlefield's objects node (the range circle shows on it); null when there is none.
        std::function<engine::Node*(UnitBoard* board)> objectsNode;
        // Every point of the field the player touches goes to the listener of the id until it is
        // removed; false when the board has no interface that reports points.
        std::function<bool(UnitBoard* board, int32_t id, std::function<void(const engine::Vec2&)> listener)>
            listenTouchPoint;
        std::function<void(UnitBoard* board, int32_t id)> stopListeningTouchPoint;

        static FieldHooks& shared();
    };

    // The slot index read from data goes no higher than this ("skill_barracks_unit").
    static constexpr int kMaxSlots = 32;
    // The wait between the soldiers of the first fill.
    static constexpr float kFirstFillDelay = 0.5f;

    TowerSpawner();
    ~TowerSpawner() override;

    // --- the unit's part ---

    bool init() override;
    using Unit::init;
    // The spawn points from the parameters ("spawnPoint_" + 0, 1, ... while they exist, else one
    // "spawnPoint").
    void onLoaded() override;
    // "spawn_units" replaces the slots.
    bool loadXmlEntity(const std::string& tag, pugi::xml_node& xml) override;
    bool setProperty(int id, const std::string& value) override;
    // The attributes above ("spawn_unit_" + name is stored and reaches the soldiers at once); any
    // other goes to the unit. True.
    bool setProperty(const std::string& name, const std::string& value) override;
    // Placement: the gathering point becomes the earth route's point nearest to the tower (marker
    // shown), and the spawn points become absolute.
    void setGameBoard(UnitBoard* board) override;
    // After the unit's step, the empty slots wait (one timer for all, advancing once per empty slot):
    // 0.5 seconds each until every slot was filled once, then the spawn delay.
    void update(float dt) override;
    // After the unit's own handling: from a barracks the spawn points are taken over, and every
    // empty slot is filled at once.
    void setUpgradedUnit(Unit* previous) override;
    // Every soldier dies with the tower.
    void on_die() override;
    // The point listener goes, the marker leaves the field, and every soldier leaves the board and
    // its party.
    void onRemovedFromGameBoard() override;

    // --- soldiers ---

    // Sets the property on the soldiers, in slot order. A value "N:rest" (a slot digit, a colon)
    // reaches the soldier of slot N alone, with the rest; a slot outside the list changes nothing
    // (logged once). Any other value reaches every soldier.
    void setUnitProperty(const std::string& name, const std::string& value);
    // Fills the slot with a soldier of its file at the spawn point nearest to its base point, walking
    // there; nothing for an index outside the slots, an empty path, or a file that is no soldier.
    void spawn(size_t index);
    // The timed skills of every soldier are switched on.
    void activateGranade();

    // --- the gathering point ---

    // setBaseCenterPoint, then every soldier's changeBasePoint.
    void changeBasePoint(const engine::Vec2& point, bool showFlag);
    // The gathering point: the base points on the circle ("spawnRadius") around the point between
    // the tower and the earth route nearest to the given one (within the tower's radius less the
    // circle's), each soldier's base, and each soldier without targets walks there. With showFlag
    // the marker shows at that route point.
    void setBaseCenterPoint(const engine::Vec2& point, bool showFlag);
    // The tower menu's flag: the tower's range shows, and the next point the player touches becomes
    // the gathering point. On a field that reports no point (no interface, or one that only
    // scrolls) nothing changes (logged once).
    void activateChangeBasePointMode();
    virtual bool getModeChangeBasePointActive() const { return changeBasePointMode; }
    virtual void setModeChangeBasePointActive(bool on) { changeBasePointMode = on; }

    // The base point of the next slot to fill (base points[number filled]), or the tower's position.
    engine::Vec2 getBasePoint() const;
    // The spawn point nearest to the point and its index; the tower's position and 0 without one.
    engine::Vec2 getSpawnPoint(const engine::Vec2& point, size_t& index) const;

    // The soldiers' observers: a soldier died (its slot empties; the others share the next base
    // point), a soldier sent to a new base arrived (the marker goes).
    void onUnitDie(UnitSpawn* soldier);
    void onUnitMoveFinished(UnitSpawn* soldier);

    // --- accessors ---

    const std::vector<SpawnUnit>& getSpawnUnits() const { return spawnUnits; }
    const std::vector<engine::Vec2>& getSpawnPoints() const { return spawnPoints; }
    const std::vector<engine::Vec2>& getBasePoints() const { return basePoints; }
    const engine::Vec2& getBaseCenter() const { return baseCenter; }
    const std::map<std::string, std::string>& getUnitProperties() const { return unitProperties; }
    float getSpawnDelay() const { return spawnDelay; }
    float getSpawnTimer() const { return spawnTimer; }
    bool getFirstFill() const { return firstFill; }
    engine::Node* getFlagNode() const { return flagNode.get(); }
    bool getGranade() const { return granade; }
    // The soldiers in the slots, in slot order.
    std::vector<IntrusivePtr<UnitSpawn>> getSoldiers() const;

    const char* kindName() const override { return "TowerSpawner"; }

private:
    bool applyBarracksProperty(int id, const std::string& value);
    void addBarracksUnit(const std::string& value);
    void removeFlag();
    // The soldier leaves the tower: its observers and its tower are let go.
    void release(UnitSpawn& soldier);
    void stopListening();

    std::vector<SpawnUnit> spawnUnits;
    std::vector<engine::Vec2> spawnPoints;
    std::vector<engine::Vec2> basePoints;
    engine::Vec2 baseCenter;
    std::map<std::string, std::string> unitProperties;
    float spawnDelay = 5;
    float spawnTimer = 0;
    bool firstFill = true;
    IntrusivePtr<engine::Node> flagNode;
    bool changeBasePointMode = false;
    bool granade = false;
    // The spawn points were made absolute (once, on the first board).
    bool spawnPointsPlaced = false;
    // The board the point listener was added on; null while none is.
    UnitBoard* listeningOn = nullptr;
};

// A unit for the unit file, initialised and not loaded: of the node type the file's root names
// ("tower_spawner" makes a barracks), a plain unit without one. A type that makes no unit is logged,
// and a plain unit stands in.
IntrusivePtr<Unit> createUnitForFile(const std::string& path);

// A barracks soldier: a ground fighter whose tower hears of its death and of its arrival at a new
// base. Told of a new gathering point it only notes it (the tower sends it).
class TowerSpawner::UnitSpawn : public UnitDesant {
public:
    TDG_CREATE_FUNC(UnitSpawn)

    using UnitDesant::init;
    // Only notes the change: the soldier does not move by it.
    void changeBasePoint(const engine::Vec2& point) override;
    // The die observer hears first, then the soldier dies as a ground fighter.
    void on_die() override;
    // After the unit's own finish, the move-finished observer hears once of an arrival after a
    // change of the gathering point.
    void on_movefinish() override;

    // Not held: reads as none once the tower is gone.
    TowerSpawner* getBaseTower() const { return baseTower.get(); }
    void setBaseTower(TowerSpawner* tower) { baseTower = tower; }
    bool getBaseChanged() const { return baseChanged; }

    ObServer<UnitSpawn, std::function<void(UnitSpawn*)>> observerDie;
    ObServer<UnitSpawn, std::function<void(UnitSpawn*)>> observerMoveFinished;

    const char* kindName() const override { return "TowerSpawner::UnitSpawn"; }

private:
    engine::WeakPtr<TowerSpawner> baseTower;
    bool baseChanged = false;
};

}  // namespace game
