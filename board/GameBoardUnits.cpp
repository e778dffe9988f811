// Units in play: creeps, heroes, the units of active skills and bonus items, the skills' step, the
// routes' searches, the target pass and its rules, death and removal.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "board/GameBoard.h"
#include "core/AudioEngine.h"
#include "core/Geometry.h"
#include "core/LogOnce.h"
#include "core/TowerRadius.h"
#include "engine/base/Random.h"
#include "framework/XmlLoader.h"
#include "player/Achievements.h"
#include "player/BaseController.h"
#include "player/mg/ModelUser.h"
#include "player/mg/SystemBonusUpgrade.h"
#include "units/Airbomb.h"
#include "units/Bullet.h"
#include "units/HeroExp.h"
#include "units/UnitHomebase.h"
#include "units/UnitUnstoppable.h"
#include "units/UnitWithFadeEffects.h"
#include "units/UnitsDictionary.h"
#include "units/qxTowersInfo.h"
#include "units/qxUnitInfo.h"

namespace game {

namespace {

// The limit of the search for the base point among the "base_point" decorations.
constexpr float kBasePointSearch = 100000000;
// The squad stands on a circle of this radius around the base point.
constexpr float kSquadRadius = 20;
constexpr int kEarth = static_cast<int>(UnitLayer::earth);
// Above every unit on the field.
constexpr int kAirbombZOrder = 9999;
// The most units one skill use or one bonus item makes: a count from data beyond it would stall the
// frame that drops them.
constexpr int kMaxUnitsPerDrop = 100;

std::string heroName(unsigned index) { return "hero" + std::to_string(static_cast<uint64_t>(index) + 1); }

// Uniform in [low, high), from the engine's random source.
float uniform(float low, float high) { return low + static_cast<float>(engine::Random::shared().unit()) * (high - low); }

}  // namespace

// --- creeps ---

IntrusivePtr<Unit> GameBoard::buildCreep(const std::string& name) {
    if (const auto& preload = BoardHooks::shared().loadInGameResources) preload(name);
    xmlLoader::macros::Temporal macros({{"unit_name", name}});
    IntrusivePtr<Unit> creep =
        UnitWithFadeEffects::create(this, UnitsDictionary::shared()->getUnitPath(UnitType::creep, name));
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

IntrusivePtr<Unit> GameBoard::createCreep(const std::string& name, const std::vector<engine::Vec2>& route,
                                      const engine::Vec2& position) {
    IntrusivePtr<Unit> creep = buildCreep(name);
    if (!creep) return nullptr;
    creep->getMover().setRoute(route);
    creep->move();
    creep->getMover().setLocation(position);
    if (gameLayer) gameLayer->onCreateUnit(creep.get());
    addUnit(creep);
    return creep;
}

// --- heroes ---

void GameBoard::createHeroes(const engine::Vec2& basePoint) {
    engine::Vec2 base = basePoint;
    if (base.isZero()) {
        float best = kBasePointSearch;
        engine::Node* kept = nullptr;
        for (engine::Node* decoration : gameLayer ? gameLayer->getDecorations("base_point") : std::vector<engine::Node*>()) {
            float distance = best;
            if (checkPointOnRoute(creepsRoutes, decoration->position(), best, kEarth, &distance) && distance < best) {
                best = distance;
                kept = decoration;
            }
        }
        if (!kept) return;
        base = kept->position();
    }

    const std::vector<unsigned> squad = heroesOnLevel.empty() ? HeroExp::shared()->getSquad() : heroesOnLevel;
    std::vector<engine::Vec2> offsets;
    computePointsByRadius(offsets, squad.size() == 1 ? 0.f : kSquadRadius, static_cast<int>(squad.size()), 0);
    for (size_t i = 0; i < squad.size() && i < offsets.size(); ++i) {
        const unsigned index = squad[i];
        if (index == HeroExp::kNoHero) continue;
        if (index > static_cast<unsigned>(INT32_MAX - 1)) {
            log_once("board: the squad names the hero index %u, which no hero has", index);
            continue;
        }
        if (!getHero(heroName(index))) createHero(static_cast<int>(index), base + offsets[i], -1, {});
    }
    if (gameLayer) {
        for (const IntrusivePtr<Hero>& hero : heroes) gameLayer->onCreateUnit(hero.get());
        gameLayer->createHeroMenu();
    }
    runEvent("oncreateheroes");
}

namespace {

// The hero file of the name, loaded with the macro "unit_name"; a hero whose file gives it no name
// is named after the hero, so that it is found by its name.
IntrusivePtr<Hero> loadHero(UnitBoard* board, const std::string& name) {
    xmlLoader::macros::Temporal macros({{"unit_name", name}});
    IntrusivePtr<Hero> hero = Hero::create(board, UnitsDictionary::shared()->getUnitPath(UnitType::hero, name));
    if (hero && hero->name().empty()) hero->setName(name);
    return hero;
}

}  // namespace

void GameBoard::dispatchHeroCreated(const std::string& name) const {
    if (const auto& tutorial = BaseController::screens().dispatchTutorial)
        tutorial("level" + level.toString(LevelDescriptor::ZeroBased, '_') + "_hero_created_" + name);
}

IntrusivePtr<Hero> GameBoard::createHero(int index, const engine::Vec2& position, int level,
                                         const std::vector<unsigned>& skillLevels) {
    if (index < 0) return nullptr;
    const std::string name = heroName(static_cast<unsigned>(index));
    IntrusivePtr<Hero> hero = loadHero(this, name);
    if (!hero) return nullptr;
    hero->setGameBoard(this);
    hero->initSkills(skillLevels, level);
    hero->setPosition(position);
    hero->moveTo(position);
    hero->stop();
    // The league's blessed hero (counted from 1) is blessed in every battle; the league's index is 1
    // until a league draws one.
    const auto& blessed = BoardHooks::shared().blessedHeroIndex;
    if (blessed && blessed() == index + 1) hero->bless();
    addUnit(hero);
    heroes.push_back(hero);
    dispatchHeroCreated(name);
    return hero;
}

IntrusivePtr<Hero> GameBoard::createHero(const std::string& name, const engine::Vec2& position) {
    IntrusivePtr<Hero> hero = loadHero(this, name);
    if (!hero) return nullptr;
    hero->setGameBoard(this);
    hero->setPosition(position);
    hero->moveTo(position);
    hero->stop();
    addUnit(hero);
    dispatchHeroCreated(name);
    return hero;
}

IntrusivePtr<Hero> GameBoard::getHero(const std::string& name) const {
    for (const IntrusivePtr<Hero>& hero : heroes)
        if (hero->name() == name) return hero;
    return nullptr;
}

void GameBoard::moveHero(Hero* hero, const engine::Vec2& position) {
    if (hero) hero->moveTo(position);
}

// --- the units of active skills and bonus items ---

IntrusivePtr<Unit> GameBoard::createActiveSkillUnit(const std::string& name, const engine::Vec2& point,
                                                    float lifetime, int count) {
    if (name.empty()) return nullptr;
    const qxUnitInfo::Info info = qxUnitInfo::shared()->info(name);
    // The first level's values; a skill without levels has none, and the arguments hold.
    const SkillParams::Params* params = skillParams.get(name);
    if (params && !params->count.empty() && !params->lifetime.empty()) {
        count = static_cast<int>(std::min<unsigned>(params->count.front(), INT32_MAX));
        lifetime = params->lifetime.front();
    }
    if (count < 1) return nullptr;
    if (count > kMaxUnitsPerDrop) {
        log_once("board: the skill %s asks for %d units; %d are made", name.c_str(), count, kMaxUnitsPerDrop);
        count = kMaxUnitsPerDrop;
    }

    const std::string path = UnitsDictionary::shared()->getUnitPath(info.type, name);
    IntrusivePtr<Unit> last;
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 p = count == 1 ? point : getRandPointInPlace(point, info.radius / 4);
        // The caller's point, not p: every pass or none makes a unit.
        if (!checkPointOnRoute(creepsRoutes, point, skillParams.distanceToRoad, info.layer)) continue;
        xmlLoader::macros::Temporal macros({{"unit_name", name}});
        IntrusivePtr<Unit> unit;
        switch (info.type) {
            case UnitType::unstoppable: unit = UnitUnstoppable::create(this, path); break;
            case UnitType::airbomb: {
                IntrusivePtr<Airbomb> bomb = Airbomb::create(this, path, point);
                if (!bomb) return last;
                bomb->setName(name);
                if (gameLayer) gameLayer->addObject(bomb.get(), kAirbombZOrder);
                return bomb;
            }
            case UnitType::desant: {
                IntrusivePtr<UnitDesant> desant = UnitDesant::create(this, path);
                if (desant) desant->setBasePosition(p);
                unit = desant;
                break;
            }
            default: unit = Unit::create(this, path); break;
        }
        if (!unit) continue;
        unit->setPosition(p);
        addUnit(unit);
        if (gameLayer) gameLayer->onCreateUnit(unit.get());
        if (info.type == UnitType::desant) timedSkillUnits.emplace_back(unit, lifetime);
        last = unit;
    }
    return last;
}

IntrusivePtr<Unit> GameBoard::createBonusItem(const engine::Vec2& point, const std::string& name) {
    const qxUnitInfo::Info info = qxUnitInfo::shared()->info(name);
    if (!checkPointOnRoute(creepsRoutes, point, skillParams.distanceToRoad, info.layer)) return nullptr;
    const std::string path = UnitsDictionary::shared()->getUnitPath(info.type, name);
    const bool desant = info.type == UnitType::desant;
    xmlLoader::macros::Temporal macros({{"unit_name", name}});
    // A copy of the item's unit: a paratrooper guarding base, or any other unit.
    const auto make = [&](const engine::Vec2& at, const engine::Vec2& base) -> IntrusivePtr<Unit> {
        IntrusivePtr<Unit> unit;
        if (desant) {
            IntrusivePtr<UnitDesant> soldier = UnitDesant::create(this, path);
            if (soldier) soldier->setBasePosition(base);
            unit = soldier;
        } else {
            unit = Unit::create(this, path);
        }
        if (!unit) return nullptr;
        unit->setPosition(at);
        addUnit(unit);
        return unit;
    };
    IntrusivePtr<Unit> first = make(point, point);

    // The bonus upgrades may add copies; without the player's upgrades there are none.
    const mg::ModelUser* user = BaseController::shared()->getUser();
    int extra = user && user->system_bonus_upgrade ? user->system_bonus_upgrade->get_add_count(name) : 0;
    if (extra > kMaxUnitsPerDrop - 1) {
        log_once("board: the bonus item %s asks for %d extra units; %d are made", name.c_str(), extra,
                 kMaxUnitsPerDrop - 1);
        extra = kMaxUnitsPerDrop - 1;
    }
    for (int i = 0; i < extra; ++i) {
        // The coordinates themselves are scaled: the copies fall near the point, farther off the
        // farther the point lies from the field's origin.
        const float fx = uniform(0.8f, 1.2f);
        const float fy = uniform(0.8f, 1.2f);
        const engine::Vec2 p(point.x * fx, point.y * fy);
        engine::Vec2 q;
        getNearestRoutePoint(kEarth, p, q);
        if (desant) make(p, q);
        else make(q, q);
    }
    return first;
}

// --- routes ---

TripleRoute GameBoard::getRoute(int, const engine::Vec2& point, float& distance, bool skipHeroRoutes) const {
    const TripleRoute* best = nullptr;
    for (const TripleRoute& route : creepsRoutes) {
        if (skipHeroRoutes && route.onlyForHero) continue;
        float d = distance;
        if (checkPointOnRoute(point, route, distance, &d)) {
            distance = d;
            best = &route;
        }
    }
    return best ? *best : TripleRoute();
}

float GameBoard::getNearestRoutePoint(int layer, const engine::Vec2& point, engine::Vec2& nearest) const {
    float best = std::numeric_limits<float>::max();
    for (const TripleRoute& route : creepsRoutes) {
        if (route.layer != layer) continue;
        engine::Vec2 candidate;
        const float d = route.getNearestPoint(point, candidate);
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return best;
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
    // Copies, into lists kept from pass to pass: a capture runs the attacker's machine and its
    // events, which may change the parties.
    auto take = [this](Units& into, UnitParty party) {
        auto it = units.find(party);
        if (it == units.end()) into.clear();
        else into.assign(it->second.begin(), it->second.end());
    };
    take(passAttackers, UnitParty::creeps);
    take(passDefenders, UnitParty::others);
    assignTargets(passAttackers, passDefenders);
    passAttackers.swap(passDefenders);
    assignTargets(passAttackers, passDefenders);
    // Empty, keeping their room: the lists hold no unit between passes.
    passAttackers.clear();
    passDefenders.clear();
    unlockUnits();
}

namespace {

// The side of a cell of the target pass's index, in design units: about a tower's range.
constexpr float kPassCell = 128;
// Below this many defenders every attacker walks them all.
constexpr size_t kIndexFrom = 16;
// An attacker whose range covers more cells than this walks every defender.
constexpr int64_t kMaxCellsPerAttacker = 256;
// A random-target unit draws at most this many targets (a larger maximum from data would fill its
// list with copies of the few there are, every pass).
constexpr size_t kMaxRandomDraws = 1000;
// Coordinates beyond this get no cell (they are looked at by every attacker).
constexpr float kIndexedCoordinate = 1.0e7f;

int32_t cellOf(float v) { return static_cast<int32_t>(std::floor(v / kPassCell)); }

// The cells in the order of x, then y (the y part shifted so that its order is kept).
uint64_t cellKey(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x) ^ 0x80000000u) << 32) |
           (static_cast<uint32_t>(y) ^ 0x80000000u);
}

