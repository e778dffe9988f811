#pragma once
// Every actor of a battle: towers, creeps, heroes, soldiers, paratroopers, bullets, air bombs, mines,
// skill units and the home base. A unit is a node of the scene graph, an XML-loadable node (its
// look, animations and named events come from its unit file) and a state machine at once. It owns
// its movement (Mover), its timed effects (qxEffect), its skills (UnitSkill) and its health bar
// (IndicatorNode). The board creates units, keeps them in its lists and calls update once a frame.
//
// The unit file. Its root element describes the unit: "macroses" and "template" first (a template
// is loaded into the same unit, then this file overrides it), then every root attribute, then every
// child element in document order, then onLoaded. The unit's own attribute names are booked with the
// loader (units/UnitProperties.h), so their values pass the macro substitution; an attribute no one
// takes is logged by the loader and skipped. Child elements: "mover", "skills", "effects",
// "machine_unit", "extraproperties"; others go to the node framework ("events", "actions",
// "paramcollection", child nodes).
//
// The process keeps every living unit in all_units(): a unit enters it when constructed and leaves
// it when destroyed. Engine thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/GameEnums.h"
#include "core/IntrusivePtr.h"
#include "core/ObServer.h"
#include "engine/scene/Node.h"
#include "framework/NodeExt.h"
#include "units/IndicatorNode.h"
#include "units/MachineUnit.h"
#include "units/Mover.h"
#include "units/UnitSkill.h"
#include "units/qxEffect.h"

namespace game {

class Unit;
class UnitBoard;

// Every Unit object alive in the process, whatever board (or none) it belongs to.
std::set<Unit*>& all_units();

class Unit : public engine::Node, public NodeExt, public MachineUnit {
public:
    TDG_CREATE_FUNC(Unit)

    // Anchor points of the effect pictures drawn on the unit ("extraproperties").
    struct Extra {
        engine::Vec2 electroPosition;
        std::string electroSize;
        float electroScale = 1;
        engine::Vec2 firePosition;
        float fireScale = 1;
        engine::Vec2 freezingPosition;
        float freezingScale = 0.5f;
    };

    // Where a bullet starts and how it is turned, per view angle.
    struct BulletParams {
        float angle = 0;
        float rotation = 0;
        engine::Vec2 offset;
    };

    // The upgrade skills of a tower (the "skill_" attributes); what each does belongs to the shot.
    struct UpgradeSkillInfo {
        // The damage boost of tesla towers near a tower: (tesla id, rate) pairs, the first the newest.
        struct DamageRateFromNearestTesla {
            std::vector<std::pair<int, float>> rates;
            bool flag = false;
            float rate = 0;

            // The product of the rates; 1 with none.
            float getRate() const;
            // Every tower of the board forgets its boosts and hides its "tesla_aura".
            static void clear(UnitBoard* board);
            // Every tower within 1.25 times the tesla's radius takes the tesla's rate.
            static void activateToNearestTowers(UnitBoard* board, Unit* tesla);
            // clear, then every tesla of the board boosts the towers near it.
            static void refresh(UnitBoard* board);
        };
        struct Counted {
            bool flag = false;
            int value = 5;
            int counter = 0;
        };

        bool fireBullet = false;
        int fireBulletFrequence = 12;
        float fireBulletDamage = 10;
        int fireBulletCounter = 0;
        bool fireExplosion = false;
        int fireExplosionFrequence = 11;
        float fireExplosionDamageMul = 2;
        int fireExplosionCounter = 0;
        DamageRateFromNearestTesla damageRateFromNearestTesla;
        Counted lightning;
        Counted oilBullet;
        Counted explosionOnDeath;
        bool landMines = false;
        float landMinesDuration = 0;
        float landMinesTimer = 0;
        std::string landMinesPath;
        Counted guitarBullet;
        bool monksFireball = false;
        int monksFireballFrequence = 5;
        int monksFireballNumbers = 1;
        float monksFireballRadius = 100;
        int monksFireballCounter = 0;
        Counted sparksBullet;
    };

