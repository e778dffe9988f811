/*
 * Steps through a list of waves as a small state machine driven by update(): announce the front
 * wave, start it, release its creeps by timer, drop it, then announce the next. load() fills the
 * list and start() must follow it, since the waves are counted there. Each creep released is
 * popped from the front wave, so the list shrinks as play goes on. Calls to the board may change
 * that list, so the code copies what it needs beforehand and tests for emptiness again afterwards.
 */
#include "board/WaveGenerator.h"

#include <cmath>
#include <iterator>

#include "board/GameBoard.h"
#include "core/Convert.h"
#include "core/DebugIDs.h"
#include "core/LogOnce.h"
#include "engine/base/Random.h"
#include "units/Unit.h"

namespace game {

namespace {

// More creeps than any wave of the game has: a "count" beyond it is a fault of the level file.
constexpr int kMaxCreepsPerWave = 10000;

// An absent attribute gives the fallback silently, a non-finite one with a log line. An infinite
// delay would never count down in update().
float readFloat(const pugi::xml_node& xml, const char* name, float fallback) {
    const pugi::xml_attribute a = xml.attribute(name);
    if (!a) return fallback;
    const float v = strTo<float>(a.value());
    if (std::isfinite(v)) return v;
    log_once("waves: %s=\"%s\" is no finite number; %g is used", name, a.value(), fallback);
    return fallback;
}

// A uniform value in [0, 1) from one draw of the game's rand() sequence.
double uniform() { return engine::Random::shared().crand() / (engine::Random::kCRandMax + 1.0); }

}  // namespace

void WaveInfo::pop() {
    if (!names.empty()) names.pop_front();
    if (!delays.empty()) delays.pop_front();
    if (!scores.empty()) scores.pop_front();
    if (!routeSubTypes.empty()) routeSubTypes.pop_front();
    if (!routeIndexes.empty()) routeIndexes.pop_front();
    if (!healthRates.empty()) healthRates.pop_front();
}

WaveGenerator::WaveGenerator(GameBoard* owner) : board(owner) {}

void WaveGenerator::load(const pugi::xml_node& xml, bool infinity, float healthFactor) {
    infinityMode = infinity;
    const float defaultDelayOneWave = readFloat(xml, "defaultdelayonewave", 0);
    unitsRate = readFloat(xml, "rate", 1);
    // Stored as a factor: a "rateinc" of 0.1 becomes 1.1, so a rate of 1 goes to 1.1 and then 1.21
    // as waves finish.
    unitsRateInc = readFloat(xml, "rateinc", 0) + 1;
    infinityWaveStretch = readFloat(xml, "infinitymodewavestrech", infinityWaveStretch);
    int index = 0;
    for (pugi::xml_node w = xml.child("wave"); w; w = w.next_sibling("wave")) {
        if (strTo<bool>(w.attribute("dev").value()) && !isTestModeActive()) continue;
        WaveInfo& wave = waves.emplace_back();
        wave.index = index++;
        wave.routeType = strToUnitLayer(w.attribute("routetype").value());
        wave.delayOneWave = readFloat(w, "delayonewave", 0);
        // Here and in the creep fields below, 0 counts as not given and takes the default.
        if (wave.delayOneWave == 0) wave.delayOneWave = defaultDelayOneWave;
        const std::string defaultName = w.attribute("defaultname").value();
        const float defaultHealthRate = readFloat(w, "defaulthealthrate", 0);
        const float defaultScore = readFloat(w, "defaultscore", 0);
        const float defaultDelay = readFloat(w, "defaultdelay", 0);
        const RouteSubType defaultSubType = strToRouteSubType(w.attribute("defaultroutesubtype").value());
        const int defaultRouteIndex = strTo<int>(w.attribute("defaultrouteindex").value());
        int count = strTo<int>(w.attribute("count").value());
        auto append = [&wave](const std::string& name, float delay, int score, RouteSubType subType, int route,
                              float healthRate) {
            wave.names.push_back(name);
            wave.delays.push_back(delay);
            wave.scores.push_back(score);
            wave.routeSubTypes.push_back(subType);
            wave.routeIndexes.push_back(route);
            wave.healthRates.push_back(healthRate);
        };
        if (count < 0) {
            // Read as 0: the wave lists its creeps one child each.
            log_once("waves: count=\"%d\" is below 0; read as 0", count);
            count = 0;
        }
        if (count > kMaxCreepsPerWave) {
            log_once("waves: a wave of %d creeps is cut to %d", count, kMaxCreepsPerWave);
            count = kMaxCreepsPerWave;
        }
        // A positive count makes identical creeps from the defaults, and the wave's children are
        // not read: count 5 with default delay 2 gives five entries of 2 seconds each.
        if (count > 0) {
            // Converting a float outside int's range is undefined; the upper bound is the largest
            // float below 2^31.
            const int score = static_cast<int>(std::clamp(defaultScore, -2147483520.0f, 2147483520.0f));
            for (int i = 0; i < count; ++i)
                append(defaultName, defaultDelay, score, defaultSubType, defaultRouteIndex, defaultHealthRate * healthFactor);
            continue;
        }
        int creeps = 0;
        for (pugi::xml_node c = w.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (++creeps > kMaxCreepsPerWave) {
                log_once("waves: a wave of more than %d creeps is cut there", kMaxCreepsPerWave);
                break;
            }
            std::string name = c.attribute("name").value();
            if (name.empty()) name = defaultName;
            float healthRate = readFloat(c, "healthrate", 0);
            if (healthRate == 0) healthRate = defaultHealthRate;
            int score = strTo<int>(c.attribute("score").value());
            if (score == 0) score = static_cast<int>(std::clamp(defaultScore, -2147483520.0f, 2147483520.0f));
            float delay = readFloat(c, "delay", 0);
            if (delay == 0) delay = defaultDelay;
            RouteSubType subType = strToRouteSubType(c.attribute("routesubtype").value());
            if (subType == RouteSubType::random) subType = defaultSubType;
            int route = strTo<int>(c.attribute("routeindex").value());
            if (route == 0) route = defaultRouteIndex;
            append(name, delay, score, subType, route, healthRate * healthFactor);
        }
    }
    observerOnLoad.pushevent(this);
}

void WaveGenerator::start() {
    hasCurrentWave = false;
    nextDelay = waves.empty() ? 0 : waves.front().delayOneWave;
    creepTimer = 0;
    announced = false;
    waveIndex = 0;
    // Fixed here: waves added later in infinity mode do not raise it, so waveIndex can pass it
    // there.
    wavesCount = waves.size();
    tellIndex();
    running = true;
}

void WaveGenerator::clear() {
    waveIndex = wavesCount = 0;
    waves.clear();
    hasCurrentWave = false;
    announced = false;
    creepTimer = nextDelay = 0;
    unitsRate = 1;
}

void WaveGenerator::tellIndex() {
    observerIndex.pushevent(static_cast<int>(std::min<uint64_t>(waveIndex, INT32_MAX)),
                            static_cast<int>(std::min<uint64_t>(wavesCount, INT32_MAX)));
}

// waveIndex stays 0 until the first onStartWave(), so the first wave is announced with 0 even when
// its own delay is longer.
float WaveGenerator::announcedDelay() const { return waveIndex == 0 ? 0.0f : nextDelay; }

// Announcing and starting take separate calls: the first sets announced, and the next one that
// finds the generator running starts the wave. A pause() in between therefore holds the wave back.
void WaveGenerator::update(float dt) {
    if (!running) return;
    if (!hasCurrentWave) {
        if (!announced) {
            announced = true;
            if (!waves.empty()) {
                nextDelay = waves.front().delayOneWave;
                // A copy: the board may change the list while it looks at the wave.
                const WaveInfo wave = waves.front();
                onPredelayWave(wave);
            }
        } else {
            announced = false;
            if (!waves.empty()) {
                hasCurrentWave = true;
                const WaveInfo wave = waves.front();
                onStartWave(wave);
                if (!waves.empty()) {
                    const WaveInfo& current = waves.front();
                    creepTimer = creepDelay = current.delays.empty() ? 0 : current.delays.front();
                }
            }
        }
        return;
    }
    if (waves.empty()) {
        hasCurrentWave = false;
        return;
    }
    // Checked ahead of the timer, so the wave ends on an update after its last creep. It is
    // dropped before onFinishWave(), which counts only the waves left.
    if (waves.front().empty()) {
        waves.pop_front();
        hasCurrentWave = false;
        onFinishWave();
        return;
    }
    // At most one creep leaves per update and the overshoot is not carried over: with delay 0.5
    // and steps of 0.2 the timer goes 0.3, 0.1, -0.1, and the next delay starts in full.
    creepTimer -= dt;
    if (creepTimer > 0) return;
    generateCreep();
    if (waves.empty()) return;
    const WaveInfo& wave = waves.front();
    if (!wave.empty()) {
        creepTimer = creepDelay = wave.delays.front();
        board->runEvent("prepare_route_to_creep_" + std::to_string(wave.routeIndexes.front()));
    } else {
        creepTimer = creepDelay;
    }
}

void WaveGenerator::onPredelayWave(const WaveInfo& wave) {
    tellIndex();
    board->onPredelayWave(wave, announcedDelay());
}

void WaveGenerator::onStartWave(const WaveInfo& wave) {
    ++waveIndex;
    if (!infinityMode && waveIndex > wavesCount) waveIndex = wavesCount;
    board->onStartWave(wave);
    tellIndex();
}

void WaveGenerator::generateCreep() {
    if (waves.empty() || waves.front().empty()) return;
    const WaveInfo& wave = waves.front();
    // Taken out before createCreep(), after which the reference may no longer be valid.
    const std::string name = wave.names.front();
    const int score = wave.scores.front();
    const float healthRate = wave.healthRates.front();
    // A negative index from the file becomes a large one, which names no route: the creep takes one
    // of its layer's routes.
    IntrusivePtr<Unit> creep =
        board->createCreep(name, wave.routeSubTypes.front(), static_cast<unsigned>(wave.routeIndexes.front()));
    if (creep) {
        creep->setCost(static_cast<unsigned>(std::max(0, score)));
        // The three factors multiply: 1.1 for the wave, 2 for the creep and 1 dynamic give 2.2. It
        // is set before the observers get the creep.
        creep->setRate(unitsRate * healthRate * dynamicUnitsRate);
        observerOnCreateCreep.pushevent(creep.get());
    }
    // Popped even when no creep was made, so a failed entry cannot stall the wave.
    if (!waves.empty()) waves.front().pop();
}

void WaveGenerator::onFinishWave() {
    unitsRate *= unitsRateInc;
    // With 10 creeps in the next wave and 12 in the last the ratio is 1.2, so each creep of the
    // copy is doubled with chance 0.2, giving about 14 in all. A ratio of 1 or less adds none, and
    // 2 or more doubles every creep.
    if (infinityMode && waves.size() == 2) {
        WaveInfo copy = waves.back();
        const size_t first = waves.front().size();
        const double ratio = first == 0 ? infinityWaveStretch
                                        : static_cast<double>(waves.back().size()) / static_cast<double>(first);
        auto name = copy.names.begin();
        auto delay = copy.delays.begin();
        auto score = copy.scores.begin();
        auto subType = copy.routeSubTypes.begin();
        auto route = copy.routeIndexes.begin();
        auto health = copy.healthRates.begin();
        for (; name != copy.names.end(); ++name, ++delay, ++score, ++subType, ++route, ++health) {
            if (!(uniform() < ratio - 1)) continue;
            // list::insert puts the twin before the iterator and leaves it valid, so the step
            // forward reaches the next original and no twin is drawn for again. All six lists need
            // the same insertion to stay parallel.
            copy.names.insert(name, *name);
            copy.delays.insert(delay, *delay);
            copy.scores.insert(score, *score);
            copy.routeSubTypes.insert(subType, *subType);
            copy.routeIndexes.insert(route, *route);
            copy.healthRates.insert(health, *health);
        }
        waves.push_back(std::move(copy));
    }
    board->onFinishWave();
    // Tested after the board's call, so waves the board adds there keep the level from ending.
    if (waves.empty()) board->onFinishWaves();
}

void WaveGenerator::onFinishAllWaves() { board->onFinishWaves(); }

size_t WaveGenerator::getCreepsCount() const {
    size_t sum = 0;
    for (const WaveInfo& w : waves) sum += w.size();
    return sum;
}

}  // namespace game