bool indexable(const engine::Vec2& p) {
    return std::fabs(p.x) < kIndexedCoordinate && std::fabs(p.y) < kIndexedCoordinate;
}

}  // namespace

void GameBoard::indexDefenders(const Units& defenders) {
    passCells.clear();
    passLoose.clear();
    passIndexed = defenders.size() >= kIndexFrom && defenders.size() < UINT32_MAX;
    if (!passIndexed) return;
    for (size_t i = 0; i < defenders.size(); ++i) {
        const engine::Vec2 p = defenders[i]->position();
        if (indexable(p)) passCells.emplace_back(cellKey(cellOf(p.x), cellOf(p.y)), static_cast<uint32_t>(i));
        else passLoose.push_back(static_cast<uint32_t>(i));
    }
    std::sort(passCells.begin(), passCells.end());
}

bool GameBoard::candidatesInRange(const Unit& attacker) {
    if (!passIndexed) return false;
    const engine::Vec2 at = attacker.position();
    // The range test is an ellipse of half-width r and half-height r / ratio around the attacker.
    const float r = std::fabs(attacker.getRadius());
    const float ratio = getIsometricRatio();
    if (!indexable(at) || !(r < kIndexedCoordinate) || !(ratio > 0)) return false;
    const float h = r / ratio;
    // One cell more on each side: the cells of the bounds and of the units are rounded alike, but
    // not always to the same side.
    const int32_t x0 = cellOf(at.x - r) - 1, x1 = cellOf(at.x + r) + 1;
    const int32_t y0 = cellOf(at.y - h) - 1, y1 = cellOf(at.y + h) + 1;
    if (int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) > kMaxCellsPerAttacker) return false;
    passFound.clear();
    for (int32_t x = x0; x <= x1; ++x) {
        const uint64_t last = cellKey(x, y1);
        auto it = std::lower_bound(passCells.begin(), passCells.end(), std::make_pair(cellKey(x, y0), uint32_t(0)));
        for (; it != passCells.end() && it->first <= last; ++it) passFound.push_back(it->second);
    }
    passFound.insert(passFound.end(), passLoose.begin(), passLoose.end());
    std::sort(passFound.begin(), passFound.end());
    return true;
}

