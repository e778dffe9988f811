#pragma once
// The simulation of one battle level. Not a node: a reference-counted object that the battle scene
// creates with the battlefield layer, which owns it and advances it once a frame (update). The board
// holds every unit in play by party (1 the creeps, 2 every other unit; every pass visits party 1
// first), the routes, the waves, the level's event lists, the active-skill parameters, the result
// record and the bot, and calls the layer back for everything that is shown (BoardLayer).
//
// Changes to the unit lists made during a pass over them wait in a pending list until the outermost
// pass ends (the unit-list lock); passes iterate copies. Every path that takes a unit off the board
// goes through leaveBoard. The board runs on the engine's thread only.
//
// It also names a level's files (levelToFile, getLevelBackground), which the level table, the
// loading screens and the launch windows need before any board exists.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardHooks.h"
#include "board/BoardLayer.h"
#include "board/FinishLevelParams.h"
#include "board/Loot.h"
#include "board/SkillParams.h"
#include "board/TowerPlaseDef.h"
#include "board/Trigger.h"
#include "board/WaveGenerator.h"
#include "core/GameEnums.h"
#include "core/IntrusivePtr.h"
#include "core/ObServer.h"
#include "core/TripleRoute.h"
#include "engine/base/Object.h"
#include "framework/EventBase.h"
#include "player/LevelDescriptor.h"
#include "units/Hero.h"
#include "units/Unit.h"
#include "units/UnitBoard.h"

namespace game {

// Grants the default bonus items once per install ("bonusitemdefaultgetted"), and the starting
// stock of every item of "ini/bonusitems.xml" with an "initcount" whose count was never stored.
void checkDefaultBonusesItems();

// The factor from a level file's coordinates to design units; always 1.
inline constexpr float DesignScale = 1.0f;

// Whether the units hold a creep that keeps the level from finishing (Unit::getIsBlockLevelFinish).
bool isExistCreep(const std::vector<IntrusivePtr<Unit>>& units);

class GameBoard : public engine::Object, public UnitBoard {
public:
    enum class UnitParty : int { creeps = 1, others = 2 };
    using Units = std::vector<IntrusivePtr<Unit>>;
    using PartyUnits = std::map<UnitParty, Units>;

    static constexpr float kStartTargetInterval = 0.1f;
    static constexpr float kMaxTargetInterval = 1.0f;
    // A frame step slower than this raises the target interval.
    static constexpr float kSlowStep = 1.0f / 30.0f;

    // Shared by all boards: when not empty, the heroes of the level in place of the player's squad.
    static std::vector<unsigned> heroesOnLevel;

    // The file name of a level without its folder: with xml its level file below "ini/maps/"
    // ("map0.xml", "survival_1.xml", "league_0_2.xml"), otherwise its default background below
    // "images/maps/" (one-based: "map1.jpg"). The A/B-tested value "SwapLevels" ("3:5,7:2", one-based
    // index paths joined by "_") makes a normal or hard level take the files of its partner.
    static std::string levelToFile(const LevelDescriptor& level, bool xml);
    // The level's background picture: the last variant of the file's "bg" element that passes the
    // A/B check, else the top element's "bg" attribute, else "images/maps/" + the default name.
    static std::string getLevelBackground(const LevelDescriptor& level);

    // The empty board: the wave generator, the skill parameters of "ini/skills.xml", then the default
    // bonus items.
    GameBoard();
    // Clears the units whose board this is (and only those: a unit of another board, or of none,
    // keeps its targets and skills), then lets go of everything.
    ~GameBoard() override;

    // --- life ---

    // Not owned; set right after construction, before any loading. Null: nothing is shown.
    void setLayer(BoardLayer* layer) { gameLayer = layer; }
    BoardLayer* getGameLayer() const { return gameLayer; }
    // The waves start, the layer is told, and the analytics hear that play starts.
    void startGame();
    // The frame step: skill units' lifetimes, the waves, the throttled target pass, play time, the
    // bot, delayed units, dying units, living units (creeps first), deaths, the wave end and the
    // level end, then the time the step took raises the target interval when it was slow.
    void update(float dt);
    // Records a finished level's score on the leaderboard and resets the board.
    void clear();
    virtual void onLoadFinished() {}

