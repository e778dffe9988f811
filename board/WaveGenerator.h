#pragma once
// Turns the waves of a level into creeps: keeps the waves still to come, announces each to the board,
// waits until the board lets it start, then releases its creeps one by one after their delays, and
// tells the board when a wave and when all waves are over. In survival and league levels (infinity
// mode) it never runs dry: each finished wave that leaves two in the list adds a third, a little
// larger, copied from the last.
//
// The board holds one generator and advances it first thing in its frame. Engine thread only.

#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include <pugixml.hpp>

#include "core/GameEnums.h"
#include "core/ObServer.h"

namespace game {

class GameBoard;
class Unit;

// One wave: parallel lists, entry k of each describing the k-th creep still to come.
struct WaveInfo {
    std::list<std::string> names;
    // Seconds before the creep enters (the first counted from the wave's start).
    std::list<float> delays;
    std::list<int> scores;
    std::list<RouteSubType> routeSubTypes;
    std::list<int> routeIndexes;
    // Already times the level's health factor.
    std::list<float> healthRates;
    int routeType = 1;
    int index = 0;
    float delayOneWave = 0;

    // Drops the first entry of every list.
    void pop();
    size_t size() const { return names.size(); }
    bool empty() const { return names.empty(); }
};

class WaveGenerator {
public:
    explicit WaveGenerator(GameBoard* board);
    virtual ~WaveGenerator() = default;

    // Appends the waves of the element ("wave" children; "dev" waves only under the test harness).
    void load(const pugi::xml_node& xml, bool infinity, float healthFactor);
    // Rewinds to before the first wave and runs.
    void start();
    void update(float dt);
    void pause() { running = false; }
    void resume() { running = true; }
    bool isRunning() const { return running; }
    void clear();

    void onPredelayWave(const WaveInfo& wave);
    void onStartWave(const WaveInfo& wave);
    void onFinishWave();
    void onFinishAllWaves();
    void generateCreep();

    bool isInfinityMode() const { return infinityMode; }
    // The creeps still listed in all waves.
    size_t getCreepsCount() const;

    // Told (wave index, waves count) whenever either may have changed.
    ObServer<WaveGenerator, std::function<void(int, int)>> observerIndex;
    ObServer<void, std::function<void(WaveGenerator*)>> observerOnLoad;
    ObServer<void, std::function<void(Unit*)>> observerOnCreateCreep;

    virtual uint64_t getWaveIndex() const { return waveIndex; }
    virtual uint64_t getWavesCount() const { return wavesCount; }
    virtual std::list<WaveInfo>& getWaves() { return waves; }
    virtual float getUnitsRate() const { return unitsRate; }
    virtual void setUnitsRate(float value) { unitsRate = value; }
    virtual float getUnitsRateInc() const { return unitsRateInc; }
    virtual void setUnitsRateInc(float value) { unitsRateInc = value; }
    virtual float getInfinityModeWaveStretch() const { return infinityWaveStretch; }
    virtual void setInfinityModeWaveStretch(float value) { infinityWaveStretch = value; }
    virtual float getDynamicUnitsRate() const { return dynamicUnitsRate; }
    virtual void setDynamicUnitsRate(float value) { dynamicUnitsRate = value; }

private:
    void tellIndex();
    float announcedDelay() const;

    GameBoard* board;
    uint64_t waveIndex = 0;
    uint64_t wavesCount = 0;
    std::list<WaveInfo> waves;
    // The running wave is the first of the list.
    bool hasCurrentWave = false;
    bool infinityMode = false;
    float creepTimer = 0;
    float creepDelay = 0;
    float nextDelay = 0;
    bool announced = false;
    bool running = true;
    float unitsRate = 1;
    float unitsRateInc = 1;
    float infinityWaveStretch = 1.5f;
    float dynamicUnitsRate = 1;
};

}  // namespace game
