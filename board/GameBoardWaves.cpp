// The board's side of the waves, the level's event lists, health and score, the end check and the
// bot.

#include <algorithm>
#include <cmath>

#include "board/GameBoard.h"
#include "board/LevelTexts.h"
#include "core/AudioEngine.h"
#include "core/LogOnce.h"
#include "engine/base/Random.h"
#include "framework/ParamCollection.h"
#include "framework/XmlLoader.h"
#include "player/ScoreCounter.h"
#include "services/AdsPlugin.h"
#include "services/Leaderboard.h"
#include "units/qxUnitInfo.h"

namespace game {

// --- waves ---

void GameBoard::onPredelayWave(const WaveInfo& wave, float delay) {
    if (wave.index == 0 && gameLayer) gameLayer->onFirstWave();
    // A route is used by the wave when one of its creeps names the route's position and walks the
    // route's layer; each used route shows a next-wave icon (routes that hide it do not count).
    bool used = false;
    qxUnitInfo* info = qxUnitInfo::shared();
    for (size_t i = 0; i < creepsRoutes.size(); ++i) {
        const TripleRoute& route = creepsRoutes[i];
        if (route.hideWaveIcon) continue;
        bool usedHere = false;
        auto name = wave.names.begin();
        // The two lists run in step: entry n of routeIndexes belongs to entry n of names. The walk
        // ends with the shorter list, so an index without a name is ignored.
        for (auto index = wave.routeIndexes.begin(); index != wave.routeIndexes.end() && name != wave.names.end();
             ++index, ++name) {
            // The sign test must come before the cast, since -1 as a size_t would become a huge
            // position. The layer is looked up only for creeps that name this route: for i = 2, a
            // creep with index 2 counts only if its own layer equals that of route 2.
            if (*index >= 0 && static_cast<size_t>(*index) == i && info->info(*name).layer == route.layer) {
                usedHere = true;
                break;
            }
        }
        if (!usedHere) continue;
        used = true;
        if (gameLayer) gameLayer->createIconForWave(route.main, wave, route.layer, {}, delay);
    }
    // The wave waits until the player starts it or its icon's countdown ends (resumeWaves); with no
    // icon to wait on it starts in the next frame.
    waveGenerator.pause();
    if (!used) waveGenerator.resume();
}

void GameBoard::onStartWave(const WaveInfo& wave) {
    // The generator's counters are clamped before the narrowing, so a very large value stops at
    // INT32_MAX instead of turning negative.
    const int index = static_cast<int>(std::min<uint64_t>(waveGenerator.getWaveIndex(), INT32_MAX));
    const int count = static_cast<int>(std::min<uint64_t>(waveGenerator.getWavesCount(), INT32_MAX));
    gameStarted = true;
    runEvent("startwave" + std::to_string(index));
    // This name counts from the end of the level, so a list can be tied to the last waves whatever
    // their number: index 3 of 10 runs "startwave_r-8", and index 10 of 10 runs "startwave_r-1".
    runEvent("startwave_r" + std::to_string(index - 1 - count));
    const GameMode mode = level.getMode();
    const std::string modeName = mode == GameMode::league ? std::string() : toStr<GameMode>(mode);
    runEvent("startwave" + std::to_string(index) + modeName);
    if (gameLayer) gameLayer->onStartWave(wave);
    AudioEngine::shared()->playEffect(xmlLoader::macros::parse("##sound_wavestart##"));
    event_startwave(index);
}

void GameBoard::event_startwave(int index) {
    ParamCollection params;
    params.set("event", "WaveStart");
    params.set("level", levelDottedText(level));
    params.set("mode", toStr<GameMode>(level.getMode()));
    params.set("waveindex", std::to_string(index));
    AdsPlugin::shared()->sendStatistic_(params);
    if (level.getPrimaryIndex() == 0 && level.getMode() == GameMode::normal) {
        ParamCollection first;
        first.set("event", "WaveStartFirstLevel");
        first.set("waveindex", std::to_string(index));
        AdsPlugin::shared()->sendStatistic_(first);
    }
}

void GameBoard::onFinishWave() {
    waveFinishedPending = true;
    ++finishParams.wavesFinished;
    // Observers get the count after the increment, so the first finished wave reports 1.
    waveObservers.pushevent(finishParams.wavesFinished);
}

void GameBoard::onFinishWaves() { wavesFinished = true; }

// A finished wave is reported only once no creep is left on the field; onFinishWave merely sets
// the flag for it. The flag stays set here, so a further call that returns true notifies the layer
// again.
bool GameBoard::checkWaveFinished() {
    if (!waveFinishedPending) return false;
    auto it = units.find(UnitParty::creeps);
    if (it != units.end() && isExistCreep(it->second)) return false;
    if (gameLayer) gameLayer->onWaveFinished();
    return true;
}

// An empty result means no route serves the layer, so callers must handle a line without points.
// subType works both ways: a request for random comes back holding the side that was drawn.
// routeIndex is only read.
std::vector<engine::Vec2> GameBoard::getRandomRoute(int unitLayer, unsigned& routeIndex, RouteSubType& subType) const {
    std::vector<const TripleRoute*> candidates;
    if (routeIndex < creepsRoutes.size() && creepsRoutes[routeIndex].layer == unitLayer &&
        !creepsRoutes[routeIndex].onlyForHero) {
        candidates.push_back(&creepsRoutes[routeIndex]);
    } else {
        for (const TripleRoute& route : creepsRoutes)
            if (route.layer == unitLayer) candidates.push_back(&route);
    }
    const int r = engine::Random::shared().crand();
    if (subType == RouteSubType::random) {
        subType = static_cast<RouteSubType>(r % 3);
        return getRandomRoute(unitLayer, routeIndex, subType);
    }
    if (candidates.empty()) {
        log_once("GameBoard: no route serves the unit layer %d; no line to walk", unitLayer);
        return {};
    }
    // The modulo fits any index to the candidates: index 7 with 3 candidates takes number 1. It
    // relies on the empty check above, as a modulo by zero is undefined.
    const TripleRoute& route = *candidates[routeIndex % candidates.size()];
    switch (subType) {
        case RouteSubType::left: return route.left;
        case RouteSubType::right: return route.right;
        default: return route.main;
    }
}

void GameBoard::createPreloadedUnits(float dt) {
    for (auto it = preloadedUnits.begin(); it != preloadedUnits.end();) {
        // Each entry holds its remaining delay: 0.5 with steps of 0.2 goes to 0.3, 0.1 and then
        // below zero, so the unit enters on the third call.
        it->first -= dt;
        if (it->first > 0) {
            ++it;
            continue;
        }
        // This reference keeps the unit alive once its entry is erased, which happens before
        // addUnit runs.
        const IntrusivePtr<Unit> unit = it->second;
        it = preloadedUnits.erase(it);
        unit->setGameBoard(this);
        addUnit(unit);
    }
}

// A name without a list is silently ignored, which lets onStartWave try several names for each
// wave.
void GameBoard::runEvent(const std::string& name) {
    auto it = events.find(name);
    if (it == events.end()) return;
    // A copy: a list may change the board's lists while it runs.
    const EventsList list = it->second;
    list.execute(gameLayer ? gameLayer->eventsNode() : nullptr);
}

// --- health and score ---

void GameBoard::addLevelScore(int n) { ScoreCounter::shared()->addMoney(mg::Resource::Level, n, false); }

void GameBoard::subHealth(int n) {
    ScoreCounter::shared()->subMoney(mg::Resource::Health, n, false, "game:playerdamage");
}

void GameBoard::setStartScore(int n) { ScoreCounter::shared()->setMoney(mg::Resource::Level, n, false); }

void GameBoard::setStartHealth(int n) {
    // The starting value is kept apart from the counter; setHealth and subHealth leave it
    // unchanged.
    startHealth = n;
    setHealth(n);
}

void GameBoard::setHealth(int n) { ScoreCounter::shared()->setMoney(mg::Resource::Health, n, false); }

void GameBoard::writeGameScore(int n) { ScoreCounter::shared()->setMoney(mg::Resource::Survival, n, false); }

unsigned GameBoard::getScoreForUnit(const IntrusivePtr<Unit>& unit) {
    if (!unit) return 0;
    const float value = unit->getHealth() * unit->getRate();
    // Converting a float outside the unsigned range is undefined, so the value is capped at
    // 4294967040, the largest float below 2^32. NaN, infinite and negative products score 0.
    const unsigned s = std::isfinite(value) && value > 0 ? static_cast<unsigned>(std::min(value, 4294967040.0f)) : 0;
    // A higher damager level lowers the score: 100 becomes 300 at level 0 and 150 at level 1.
    // Without a damager it stays 100.
    if (const IntrusivePtr<Unit>& damager = unit->getCurrentDamager()) return s / (damager->getLevel() + 1) * 3;
    return s;
}

void GameBoard::onKill(Unit*, Unit* victim) {
    if (victim && victim->getType() == UnitType::creep) ++finishParams.kills;
}

void GameBoard::dispatchLeaderboards() {
    const bool survival = level.getMode() == GameMode::survival;
    // The product is taken in 64 bits and clamped afterwards: a score of 100000 with 30000 health
    // left gives 3000000000, which is sent as 2147483647.
    const int64_t value = survival ? finishParams.score : int64_t(finishParams.score) * finishParams.healthLeft;
    Leaderboard::shared()->fix(static_cast<int>(level.getPrimaryIndex()),
                               static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
}

void GameBoard::runAutoGameplay() {
    const auto& make = BoardHooks::shared().createAutoGameplay;
    if (!make) {
        log_once("GameBoard: the gameplay bot is not part of this build; no bot plays");
        return;
    }
    autoGameplay = make(this);
}

void GameBoard::stopAutoGameplay() { autoGameplay.reset(); }

}  // namespace game
