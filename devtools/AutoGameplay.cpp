#include "devtools/AutoGameplay.h"

#include <cstdint>

#include "board/GameBoard.h"
#include "engine/base/Random.h"
#include "engine/files/FileSystem.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

constexpr char kWeightsFile[] = "ini/gamescene/autoplay.xml";

// The board starts the bot of the developer tools.
[[maybe_unused]] const bool kRegistered =
    (BoardHooks::shared().createAutoGameplay = [](GameBoard* board) -> std::shared_ptr<BoardBot> {
        return std::make_shared<AutoGameplay>(board);
    }, true);

}  // namespace

AutoGameplay::AutoGameplay(GameBoard* owner) : board(owner) {
    load();
    // A board that never held a unit besides creeps has no towers to improve yet.
    if (!board) return;
    for (const IntrusivePtr<Unit>& unit : board->getPartyUnits(static_cast<int>(GameBoard::UnitParty::others)))
        if (unit->getType() == UnitType::tower) pending.push_back(unit);
}

void AutoGameplay::load() {
    if (!engine::FileSystem::shared().probe(kWeightsFile)) return;
    const xmlLoader::Document doc = xmlLoader::cachedDoc(kWeightsFile);
    for (pugi::xml_node e = doc->document_element().child("towers").first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        weights[e.attribute("name").value()] = e.attribute("weight").as_int(0);
    }
}

void AutoGameplay::update(float dt) {
    timer += dt;
    if (timer < 1) return;
    timer -= 1;
    ++actions;
    if (startWave()) return;
    if (buildRandomTower()) return;
    upgradeRandomTower();
}

bool AutoGameplay::startWave() {
    // The wave icon is on the battlefield layer's interface; without one there is nothing to press.
    return false;
}

bool AutoGameplay::buildRandomTower() {
    // Towers are built on the battlefield layer's free tower places; without any, nothing is built.
    return false;
}

bool AutoGameplay::upgradeRandomTower() {
    // A tower is improved by its level's price and its skills' prices; none is known here, so each
    // tower waits in its cycle.
    if (pending.empty()) {
        pending.swap(improved);
        improved.clear();
    }
    return false;
}

std::string generate_random_item(const std::map<std::string, int>& items) {
    if (items.empty()) return std::string();
    if (items.size() == 1) return items.begin()->first;
    int64_t sum = 0;
    for (const auto& [name, weight] : items) sum += weight > 0 ? weight : 0;
    if (sum == 0) return items.begin()->first;
    const int64_t r = engine::Random::shared().crand() % sum;
    int64_t running = 0;
    for (const auto& [name, weight] : items) {
        running += weight > 0 ? weight : 0;
        if (r < running) return name;
    }
    return items.begin()->first;
}

}  // namespace game
