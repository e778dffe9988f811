/*
 * Plays a battle in turns of one gathered second: update() tries a wave, then a build, then an
 * upgrade, and a wave or build that reports true ends the turn. The steps share two lists: a built
 * tower enters pending, an improved one moves to improved, and when pending runs empty the lists
 * swap and a new cycle begins. The name drawn for a build stays in nextTower over the turns until
 * that tower is built, while upgrades may still spend money in between. The draw itself is the
 * free function at the end, working on the weights that load() fills.
 */
#include "devtools/AutoGameplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/TowerPlace.h"
#include "battle/WaveIcon.h"
#include "board/GameBoard.h"
#include "core/LogOnce.h"
#include "engine/base/Random.h"
#include "engine/files/FileSystem.h"
#include "framework/XmlLoader.h"
#include "player/ScoreCounter.h"
#include "shops/TowersEquipment.h"
#include "units/qxTowersInfo.h"

namespace game {

namespace {

// The board starts the bot of the developer tools.
[[maybe_unused]] const bool kRegistered =
    (BoardHooks::shared().createAutoGameplay = [](GameBoard* board) -> std::shared_ptr<BoardBot> {
        return std::make_shared<AutoGameplay>(board);
    }, true);

// The next wave may be called once this share of its countdown has passed.
constexpr float kWaveCountdownDivisor = 2.5f;
// The starting best distance of the search for the place nearest to a base point.
constexpr float kFarAway = 9999999;

// A random int in [0, n); n must be positive.
int randomBelow(size_t n) { return engine::Random::shared().crand() % static_cast<int>(n); }

int battleMoney() { return ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Level)); }

}  // namespace

AutoGameplay::AutoGameplay(GameBoard* owner) : board(owner) {
    load();
    if (!board) return;
    for (const IntrusivePtr<Unit>& unit : board->getPartyUnits(static_cast<int>(GameBoard::UnitParty::others)))
        if (unit && unit->getType() == UnitType::tower) pending.push_back(unit);
}

// The old weights go first, so a reload that fails leaves none instead of the previous ones.
void AutoGameplay::load() {
    weights.clear();
    if (!engine::FileSystem::shared().probe(kWeightsFile)) {
        log_once("AutoGameplay: no %s; no tower has a weight and the bot builds none", kWeightsFile);
        return;
    }
    std::string error;
    const xmlLoader::SharedDocument doc = xmlLoader::sharedDoc(kWeightsFile, pugi::parse_default, &error);
    const pugi::xml_node towers = doc ? doc->document_element().child("towers") : pugi::xml_node();
    // A reported error rejects the file even if a "towers" element can be found in what was read.
    if (!error.empty() || !towers) {
        log_once("AutoGameplay: %s %s; no tower has a weight and the bot builds none", kWeightsFile,
                 error.empty() ? "has no \"towers\" element" : ("does not load (" + error + ")").c_str());
        return;
    }
    for (pugi::xml_node e = towers.first_child(); e; e = e.next_sibling()) {
        // Text between the elements is a node as well and carries no weight.
        if (e.type() != pugi::node_element) continue;
        const int weight = e.attribute("weight").as_int(0);
        if (weight < 0)
            log_once("AutoGameplay: %s gives \"%s\" the weight %d; it counts as 0", kWeightsFile,
                     e.attribute("name").value(), weight);
        // A negative weight is stored as given; generate_random_item() does the clamping to 0.
        weights[e.attribute("name").value()] = weight;
    }
}

void AutoGameplay::update(float dt) {
    timer += dt;
    // At most one action per call, with the remainder kept: 0.9 plus a step of 0.3 acts and leaves
    // 0.2, while a step of 3 from 0 acts now and leaves 2 for the following calls.
    if (!(timer >= 1)) return;
    timer -= 1;
    ++actions;
    if (startWave()) return;
    if (buildRandomTower()) return;
    upgradeRandomTower();
}

GameLayer* AutoGameplay::field() const { return board ? dynamic_cast<GameLayer*>(board->getGameLayer()) : nullptr; }

