// Units in play: creeps, the skills' step, the target pass and its rules, death and removal.

#include <algorithm>
#include <cmath>

#include "board/GameBoard.h"
#include "core/AudioEngine.h"
#include "core/Geometry.h"
#include "core/LogOnce.h"
#include "core/TowerRadius.h"
#include "engine/base/Random.h"
#include "framework/XmlLoader.h"
#include "player/Achievements.h"
#include "units/UnitsDictionary.h"

namespace game {

// --- creeps ---

IntrusivePtr<Unit> GameBoard::buildCreep(const std::string& name) {
    if (const auto& preload = BoardHooks::shared().loadInGameResources) preload(name);
    xmlLoader::macros::Temporal macros({{"unit_name", name}});
    IntrusivePtr<Unit> creep = Unit::create(this, UnitsDictionary::shared()->getUnitPath(UnitType::creep, name));
    if (creep) creep->setName(name);
    return creep;
}

IntrusivePtr<Unit> GameBoard::createCreep(const std::string& name, RouteSubType subType, unsigned routeIndex) {
    IntrusivePtr<Unit> creep = buildCreep(name);
    if (!creep) return nullptr;
    const int layer = creep->getUnitLayer();
    if (std::none_of(creepsRoutes.begin(), creepsRoutes.end(), [layer](const TripleRoute& r) { return r.layer == layer; })) {
        // No route of its layer to pick from: the creep would stand where it was made for ever.
        log_once("GameBoard: no route serves the unit layer %d; no creep '%s' is made", layer, name.c_str());
        return nullptr;
    }
    const std::vector<engine::Vec2> route = getRandomRoute(layer, routeIndex, subType);
    creep->getMover().setRoute(route);
    creep->move();
    creep->setRouteIndex(static_cast<int>(routeIndex));
    creep->setRouteSubType(subType);
    if (gameLayer) gameLayer->onCreateUnit(creep.get());
    addUnit(creep);
    return creep;
}

// --- skills ---

void GameBoard::updateSkills(float dt) {
    for (auto it = timedSkillUnits.begin(); it != timedSkillUnits.end(); ++it) {
        it->second -= dt;
        if (it->second > 0) continue;
        const IntrusivePtr<Unit> unit = it->first;
        eraseFromParty(unit.get(), UnitParty::others);
        preDeath(unit);
        return;
    }
}

bool GameBoard::updateUnitSkills(Unit* unit, float dt) {
    if (!unit || unit->currentStateId() == MachineUnit::state_death) return false;
    // A copy: a skill may remove itself or others.
    const std::vector<IntrusivePtr<UnitSkill>> skills = unit->getSkills();
    const bool executing =
        std::any_of(skills.begin(), skills.end(), [](const IntrusivePtr<UnitSkill>& s) { return s->execution(); });
    for (const IntrusivePtr<UnitSkill>& skill : skills) {
        if (executing && !skill->execution()) continue;
        const std::string& only = skill->getOnlyState();
        if (only.empty() || only == unit->currentStateName()) skill->update(dt, unit);
    }
    return executing;
}

// --- targets ---

bool GameBoard::checkTargetByUnitLayer(const Unit* target, const Unit* attacker) const {
    return (target->getUnitLayer() & attacker->getAllowTargets()) != 0;
}

bool GameBoard::checkTargetByUnitType(const Unit* target, const Unit* attacker) const {
    if (!target || !attacker) return false;
    const UnitType t = target->getType();
    if (t == attacker->getExtraTargetType()) return true;
    switch (attacker->getType()) {
        case UnitType::creep: return t == UnitType::desant || t == UnitType::hero;
        case UnitType::other: return t == UnitType::other;
        default: return t == UnitType::creep;
    }
}

bool GameBoard::checkTargetByRadius(const Unit* unit, const engine::Vec2& centre, float radius) const {
    return unit && checkRadiusByEllipse(unit->position(), centre, radius);
}

bool GameBoard::checkTargetBySector(const Unit* target, const Unit* attacker) const {
    if (!attacker->getDamageBySector()) return true;
    const float direction = getDirectionByVector(target->position() - attacker->position());
    float d = std::fabs(std::fmod(static_cast<float>(attacker->getAngle()) - direction, 360.0f));
    if (d > 180) d = 360 - d;
    return d <= attacker->getDamageBySectorAngle();
}

bool GameBoard::checkAvailableTarget(const Unit* target, const Unit* attacker) const {
    if (!target || !attacker || target == attacker) return false;
    if (!target->getCanBeTarget() || !(target->getCurrentHealth() > 0) ||
        target->currentStateId() == MachineUnit::state_enter)
        return false;
    if (!checkTargetByUnitLayer(target, attacker) || !checkTargetByUnitType(target, attacker)) return false;
    if (!checkTargetByRadius(target, attacker->position(), attacker->getRadius())) return false;
    return attacker->checkTargetByRadius(const_cast<Unit*>(target));
}

void GameBoard::getTargetsByRadius(Unit*, std::vector<Unit*>& out, const engine::Vec2& centre, float radius) const {
    for (UnitParty party : {UnitParty::creeps, UnitParty::others}) {
        auto it = units.find(party);
        if (it == units.end()) continue;
        for (const IntrusivePtr<Unit>& unit : it->second)
            if (checkRadiusByEllipse(unit->position(), centre, radius)) out.push_back(unit.get());
    }
}

void GameBoard::refreshTargetsForTowers(float dt) {
    targetTimer += dt;
    if (targetTimer < targetInterval) return;
    targetTimer -= targetInterval;
    lockUnits();
    const Units creeps = getPartyUnits(static_cast<int>(UnitParty::creeps));
    const Units others = getPartyUnits(static_cast<int>(UnitParty::others));
    assignTargets(creeps, others);
    assignTargets(others, creeps);
    unlockUnits();
}

void GameBoard::assignTargets(const Units& attackers, const Units& defenders) {
    for (const IntrusivePtr<Unit>& attacker : attackers) {
        Units list;
        attacker->get_targets(list);
        std::erase_if(list, [&](const IntrusivePtr<Unit>& t) {
            return !t || t->isRemovedFromGameBoard() || t->getIsInvisible() || !checkAvailableTarget(t.get(), attacker.get());
        });
        const size_t wanted = static_cast<size_t>(std::max(0, attacker->getMaxTargets()));
        const bool random = attacker->getIsRandomTarget();
        for (const IntrusivePtr<Unit>& candidate : defenders) {
            if (!random && list.size() >= wanted) break;
            if (candidate->getIsInvisible()) continue;
            if (std::find(list.begin(), list.end(), candidate) != list.end()) continue;
            if (!checkAvailableTarget(candidate.get(), attacker.get())) continue;
            const std::set<Unit*>& holders = candidate->getTargetFor();
            if (holders.size() >= candidate->getMaxTargetable() && holders.count(attacker.get()) == 0) continue;
            list.push_back(candidate);
        }
        if (random && !list.empty()) {
            const Units pool = list;
            list.clear();
            for (size_t i = 0; i < wanted; ++i)
                list.push_back(pool[static_cast<size_t>(engine::Random::shared().crand()) % pool.size()]);
        }
        attacker->capture_targets(list);
    }
}

// --- death and removal ---

bool GameBoard::isDeathUnit(Unit* unit) { return unit && !(unit->getCurrentHealth() > 0); }

void GameBoard::dispatchDeathUnits() {
    Units dead, finished;
    auto collect = [&](const Units& list) {
        for (const IntrusivePtr<Unit>& unit : list) {
            const bool dying = std::find(dyingUnits.begin(), dyingUnits.end(), unit) != dyingUnits.end();
            if (!dying && isDeathUnit(unit.get())) dead.push_back(unit);
            else if (unit->getType() == UnitType::creep && unit->getMoveFinished()) finished.push_back(unit);
        }
    };
    collect(getPartyUnits(static_cast<int>(UnitParty::creeps)));
    collect(getPartyUnits(static_cast<int>(UnitParty::others)));
    collect(Units(dyingUnits));

    for (const IntrusivePtr<Unit>& unit : dead) {
        if (!eraseFromParty(unit.get(), UnitParty::creeps)) eraseFromParty(unit.get(), UnitParty::others);
        preDeath(unit);
    }
    for (auto it = dyingUnits.begin(); it != dyingUnits.end();) {
        const IntrusivePtr<Unit> unit = *it;
        if (!(unit->getCurrentHealth() > 0)) {
            ++it;
            continue;
        }
        if (gameLayer) gameLayer->onDeathCanceled(unit.get());
        (unitsLock > 0 ? pendingUnits : units)[partyOf(*unit)].push_back(unit);
        it = dyingUnits.erase(it);
        unit->runEvent("on_ressurection");
    }
    for (const IntrusivePtr<Unit>& unit : finished) {
        if (eraseFromParty(unit.get(), UnitParty::creeps) || eraseFromParty(unit.get(), UnitParty::others))
            remove(unit, false);
    }
}

void GameBoard::preDeath(const IntrusivePtr<Unit>& unit) {
    if (!unit) return;
    const int cost = static_cast<int>(std::min<unsigned>(unit->getCost(), INT32_MAX));
    addLevelScore(cost);
    Achievements::shared()->process("collect_gold", cost);
    Achievements::shared()->process("kill_enemies", 1);
    if (gameLayer) gameLayer->onDeathUnit(unit.get());
    for (const IntrusivePtr<Unit>& other : unitsInPlay())
        if (other->get_target() == unit.get()) other->capture_target(nullptr);
    timedSkillUnits.remove_if([&unit](const auto& entry) { return entry.first == unit; });
    unit->capture_targets({});
    unit->stop();
    unit->die();
    dyingUnits.push_back(unit);
    ++deathCount;
}

void GameBoard::death(const IntrusivePtr<Unit>& unit) {
    auto it = std::find(dyingUnits.begin(), dyingUnits.end(), unit);
    if (it == dyingUnits.end()) return;
    finishParams.score += static_cast<int>(std::min<unsigned>(getScoreForUnit(unit), INT32_MAX - 1));
    leaveBoard(unit);
    unit->stopAllLoopedSounds();
    if (gameLayer) gameLayer->removeObject(unit.get());
    unit->removeFromParent();
    writeGameScore(finishParams.score);
    it = std::find(dyingUnits.begin(), dyingUnits.end(), unit);
    if (it != dyingUnits.end()) dyingUnits.erase(it);
}

void GameBoard::remove(const IntrusivePtr<Unit>& unit, bool eraseFromLists) {
    if (!unit) return;
    unit->onRemovedFromGameBoard();
    unit->stopAllLoopedSounds();
    if (unit->getLifeCost() > 0) {
        AudioEngine::shared()->playEffect(xmlLoader::macros::parse("##sound_gameplayerdamage##"));
        Achievements::shared()->process("skip_enemies", 1);
        subHealth(unit->getLifeCost());
    }
    if (gameLayer) gameLayer->removeObject(unit.get());
    leaveBoard(unit);
    if (eraseFromLists && !eraseFromParty(unit.get(), UnitParty::creeps)) eraseFromParty(unit.get(), UnitParty::others);
}

}  // namespace game