    // --- loading a level ---

    // Reads "ini/maps/" + levelToFile(level, true): the parameters of the mode, routes, tower places
    // (with their prebuilt towers), event lists, preloaded units, loot, triggers and waves; hands the
    // top element to the layer; puts the heroes on the field where the level has them; lets the
    // units without a delay enter; plans the loot and sends the level's start. A missing or broken
    // file leaves an empty level (logged); missing parts are logged and the rest still loads.
    void loadLevel(const LevelDescriptor& level);
    // Start score, start health, health rate and star thresholds of the parameters element.
    void loadLevelParams(pugi::xml_node& xml);
    // Every child a route by its "name"; a repeated name is logged and the later route ignored.
    static void loadRoutes(std::map<int, TripleRoute>& routes, const pugi::xml_node& xml);
    static void loadRoute(std::vector<engine::Vec2>& points, pugi::xml_node& xml);
    static void loadTowerPlaces(std::vector<TowerPlaseDef>& places, const pugi::xml_node& xml);
    // Every child an event list by its "name" (lists of one name add up); a list whose "abtests"
    // pairs do not all equal the player's A/B values is left out.
    static void loadEvents(std::map<std::string, EventsList>& events, const pugi::xml_node& xml);
    // Every child a unit of "ini/units/" + name + ".xml", the element's other attributes over the
    // file's; on the main line of its route when the level has it (walking), else where it was made.
    void loadUnits(std::list<std::pair<float, IntrusivePtr<Unit>>>& list, const pugi::xml_node& xml,
                   const std::map<int, TripleRoute>& routes);

    // --- loot ---

    // "count" (1) drops, each present with "probability" (1.0), chosen among the children by their
    // weights; children that are neither a score nor a bonus item are skipped. The plan is emptied
    // (its entries point into the list): plan again after loading.
    void loadLoot(const pugi::xml_node& xml);
    // The drops of the level at evenly spaced deaths over its creeps (every 30th in a league). A
    // drawn drop among entries whose weights sum to 0 is no drop.
    void planLoot();
    // The drop of the entry at the position (a unit began dying there): a loot node there on the
    // field's objects (z-order 0), when the layer is there and the node could be made.
    void createLoot(const Loot& entry, const engine::Vec2& position);
    const std::vector<Loot>& getLoot() const { return loot; }
    const std::queue<std::pair<uint64_t, const Loot*>>& getPlannedLoot() const { return plannedLoot; }
    uint64_t getLootCount() const { return lootCount; }
    float getLootProbability() const { return lootProbability; }

    // --- triggers ---

    void loadTriggers(const pugi::xml_node& xml);
    const std::vector<Trigger>& getTriggers() const { return triggers; }

    // --- towers ---