    Unit();
    ~Unit() override;

    // --- creation ---

    // The node, the XML mixin and the machine (started in sleep); the health bar, hidden; the mover's
    // callbacks. False when the node, the mixin or the machine fails.
    bool init() override;
    // init(), then the board is stored and the description at the path loaded.
    virtual bool init(UnitBoard* board, const std::string& path);
    // As above, then the new unit takes over the state of the previous one (a tower's upgrade).
    virtual bool init(UnitBoard* board, const std::string& path, Unit* previous);
    virtual void setUpgradedUnit(Unit* previous);

    // The folder of unit files of the type, without a trailing "/": "ini/units" ("ini/units/creep"
    // and "ini/units/tower" for those types with the setting "unitsInSubDirs"), "ini/units/hero" for
    // heroes either way. The setting is read once per process.
    static std::string getFolderPath(UnitType type);

    // --- the frame ---

    // The unit's step: its skills (a skill that holds it ends the step), turning towards its target,
    // its machine, its timed effects and the damage they do.
    void update(float dt) override;

    // --- life on the board ---

    // Empties the targets (leaving their target-for sets), the skills, the current damager and the
    // target-for set, breaking the reference cycles between units. No event runs.
    virtual void clear();
    // Drops the targets without any event: this unit leaves their target-for sets and the machine
    // forgets its target.
    void releaseTargets();
    // The target leaves the list of targets (and the machine's target, which moves on to the next
    // one); nothing when it is not a target.
    void forgetTarget(Unit* target);
    virtual void onRemovedFromGameBoard() { removedFromBoard = true; }
    bool isRemovedFromGameBoard() const { return removedFromBoard; }
    // Follows the route from the point of it nearest to the unit, starting where the unit stands.
    virtual void moveByRoute(const std::vector<engine::Vec2>& route);
    void stopAllLoopedSounds() {}

    // --- targets ---

    // Makes a bullet (board, its file, shooter, target, rotation, start, landing offset from the
    // target); filled by the bullets. Empty: a unit that shoots bullets hurts no one (logged once).
    using BulletFactory = std::function<IntrusivePtr<Unit>(UnitBoard*, const std::string&, Unit*, Unit*, float,
                                                           const engine::Vec2&, const engine::Vec2&)>;
    static BulletFactory& bulletFactory();

    // Always true here; kinds of unit narrow it.
    virtual bool checkTargetByRadius(engine::Node*) const { return true; }
    // Takes the targets the board's target pass found: a unit aiming (cocking, or firing a burst
    // after aiming at a target still alive) keeps its current ones.
    virtual void capture_targets(const std::vector<IntrusivePtr<Unit>>& targets);
    virtual void get_targets(std::vector<IntrusivePtr<Unit>>& out) const { out = targets; }
    const std::vector<IntrusivePtr<Unit>>& getTargets() const { return targets; }
    // One shot at the given target with the given effect (a sniper's shot): the unit's targets and
    // effect stand in for it, then come back. Direct: the hit alone (no events, no bullet).
    void forceShoot(Unit* target, const qxEffect& shot, bool direct);
    void markTargetFor(Unit* attacker) { targetFor.insert(attacker); }
    void unmarkTargetFor(Unit* attacker) { targetFor.erase(attacker); }
    const std::set<Unit*>& getTargetFor() const { return targetFor; }

    // --- health ---

    // Unclamped; also tells the health observers when the value does not change.
    virtual void setCurrentHealth(float health);
    float getCurrentHealth() const { return currentHealth; }
    // One hit of this unit: on the target, or on the area (damage by sector), maybe critical (x5),
    // and the shot effect shown.
    void applyDamageToTarget(const IntrusivePtr<Unit>& target);
    // Damage taken from an attacker: its effects pass to this unit, then its damage less this unit's
    // armour, times the rate, this unit's received rate, the attacker's dealt rate and its tesla
    // boost (x5 when critical). The board hears of the damage, and of the kill when this hit took
    // the health from above 0 to 0 or below.
    void applyDamage(Unit* from, float rate, bool critical);
    // The timed effects' damage of a frame (times the received rate); the board hears of the kill when
    // it took the health to 0 or below, the current damager as the killer.
    void applyTimedDamage(float dt);
    // The timed effects advance by dt, then their damage of the frame.
    void applyDamageExtended(float dt);
    // The mover's speed from the slowing effects.
    void applyVelocityRate(float dt);
    // Called with (current health, default health x rate) at every setCurrentHealth.
    ObServer<Unit, std::function<void(float, float)>> observerHealth;

