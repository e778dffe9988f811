// The board's life, its frame step and the unit-list lock; the names of a level's files; the default
// bonus items.

#include "board/GameBoard.h"

#include <algorithm>
#include <vector>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/UserDataKeys.h"
#include "engine/base/Clock.h"
#include "framework/XmlLoader.h"
#include "player/ABTestHook.h"
#include "player/ModelHooks.h"
#include "player/UserData.h"
#include "services/MetricaEvents.h"

namespace game {

namespace {

// Joins the index path with "_", shifted up by one when oneBased: indices 0 and 2 give "0_2" or,
// one-based, "1_3". An empty path gives an empty string.
std::string joined(const LevelDescriptor& level, bool oneBased) {
    std::string out;
    for (uint64_t index : level.getIndices()) {
        if (!out.empty()) out += "_";
        out += std::to_string(oneBased ? index + 1 : index);
    }
    return out;
}

// The level whose files this level uses: its partner in "SwapLevels", or itself.
LevelDescriptor swapped(const LevelDescriptor& level) {
    // Only normal and hard levels take part in swapping; a level of another mode keeps its own
    // files.
    if (level.getMode() != GameMode::normal && level.getMode() != GameMode::hard) return level;
    const std::string swaps = ABTestHook::stringValue("SwapLevels");
    if (swaps.empty()) return level;
    // The pairs are written one-based, so the key must be too, or the comparison would hit the
    // neighbouring level.
    const std::string key = joined(level, true);
    std::vector<std::string> pairs;
    split(pairs, swaps, ',');
    for (const std::string& pair : pairs) {
        std::vector<std::string> parts;
        split(parts, pair, ':');
        // A malformed pair is skipped and the rest are still tried.
        if (parts.size() != 2) continue;
        // A pair works in both directions and the first match wins. With "3:5,7:2" the level of
        // index 4 has the key "5", matches the second half of the first pair and takes the files
        // of level 3.
        const std::string* partner = parts[0] == key ? &parts[1] : parts[1] == key ? &parts[0] : nullptr;
        if (!partner) continue;
        LevelDescriptor other(*partner, LevelDescriptor::OneBased, '_');
        // The partner is built from its path alone, so the mode is carried over: a hard level
        // stays hard.
        other.setMode(level.getMode());
        return other;
    }
    return level;
}

// The level table reads each level's file while it loads.
[[maybe_unused]] const bool kRegistered = (ModelHooks::shared().levelFile = [](const LevelDescriptor& level) {
    return GameBoard::levelToFile(level, true);
}, true);

constexpr char kSkillsFile[] = "ini/skills.xml";
constexpr char kBonusItemsFile[] = "ini/bonusitems.xml";

}  // namespace

// Created on first use, so a registration that runs during static initialisation finds it whatever
// the order of the source files. It is never deleted, which keeps the entries usable while other
// statics are being destroyed.
BoardHooks& BoardHooks::shared() {
    static auto* hooks = new BoardHooks;
    return *hooks;
}

std::vector<unsigned> GameBoard::heroesOnLevel;

std::string GameBoard::levelToFile(const LevelDescriptor& level, bool xml) {
    const LevelDescriptor named = swapped(level);
    // Normal and hard levels share the "map" prefix, and so the same files.
    const char* prefix = named.getMode() == GameMode::league ? "league_" : named.getMode() == GameMode::survival ? "survival_" : "map";
    return prefix + (xml ? joined(named, false) + ".xml" : joined(named, true) + ".jpg");
}

// Works in two passes: a grant made once per install, then a top-up for items whose count was
// never stored. The second pass also reaches players whose flag was cleared before an item was
// added to the file.
void checkDefaultBonusesItems() {
    UserData* user = UserData::shared();
    const xmlLoader::Document doc = xmlLoader::cachedDoc(kBonusItemsFile);
    const pugi::xml_node top = doc->document_element();
    // The flag reads the other way round from its name: true, or absent, means the grant is still
    // to be made, and false that it is done.
    if (user->get<bool>(userkeys::kBonusItemDefaultGranted, true)) {
        for (pugi::xml_node item = top.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) continue;
            const int index = strTo<int>(item.attribute("default").value());
            const pugi::xml_attribute initial = item.attribute("initcount");
            user->bonusitem_add(index, initial ? strTo<int>(initial.value()) : index);
        }
        user->write<bool>(userkeys::kBonusItemDefaultGranted, false);
    }
    for (pugi::xml_node item = top.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element || !item.attribute("initcount")) continue;
        const int index = strTo<int>(item.attribute("default").value());
        // The default of -1 tells a count never stored from a stored 0, so a player who has used
        // up an item is not given the starting stock again.
        if (user->get<int>(userkeys::kBonusItem + std::to_string(index), -1) < 0)
            user->bonusitem_add(index, strTo<int>(item.attribute("initcount").value()));
    }
}