    // A level-1 tower of the name on the place (at its position, turning only to its angles; the
    // place leaves the field), or at the position when there is no place; added. With pay the build
    // price is taken first and an unaffordable build gives nothing.
    // A tower file that does not load builds nothing and charges nothing (logged).
    IntrusivePtr<Unit> createTower(const std::string& name, BoardTowerPlace* place, const engine::Vec2& position,
                                   bool pay);
    // On the place the player selected on the field; empty when none is selected.
    IntrusivePtr<Unit> createTower(const std::string& name, bool pay);
    // On the place at the position, or at the bare position when no place is there.
    IntrusivePtr<Unit> createTower(const std::string& name, const engine::Vec2& position, bool pay);
    // The unit of that tower level at the position, on this board, taking over from upgradedFrom;
    // with the laboratory's upgrade on its effect. Not added.
    IntrusivePtr<Unit> buildTower(const std::string& name, const engine::Vec2& position, unsigned level,
                                  Unit* upgradedFrom);
    // The tower replaced by its next level in party 2 (same id, at the end of the party); empty when
    // refused: at its last level, at the battle's cap without ignoreLevelCap, not in party 2, or
    // unaffordable with pay.
    // The old tower leaves the board (leaveBoard) and the field.
    IntrusivePtr<Unit> upgradeTower(const IntrusivePtr<Unit>& tower, bool ignoreLevelCap, bool pay);
    // Takes the tower off the board and the field (from party 2, or from the dying units when dying)
    // and puts a free, active tower place where it stood; with sell the tower table's refund for its
    // level is paid back. Nothing for a tower that is not in the list.
    void removeTower(const IntrusivePtr<Unit>& tower, bool sell, bool dying);
    // The first tower of party 2 closer than 10 to the point; null when none is.
    Unit* getTowerInLocation(const engine::Vec2& point);
    // Whether the layer has a tower place at the point.
    bool isTowerPlace(const engine::Vec2& point);
    // Opens a closed place for the tower table's dig cost. The balance is the caller's to check: the
    // dig menu offers it only when affordable, and every other caller checks first.
    void activateTowerPlace(BoardTowerPlace* place);
    void event_towerBuild(BoardTowerPlace* place, const IntrusivePtr<Unit>& tower);
    void event_towerUpgrade(const IntrusivePtr<Unit>& tower);
    void event_towerSell(const IntrusivePtr<Unit>& tower);

    // --- the unit lists ---

    void lockUnits();
    // At the outermost release the pending units join their parties.
    void unlockUnits();
    int getUnitsLock() const { return unitsLock; }
    // Into its party (pending while the lock is held); its node goes on the layer at once.
    void addUnit(const IntrusivePtr<Unit>& unit) override;
    const PartyUnits& getAllUnits() const { return units; }
    const PartyUnits& getPendingUnits() const { return pendingUnits; }
    const Units& getDyingUnits() const { return dyingUnits; }
    const std::vector<IntrusivePtr<Hero>>& getHeroes() const { return heroes; }
    // The timed skill units and their remaining seconds.
    void addTimedSkillUnit(const IntrusivePtr<Unit>& unit, float lifetime);
    const std::list<std::pair<IntrusivePtr<Unit>, float>>& getTimedSkillUnits() const { return timedSkillUnits; }
    // The level file's units that enter after their delay.
    void addPreloadedUnit(float delay, const IntrusivePtr<Unit>& unit);
    const std::list<std::pair<float, IntrusivePtr<Unit>>>& getPreloadedUnits() const { return preloadedUnits; }
    static UnitParty partyOf(const Unit& unit);

    // Takes a unit off the board, whatever the reason: it drops its own targets (leaving their
    // target-for sets), every attacker holding it loses it, and its reference cycles are broken
    // (Unit::clear). The unit stays on the layer; the caller removes it from the lists.
    void leaveBoard(const IntrusivePtr<Unit>& unit);

    // --- units on the board ---