    // --- skills ---

    virtual void skillActivated(UnitSkill* skill);
    virtual void skillDeactivated(UnitSkill* skill);
    const std::vector<IntrusivePtr<UnitSkill>>& getSkills() const { return skills; }
    void removeSkill(const IntrusivePtr<UnitSkill>& skill);

    // --- the description ---

    using NodeExt::load;
    // NodeExt::load, then the machine starts its current state again, so that its callbacks run with
    // the loaded parameters and events.
    void load(pugi::xml_node& xml) override;
    void load(const std::string& path) override;
    bool loadXmlEntity(const std::string& tag, pugi::xml_node& xml) override;
    virtual void loadXmlSkills(const pugi::xml_node& xml);
    // The skill the element names ("skillcounter", "rateparameter", "runeventsbytime",
    // "runeventsbytrigger", "medic", "sniper"); empty for any other name.
    virtual IntrusivePtr<UnitSkill> loadXmlSkill(const pugi::xml_node& xml);
    // The unit's attributes by their booked ids; false for any other id.
    bool setProperty(int id, const std::string& value) override;
    // The unit's attribute names (the tower upgrade skills apply theirs this way); any other name goes
    // to NodeExt.
    bool setProperty(const std::string& name, const std::string& value) override;
    // The machine's event of that name is queued (not processed), or the state of that name started
    // at once; a name the machine does not have changes nothing and is logged once.
    void pushEventByName(const std::string& eventName);
    void startStateByName(const std::string& stateName);
    // "push_event:" + name pushes that event into the machine; anything else goes to NodeExt.
    MenuCallback get_callback_by_description(const std::string& description) override;
    // The bonus upgrades of the player's model, and the scale of a "radius"/"sprite" child.
    void onLoaded() override;

    // --- the machine's reactions ---

    void on_shoot(unsigned index) override;
    void on_sleep(float) override;
    void on_cocking(float) override;
    void on_relaxation(float) override;
    void on_readyfire(float) override;
    void on_charging(float) override;
    void on_waittarget(float) override;
    void on_move() override;
    void on_stop() override;
    void on_die() override;
    void on_die_finish() override;
    void on_enter() override;
    void move_update(float dt) override;
    void stop_update(float) override {}
    // Lays a land mine near the unit every mine duration (the land-mine upgrade).
    void waittarget_update(float dt) override;
    // The mover's reports.
    virtual void on_mover(const engine::Vec2& position, const engine::Vec2& direction);
    virtual void on_movefinish();
    virtual void on_damage(float) {}

    // --- parts ---

    qxEffect& getEffect() { return effect; }
    const qxEffect& getEffect() const { return effect; }
    Extra& extra() { return extra_; }
    const Extra& extra() const { return extra_; }
    Mover& getMover() { return mover; }
    const Mover& getMover() const { return mover; }
    IndicatorNode* getHealthIndicator() const { return healthIndicator.get(); }
    UpgradeSkillInfo& getUpgradeSkills() { return upgradeSkills; }
    std::vector<int>& getTowerSkillLevels() { return towerSkillLevels; }
    const std::map<float, BulletParams>& getBulletParams() const { return bulletParams; }
    const std::string& getBullet() const { return bullet; }
    const std::vector<float>& getHealthStates() const { return healthStates; }
    int getHealthStateIndex() const { return healthStateIndex; }
    int getAngle() const { return angle; }
    bool getTurnOnAttack() const { return turnOnAttack; }
    const std::string& getOnShootEventName() const { return onShootEventName; }
    bool getExplodeOnDeath() const { return explodeOnDeath; }
    void setExplodeOnDeath(bool on) { explodeOnDeath = on; }
    float getDamageReceivedRate() const { return damageReceivedRate; }
    float getDamageDealtRate() const { return damageDealtRate; }
    int getMoveSoundId() const { return moveSoundId; }