// Compares addresses only and never reads through the pointer it is given.
bool AutoGameplay::onBoard(const Unit* tower) const {
    if (!board || !tower) return false;
    const auto& all = board->getAllUnits();
    const auto party = all.find(GameBoard::UnitParty::others);
    if (party == all.end()) return false;
    return std::any_of(party->second.begin(), party->second.end(),
                       [tower](const IntrusivePtr<Unit>& unit) { return unit.get() == tower; });
}

void AutoGameplay::dropPending(const Unit* tower) {
    pending.remove_if([tower](const IntrusivePtr<Unit>& unit) { return unit.get() == tower; });
}

bool AutoGameplay::startWave() {
    GameLayer* layer = field();
    auto* icon = layer ? dynamic_cast<WaveIcon*>(layer->getChildByPath("interface/waveicon")) : nullptr;
    if (!icon) return false;
    // The press may take the icon off the interface: it is held through the call.
    IntrusivePtr<WaveIcon> keep(icon);
    // The board needs no null check here: an icon was found, so field() returned a layer, which it
    // does only with a board.
    if (!board->isGameStarted()) {
        icon->on_click(nullptr);
        return true;
    }
    // The comparison is strict: with a duration of 20 the timer must exceed 8.
    if (!(icon->getTimer() > icon->getDuration() / kWaveCountdownDivisor)) return false;
    icon->on_click(nullptr);
    return true;
}

bool AutoGameplay::buildRandomTower() {
    GameLayer* layer = field();
    if (!layer) return false;
    // A closed place opens only for its dig price, which the bot does not pay: it builds on open ones.
    std::vector<IntrusivePtr<TowerPlace>> places;
    for (const IntrusivePtr<TowerPlace>& place : layer->getTowerPlaces())
        if (place && place->isActive()) places.push_back(place);
    if (places.empty()) return false;
    const int money = battleMoney();

    // A name still waiting from an earlier turn is used again without a new draw, so a price the
    // bot cannot pay yet does not change its choice.
    if (nextTower.empty()) {
        const std::vector<std::string> equipped = TowersEquipment::shared()->getEquiped();
        for (int draw = 0; draw < kMaxTowerDraws; ++draw) {
            const std::string name = generate_random_item(weights);
            // No name at all: no draw can give one.
            if (name.empty()) break;
            if (name != lastTower && std::find(equipped.begin(), equipped.end(), name) != equipped.end()) {
                nextTower = name;
                break;
            }
        }
        if (nextTower.empty()) return false;
    }
    const unsigned price = qxTowersInfo::shared()->getCost(nextTower, 1);
    // The sign is tested before the cast, since a negative amount would turn into a huge unsigned
    // one and pass for enough money.
    if (money < 0 || static_cast<unsigned>(money) < price) return false;

    IntrusivePtr<TowerPlace> chosen;
    const std::vector<engine::Node*> basePoints = layer->getDecorations("base_point");
    if (basePoints.empty()) {
        chosen = places[static_cast<size_t>(randomBelow(places.size()))];
    } else {
        const engine::Vec2 base = basePoints[static_cast<size_t>(randomBelow(basePoints.size()))]->position();
        float best = kFarAway;
        for (const IntrusivePtr<TowerPlace>& place : places) {
            const engine::Vec2 d = place->getPlacePosition() - base;
            const float distance = std::sqrt(d.x * d.x + d.y * d.y);
            // Strictly less, so of two places at the same distance the earlier in the layer's list
            // wins.
            if (distance < best) {
                best = distance;
                chosen = place;
            }
        }
        // Every place lies farther than the search reaches: the first one.
        if (!chosen) chosen = places.front();
    }

    // createTower() is given no place, so the choice must be selected on the layer before the
    // call.
    layer->setSelectedTowerPlaces(chosen);
    const IntrusivePtr<Unit> tower = board->createTower(nextTower, true);
    // A tower that could not be built (its file is missing) costs nothing and waits for nothing.
    if (!tower) return false;
    // Reached only after a successful build; a failed one leaves nextTower set, and the next build
    // tries the same name again.
    pending.push_back(tower);
    lastTower = nextTower;
    nextTower.clear();
    return true;
}