    // A creep of the name on a route of the board, walking; added.
    IntrusivePtr<Unit> createCreep(const std::string& name, RouteSubType subType, unsigned routeIndex);
    // A creep of the name walking the route from the position; added.
    IntrusivePtr<Unit> createCreep(const std::string& name, const std::vector<engine::Vec2>& route,
                                   const engine::Vec2& position);
    // The creep of the name, loaded (with the macro "unit_name") and named; not added.
    IntrusivePtr<Unit> buildCreep(const std::string& name);
    // The squad (heroesOnLevel when not empty) around the base point: the zero point takes the
    // layer's "base_point" decoration nearest to an earth route, and without one no hero comes.
    // Then the layer's hero menu and the level's "oncreateheroes" events.
    virtual void createHeroes(const engine::Vec2& basePoint);
    // "hero" + (index + 1) at the position, its level (-1: from its experience) and skill levels
    // (empty: the stored ones), blessed when the league says so; added and kept among the heroes.
    IntrusivePtr<Hero> createHero(int index, const engine::Vec2& position, int level,
                                  const std::vector<unsigned>& skillLevels);
    // The hero of the name at the position, without skills, blessing or a place among the heroes.
    IntrusivePtr<Hero> createHero(const std::string& name, const engine::Vec2& position);
    // The first of the heroes named so; empty when none.
    IntrusivePtr<Hero> getHero(const std::string& name) const;
    virtual void moveHero(Hero* hero, const engine::Vec2& position);
    // The units of an active skill of the name around the point (count and lifetime from the skill
    // parameters when it has them): none unless the point is near a road of the unit's layer. An
    // air bomb goes to the layer alone and is returned at once; paratroopers leave after their
    // lifetime. The last unit made, or empty.
    IntrusivePtr<Unit> createActiveSkillUnit(const std::string& name, const engine::Vec2& point, float lifetime,
                                             int count);
    // The unit of a bonus item at the point (near a road only), and the extra copies its bonus
    // upgrades give near the point, on the nearest earth route. The first unit, or empty.
    IntrusivePtr<Unit> createBonusItem(const engine::Vec2& point, const std::string& name);
    // A copy of the route nearest to the point within the distance (which ends as that route's
    // distance); hero routes skipped when asked. The layer is not looked at. Empty when none.
    TripleRoute getRoute(int layer, const engine::Vec2& point, float& distance, bool skipHeroRoutes) const;
    // The distance to the nearest point of the routes of the layer, written into nearest; the
    // largest float (nearest untouched) without such a route.
    float getNearestRoutePoint(int layer, const engine::Vec2& point, engine::Vec2& nearest) const override;
    // Timed skill units count down; the first whose time runs out begins dying (one per frame).
    void updateSkills(float dt);
    bool updateUnitSkills(Unit* unit, float dt) override;
    // The level's triggers that the unit now stands inside run for it, once each.
    void onMove(Unit* unit) override;

    // --- targets ---

    // The throttled target pass: party 1 attacks party 2, then party 2 attacks party 1.
    void refreshTargetsForTowers(float dt);
    bool checkAvailableTarget(const Unit* target, const Unit* attacker) const;
    bool checkTargetByUnitLayer(const Unit* target, const Unit* attacker) const;
    bool checkTargetByUnitType(const Unit* target, const Unit* attacker) const override;
    bool checkTargetByArea(const Unit*) const { return true; }
    bool checkTargetByRadius(const Unit* unit, const engine::Vec2& centre, float radius) const override;
    bool checkTargetBySector(const Unit* target, const Unit* attacker) const;
    void getTargetsByRadius(Unit* unit, std::vector<Unit*>& out, const engine::Vec2& centre,
                            float radius) const override;
    std::vector<IntrusivePtr<Unit>> getPartyUnits(int party) const override;
    // The attacker's area hit on every unit of the other party that can be a target, that its type
    // and layer may attack, within its radius and (damage by sector) its sector, whatever the unit's
    // health or state; each is shown the attacker's shot effect.
    void applyDamageBySector(Unit* attacker, bool critical) override;
    // The battlefield layer's shake.
    void shake(float power) override;
    // After each hit; nothing here.
    void onDamage(Unit* attacker, Unit* target, float damage) override;
    void dispatchDamagers() {}
    void dispatchKillers() {}
    // The layer's shot effect (nothing without a layer).
    void createEffect(Unit* from, Unit* to, const std::string& name) override;
    bool checkPointOnCreepRoute(const engine::Vec2& point, int layer) const override;
    float getTargetInterval() const { return targetInterval; }
    float getTargetTimer() const { return targetTimer; }

    // --- death and removal ---

    virtual bool isDeathUnit(Unit* unit);
    // Once a frame after the units moved: the dead begin dying, the healed dying come back, the
    // creeps at the end of their route are removed.
    virtual void dispatchDeathUnits();
    void preDeath(const IntrusivePtr<Unit>& unit);
    void death(const IntrusivePtr<Unit>& unit) override;
    void remove(const IntrusivePtr<Unit>& unit, bool eraseFromLists) override;