    engine::Vec2 getPositionElectro() const { return extra_.electroPosition; }
    const std::string& getSizeElectro() const { return extra_.electroSize; }
    float getScaleElectro() const { return extra_.electroScale; }
    engine::Vec2 getPositionFire() const { return extra_.firePosition; }
    float getScaleFire() const { return extra_.fireScale; }
    engine::Vec2 getPositionFreezing() const { return extra_.freezingPosition; }
    float getScaleFreezing() const { return extra_.freezingScale; }

    // --- accessors ---

    UnitBoard* getGameBoard() const { return board; }
    // Kinds of unit that act when they are placed on a board (the home base, the goal unit) extend it.
    virtual void setGameBoard(UnitBoard* value) { board = value; }
    const IntrusivePtr<Unit>& getCurrentDamager() const { return currentDamager; }
    void setCurrentDamager(const IntrusivePtr<Unit>& value) { currentDamager = value; }
    float getRate() const { return rate; }
    // Health and current health become the default health times the rate.
    void setRate(float value);
    const std::string& getEffectOnShoot() const { return effectOnShoot; }
    unsigned getLevel() const { return level; }
    void setLevel(unsigned value) { level = value; }
    unsigned getMaxLevel() const { return maxLevel; }
    void setMaxLevel(unsigned value) { maxLevel = value; }
    unsigned getMaxLevelForLevel() const { return maxLevelForLevel; }
    void setMaxLevelForLevel(unsigned value) { maxLevelForLevel = value; }
    unsigned getCost() const { return cost; }
    void setCost(unsigned value) { cost = value; }
    float getRadius() const { return radius; }
    void setRadius(float value) { radius = value; }
    BodyType getBodyType() const { return bodyType; }
    void setBodyType(BodyType value) { bodyType = value; }
    float getDefaultHealth() const { return defaultHealth; }
    float getHealth() const { return health; }
    void setHealth(float value) { health = value; }
    bool getIsShowHealthIndicator() const { return showHealthIndicator; }
    void setIsShowHealthIndicator(bool value) { showHealthIndicator = value; }
    bool getMoveFinished() const { return moveFinished; }
    bool getDamageBySector() const { return damageBySector; }
    void setDamageBySector(bool value) { damageBySector = value; }
    float getDamageBySectorAngle() const { return sectorAngle; }
    void setDamageBySectorAngle(float value) { sectorAngle = value; }
    int getUnitLayer() const { return unitLayer; }
    void setUnitLayer(int value) { unitLayer = value; }
    int getAllowTargets() const { return allowTargets; }
    void setAllowTargets(int value) { allowTargets = value; }
    int getMaxTargets() const { return maxTargets; }
    unsigned long getMaxTargetable() const { return maxTargetable; }
    void setMaxTargetable(unsigned long value) { maxTargetable = value; }
    UnitType getType() const { return type; }
    void setType(UnitType value) { type = value; }
    const std::string& getSoundMove() const { return soundMove; }
    int getLifeCost() const { return lifeCost; }
    void setLifeCost(int value) { lifeCost = value; }
    float getExp() const { return exp; }
    UnitType getExtraTargetType() const { return extraTargetType; }
    int getAdditionalZOrder() const { return additionalZOrder; }
    void setAdditionalZOrder(int value) { additionalZOrder = value; }
    int getId() const { return id; }
    void setId(int value) { id = value; }
    RouteSubType getRouteSubType() const { return routeSubType; }
    void setRouteSubType(RouteSubType value) { routeSubType = value; }
    int getRouteIndex() const { return routeIndex; }
    void setRouteIndex(int value) { routeIndex = value; }
    bool getIsComputeDamage() const { return computeDamage; }
    void setIsComputeDamage(bool value) { computeDamage = value; }
    bool getIsInvisible() const { return invisible; }
    void setIsInvisible(bool value) { invisible = value; }
    bool getIsBlockLevelFinish() const { return blockLevelFinish; }
    void setIsBlockLevelFinish(bool value) { blockLevelFinish = value; }
    bool getIsRandomTarget() const { return randomTarget; }
    void setIsRandomTarget(bool value) { randomTarget = value; }
    float getCriticalChance() const { return criticalChance; }
    void setCriticalChance(float value) { criticalChance = value; }
    bool getCanBeTarget() const { return canBeTarget; }
    void setCanBeTarget(bool value) { canBeTarget = value; }