void GameBoard::assignTargets(const Units& attackers, const Units& defenders) {
    Units& list = passTargets;
    // Only the defenders within an attacker's range can qualify: with many defenders they are
    // looked up by cell, and the candidates still come in list order, so the result is the walk's.
    indexDefenders(defenders);
    for (const IntrusivePtr<Unit>& attacker : attackers) {
        attacker->get_targets(list);
        std::erase_if(list, [&](const IntrusivePtr<Unit>& t) {
            return !t || t->isRemovedFromGameBoard() || t->getIsInvisible() || !checkAvailableTarget(t.get(), attacker.get());
        });
        const size_t wanted = static_cast<size_t>(std::max(0, attacker->getMaxTargets()));
        const bool random = attacker->getIsRandomTarget();
        auto consider = [&](const IntrusivePtr<Unit>& candidate) {
            if (candidate->getIsInvisible()) return;
            if (std::find(list.begin(), list.end(), candidate) != list.end()) return;
            if (!checkAvailableTarget(candidate.get(), attacker.get())) return;
            const std::set<Unit*>& holders = candidate->getTargetFor();
            if (holders.size() >= candidate->getMaxTargetable() && holders.count(attacker.get()) == 0) return;
            list.push_back(candidate);
        };
        if (random || list.size() < wanted) {
            if (candidatesInRange(*attacker)) {
                for (uint32_t index : passFound) {
                    if (!random && list.size() >= wanted) break;
                    consider(defenders[index]);
                }
            } else {
                for (const IntrusivePtr<Unit>& candidate : defenders) {
                    if (!random && list.size() >= wanted) break;
                    consider(candidate);
                }
            }
        }
        if (random && !list.empty()) {
            passPool.assign(list.begin(), list.end());
            list.clear();
            const size_t draws = std::min(wanted, kMaxRandomDraws);
            if (draws < wanted)
                log_once("GameBoard: a random-target unit wants %zu targets; it draws %zu", wanted, draws);
            for (size_t i = 0; i < draws; ++i)
                list.push_back(passPool[static_cast<size_t>(engine::Random::shared().crand()) % passPool.size()]);
            passPool.clear();
        }
        attacker->capture_targets(list);
    }
    list.clear();
}