    // --- waves ---

    virtual void onPredelayWave(const WaveInfo& wave, float delay);
    virtual void onStartWave(const WaveInfo& wave);
    virtual void onFinishWave();
    virtual void onFinishWaves();
    void pauseWaves() {}
    void resumeWaves() { waveGenerator.resume(); }
    // A wave is over and no blocking creep is on the field: the layer is told (in every such frame).
    bool checkWaveFinished();
    void event_startwave(int index);
    // The line a new creep walks: the route of the index when it serves the layer, else one of the
    // layer's routes; a random sub-type is drawn.
    std::vector<engine::Vec2> getRandomRoute(int unitLayer, unsigned& routeIndex, RouteSubType& subType) const;
    // Delayed units count down from the level's load and join the board when their time comes.
    void createPreloadedUnits(float dt);
    WaveGenerator& getWaveGenerator() { return waveGenerator; }
    // Runs the level's event list of the name on the layer; nothing for an unknown name.
    void runEvent(const std::string& name);
    std::map<std::string, EventsList>& getEvents() { return events; }

    // --- health, score and the end ---

    virtual void addLevelScore(int n);
    virtual void subHealth(int n);
    virtual void setStartScore(int n);
    virtual void setStartHealth(int n);
    int getStartHealth() const override { return startHealth; }
    void setHealth(int n) override;
    virtual unsigned getScoreForUnit(const IntrusivePtr<Unit>& unit);
    virtual void writeGameScore(int n);
    void onKill(Unit* killer, Unit* victim) override;

    // --- goals (called by the level's goal units; the unit may be null) ---

    // The goal is shown with the text, or with the goal unit's "goal_text" when the text is empty.
    void goalShow(Unit* goal, const std::string& text) override;
    // Costs 1 health (not when the goal unit's "lifecost_as_goal" is below 1); goal result 1.
    void goalFailed(Unit* goal) override;
    // Goal result 2; a goal unit pays 90 of the battle money, with its coins flying.
    void goalObtained(Unit* goal) override;

    // --- the end of the level ---

    // Once a frame: the level is lost when the health is below 1 (unless it waits after a loss),
    // won when every wave is over and no blocking creep is left; then finishGame. Returns whether
    // the level has finished.
    virtual bool checkGameFinished();
    // Finishes the level once: the units stop, stars from the health left, hero experience,
    // progress and achievements, the league's time, the leaderboard, unlocked towers and heroes,
    // the battle scene's booking, onFinishGame, the result window, and the save.
    void finishGame();
    // The end's notifications: the layer, the analytics, finishObservers (whether any star was
    // earned), the controller, and the count of levels played.
    virtual void onFinishGame(bool victory);
    // Analytics of the level's end ("LevelComplete" or "LevelFailed", "LevelFirstFinish" once per
    // level and mode, the metrica's won level, "level_finish").
    void event_levelFinished();
    // Analytics of the level's start ("LevelStart", and "LevelStartFirst" once per level and mode).
    void event_levelStart();
    // The score on the leaderboard: score times health left, or the score alone in survival.
    void dispatchLeaderboards();
    void runAutoGameplay();
    void stopAutoGameplay();
    bool isAutoGameplay() const { return autoGameplay != nullptr; }

    // --- accessors ---