    const char* kindName() const override { return "Unit"; }

protected:
    // Turns towards the first target and runs the turn events.
    void turn();
    void updateHealthState(float oldHealth, float newHealth);
    void stopMoveSound();
    // Runs the event of the name followed by the number, decimal.
    bool runEventWith(const std::string& name, int number);
    // The hits of one shot on its targets, with the upgrade skills (no bullet).
    void shootDirect();
    // One bullet per target.
    void shootBullets();
    // A bullet of the file from this unit towards the target (rotation, start, landing offset),
    // added to the board; null when none is made.
    IntrusivePtr<Unit> launchBullet(const std::string& path, Unit* target, float rotation, const engine::Vec2& start,
                                    const engine::Vec2& offset = engine::Vec2());
    // The hit of the fire-bullet upgrade and the fire-explosion upgrade.
    void fireHit(const IntrusivePtr<Unit>& target);
    void explosionHit(const IntrusivePtr<Unit>& target);
    // The upgrades that act on the first target of a shot.
    void firstTargetUpgrades(const IntrusivePtr<Unit>& target);

private:
    bool applyProperty(int id, const std::string& value);

    UnitBoard* board = nullptr;
    qxEffect effect;
    Extra extra_;
    Mover mover;
    int angle = -1;
    bool turnOnAttack = true;
    std::vector<IntrusivePtr<Unit>> targets;
    IntrusivePtr<Unit> currentDamager;
    IntrusivePtr<IndicatorNode> healthIndicator;
    std::vector<IntrusivePtr<UnitSkill>> skills;
    float currentHealth = 1;
    int moveSoundId = -1;
    std::string bullet;
    std::map<float, BulletParams> bulletParams;
    float rate = 1;
    std::string effectOnShoot;
    unsigned level = 1;
    unsigned maxLevel = 1;
    unsigned maxLevelForLevel = 4294967295u;
    unsigned cost = 0;
    float radius = 0;
    BodyType bodyType = BodyOther;
    float defaultHealth = 1;
    float health = 1;
    bool showHealthIndicator = true;
    bool moveFinished = false;
    bool damageBySector = false;
    float sectorAngle = 0;
    int unitLayer = 1;
    int allowTargets = 7;
    int maxTargets = 1;
    unsigned long maxTargetable = 2147483647ul;
    UnitType type = UnitType::creep;
    std::string soundMove;
    int lifeCost = 0;
    float exp = 0;
    UnitType extraTargetType = UnitType::none;
    int additionalZOrder = 0;
    float damageReceivedRate = 1;
    float damageDealtRate = 1;
    int id;
    RouteSubType routeSubType = RouteSubType::main;
    int routeIndex = 0;
    bool computeDamage = true;
    bool invisible = false;
    bool blockLevelFinish = true;
    bool randomTarget = false;
    float criticalChance = 0;
    bool canBeTarget = true;
    std::vector<float> healthStates;
    int healthStateIndex = 0;
    std::set<Unit*> targetFor;
    bool explodeOnDeath = false;
    UpgradeSkillInfo upgradeSkills;
    std::vector<int> towerSkillLevels;
    bool removedFromBoard = false;
    std::string onShootEventName = "on_shoot";
};

}  // namespace game