bool AutoGameplay::upgradeRandomTower() {
    if (!pending.empty()) {
        auto at = pending.begin();
        std::advance(at, randomBelow(pending.size()));
        // A handle of its own, because dropPending() erases the list entry that "at" points to.
        const IntrusivePtr<Unit> tower = *at;
        const int money = battleMoney();
        const unsigned level = tower->getLevel();
        const unsigned maxLevel = tower->getMaxLevel();
        const std::vector<TowerSkill> skills = qxTowersInfo::shared()->getSkills(tower->name());

        if (!onBoard(tower.get())) {
            // Sold, or replaced by the player's own upgrade: nothing is spent on it any more.
            dropPending(tower.get());
        } else if (level < maxLevel) {
            // The price is only compared here; unlike the skill raise below, this branch makes no
            // subMoney() call itself.
            const unsigned price = qxTowersInfo::shared()->getCost(tower->name(), level + 1);
            if (money >= 0 && static_cast<unsigned>(money) >= price) {
                // The unit returned takes the old one's part in the cycle. On null the old tower
                // stays pending and can be drawn again.
                if (IntrusivePtr<Unit> next = board->upgradeTower(tower, false, true)) {
                    improved.push_back(next);
                    dropPending(tower.get());
                }
            }
        } else if (skills.empty()) {
            // Nothing is left to raise, so the tower counts as improved; left in pending, it would
            // keep the lists from ever swapping.
            improved.push_back(tower);
            dropPending(tower.get());
        } else {
            // One of the first two skills; a tower with a single skill draws the second in vain.
            const size_t index = static_cast<size_t>(randomBelow(2));
            if (index < skills.size()) {
                const TowerSkill& skill = skills[index];
                std::vector<int>& levels = tower->getTowerSkillLevels();
                const int current = index < levels.size() ? levels[index] : 0;
                // The current level is also the index of the next raise: level 0 buys levels[0]
                // for cost[0], and with two levels a current 2 is past the end. A negative level
                // is mapped past the end too, so the test below refuses it.
                const size_t l = current < 0 ? skill.levels.size() : static_cast<size_t>(current);
                if (l < skill.levels.size() && l < skill.cost.size() && skill.cost[l] >= 0 && money >= skill.cost[l]) {
                    ScoreCounter::shared()->subMoney(mg::Resource(mg::Resource::Level), skill.cost[l], false,
                                                     std::string());
                    // A copy: a property may reload the tower.
                    const ParamCollection properties = skill.levels[l];
                    for (const auto& [key, value] : properties.values()) tower->setProperty(key, value);
                    // The list may be shorter than the skills, so it grows before the write: an
                    // empty one with two skills becomes 0, 0, and raising the second gives 0, 1.
                    if (levels.size() < skills.size()) levels.resize(skills.size(), 0);
                    levels[index] = current + 1;
                    improved.push_back(tower);
                    dropPending(tower.get());
                }
            }
        }
    }
    // Also runs in the turn that improved the last pending tower, so a lone tower is a candidate
    // again on the next turn.
    if (pending.empty()) {
        pending.swap(improved);
        improved.clear();
    }
    return false;
}

std::string generate_random_item(const std::map<std::string, int>& items) {
    if (items.empty()) return std::string();
    // Returned whatever its weight, even 0, and without using up a random number.
    if (items.size() == 1) return items.begin()->first;
    // 64 bits, so that several large int weights add up without overflow.
    int64_t sum = 0;
    for (const auto& [name, weight] : items) sum += std::max(weight, 0);
    // Must come before the modulo below, which would divide by zero.
    if (sum == 0) {
        log_once("generate_random_item: the weights sum to 0; nothing is drawn");
        return std::string();
    }
    const int64_t r = engine::Random::shared().crand() % sum;
    int64_t running = 0;
    for (const auto& [name, weight] : items) {
        running += std::max(weight, 0);
        // Each name owns a stretch as long as its weight: with a = 2, b = 0, c = 3 the sum is 5, r
        // of 0 or 1 gives a, and 2 to 4 gives c. A weight of 0 does not move the running sum, so b
        // is never drawn.
        if (r < running) return name;
    }
    return items.begin()->first;
}

}  // namespace game