    virtual bool isGameStarted() const { return gameStarted; }
    virtual const LevelDescriptor& getLevel() const { return level; }
    void setLevel(const LevelDescriptor& value) { level = value; }
    virtual const SkillParams& getSkillParams() const { return skillParams; }
    virtual bool getWaitAfterLose() const { return waitAfterLose; }
    void setWaitAfterLose(bool value) override { waitAfterLose = value; }
    // Whether the developer tools' automatic player runs (BoardHooks::autoPlayerRunning).
    bool autoPlayerRunning() const override;
    const std::vector<TripleRoute>& getCreepsRoutes() const override { return creepsRoutes; }
    virtual void setCreepsRoutes(const std::vector<TripleRoute>& routes) { creepsRoutes = routes; }
    FinishLevelParams& getFinishParams() { return finishParams; }
    float getLevelTime() const { return levelTime; }
    float getAutoplayTime() const { return autoplayTime; }
    uint64_t getDeathCount() const { return deathCount; }
    bool isGameFinished() const { return gameFinished; }
    bool isWavesFinished() const { return wavesFinished; }
    const int* getStarThresholds() const { return starThresholds; }
    float getHealthRate() const { return healthRate; }
    void setHealthRate(float value) { healthRate = value; }

    ObServer<GameBoard, std::function<void(bool)>> finishObservers;
    ObServer<GameBoard, std::function<void(int)>> waveObservers;

protected:
    bool gameStarted = false;
    bool wavesFinished = false;
    bool gameFinished = false;
    // Set as finishGame begins, so that nothing it calls finishes the level a second time.
    bool gameFinishing = false;
    bool waveFinishedPending = false;
    int starThresholds[3] = {0, 0, 0};

private:
    // The tutorial hears that the hero of the name is on the field.
    void dispatchHeroCreated(const std::string& name) const;
    // One direction of the target pass.
    void assignTargets(const Units& attackers, const Units& defenders);
    // The indices of the defenders an attacker looks at, in list order, into passFound: those in the
    // cells its range overlaps when the defenders are indexed (and those with no cell); false when it
    // must walk them all (few defenders, or a range too wide for the index).
    bool candidatesInRange(const Unit& attacker);
    // Indexes the defenders by cell where they stand when the direction of the pass begins (like the
    // lists, a snapshot: a unit an event moves during the pass is found where it stood).
    void indexDefenders(const Units& defenders);
    // The target pass's working lists, kept from pass to pass so that a pass allocates nothing once
    // they have grown: the parties as they stand, an attacker's list and the pool of a random draw;
    // the defenders' cells (cell key, index), sorted, those without a cell (no finite position), and
    // an attacker's candidates.
    Units passAttackers, passDefenders, passTargets, passPool;
    std::vector<std::pair<uint64_t, uint32_t>> passCells;
    std::vector<uint32_t> passLoose, passFound;
    bool passIndexed = false;
    // Erases the unit from its party list; false when it is in neither.
    bool eraseFromParty(Unit* unit, UnitParty party);
    // Every unit of both parties (party 1 first), the pending and the dying ones, held, as they
    // stand now.
    Units unitsInPlay() const;

    int unitsLock = 0;
    PartyUnits pendingUnits;
    PartyUnits units;
    uint64_t deathCount = 0;
    Units dyingUnits;
    std::vector<IntrusivePtr<Hero>> heroes;
    std::vector<TripleRoute> creepsRoutes;
    FinishLevelParams finishParams;
    LevelDescriptor level;
    SkillParams skillParams;
    float lootProbability = 0;
    uint64_t lootCount = 0;
    std::vector<Loot> loot;
    // (death number, entry of loot), in ascending death number.
    std::queue<std::pair<uint64_t, const Loot*>> plannedLoot;
    bool waitAfterLose = false;
    BoardLayer* gameLayer = nullptr;
    float healthRate = 1;
    WaveGenerator waveGenerator;
    float levelTime = 0;
    float autoplayTime = 0;
    std::list<std::pair<IntrusivePtr<Unit>, float>> timedSkillUnits;
    std::map<std::string, EventsList> events;
    std::list<std::pair<float, IntrusivePtr<Unit>>> preloadedUnits;
    int startHealth = 0;
    float targetTimer = 0;
    float targetInterval = kStartTargetInterval;
    std::vector<Trigger> triggers;
    std::shared_ptr<BoardBot> autoGameplay;
};

}  // namespace game