// --- life ---

GameBoard::GameBoard() : waveGenerator(this) {
    skillParams.load(kSkillsFile);
    checkDefaultBonusesItems();
}

GameBoard::~GameBoard() {
    // The process-wide set also holds the units of other boards (a restart's new board, a preview):
    // only this board's own are cleared, and the set keeps itself.
    std::vector<IntrusivePtr<Unit>> mine;
    // The units are gathered with references first, because clearing one may change the
    // process-wide set, and none may be destroyed before its board pointer is reset.
    for (Unit* unit : all_units())
        if (unit->getGameBoard() == this) mine.emplace_back(unit);
    for (const IntrusivePtr<Unit>& unit : mine) {
        unit->clear();
        // A unit that outlives its board (held by a node elsewhere) must not reach it any more.
        unit->setGameBoard(nullptr);
    }
    autoGameplay.reset();
    triggers.clear();
    preloadedUnits.clear();
    events.clear();
    timedSkillUnits.clear();
    // The plan holds pointers into loot, so it is emptied before the entries go.
    plannedLoot = {};
    loot.clear();
    heroes.clear();
    dyingUnits.clear();
    units.clear();
    pendingUnits.clear();
}

void GameBoard::startGame() {
    waveGenerator.start();
    if (gameLayer) gameLayer->startGame();
    MetricaEvents::instance().onStartPlay();
}

void GameBoard::update(float dt) {
    // A unit's event may let the layer drop the board in the middle of its own step.
    IntrusivePtr<GameBoard> keep(this);
    const int64_t started = engine::Clock::current().steadyMillis();

    updateSkills(dt);
    waveGenerator.update(dt);
    if (!gameFinished) refreshTargetsForTowers(dt);
    if (gameStarted && !gameFinished) {
        levelTime += dt;
        if (autoGameplay) autoplayTime += dt;
    }
    // The local copy keeps the bot alive through its own step, even if that step stops the
    // automatic play and resets the member.
    if (std::shared_ptr<BoardBot> bot = autoGameplay) bot->update(dt);
    createPreloadedUnits(dt);

    // A copy, since a unit's step may change the dying list.
    const Units dying = dyingUnits;
    for (const IntrusivePtr<Unit>& unit : dying) unit->update(dt);

    // Under the lock, units added by a step wait in the pending list, so a unit made by a creep is
    // not stepped in the same frame by the pass over the second party.
    lockUnits();
    for (UnitParty party : {UnitParty::creeps, UnitParty::others}) {
        auto it = units.find(party);
        if (it == units.end()) continue;
        // The copy holds references: a unit erased from its party during the pass stays valid and
        // still gets its step.
        const Units copy = it->second;
        for (const IntrusivePtr<Unit>& unit : copy) unit->update(dt);
    }
    unlockUnits();

    // Runs after the release, so the units that were pending are already in their parties when
    // deaths and the two end checks look at the lists.
    dispatchDeathUnits();
    checkWaveFinished();
    checkGameFinished();

    // Whole milliseconds of a monotonic clock.
    const float took = static_cast<float>(engine::Clock::current().steadyMillis() - started) / 1000.0f;
    // The interval only grows here, to twice the step's time and at most kMaxTargetInterval. A
    // step of 200 ms raises it to 0.4 s and one of 600 ms to 1 s, while one of 40 ms (0.08 s)
    // leaves the starting 0.1 s alone.
    if (took > kSlowStep) targetInterval = std::max(targetInterval, std::min(2 * took, kMaxTargetInterval));
}

void GameBoard::clear() {
    // Only a finished level has a result; leaving one mid-way records nothing.
    if (gameFinished) dispatchLeaderboards();
    for (UnitParty party : {UnitParty::creeps, UnitParty::others}) {
        auto it = units.find(party);
        if (it == units.end()) continue;
        const Units copy = it->second;
        // The list is emptied before its units are cleared, so anything that clearing calls back
        // finds the party already empty; the copy keeps the units alive meanwhile.
        it->second.clear();
        for (const IntrusivePtr<Unit>& unit : copy) unit->clear();
    }
    creepsRoutes.clear();
    wavesFinished = gameFinished = gameFinishing = waveFinishedPending = false;
    finishParams.score = finishParams.spentOnTowers = finishParams.healthLeft = finishParams.startHealth = 0;
    std::fill(std::begin(starThresholds), std::end(starThresholds), 1);
}