// --- area damage ---

void GameBoard::applyDamageBySector(Unit* attacker, bool critical) {
    if (!attacker) return;
    IntrusivePtr<Unit> keep(attacker);
    const UnitParty defending = attacker->getType() == UnitType::creep ? UnitParty::others : UnitParty::creeps;
    auto it = units.find(defending);
    if (it == units.end()) return;
    // A copy: a hit runs the target's events and skills, which may change the party.
    const Units defenders = it->second;
    for (const IntrusivePtr<Unit>& unit : defenders) {
        if (!unit->getCanBeTarget() || !checkTargetByUnitType(unit.get(), attacker) ||
            !checkTargetByUnitLayer(unit.get(), attacker) ||
            !checkTargetByRadius(unit.get(), attacker->position(), attacker->getRadius()) ||
            !checkTargetBySector(unit.get(), attacker))
            continue;
        unit->applyDamage(attacker, 1.0f, critical);
        createEffect(attacker, unit.get(), attacker->getEffectOnShoot());
    }
}

void GameBoard::shake(float power) {
    if (gameLayer) gameLayer->shake(power);
}

void GameBoard::onDamage(Unit*, Unit*, float) {}

void GameBoard::createEffect(Unit* from, Unit* to, const std::string& name) {
    if (gameLayer) gameLayer->createEffect(from, to, name);
}

