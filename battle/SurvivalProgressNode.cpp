/*
 * Shows the player's survival rank with two badges and a bar that fills as creeps spawn. onEnter
 * finds the GameLayer above and subscribes to its board; once the waves are loaded they become
 * thresholds, indexed by rank, each the total of creeps in the waves up to that rank. Spawns then
 * move the bar, while completed waves can raise the rank, which is kept in ScoreCounter and read
 * afresh at each update. The observers capture this node, so the destructor has to remove them.
 */
#include "battle/SurvivalProgressNode.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "battle/GameLayer.h"
#include "board/GameBoard.h"
#include "board/WaveGenerator.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "core/SafeFormat.h"
#include "framework/XmlLoader.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"

namespace game {

namespace {

// Null for an empty path or a node of another type; the update methods skip a part that is null.
template <class T>
IntrusivePtr<T> nodeAt(engine::Node* root, const std::string& path) {
    if (path.empty()) return nullptr;
    return IntrusivePtr<T>(dynamic_cast<T*>(getNodeByPath(root, path)));
}

int storedRank() { return ScoreCounter::shared()->getMoney(mg::Resource::Rank); }

}  // namespace

SurvivalProgressNode::~SurvivalProgressNode() { unsubscribe(); }

bool SurvivalProgressNode::init() { return NodeExt::init() && engine::Node::init(); }

void SurvivalProgressNode::onLoaded() {
    NodeExt::onLoaded();
    const ParamCollection& params = getParamCollection();
    rankBadgeFormat = params.get("rank_badge_format");
    currentBadge = nodeAt<engine::Sprite>(this, params.get("path_badge_current"));
    nextBadge = nodeAt<engine::Sprite>(this, params.get("path_badge_next"));
    progressTimer = nodeAt<engine::ProgressTimer>(this, params.get("path_progress_timer"));
    knob = nodeAt<engine::Node>(this, params.get("path_progress_knob"));
}

void SurvivalProgressNode::onEnter() {
    engine::Node::onEnter();
    // The node may enter more than once, but it subscribes once. Without a GameLayer above it, or
    // without a board there, the flag stays false and the next enter tries again.
    if (!subscribed) {
        GameLayer* layer = nullptr;
        for (engine::Node* up = parent(); up && !layer; up = up->parent()) layer = dynamic_cast<GameLayer*>(up);
        if (layer && layer->getGameBoard()) {
            subscribed = true;
            gameLayer = layer;
            GameBoard* played = layer->getGameBoard();
            board = played;
            const int32_t id = objectId();
            played->waveObservers.add(id, [this](int count) { onWaveCompleteCountChanged(count); });
            WaveGenerator& generator = played->getWaveGenerator();
            // The waves may already be loaded when the node enters; the handler is then called
            // directly instead of waiting for a load.
            if (!generator.getWaves().empty())
                onWaveGeneratorLoaded(&generator);
            else
                generator.observerOnLoad.add(id, [this](WaveGenerator* loaded) { onWaveGeneratorLoaded(loaded); });
        }
    }
    updateBadges();
}

void SurvivalProgressNode::unsubscribe() {
    GameBoard* played = board.get();
    // The board goes with its layer, possibly before this node: only a living one is left.
    if (!played) return;
    const int32_t id = objectId();
    played->waveObservers.remove(id);
    played->getWaveGenerator().observerOnLoad.remove(id);
    played->getWaveGenerator().observerOnCreateCreep.remove(id);
}

// Takes effect once: a further call neither rebuilds the thresholds nor adds a second spawn
// observer.
void SurvivalProgressNode::onWaveGeneratorLoaded(WaveGenerator* generator) {
    if (!generator || loadedFromGenerator) return;
    loadedFromGenerator = true;
    const int32_t id = objectId();
    generator->observerOnLoad.remove(id);
    generator->observerOnCreateCreep.add(id, [this](Unit* unit) { onWaveGeneratorSpawn(unit); });

    const int perRank = LevelParams::shared()->getCountWavesOnRank();
    const std::list<WaveInfo>& waves = generator->getWaves();
    if (perRank <= 0) {
        // No wave makes a rank: the one entry of rank 0.
        log_once("survival progress: %d waves make a rank; the bar stays at rank 0", perRank);
        thresholds.assign(1, 0);
    } else {
        // With 10 waves of 5 creeps and 3 waves per rank there are 10 / 3 + 1 = 4 entries. Waves 0
        // to 2 add to entry 1, 3 to 5 to entry 2 and 6 to 8 to entry 3; wave 9 would need entry 4
        // and is skipped. The running sums are 0, 15, 30, 45.
        const size_t entries = waves.size() / static_cast<size_t>(perRank) + 1;
        std::vector<int64_t> sums(entries, 0);
        size_t i = 0;
        for (const WaveInfo& wave : waves) {
            // The waves after the last whole group of a rank have no entry of their own: left out.
            const size_t entry = i / static_cast<size_t>(perRank) + 1;
            if (entry < entries) sums[entry] += static_cast<int64_t>(wave.size());
            ++i;
        }
        for (size_t k = 1; k < entries; ++k) sums[k] += sums[k - 1];
        thresholds.resize(entries);
        // The sums are kept in 64 bits and cut to the int range only here, so a very large total
        // cannot wrap to a negative threshold.
        for (size_t k = 0; k < entries; ++k)
            thresholds[k] = static_cast<int>(std::min<int64_t>(sums[k], std::numeric_limits<int>::max()));
    }
    updateProgress();
}

void SurvivalProgressNode::onWaveGeneratorSpawn(Unit*) {
    if (spawned < std::numeric_limits<int>::max()) ++spawned;
    updateProgress();
}

// The rank only rises, and only to one that has a threshold: 4 entries allow ranks up to 3. Before
// the waves are loaded the table is empty and the call changes nothing.
void SurvivalProgressNode::onWaveCompleteCountChanged(int count) {
    const int rank = LevelParams::shared()->getRankOnSurvival(count);
    if (!(storedRank() < rank && rank < static_cast<int>(thresholds.size()))) return;
    // The flag and the stored rank are set before the updates, because updateProgress reads both.
    rankRaised = true;
    ScoreCounter::shared()->setMoney(mg::Resource::Rank, rank, true);
    updateBadges();
    updateProgress();
    runEvent("on_rank_" + std::to_string(rank));
}

void SurvivalProgressNode::setBadgeImage(engine::Sprite* badge, int rank) {
    std::string image;
    // A format that does not take exactly the one rank is refused (logged once); the badge stays.
    if (badge && safeFormat(rankBadgeFormat, {rank}, image)) xmlLoader::setProperty(badge, "image", image);
}

void SurvivalProgressNode::updateBadges() {
    const int rank = storedRank();
    if (!rankBadgeFormat.empty()) {
        setBadgeImage(currentBadge.get(), rank);
        // The guard keeps rank + 1 from overflowing.
        if (rank < std::numeric_limits<int>::max()) setBadgeImage(nextBadge.get(), rank + 1);
    }
    runEvent("badges_updated");
    runEvent("badges_updated_" + std::to_string(rank));
}

void SurvivalProgressNode::updateProgress() {
    const int entries = static_cast<int>(thresholds.size());
    int rank = std::max(storedRank(), 0);
    if (rank > entries - 1) rank = entries - 1;

    // Stays 100 at the last rank, which has no next threshold to fill towards.
    float percent = 100;
    if (rank < entries - 1) {
        // Thresholds 0, 15, 30, 45: at rank 0 with 6 spawned the bar shows 6 / 15, 40 percent.
        // After a rise to rank 1, 21 spawned reach one threshold, so the base is 15 and (21 - 15)
        // / (30 - 15) is again 40. A player who starts at rank 1 has no rise yet and counts from
        // 0: 6 / 30 is 20 percent.
        int reached = 0;
        for (int t : thresholds)
            if (t > 0 && t <= spawned) ++reached;
        const int next = thresholds[static_cast<size_t>(rank) + 1];
        const int base = rankRaised ? thresholds[static_cast<size_t>(reached)] : 0;
        const double divisor = static_cast<double>(next) - base;
        if (divisor != 0) {
            const double fraction = (static_cast<double>(spawned) - base) / divisor;
            percent = static_cast<float>(std::clamp(fraction * 100, 0.0, 100.0));
        }
    }

    if (!progressTimer) return;
    progressTimer->setPercentage(percent);
    if (!knob) return;
    const engine::Size& size = progressTimer->contentSize();
    const engine::Vec2& mid = progressTimer->midpoint();
    const engine::Vec2& rate = progressTimer->barChangeRate();
    const float p = progressTimer->percentage() * 0.01f;
    // Subtracting the anchor offset gives the bar's corner, from which the knob is placed. With
    // midpoint x 0, change rate x 1 and width 200, 40 percent puts it 80 to the right of that
    // corner.
    knob->setPosition(progressTimer->position() - progressTimer->anchorPointInPoints() +
                      engine::Vec2(mid.x * size.width + rate.x * p * size.width,
                                   mid.y * size.height + rate.y * p * size.height));
}

}  // namespace game