// --- the unit lists ---

GameBoard::UnitParty GameBoard::partyOf(const Unit& unit) {
    return unit.getType() == UnitType::creep ? UnitParty::creeps : UnitParty::others;
}

// Locks nest: each call needs its own unlockUnits, and only the last release merges the pending
// units.
void GameBoard::lockUnits() { ++unitsLock; }

void GameBoard::unlockUnits() {
    if (unitsLock <= 0) {
        log_once("GameBoard: the unit lists were released more often than taken");
        // The count is kept from going below zero, because addUnit tests for exactly 0 and would
        // otherwise leave new units pending.
        unitsLock = 0;
        return;
    }
    if (--unitsLock > 0 || pendingUnits.empty()) return;
    for (UnitParty party : {UnitParty::creeps, UnitParty::others}) {
        auto it = pendingUnits.find(party);
        if (it == pendingUnits.end()) continue;
        Units& into = units[party];
        // Pending units go to the end of their party in the order they were added.
        into.insert(into.end(), it->second.begin(), it->second.end());
    }
    pendingUnits.clear();
}

void GameBoard::addUnit(const IntrusivePtr<Unit>& unit) {
    if (!unit) return;
    const UnitParty party = partyOf(*unit);
    if (unitsLock == 0) units[party].push_back(unit);
    else pendingUnits[party].push_back(unit);
    if (gameLayer) gameLayer->addObject(unit.get(), unit->getAdditionalZOrder());
}

void GameBoard::addTimedSkillUnit(const IntrusivePtr<Unit>& unit, float lifetime) {
    if (unit) timedSkillUnits.emplace_back(unit, lifetime);
}

void GameBoard::addPreloadedUnit(float delay, const IntrusivePtr<Unit>& unit) {
    if (unit) preloadedUnits.emplace_back(delay, unit);
}

// Erasing drops the list's reference, which may be the last one, so a caller that goes on using
// the unit must hold it. The order of the others is kept.
bool GameBoard::eraseFromParty(Unit* unit, UnitParty party) {
    auto it = units.find(party);
    if (it == units.end()) return false;
    auto at = std::find(it->second.begin(), it->second.end(), unit);
    if (at == it->second.end()) return false;
    it->second.erase(at);
    return true;
}

// Returns held copies, so callers may change the lists while they walk the result.
GameBoard::Units GameBoard::unitsInPlay() const {
    Units all;
    for (UnitParty party : {UnitParty::creeps, UnitParty::others}) {
        auto it = units.find(party);
        if (it != units.end()) all.insert(all.end(), it->second.begin(), it->second.end());
    }
    for (const auto& [party, waiting] : pendingUnits) all.insert(all.end(), waiting.begin(), waiting.end());
    all.insert(all.end(), dyingUnits.begin(), dyingUnits.end());
    return all;
}

// Takes the number of a UnitParty; one without a list gives an empty result. Pending and dying
// units are not included.
std::vector<IntrusivePtr<Unit>> GameBoard::getPartyUnits(int party) const {
    auto it = units.find(static_cast<UnitParty>(party));
    return it == units.end() ? Units() : it->second;
}

void GameBoard::leaveBoard(const IntrusivePtr<Unit>& unit) {
    if (!unit) return;
    // Its own targets go whatever state it is in: a unit that leaves aims at nothing.
    unit->releaseTargets();
    // Pending and dying units are searched as well, since they too may hold the leaving unit as a
    // target.
    for (const IntrusivePtr<Unit>& other : unitsInPlay()) {
        if (other == unit) continue;
        const Units& held = other->getTargets();
        // Attackers that do not hold the unit are left alone, so they keep the targets they have.
        if (std::find(held.begin(), held.end(), unit.get()) == held.end()) continue;
        other->capture_targets({});
        // An attacker that was aiming keeps its targets through capture_targets: this one it loses.
        other->forgetTarget(unit.get());
    }
    // Comes last, once neither side of the targeting refers to the unit through the units in play.
    unit->clear();
}

}  // namespace game