bool GameBoard::checkPointOnCreepRoute(const engine::Vec2& point, int layer) const {
    return checkPointOnRoute(creepsRoutes, point, skillParams.distanceToRoad, layer);
}

// --- death and removal ---

bool GameBoard::isDeathUnit(Unit* unit) { return unit && !(unit->getCurrentHealth() > 0); }

void GameBoard::dispatchDeathUnits() {
    // Collecting changes no list, so the lists are walked as they stand (no copies in a frame with
    // no death).
    Units dead, finished;
    auto collect = [&](const Units& list) {
        for (const IntrusivePtr<Unit>& unit : list) {
            const bool dying = std::find(dyingUnits.begin(), dyingUnits.end(), unit) != dyingUnits.end();
            if (!dying && isDeathUnit(unit.get())) dead.push_back(unit);
            else if (unit->getType() == UnitType::creep && unit->getMoveFinished()) finished.push_back(unit);
        }
    };
    for (UnitParty party : {UnitParty::creeps, UnitParty::others}) {
        auto it = units.find(party);
        if (it != units.end()) collect(it->second);
    }
    collect(dyingUnits);

    for (const IntrusivePtr<Unit>& unit : dead) {
        if (!eraseFromParty(unit.get(), UnitParty::creeps)) eraseFromParty(unit.get(), UnitParty::others);
        preDeath(unit);
    }
    for (auto it = dyingUnits.begin(); it != dyingUnits.end();) {
        const IntrusivePtr<Unit> unit = *it;
        // The home base keeps a high health through its death, which is final.
        if (!(unit->getCurrentHealth() > 0) || dynamic_cast<const UnitHomebase*>(unit.get())) {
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
    // A bullet ends through the death pass when it lands; that is no kill (nor a step towards loot).
    const bool kill = !dynamic_cast<const Bullet*>(unit.get());
    const int cost = static_cast<int>(std::min<unsigned>(unit->getCost(), INT32_MAX));
    addLevelScore(cost);
    Achievements::shared()->process("collect_gold", cost);
    if (kill) Achievements::shared()->process("kill_enemies", 1);
    if (gameLayer) gameLayer->onDeathUnit(unit.get());
    for (const IntrusivePtr<Unit>& other : unitsInPlay())
        if (other->get_target() == unit.get()) other->capture_target(nullptr);
    timedSkillUnits.remove_if([&unit](const auto& entry) { return entry.first == unit; });
    unit->capture_targets({});
    unit->stop();
    unit->die();
    dyingUnits.push_back(unit);
    if (!kill) return;
    ++deathCount;
    if (!plannedLoot.empty() && plannedLoot.front().first <= deathCount) {
        const Loot* drop = plannedLoot.front().second;
        plannedLoot.pop();
        if (drop) createLoot(*drop, unit->position());
    }
}

void GameBoard::createLoot(const Loot& entry, const engine::Vec2& position) {
    IntrusivePtr<LootNode> node = LootNode::create(entry);
    if (!node) return;
    node->setPosition(position);
    if (gameLayer) gameLayer->addObject(node.get(), 0);
}

void GameBoard::death(const IntrusivePtr<Unit>& unit) {
    auto it = std::find(dyingUnits.begin(), dyingUnits.end(), unit);
    if (it == dyingUnits.end()) return;
    // A destroyed tower leaves a free place where it stood, and no score.
    if (unit->getType() == UnitType::tower && qxTowersInfo::shared()->isExist(unit->name())) {
        removeTower(unit, false, true);
        return;
    }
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
