// Towers on the board: a tower built on a place (or at a point), its unit file per level, its
// upgrade to the next level, paid from the battle money at the tower table's prices or (the level's
// prebuilt towers) unpaid, its sale for the table's refund, and the opening of a closed place.

#include <algorithm>
#include <string>

#include "board/GameBoard.h"
#include "board/LevelTexts.h"
#include "core/AudioEngine.h"
#include "core/Constants.h"
#include "core/LogOnce.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "framework/ParamCollection.h"
#include "framework/XmlLoader.h"
#include "player/Achievements.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "units/UnitBarracks.h"
#include "units/qxTowersInfo.h"
#include "widgets/ScoreEntityNode.h"

namespace game {

namespace {

// Builds, upgrades, sells and removes the board's towers. Creation and upgrade first check that
// the level's file loads, then take the price if asked, and both get the unit from buildTower,
// which loads and places it but puts it in no list. An upgrade is a replacement: a fresh unit of
// the next level takes the old one's place in the party. Removal goes the other way, giving the
// place back to the layer and, for a sale, money to the player. The level money,
// finishParams.spentOnTowers and the party of others are shared by these paths.
std::string towerFile(const std::string& name, unsigned level) {
    return Unit::getFolderPath(UnitType::tower) + "/" + name + std::to_string(level) + ".xml";
}

// A tower level whose file is missing or does not parse would be a unit of every default: nothing is
// built (or paid) then.
bool towerFileExists(const std::string& name, unsigned level) {
    const std::string path = towerFile(name, level);
    if (!engine::FileSystem::shared().exists(path)) {
        log_once("GameBoard: no tower file %s; the tower is not built", path.c_str());
        return false;
    }
    std::string error;
    const xmlLoader::SharedDocument doc = xmlLoader::sharedDoc(path, pugi::parse_default, &error);
    // An empty error text is not enough: a document without a root element is refused too.
    if (error.empty() && doc && doc->document_element()) return true;
    log_once("GameBoard: the tower file %s does not load (%s); the tower is not built", path.c_str(), error.c_str());
    return false;
}

// Where the coins of a sale fly to on the screen.
const engine::Vec2 kCoinsTarget(175, 768);

}  // namespace

// The other two overloads end here. A null place is allowed: the tower then stands at the given
// position, with no filter on its angles and no build event.
IntrusivePtr<Unit> GameBoard::createTower(const std::string& name, BoardTowerPlace* place,
                                          const engine::Vec2& position, bool pay) {
    // Checked before the payment, so a missing file costs the player nothing.
    if (!towerFileExists(name, 1)) return nullptr;
    if (pay) {
        // The cost is unsigned. Without the clamp a cost of 4294967295 would become -1, pass the
        // money check and be subtracted as a negative price.
        const int price = static_cast<int>(std::min<unsigned>(qxTowersInfo::shared()->getCost(name, 1), INT32_MAX));
        ScoreCounter* score = ScoreCounter::shared();
        if (score->getMoney(mg::Resource(mg::Resource::Level)) < price) {
            AudioEngine::shared()->playEffect(kSoundGameTowerBuyCancel);
            return nullptr;
        }
        score->subMoney(mg::Resource(mg::Resource::Level), price, false, "game:buildtower:" + name);
        finishParams.spentOnTowers += price;
        AudioEngine::shared()->playEffect(kSoundGameTowerBuy);
        Achievements::shared()->process("spend_gold", price);
        Achievements::shared()->process("build_tower", 1);
    }
    const engine::Vec2 at = place ? place->getPlacePosition() : position;
    IntrusivePtr<Unit> tower = buildTower(name, at, 1, nullptr);
    if (!tower) return nullptr;
    tower->setCurrentHealth(100);
    // The angles are read here, while the place still stands on the layer; it is erased below.
    if (place) tower->getMover().filterAlowedAngles(place->getPossibleAngles());
    addUnit(tower);
    if (place) {
        if (gameLayer) gameLayer->eraseTowerPlace(place);
        event_towerBuild(place, tower);
    }
    if (gameLayer) gameLayer->onCreateUnit(tower.get());
    Unit::UpgradeSkillInfo::DamageRateFromNearestTesla::refresh(this);
    return tower;
}

// Builds on the place selected in the layer. With no layer or no selection nothing is built and
// nothing is paid.
IntrusivePtr<Unit> GameBoard::createTower(const std::string& name, bool pay) {
    BoardTowerPlace* place = gameLayer ? gameLayer->getSelectedTowerPlace() : nullptr;
    if (!place) return nullptr;
    return createTower(name, place, place->getPlacePosition(), pay);
}

// A place found at the point wins over the point itself: the tower then stands at the place's own
// position.
IntrusivePtr<Unit> GameBoard::createTower(const std::string& name, const engine::Vec2& position, bool pay) {
    BoardTowerPlace* place = gameLayer ? gameLayer->getTowerPlaceInLocation(position) : nullptr;
    return createTower(name, place, position, pay);
}

// Shared by building and upgrading. The caller must still add the unit to the board and, for an
// upgrade, set its level, caps and id.
IntrusivePtr<Unit> GameBoard::buildTower(const std::string& name, const engine::Vec2& position, unsigned level,
                                         Unit* upgradedFrom) {
    const std::string levelText = std::to_string(level);
    if (const auto& preload = BoardHooks::shared().loadInGameResources) preload(name + levelText);
    const std::string path = towerFile(name, level);
    IntrusivePtr<Unit> tower;
    {
        // The block limits the macros to the two calls that read the file, so later loads do not
        // meet this tower's name and level.
        xmlLoader::macros::Temporal macros({{"unit_name", name}, {"tower_level", levelText}});
        tower = createUnitForFile(path);
        if (tower) tower->load(path);
    }
    if (!tower) return nullptr;
    tower->setPosition(position);
    tower->setGameBoard(this);
    tower->setUpgradedUnit(upgradedFrom);
    const int lab = UserData::shared()->tower_upgradeLevel(name);
    if (lab > 0) {
        // Each laboratory level adds a tenth of the base value: level 3 gives a factor of 1.3. An
        // upgraded tower is loaded afresh from its own file, so the factor is applied once to it
        // and does not build up over upgrades.
        const float f = 1 + 0.1f * static_cast<float>(lab);
        qxEffect& effect = tower->getEffect();
        effect.damage *= f;
        effect.fireRate *= f;
        effect.iceRate *= f;
        effect.electroRate *= f;
        effect.velocityRate *= f;
    }
    return tower;
}

IntrusivePtr<Unit> GameBoard::upgradeTower(const IntrusivePtr<Unit>& tower, bool ignoreLevelCap, bool pay) {
    if (!tower) return nullptr;
    const std::string name = tower->name();
    const unsigned current = tower->getLevel();
    const unsigned maxLevel = tower->getMaxLevel();
    const unsigned cap = tower->getMaxLevelForLevel();
    // ignoreLevelCap lifts only the level's cap, not the tower's own maximum. At level 2 with a
    // cap of 2 and a maximum of 3 the upgrade needs the flag; at level 3 it is refused either way.
    if (!(current < maxLevel && (current < cap || ignoreLevelCap))) return nullptr;
    Units& others = units[UnitParty::others];
    auto at = std::find(others.begin(), others.end(), tower);
    // A tower that is no longer in the party, such as one already dying or replaced, is turned
    // away before any money is taken.
    if (at == others.end()) return nullptr;
    if (!towerFileExists(name, current + 1)) return nullptr;
    if (pay) {
        const int price =
            static_cast<int>(std::min<unsigned>(qxTowersInfo::shared()->getCost(name, current + 1), INT32_MAX));
        ScoreCounter* score = ScoreCounter::shared();
        if (score->getMoney(mg::Resource(mg::Resource::Level)) < price) return nullptr;
        AudioEngine::shared()->playEffect(kSoundGameTowerUpgrade);
        score->subMoney(mg::Resource(mg::Resource::Level), price, false, "game:upgradetower:" + name);
        // Compares the level being reached with the maximum, so it counts only the last upgrade.
        if (current + 1 == maxLevel) Achievements::shared()->process("upgrade_towermax", 1);
        finishParams.spentOnTowers += price;
        // The key carries the level being left: going from 1 to 2 reports the name followed by 1.
        Achievements::shared()->process("tower_upgrade_" + name + std::to_string(current), 1);
    }
    if (const auto& preload = BoardHooks::shared().loadInGameResources) preload(name + std::to_string(current + 1));
    IntrusivePtr<Unit> next = buildTower(name, tower->position(), current + 1, tower.get());
    if (!next) return nullptr;
    // buildTower used the level only to choose the file and macros. The number, both limits and
    // the id are carried over here, so the next upgrade meets the same caps.
    next->setLevel(current + 1);
    next->setMaxLevel(maxLevel);
    next->setMaxLevelForLevel(cap);
    next->setId(tower->getId());
    // The search again: loading the next level's file may have run events that changed the party.
    at = std::find(others.begin(), others.end(), tower);
    if (at != others.end()) others.erase(at);
    // The new unit goes to the end of the party, not into the old one's slot, and is added even if
    // the old one has meanwhile gone.
    others.push_back(next);
    tower->onRemovedFromGameBoard();
    if (gameLayer) {
        gameLayer->removeObject(tower.get());
        gameLayer->addObject(next.get(), 20);
    }
    // The old tower leaves the board: its targets and its attackers let go of it.
    leaveBoard(tower);
    Unit::UpgradeSkillInfo::DamageRateFromNearestTesla::refresh(this);
    // The event gets the replaced tower, so the statistics show the level before the upgrade.
    event_towerUpgrade(tower);
    if (const auto& dispatch = BaseController::screens().dispatchTutorial)
        dispatch("level" + levelKeyText(level) + "_upgradetower");
    return next;
}

// With dying set the tower is looked for among the dying units, otherwise in the party. death()
// uses the first form, without a sale, for a destroyed tower.
void GameBoard::removeTower(const IntrusivePtr<Unit>& tower, bool sell, bool dying) {
    if (!tower) return;
    // A copy: the argument may be the list's own element.
    const IntrusivePtr<Unit> removed = tower;
    Units& list = dying ? dyingUnits : units[UnitParty::others];
    auto at = std::find(list.begin(), list.end(), removed);
    // A second call for the same tower stops here, so it cannot be refunded twice.
    if (at == list.end()) return;
    list.erase(at);

    TowerPlaseDef def;
    def.position = removed->position();
    def.active = true;
    removed->stopAllLoopedSounds();
    removed->onRemovedFromGameBoard();
    // Its targets, its attackers and its reference cycles let go of it, whatever the reason it goes.
    leaveBoard(removed);
    const engine::Node* parent = removed->parent();
    // Taken before the layer removes the tower, while its parent can still convert the position to
    // world space.
    const engine::Vec2 towerInWorld = parent ? parent->convertToWorldSpace(removed->position()) : removed->position();
    // The layer makes no second place where one stands already.
    BoardTowerPlace* place = gameLayer ? gameLayer->addTowerPlace(def) : nullptr;
    if (gameLayer) gameLayer->removeObject(removed.get());
    Unit::UpgradeSkillInfo::DamageRateFromNearestTesla::refresh(this);
    // A tower removed without a sale has left its free place behind by now, but brings no money,
    // achievement or sale event.
    if (!sell) return;

    const std::string& name = removed->name();
    const int refund = qxTowersInfo::shared()->getSellCost(name, removed->getLevel());
    ScoreCounter::shared()->addMoney(mg::Resource(mg::Resource::Level), refund, false, nullptr, true);
    // From the new place, or from where the tower stood when no new place was made.
    const engine::Vec2 from = place ? place->getWorldOrigin() : towerInWorld;
    ScoreEntityNode::createBurst(engine::Director::shared().runningScene(), mg::Resource(mg::Resource::Level), refund,
                                 from, kCoinsTarget, -1);
    // The sum is net of refunds: 100 spent and 60 returned leaves 40.
    finishParams.spentOnTowers -= refund;
    Achievements::shared()->process("collect_gold", refund);
    Achievements::shared()->process("sell_tower", 1);
    event_towerSell(removed);
}

// Gives the first tower in list order near the point, not the nearest one, or null. The pointer
// does not own the unit.
Unit* GameBoard::getTowerInLocation(const engine::Vec2& point) {
    lockUnits();
    Unit* found = nullptr;
    auto it = units.find(UnitParty::others);
    if (it != units.end()) {
        for (const IntrusivePtr<Unit>& unit : it->second) {
            if (unit->getType() != UnitType::tower) continue;
            const engine::Vec2 d = unit->position() - point;
            // Squared distance, so the limit is 10 units and is exclusive: an offset of (6, 7)
            // gives 85 and matches, while (6, 8) gives 100 and does not.
            if (d.x * d.x + d.y * d.y < 100) {
                found = unit.get();
                break;
            }
        }
    }
    // The loop leaves by break, not return, so that the lock is released on every path.
    unlockUnits();
    return found;
}

bool GameBoard::isTowerPlace(const engine::Vec2& point) { return gameLayer && gameLayer->getTowerPlaceIndex(point) != -1; }

void GameBoard::activateTowerPlace(BoardTowerPlace* place) {
    // A place already open is left alone, so a repeated call does not charge for digging again.
    if (!place || place->isActive()) return;
    ScoreCounter::shared()->subMoney(mg::Resource(mg::Resource::Level), qxTowersInfo::shared()->getDigCost(), false,
                                     "game:dig");
    AudioEngine::shared()->playEffect(kSoundGameTowerPlaceActivate);
    place->setActive(true);
}

namespace {

// Common form of the three tower events. The level is a separate argument and is sent as text.
void sendTowerEvent(const char* event, const Unit& tower, unsigned level, GameMode mode) {
    ParamCollection params;
    params.set("event", event);
    params.set("tower", tower.name());
    params.set("level", std::to_string(level));
    params.set("mode", toStr<GameMode>(mode));
    AdsPlugin::shared()->sendStatistic_(params);
}

}  // namespace

void GameBoard::event_towerBuild(BoardTowerPlace*, const IntrusivePtr<Unit>& tower) {
    if (tower) sendTowerEvent("TurretAtPlace", *tower, tower->getLevel(), level.getMode());
}

void GameBoard::event_towerUpgrade(const IntrusivePtr<Unit>& tower) {
    if (tower) sendTowerEvent("TurretUpgrade", *tower, tower->getLevel(), level.getMode());
}

// Called after the tower has left the lists; the caller's own reference keeps it alive for its
// name and level.
void GameBoard::event_towerSell(const IntrusivePtr<Unit>& tower) {
    if (tower) sendTowerEvent("TurretSell", *tower, tower->getLevel(), level.getMode());
}

}  // namespace game
